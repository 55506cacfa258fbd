/*
 * Lists the customer's account movements page by page, filtered by one of three kind tabs across
 * the top. The tab chosen sets TypeId, and the fetch function reads TypeId on each request, so
 * choosing a tab and reloading refetches from page 1 with the new kind. PagedList holds the
 * records, and each page answer triggers a table reload through its changed signal. Each row shows
 * money in or money out with its sign and colour.
 */
#include "ViewControllers/MoneyDetailViewController.h"

#include "Cells/MoneyDetailCell.h"
#include "DataModel/DataModel.h"
#include "Request/Answer.h"
#include "Request/Request.h"
#include "Tools/PagedList.h"
#include "Tools/Theme.h"
#include "Tools/tooles.h"
#include "Ui/TableView.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kTabsHeight = 44;

struct Tab {
    int tag;
    const char16_t* title;
};
// The kind a tab sends is its tag minus 9.
constexpr Tab kTabs[] = {{10, u"全部"}, {11, u"收入"}, {12, u"支出"}};
// For example, tag 12 becomes SearchType "3" and tag 10 becomes "1".
constexpr int kTagToType = 9;

// Matches the tags in kTabs, so BtnAction accepts only the three tab buttons.
bool isTypeTag(int tag) {
    return tag >= 10 && tag <= 12;
}
} // namespace

MoneyDetailViewController::MoneyDetailViewController(QWidget* parent)
    : BasicViewController(parent), PagedRows(MoneyDetailCell::kHeight) {
    setObjectName(QStringLiteral("MoneyDetailViewController"));
    // Opened from the "我的" tab without its tab bar, as the other lists there.
    hidesBottomBarWhenPushed = true;
}

MoneyDetailViewController::~MoneyDetailViewController() = default;

void MoneyDetailViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    NavTitle->setText(QStringLiteral("资金明细"));
    Theme::setBackground(this, Qt::white);

    loadLayout();
    tooles::SetTableHiddenMoreLine(tableView);
    // Set again here so that the view always starts on "1", matching the first tab, which
    // loadLayout marks as chosen.
    TypeId = QStringLiteral("1");

    DataSource = new PagedList(this);
    // PageNum records the page last asked for; TypeId is read when the request is made, not when
    // the lambda is set.
    DataSource->setFetch([this](const QString& pageIndex, RequestCompletion completion) {
        PageNum = pageIndex.toLongLong();
        Request::GetMoneyDetailInfoWithCustomerID(DataModel::shareDataSource()->CustomerID, TypeId, pageIndex,
                                                  std::move(completion));
    });
    DataSource->setEmptyView([this](bool shown) { showNoDataView(shown, kEmptyText); });
    DataSource->setEmptyRule(&PagedList::emptyAfterFirstPageAnswer);
    connect(DataSource, &PagedList::changed, tableView, &TableView::reloadData);
    addHeaderAll();
}

// The layout file: the three kind tabs across the top (the first chosen), the list below them.
void MoneyDetailViewController::loadLayout() {
    m_tabs = new QWidget(this);
    m_tabs->setObjectName(QStringLiteral("typeTabs"));
    for (const Tab& tab : kTabs) {
        QPushButton* button =
            Theme::tabButton(m_tabs, QStringLiteral("Btn_%1").arg(tab.tag), QString::fromUtf16(tab.title));
        Theme::setTag(button, tab.tag);
        Theme::setTabChosen(button, tab.tag == kTabs[0].tag);
        connect(button, &QPushButton::clicked, this, [this, button] { BtnAction(button); });
    }
    tableView = new TableView(this, TableView::Style::Plain);
    tableView->setObjectName(QStringLiteral("tableView"));
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    tableView->setBackgroundColor(Qt::white);
    viewDidLayoutSubviews();
}

void MoneyDetailViewController::viewDidLayoutSubviews() {
    BasicViewController::viewDidLayoutSubviews();
    // Before loadLayout both tableView and m_tabs are null. tableView is created after m_tabs, so
    // checking it covers both.
    if (!tableView)
        return;
    m_tabs->setGeometry(0, 0, width(), kTabsHeight);
    const QList<QPushButton*> tabs = m_tabs->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
    const int count = int(tabs.size());
    // Integer edges share the width exactly. For a width of 320 the tabs get x 0, 106 and 213,
    // with widths 106, 107 and 107.
    for (int i = 0; i < count; ++i)
        tabs.at(i)->setGeometry(width() * i / count, 0, width() * (i + 1) / count - width() * i / count, kTabsHeight);
    // Clamped so that a screen shorter than the tabs gives the list no height rather than a
    // negative one.
    tableView->setGeometry(0, kTabsHeight, width(), qMax(0, height() - kTabsHeight));
}

void MoneyDetailViewController::addHeaderAll() {
    // The pull-down header asks for page 1, the pull-up footer for the next page; page 1 at once.
    DataSource->attach(tableView);
    DataSource->reload();
}

void MoneyDetailViewController::BtnAction(QPushButton* sender) {
    const int tag = Theme::tagOf(sender);
    if (!isTypeTag(tag))
        return;
    // Searches every button in the screen, not just the tab row, and unmarks any whose tag is a
    // kind tag. Then the sender alone is marked.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        if (isTypeTag(Theme::tagOf(button)))
            Theme::setTabChosen(button, false);
    }
    Theme::setTabChosen(sender, true);
    TypeId = QString::number(tag - kTagToType);
    // Reloads from page 1 even when the tapped tab was already chosen.
    DataSource->reload();
}

TableViewCell* MoneyDetailViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    auto* cell =
        qobject_cast<MoneyDetailCell*>(tableView->dequeueReusableCellWithIdentifier(MoneyDetailCell::kReuseIdentifier));
    // Adjusted only when a cell is created, so a reused cell keeps its widened, right-aligned
    // amount label.
    if (!cell) {
        cell = MoneyDetailCell::create();
        // The amount takes the status's place, wider and right-aligned.
        cell->Lab_2->setGeometry(200, 7, 100, 20);
        cell->Lab_2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cell->selectionStyle = TableViewCell::SelectionStyle::None;
    }
    const QJsonObject item = DataSource->records().value(indexPath.row);
    Theme::setStationText(cell->Lab_1, Answer::text(item, QStringLiteral("BalanceTypeName")));
    Theme::setStationText(cell->Lab_4, Answer::text(item, QStringLiteral("HistoryDate")));
    const QString income = Answer::text(item, QStringLiteral("Income"));
    // Income takes precedence. A record with neither income nor expend shows a bare "-" in orange.
    if (!income.isEmpty()) {
        Theme::setStationText(cell->Lab_2, QStringLiteral("+%1").arg(income));
        Theme::setTextColor(cell->Lab_2, tooles::ColorWithHexString(QStringLiteral("5cbe5c")));
    } else {
        Theme::setStationText(cell->Lab_2, QStringLiteral("-%1").arg(Answer::text(item, QStringLiteral("Expend"))));
        Theme::setTextColor(cell->Lab_2, tooles::ColorWithHexString(QStringLiteral("ff5f23")));
    }
    // Hidden on every fill, because the amount has taken the status label's place.
    cell->Lab_3->hide();
    return cell;
}
