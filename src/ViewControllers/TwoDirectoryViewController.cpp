/*
 * Shows the sub-categories of one parent category in a plain table and opens a product list for
 * the tapped one. viewDidLoad builds the table and hands it to a CategoryList that handles rows,
 * stars and taps. It then asks the station for the list under CategoryID; the answer replaces the
 * records and shows the empty view when none came. NavTitleStr and CategoryID must both be set
 * before the view loads.
 */
#include "ViewControllers/TwoDirectoryViewController.h"

#include "Cells/CatalogViewCell.h"
#include "Lists/CategoryList.h"
#include "DataModel/DataModel.h"
#include "Request/Answer.h"
#include "Request/Request.h"
#include "Tools/AnswerHandler.h"
#include "Tools/NoDataView.h"
#include "Tools/tooles.h"
#include "Ui/StationText.h"
#include "Ui/TableView.h"
#include "ViewControllers/CommodityListViewController.h"

#include <QLabel>

TwoDirectoryViewController::TwoDirectoryViewController(QWidget* parent) : BasicViewController(parent) {
    setObjectName(QStringLiteral("TwoDirectoryViewController"));
    // Read when the screen is pushed, which comes before its view loads; the screens it opens keep the bar hidden.
    hidesBottomBarWhenPushed = true;
}

TwoDirectoryViewController::~TwoDirectoryViewController() = default;

void TwoDirectoryViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    NavTitle->setText(StationText::bounded(NavTitleStr, CatalogViewCell::kTitleShown));

    tableView = new TableView(this, TableView::Style::Plain);
    tableView->setObjectName(QStringLiteral("tableView"));
    tableView->setBackgroundColor(Qt::white);
    tooles::SetTableHiddenMoreLine(tableView);
    // The empty view lies above the empty table.
    noDataView->raise();
    // Called directly because the screen may already have its size, and then no later resize would
    // place the table.
    viewDidLayoutSubviews();

    DataSource = new CategoryList(this, CategoryList::kCategoryName, this);
    // The list passes the tapped row's record here, and openCategory reads its name and ID from
    // it.
    DataSource->setTapAction([this](const QJsonObject& record) { openCategory(record); });
    DataSource->attach(tableView);

    Request::GetlistInfoWithCustomerID(
        DataModel::shareDataSource()->CustomerID, CategoryID,
        AnswerHandler(this).onSuccess(&CategoryList::recordsOf, [this](QList<QJsonObject> records) {
            DataSource->setRecords(records);
            // Checked after setRecords: an answer with no records shows kEmptyText over the table,
            // and any records keep it hidden.
            showNoDataView(DataSource->count() == 0, kEmptyText);
        }));
}

void TwoDirectoryViewController::viewDidLayoutSubviews() {
    BasicViewController::viewDidLayoutSubviews();
    if (tableView)
        tableView->setGeometry(0, 0, width(), qMax(0, qMin(height(), phoneHeight() - kBarsHeight)));
}

void TwoDirectoryViewController::CollectBtndidSelectRowAtIndex(QAbstractButton* sender) {
    // The list finds the row from the star button and flips its star; this screen keeps no star
    // state of its own.
    DataSource->toggleStar(sender);
}

void TwoDirectoryViewController::openCategory(const QJsonObject& record) {
    // Sub-categories are the catalogue's last level, so a row always leads to a product list.
    auto* products = new CommodityListViewController;
    products->NavTitleStr = Answer::text(record, CategoryList::kCategoryName);
    products->CategoryID = Answer::text(record, CategoryList::kCategoryID);
    pushFromTap(products);
}
