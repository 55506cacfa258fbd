/*
 * Lets the customer pick a station. The directory is fetched once when the view loads and kept
 * aside, and the table shows only what a search of that list matched. Choosing a row, or the
 * test-station button, stores the station and raises a confirmation alert. Its second button asks
 * the station's domain to pass the check, and only a successful answer adds the station to
 * StationList and pops back. m_checking stops a second check from starting while one is pending,
 * and every outcome clears it.
 */
#include "ViewControllers/AddStationViewController.h"

#include "DataModel/StationList.h"
#include "Platform/AppConfig.h"
#include "Request/Answer.h"
#include "Request/Request.h"
#include "Request/StationQuery.h"
#include "Tools/AnswerHandler.h"
#include "Tools/Theme.h"
#include "Tools/tooles.h"
#include "Ui/NavigationController.h"
#include "Ui/TableViewCell.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString& kPTName = StationList::kName;
const QString& kDomain = StationList::kDomain;
const QString kCellIdentifier = QStringLiteral("identifier_cell");
// These tags tell the test-station button and the confirmation alert apart in the shared handlers.
// Each must match the value tested in BtnAction or alertViewClickedButtonAtIndex.
constexpr int kTagTestStation = 52;
constexpr int kTagConfirmAlert = 10;
// Six characters are the least that can name a domain.
constexpr int kMinSearchLength = 6;
} // namespace

AddStationViewController::AddStationViewController(QWidget* parent) : BasicViewController(parent) {
    setObjectName(QStringLiteral("AddStationViewController"));
    buildLayout();
}

void AddStationViewController::buildLayout() {
    searchBar = Theme::searchField(this, QStringLiteral("searchBar"), QStringLiteral("请输入主站域名"));
    searchBar->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase);
    connect(searchBar, &QLineEdit::returnPressed, this, &AddStationViewController::searchBarSearchButtonClicked);

    tableView = new TableView(this);
    tableView->setObjectName(QStringLiteral("tableView"));
    tableView->setDataSource(this);
    tableView->setDelegate(this);

    testStationBtn = Theme::primaryButton(this, QStringLiteral("testStationBtn"), QStringLiteral("使用测试站点"));
    Theme::setTag(testStationBtn, kTagTestStation);
    connect(testStationBtn, &QPushButton::clicked, this, [this] { BtnAction(kTagTestStation); });
}

void AddStationViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    if (auto* nav = navigationController())
        nav->setNavigationBarHidden(false);
    NavTitle->setText(QStringLiteral("添加主站"));
    tableView->setTableHeaderView(searchBar);
    tooles::SetTableHiddenMoreLine(tableView);
    viewDidLayoutSubviews();
    loadDirectory();
}

void AddStationViewController::viewDidLayoutSubviews() {
    BasicViewController::viewDidLayoutSubviews();
    // The bottom 60 points are kept for the button. At 320 by 480, the table is 320 by 420 and the
    // button spans x 20 to 300 and y 428 to 468; std::max keeps every size from going negative on
    // a tiny view.
    tableView->setGeometry(0, 0, width(), std::max(0, height() - 60));
    testStationBtn->setGeometry(20, std::max(0, height() - 52), std::max(0, width() - 40), 40);
}

// Shows the bar again on every appearance, not only at load, so it is back after returning from a
// screen that hid it.
void AddStationViewController::viewWillAppear(bool animated) {
    BasicViewController::viewWillAppear(animated);
    if (auto* nav = navigationController())
        nav->setNavigationBarHidden(false);
}

void AddStationViewController::loadDirectory() {
    Request::GetlistOfSitesAndBlock(
        AnswerHandler(this).onSuccess(&AddStationViewController::stationsOf, [this](QVariantList stations) {
            // Only the directory is stored here. The table keeps showing the last search's
            // matches, so no row appears before a search.
            m_dataSource = stations;
            tableView->reloadData();
        }));
}

QVariantList AddStationViewController::stationsOf(const QJsonObject& answer) {
    QVariantList stations;
    for (const QJsonValue& value : Answer::records(answer)) {
        const QJsonObject record = value.toObject();
        const QJsonValue domain = record.value(kDomain);
        // A host that could carry a path, credentials or another scheme is never offered, so never contacted.
        if (!value.isObject() || !domain.isString() || !StationQuery::isPlainHost(domain.toString()))
            continue;
        stations.append(record.toVariantMap());
    }
    return stations;
}

