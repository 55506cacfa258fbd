#pragma once

#include "BasicViewController.h"
#include "Request/RequestCompletion.h"
#include "Ui/TableViewDataSource.h"
#include "Ui/TableViewDelegate.h"

#include <QJsonObject>
#include <QList>

#include <optional>

class QLabel;
class TableView;

// One order: a header with the status the opener hands in, then the product and order data and, depending on the
// kind of order, its recharge data or the cards bought. The order is loaded once, when the screen loads.
class OrderDetailsViewController : public BasicViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    explicit OrderDetailsViewController(QWidget* parent = nullptr);
    ~OrderDetailsViewController() override;

    // Inputs, set before the screen loads.
    Arg OrderID;    // sent as TradeID
    QString Status; // "交易成功", "交易取消", "正在充值" or "等待处理" choose the header

    TableView* tableView = nullptr;
    QLabel* StatusImage = nullptr;
    QLabel* StatusLab = nullptr;

    // From the one successful answer.
    std::optional<QJsonObject> OrderDetail; // the order record; absent until then
    qint64 IsBuycontent = 0;                // 1: recharge data, 2: cards
    QList<QJsonObject> NameValue;           // recharge data: Name, Value
    QList<QJsonObject> DataCard;            // cards: CardNo, CardPassword, after a title row

    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    int heightForHeaderInSection(TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    // What the screen shows of an answer, read away from the GUI thread.
    struct Order {
        std::optional<QJsonObject> detail;
        qint64 isBuycontent = 0;
        QList<QJsonObject> nameValue;
        QList<QJsonObject> dataCard;
    };
    static Order orderOf(const QJsonObject& answer);

    void loadLayout();
    void showHeader();
    void showOrder(Order order);
    QString rowText(const IndexPath& indexPath) const;
};
