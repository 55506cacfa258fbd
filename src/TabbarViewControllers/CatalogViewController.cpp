/*
 * Shows the station's root categories as a list. A layout builder is registered under the screen's
 * name, and the constructor hands that name to SearchTabViewController. viewDidLoad attaches a
 * CategoryList that labels rows by category name, then asks the station for the categories with an
 * empty id. The answer's records replace the list, and the no-data view shows when none came.
 * Tapping a row pushes a sub-category screen for that record.
 */
#include "TabbarViewControllers/CatalogViewController.h"

#include "Lists/CategoryList.h"
#include "DataModel/DataModel.h"
#include "Request/Answer.h"
#include "Request/Request.h"
#include "Tools/AnswerHandler.h"
#include "Tools/Nib.h"
#include "Ui/TableView.h"
#include "ViewControllers/TwoDirectoryViewController.h"

#include <QLabel>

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

// Registers buildLayout under kNibName, the same name the constructor passes to its base.
const NibRegistration kNib(kNibName, buildLayout);
} // namespace

CatalogViewController::CatalogViewController(QWidget* parent) : SearchTabViewController(kNibName, parent) {
    setObjectName(QStringLiteral("CatalogViewController"));
}

CatalogViewController::~CatalogViewController() = default;

void CatalogViewController::viewDidLoad() {
    SearchTabViewController::viewDidLoad();
    NavTitle->setText(QStringLiteral("目 录"));

    DataSource = new CategoryList(this, CategoryList::kCategoryName);
    // The list reports the tapped row's record; it is captured with this, so the list must not
    // outlive the screen.
    DataSource->setTapAction([this](const QJsonObject& record) { openCategory(record); });
    DataSource->attach(tableView);

    // The empty category id asks for the root.
    Request::GetlistInfoWithCustomerID(
        DataModel::shareDataSource()->CustomerID, QString(),
        AnswerHandler(this).onSuccess(&CategoryList::recordsOf, [this](QList<QJsonObject> records) {
            DataSource->setRecords(records);
            // The empty view follows the row count after setRecords, so an answer with zero
            // records shows kEmptyText.
            showNoDataView(DataSource->count() == 0, kEmptyText);
        }));
}

void CatalogViewController::openCategory(const QJsonObject& record) {
    auto* children = new TwoDirectoryViewController;
    // The record's name titles the child screen and its id selects which sub-categories that
    // screen loads.
    children->NavTitleStr = Answer::text(record, CategoryList::kCategoryName);
    children->CategoryID = Answer::text(record, CategoryList::kCategoryID);
    pushFromTap(children);
}
