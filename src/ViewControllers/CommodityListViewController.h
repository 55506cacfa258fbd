#pragma once

#include "BasicViewController.h"
#include "Cells/CommodityViewCelldelegate.h"
#include "Request/RequestCompletion.h"

#include <QString>

class PagedList;
class ProductRowList;
class TableView;

// The products of one category, page by page: it opens with page 1 loading under the pull-down header, a pull-down
// loads page 1 again in place of the list, a pull-up appends the next page. Rows open to their details; a buy button
// opens the purchase screen for its row's product.
class CommodityListViewController : public BasicViewController, public CommodityViewCelldelegate {
    Q_OBJECT
public:
    static inline const QString kEmptyText = QStringLiteral("抱歉,没有找到符合条件的商品!");

    explicit CommodityListViewController(QWidget* parent = nullptr);
    ~CommodityListViewController() override;

    // Inputs, set before the push.
    QString NavTitleStr; // the category's name
    Arg CategoryID;      // the category's PID

    TableView* tableView = nullptr;
    ProductRowList* DataSource = nullptr; // the rows (product id under "PID")
    PagedList* pagedList = nullptr;       // the pages they come from

    void CommodityViewCellBtnActionWithTag(int tag) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
};
