#pragma once

#include "BasicViewController.h"
#include "Cells/CommodityViewCelldelegate.h"

#include <QString>

class ProductRowList;
class TableView;

// The customer's favourite products ("收藏商品"), loaded once per opening, as product rows with their detail rows
// and stars; a buy button opens the purchase screen. A star cleared here keeps its row until the next opening.
class CollectionGoodsViewController : public BasicViewController, public CommodityViewCelldelegate {
    Q_OBJECT
public:
    static inline const QString kEmptyText = QStringLiteral("抱歉,没有找到符合条件的商品!");

    explicit CollectionGoodsViewController(QWidget* parent = nullptr);
    ~CollectionGoodsViewController() override;

    TableView* tableView = nullptr;
    ProductRowList* DataSource = nullptr; // the rows (product id under "ProductID")

    void CommodityViewCellBtnActionWithTag(int tag) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
};
