#pragma once

#include "BasicViewController.h"
#include "Tools/PagedList.h"
#include "Ui/TableViewDelegate.h"
#include "Views/OrderRecordDateView.h"

#include <QPointer>
#include <QPushButton>
#include <QString>

#include <memory>
#include <utility>

class OrderRecordTopView;
class TableView;

// Lists orders page by page, filtered by the status tab under the bar and by the range the button at the right of
// the bar picks from its menu. Ranges count real hours back from now, not calendar days: "今天" the last 24, "昨天"
// the 24 before those, "本月" the last 30 days. A row opens the order's detail.
class OrderRecordViewController : public BasicViewController, public PagedRows, public OrderRecordDateViewdelegate {
    Q_OBJECT
public:
    explicit OrderRecordViewController(QWidget* parent = nullptr);
    ~OrderRecordViewController() override;

    static inline const QString kEmptyText = QStringLiteral("抱歉,没有找到相关的数据!");

    std::unique_ptr<OrderRecordDateView> OrderView;
    OrderRecordTopView* TopView = nullptr;
    TableView* tableView = nullptr;
    // The range button: its title is the range.
    QPointer<QPushButton> RightButton;
    // "取消" on the left of the bar while the menu is open.
    QPointer<QPushButton> CancelButton;
    // The page number of the last request.
    qint64 PageNum = 0;
    // The status code of the chosen tab.
    QString Status = QStringLiteral("0");

    // Tag 10: the range button opens or closes the menu; tag 11 ("取消") closes it.
    void BtnAction(QPushButton* sender);
    // The bar follows the menu: "取消" and the turned arrow while it is open.
    void UploadLeftButton();
    void setRightButtonTitle(const QString& title);
    bool isRightButtonSelected() const { return m_rightButtonSelected; }
    // "yyyy-MM-dd HH:mm" of now, and of n days of 86400 s before now.
    QString GetNowTime() const;
    QString GetPastTimesWith(qint64 n) const;
    // StartTime and EndTime sent for a range, each "yyyy-MM-ddTHH:mm".
    std::pair<QString, QString> rangeTimes(const QString& range) const;

    // Between a chosen range and the reload, so that the menu has closed first.
    static constexpr int kReloadDelayMs = 400;

    void didSelectRowAtOrderRecordDateViewWithString(const QString& string, qint64 Row) override;
    void OrderRecordDateViewDismiss() override;

    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void addHeaderAll();
    void setArrowTurned(bool turned);

    bool m_rightButtonSelected = false;
    // The range and status of the list on show (its page 1), which its later pages keep.
    QString m_listRange;
    QString m_listStatus;
};
