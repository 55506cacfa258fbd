/*
 * Shows the products the customer buys often, loaded once on viewDidLoad. The layout is registered
 * by name and passed to SearchTabViewController, and a ProductRowList keyed by "ProductID" is
 * attached to the table. The station's answer is appended to the list, with the no-data view shown
 * when it stays empty. A buy button calls back with a tag, which the list turns into a product id
 * for the purchase screen.
 */
#include "TabbarViewControllers/CommodityViewController.h"

#include "Lists/ProductRowList.h"
#include "DataModel/DataModel.h"
#include "Request/Request.h"
#include "Tools/AnswerHandler.h"
#include "Tools/Nib.h"
#include "Ui/TableView.h"
#include "ViewControllers/CommodityBuyViewController.h"

#include <QLabel>

namespace {
const QString kNibName = QStringLiteral("CommodityViewController");

// The layout file "CommodityViewController": a white list; the rows draw their own lines.
QList<QObject*> buildLayout(QObject* owner) {
    auto* table = new TableView(qobject_cast<QWidget*>(owner), TableView::Style::Plain);
    table->setObjectName(QStringLiteral("tableView"));
    table->setBackgroundColor(Qt::white);
    // No separators, because the rows draw their own lines.
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    return {table};
}

const NibRegistration kNib(kNibName, buildLayout);
} // namespace

CommodityViewController::CommodityViewController(QWidget* parent) : SearchTabViewController(kNibName, parent) {
    setObjectName(QStringLiteral("CommodityViewController"));
}

CommodityViewController::~CommodityViewController() = default;

void CommodityViewController::viewDidLoad() {
    SearchTabViewController::viewDidLoad();
    NavTitle->setText(QStringLiteral("推荐商品"));

    // this is passed both as owner and as third argument; as a CommodityViewCelldelegate it
    // receives the buy buttons' tags.
    DataSource = new ProductRowList(this, ProductRowList::kProductIDKey, this);
    DataSource->attach(tableView);

    Request::GetOffenBuyInfoWithCustomerID(
        DataModel::shareDataSource()->CustomerID,
        AnswerHandler(this).onSuccess(&ProductRowList::productsOf, [this](QList<QJsonObject> products) {
            // Appended rather than replaced; with a single request the list holds only this
            // answer's products.
            DataSource->appendProducts(products);
            showNoDataView(DataSource->count() == 0, kEmptyText);
        }));
}

void CommodityViewController::CommodityViewCellBtnActionWithTag(int tag) {
    // The tag indexes the list, and productIDAt gives that row's "ProductID" for the purchase
    // screen.
    CommodityBuyViewController::openFrom(this, DataSource->productIDAt(tag));
}
