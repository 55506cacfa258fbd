/*
 * Shows the customer's favourite categories in a list built from a registered layout. viewDidLoad
 * loads the table by kNibName, attaches a CategoryList whose tap action opens a category, and asks
 * the station for the favourites. The answer replaces the list's records and shows the empty view
 * when there are none.
 */
#include "ViewControllers/CollectionDirectoryViewController.h"

#include "Lists/CategoryList.h"
#include "DataModel/DataModel.h"
#include "Request/Answer.h"
#include "Request/Request.h"
#include "Tools/AnswerHandler.h"
#include "Tools/Nib.h"
#include "Tools/NoDataView.h"
#include "Ui/TableView.h"
#include "ViewControllers/CommodityListViewController.h"

#include <QLabel>

namespace {
const QString kNibName = QStringLiteral("CollectionDirectoryViewController");

// The layout file "CollectionDirectoryViewController": a white list over the whole view.
QList<QObject*> buildLayout(QObject* owner) {
    // If the owner is not a widget, the cast yields null and the table has no parent.
    auto* table = new TableView(qobject_cast<QWidget*>(owner), TableView::Style::Plain);
    table->setObjectName(QStringLiteral("tableView"));
    table->setBackgroundColor(Qt::white);
    return {table};
}

// Its constructor runs during static initialisation, before any screen's viewDidLoad asks for
// kNibName.
const NibRegistration kNib(kNibName, buildLayout);
} // namespace

CollectionDirectoryViewController::CollectionDirectoryViewController(QWidget* parent) : BasicViewController(parent) {
    setObjectName(QStringLiteral("CollectionDirectoryViewController"));
    // Read when the screen is pushed, which comes before its view loads; the screens it opens keep the bar hidden.
    hidesBottomBarWhenPushed = true;
}

CollectionDirectoryViewController::~CollectionDirectoryViewController() = default;

void CollectionDirectoryViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    NavTitle->setText(QStringLiteral("收藏目录"));

    tableView = loadTableFromNib(kNibName);
    viewDidLayoutSubviews();

    DataSource = new CategoryList(this, CategoryList::kName);
    DataSource->setTapAction([this](const QJsonObject& record) { openCategory(record); });
    DataSource->attach(tableView);

    Request::GetCategoryCollectionWithCustomerID(
        DataModel::shareDataSource()->CustomerID,
        AnswerHandler(this).onSuccess(&CategoryList::recordsOf, [this](QList<QJsonObject> records) {
            DataSource->setRecords(records);
            showNoDataView(DataSource->count() == 0, kEmptyText);
        }));
}

void CollectionDirectoryViewController::viewDidLayoutSubviews() {
    BasicViewController::viewDidLayoutSubviews();
    // The pointer stays null until viewDidLoad creates the table, so any layout pass before then
    // does nothing here.
    if (tableView)
        tableView->setGeometry(rect());
}

void CollectionDirectoryViewController::openCategory(const QJsonObject& record) {
    auto* products = new CommodityListViewController;
    // Both values are read from the tapped record with the same keys the list uses, so the
    // products screen gets that row's title and category.
    products->NavTitleStr = Answer::text(record, CategoryList::kName);
    products->CategoryID = Answer::text(record, CategoryList::kCategoryID);
    pushFromTap(products);
}