// The bounds are exclusive: a text made only of U+4E00 or U+9FFF returns false, while any one unit
// inside the range makes the whole text count.
bool AddStationViewController::IsChinese(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() > 0x4E00 && c.unicode() < 0x9FFF)
            return true;
    }
    return false;
}

void AddStationViewController::searchBarSearchButtonClicked() {
    const QString text = searchBar->text();
    if (IsChinese(text)) {
        tooles::showHUDWithText(QStringLiteral("请输入合法的域名"), 1.0);
        return;
    }
    // Chinese text is refused before length is checked, so a short Chinese entry gets the first
    // message, while "ab.cn" (5 units) gets the second.
    if (text.size() < kMinSearchLength) {
        tooles::showHUDWithText(QStringLiteral("请输入完整的域名"), 1.0);
        return;
    }
    QVariantList matches;
    // Before the directory has answered, the list is empty, so a valid search gives an empty
    // result and clears the table without any message. A match is a case-insensitive substring of
    // the domain.
    for (const QVariant& station : m_dataSource.value_or(QVariantList())) {
        if (station.toMap().value(kDomain).toString().contains(text, Qt::CaseInsensitive))
            matches.append(station);
    }
    m_searchResults = matches;
    tableView->reloadData();
    searchBar->clearFocus();
}

int AddStationViewController::numberOfSectionsInTableView(TableView* table) {
    Q_UNUSED(table)
    return 1;
}

int AddStationViewController::numberOfRowsInSection(TableView* table, int section) {
    Q_UNUSED(table)
    Q_UNUSED(section)
    return m_searchResults ? int(m_searchResults->size()) : 0;
}

TableViewCell* AddStationViewController::cellForRowAtIndexPath(TableView* table, const IndexPath& indexPath) {
    TableViewCell* cell = table->dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) {
        cell = new TableViewCell(TableViewCell::Style::Default, kCellIdentifier);
        cell->textLabel()->setFont(Theme::font(Theme::kBodySize));
    }
    // Station names come from outside.
    cell->textLabel()->setTextFormat(Qt::PlainText);
    // value() on a row out of range yields an empty variant, so the cell gets a blank name instead
    // of failing.
    const QVariantMap station = m_searchResults.value_or(QVariantList()).value(indexPath.row).toMap();
    Theme::setStationText(cell->textLabel(), station.value(kPTName).toString());
    return cell;
}

void AddStationViewController::didSelectRowAtIndexPath(TableView* table, const IndexPath& indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    if (!m_searchResults || indexPath.row < 0 || indexPath.row >= m_searchResults->size())
        return;
    offer(m_searchResults->at(indexPath.row).toMap());
}

void AddStationViewController::BtnAction(int tag) {
    if (tag != kTagTestStation)
        return;
    offer(QVariantMap{{kPTName, QStringLiteral("Vorla测试站点")}, {kDomain, AppConfig::directoryHost()}});
}

void AddStationViewController::offer(const QVariantMap& site) {
    // Kept until the alert answers, because the delegate callback receives only the alert and an
    // index. A later offer overwrites it.
    m_site = site;
    auto* alert = new AlertView(site.value(kPTName).toString(), site.value(kDomain).toString(), this,
                                QStringLiteral("取消"), {QStringLiteral("添加主站")});
    alert->tag = kTagConfirmAlert;
    alert->show();
}

void AddStationViewController::alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex) {
    // Only the second button (index 1, "添加主站") goes on. The cancel button, and alerts with another
    // tag, do nothing.
    if (alertView->tag != kTagConfirmAlert || buttonIndex != 1)
        return;
    checkStation(m_site);
}

void AddStationViewController::checkStation(const QVariantMap& site) {
    // A confirmation that comes while a check is pending is dropped, so a burst of taps cannot add
    // the station twice.
    if (m_checking)
        return;
    m_checking = true;
    // A transport failure: the check has shown "该站点未开通手机服务".
    Request::CheckWithDomainName(
        site.value(kDomain).toString(),
        AnswerHandler(this).always([this] { m_checking = false; }).onSuccess([this, site](const QJsonObject&) {
            keepStation(site);
        }));
}

void AddStationViewController::keepStation(const QVariantMap& site) {
    // Reached only after a successful check. On failure the screen stays, so another station can
    // be chosen.
    StationList::add(site);
    if (auto* nav = navigationController())
        nav->popViewController(true);
}
