#pragma once

#include "BasicViewController.h"
#include "Request/RequestCompletion.h"

#include <QJsonValue>

#include <optional>

class QFrame;
class QLabel;
class QPushButton;

// The outcome of one order, right after it was submitted (a purchase or a phone top-up): a picture, a result line in
// the kind's colours and the station's explanation; after a purchase also the way to the order's detail. The
// screen shows what its opener worked out and asks the station nothing.
class RechargeResultsViewController : public BasicViewController {
    Q_OBJECT
public:
    // The result kinds.
    enum Kind { Succeeded = 0, Failed = 1, Pending = 2, SucceededLater = 3, FailedLater = 4 };

    // The one mapping from an order answer's OrderStatus to the result kind, for every screen that submits an order:
    // "1", "-1", "0", "2", "3" give 0 to 4 (a number counts as its decimal text). Anything else, or no status, is
    // the pending kind: an order whose outcome the client cannot read is never shown as a success.
    static int payResultsTypeForOrderStatus(const QJsonValue& OrderStatus);
    // The status text the order detail shows for a kind ("交易成功", "交易取消", "正在充值"); none outside 0 to 4.
    static std::optional<QString> orderStatusTextForKind(int payResultsType);

    explicit RechargeResultsViewController(QWidget* parent = nullptr);
    ~RechargeResultsViewController() override;

    // Inputs, set before the push.
    int payResultsType = Succeeded;
    QString ExplainStr; // empty: no explanation line
    bool isShowBtn = false;
    Arg OrderID;

    QLabel* ImageView = nullptr;
    QLabel* Lab = nullptr;
    QLabel* ExplainLab = nullptr;
    QFrame* BGView = nullptr;
    QPushButton* Btn = nullptr;

    // The order-detail button: opens the order's detail with the kind's status text.
    void BtnAction();

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void loadLayout();
    void showKind();
    void layoutExplanation();
};
