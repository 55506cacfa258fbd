#pragma once

#include "Cells/CommodityViewCelldelegate.h"
#include "TabbarViewControllers/SearchTabViewController.h"

#include <QString>

class ProductRowList;

// The "推荐" tab's root screen ("推荐商品"): the products the customer buys often, loaded once, as product rows with
// their detail rows; a buy button opens the purchase screen. The search button in the navigation bar presents the
// search, whose results open here (SearchTabViewController: tableView, searchButton, BtnAction).
class CommodityViewController : public SearchTabViewController, public CommodityViewCelldelegate {
    Q_OBJECT
public:
    static inline const QString kEmptyText = QStringLiteral("抱歉,没有找到符合条件的商品!");

    explicit CommodityViewController(QWidget* parent = nullptr);
    ~CommodityViewController() override;

    ProductRowList* DataSource = nullptr; // the rows (product id under "ProductID")

    void CommodityViewCellBtnActionWithTag(int tag) override;

protected:
    void viewDidLoad() override;
};
