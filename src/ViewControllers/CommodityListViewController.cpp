#include "ViewControllers/CommodityListViewController.h"

#include "Lists/ProductRowList.h"
#include "DataModel/DataModel.h"
#include "Request/Request.h"
#include "Tools/PagedList.h"
#include "Tools/Theme.h"
#include "Tools/tooles.h"
#include "Ui/TableView.h"
#include "ViewControllers/CommodityBuyViewController.h"

#include <QLabel>

CommodityListViewController::CommodityListViewController(QWidget* parent) : BasicViewController(parent) {
    setObjectName(QStringLiteral("CommodityListViewController"));
    // Read when the screen is pushed, which comes before its view loads.
    hidesBottomBarWhenPushed = true;
}

CommodityListViewController::~CommodityListViewController() = default;

void CommodityListViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    Theme::setStationText(NavTitle, NavTitleStr);

    Theme::setBackground(this, Qt::white);

    // White as the screen, without separators: the rows draw their own lines. Opaque, so that a scroll step moves
    // what is drawn and paints only the strip that comes into view (a clear table repaints every row in view).
    tableView = new TableView(this, TableView::Style::Plain);
    tableView->setObjectName(QStringLiteral("tableView"));
    tableView->setBackgroundColor(Qt::white);
    tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    tooles::SetTableHiddenMoreLine(tableView);
    viewDidLayoutSubviews();

    pagedList = new PagedList(this);
    DataSource = new ProductRowList(this, ProductRowList::kPIDKey, this);
    DataSource->usePagedList(pagedList);
    DataSource->attach(tableView);
    pagedList->setFetch([this](const QString& pageIndex, RequestCompletion completion) {
        Request::GetProductWithCustomerID(DataModel::shareDataSource()->CustomerID, CategoryID, pageIndex,
                                          std::move(completion));
    });
    pagedList->setEmptyView([this](bool shown) { showNoDataView(shown, kEmptyText); });
    pagedList->attach(tableView);
    pagedList->reload();
}

void CommodityListViewController::viewDidLayoutSubviews() {
    BasicViewController::viewDidLayoutSubviews();
    if (tableView)
        tableView->setGeometry(0, 0, width(), qMin(height(), phoneHeight() - kBarsHeight));
}

void CommodityListViewController::CommodityViewCellBtnActionWithTag(int tag) {
    CommodityBuyViewController::openFrom(this, DataSource->productIDAt(tag));
}
