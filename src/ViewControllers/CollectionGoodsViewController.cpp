/*
 * Lists the customer's favourite products. viewDidLoad builds a white table, hands it to a
 * ProductRowList keyed by product ID with this screen as the cells' delegate, and requests the
 * favourites. The products are appended when the answer arrives, and the empty view appears when
 * there are none.
 */
#include "ViewControllers/CollectionGoodsViewController.h"

#include "Lists/ProductRowList.h"
#include "DataModel/DataModel.h"
#include "Request/Request.h"
#include "Tools/AnswerHandler.h"
#include "Tools/NoDataView.h"
#include "Tools/tooles.h"
#include "Ui/TableView.h"
#include "ViewControllers/CommodityBuyViewController.h"

#include <QLabel>

CollectionGoodsViewController::CollectionGoodsViewController(QWidget* parent) : BasicViewController(parent) {
    setObjectName(QStringLiteral("CollectionGoodsViewController"));
    // Read when the screen is pushed, which comes before its view loads; the screens it opens keep the bar hidden.
    hidesBottomBarWhenPushed = true;
}

CollectionGoodsViewController::~CollectionGoodsViewController() = default;

void CollectionGoodsViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    NavTitle->setText(QStringLiteral("收藏商品"));

    // The layout file: a white list over the whole view, the empty view above it.
    tableView = new TableView(this, TableView::Style::Plain);
    tableView->setObjectName(QStringLiteral("tableView"));
    tableView->setBackgroundColor(Qt::white);
    tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    // The table was created after the empty view, so without this it would cover the empty view.
    noDataView->raise();
    tooles::SetTableHiddenMoreLine(tableView);
    viewDidLayoutSubviews();

    DataSource = new ProductRowList(this, ProductRowList::kProductIDKey, this);
    DataSource->attach(tableView);

    Request::GetFavoriteInfoWithCustomerID(
        DataModel::shareDataSource()->CustomerID,
        AnswerHandler(this).onSuccess(&ProductRowList::productsOf, [this](QList<QJsonObject> products) {
            DataSource->appendProducts(products);
            showNoDataView(DataSource->count() == 0, kEmptyText);
        }));
}

void CollectionGoodsViewController::viewDidLayoutSubviews() {
    BasicViewController::viewDidLayoutSubviews();
    if (tableView)
        tableView->setGeometry(rect());
}

void CollectionGoodsViewController::CommodityViewCellBtnActionWithTag(int tag) {
    // The tag goes straight to productIDAt, and openFrom does nothing when the lookup yields no
    // ID.
    CommodityBuyViewController::openFrom(this, DataSource->productIDAt(tag));
}
