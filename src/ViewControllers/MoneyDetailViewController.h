#pragma once

#include "BasicViewController.h"
#include "Tools/PagedList.h"
#include "Ui/TableViewDelegate.h"

#include <QString>

class QPushButton;
class TableView;

// The movements on the customer's account, one kind at a time ("全部", "收入", "支出"), page by page: money in
// green with a plus sign, money out orange with a minus sign.
class MoneyDetailViewController : public BasicViewController, public PagedRows {
    Q_OBJECT
public:
    explicit MoneyDetailViewController(QWidget* parent = nullptr);
    ~MoneyDetailViewController() override;

    static inline const QString kEmptyText = QStringLiteral("抱歉,没有找到相关的数据!");

    TableView* tableView = nullptr;
    // The page number of the last request.
    qint64 PageNum = 0;
    // The kind sent as SearchType: "1" all, "2" money in, "3" money out.
    QString TypeId = QStringLiteral("1");

    // A kind tab (tags 10 to 12): chooses it and reloads from page 1, also when it was chosen already.
    void BtnAction(QPushButton* sender);

    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void loadLayout();
    void addHeaderAll();

    QWidget* m_tabs = nullptr;
};
