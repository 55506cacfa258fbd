#include "TabbarViewControllers/CatalogViewController.h"

#include "Cells/CategoryList.h"
#include "DataModel/DataModel.h"
#include "Request/Answer.h"
#include "Request/Request.h"
#include "Tools/AnswerHandler.h"
#include "Tools/Nib.h"
#include "Tools/tooles.h"
#include "Ui/NavigationController.h"
#include "Ui/TabBarController.h"
#include "Ui/TableView.h"
#include "ViewControllers/SearchViewController.h"
#include "ViewControllers/TwoDirectoryViewController.h"
#include "Views/NoDataView.h"

#include <QLabel>
#include <QPushButton>

namespace {
const QString kNibName = QStringLiteral("CatalogViewController");

// The layout file "CatalogViewController": a white list without separators below the last row.
QList<QObject*> buildLayout(QObject* owner) {
    auto* screen = qobject_cast<QWidget*>(owner);
    auto* table = new TableView(screen, TableView::Style::Plain);
    table->setObjectName(QStringLiteral("tableView"));
    table->setBackgroundColor(Qt::white);
    return {table};
}

const NibRegistration kNib(kNibName, buildLayout);
} // namespace

CatalogViewController::CatalogViewController(QWidget* parent) : BasicViewController(parent) {
    setObjectName(QStringLiteral("CatalogViewController"));
}

CatalogViewController::~CatalogViewController() = default;

void CatalogViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    NavTitle->setText(QStringLiteral("目 录"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    searchButton = SearchViewController::searchButton();
    connect(searchButton, &QPushButton::clicked, this, [this] { BtnAction(SearchViewController::kSearchButtonTag); });
    navigationItem().rightItems = {searchButton};
    navigationItemChanged();

    tableView = loadObjectFromNib<TableView>(kNibName, this);
    if (!tableView)
        tableView = new TableView(this);
    tableView->setObjectName(QStringLiteral("tableView"));
    tooles::SetTableHiddenMoreLine(tableView);
    noDataView->raise();
    viewDidLayoutSubviews();

    DataSource = new CategoryList(this, CategoryList::kCategoryName);
    DataSource->setTapAction([this](const QJsonObject& record) { openCategory(record); });
    DataSource->attach(tableView);

    // The empty category id asks for the root.
    Request::GetlistInfoWithCustomerID(DataModel::shareDataSource()->CustomerID, QString(),
                                       AnswerHandler(this).onSuccess([this](const QJsonObject& answer) {
                                           DataSource->setRecords(CategoryList::records(answer));
                                           showNoDataView(DataSource->count() == 0, kEmptyText);
                                       }));
}

void CatalogViewController::viewDidLayoutSubviews() {
    BasicViewController::viewDidLayoutSubviews();
    // Below the bars and above the tab bar of the phone's height.
    if (tableView)
        tableView->setGeometry(0, 0, width(),
                               qMax(0, qMin(height(), phoneHeight() - kBarsHeight - TabBarController::kBarHeight)));
}

void CatalogViewController::BtnAction(int tag) {
    if (tag == SearchViewController::kSearchButtonTag)
        SearchViewController::presentFrom(this);
}

void CatalogViewController::openCategory(const QJsonObject& record) {
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    auto* children = new TwoDirectoryViewController;
    children->NavTitleStr = Answer::text(record, CategoryList::kCategoryName);
    children->CategoryID = Answer::text(record, CategoryList::kCategoryID);
    navigation->pushViewController(children, true);
}
