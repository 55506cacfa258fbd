/*
 * Routes every request the fake station receives through reply(), which picks the answer in this
 * order: a fixed answer set per method name, then a stored page for the paged method, then the
 * page maker. The constructor installs that responder and the destructor removes it, because the
 * responder captures this fixture. The tab helpers build a navigation controller inside a tab bar
 * and keep both for later checks. The static helpers read a table's rows and cells and check the
 * empty view.
 */
#include "support/ListScreenFixture.h"

#include "Request/Answer.h"
#include "Tools/NoDataView.h"
#include "Ui/NavigationController.h"
#include "Ui/TabBarController.h"
#include "Ui/TableViewCell.h"
#include "support/AlertDriver.h"

#include <QLabel>
#include <QTest>

ListScreenFixture::ListScreenFixture() {
    // The lambda captures this, so it must not outlive the fixture; the destructor clears it.
    station().setResponder([this](const FakeStation::Received& request) { return reply(request); });
}

ListScreenFixture::~ListScreenFixture() {
    // The requests still open are answered from the tables before they go; ScreenFixture warns of any left.
    waitForRequests();
    // Cleared only after the wait, so that requests still open are answered from these tables and
    // the station keeps no function bound to a destroyed fixture.
    station().setResponder({});
}

FakeStation::Reply ListScreenFixture::rows(const QJsonArray& rows, const QString& member) {
    // Puts the rows under the named member of a success envelope; for example, rows({}, "Record")
    // is a success whose Record is an empty array.
    return FakeStation::Reply::envelope(QStringLiteral("success"), QString(), {{member, rows}});
}

// Replaces any earlier paged method, so only one operation is paged at a time; pages already
// stored with answerPage() are kept.
void ListScreenFixture::servePages(const QString& methodName, const QString& filterItem, PageMaker makePage) {
    m_pagedMethod = methodName;
    m_filterItem = filterItem;
    m_makePage = std::move(makePage);
}

FakeStation::Reply ListScreenFixture::reply(const FakeStation::Received& request) const {
    // A fixed answer wins even over paging, so answer() on the paged method hides every page.
    const auto answer = m_answers.constFind(request.methodName);
    if (answer != m_answers.cend())
        return *answer;
    // Any other operation, or the paged one before a maker is set, gets the default envelope.
    if (request.methodName != m_pagedMethod || !m_makePage)
        return FakeStation::Reply::envelope();
    // With no filter item, or a request that lacks the item, the filter is empty and only the
    // ":page" keys can match.
    const QString filter = m_filterItem.isEmpty() ? QString() : request.value(m_filterItem).value_or(QString());
    // A missing or non-numeric PageIndex reads as page 0.
    const int page = request.value(QStringLiteral("PageIndex")).value_or(QString()).toInt();
    // The page for this filter is tried first, then the page for every filter; for example,
    // Status=2 on page 1 looks up "2:1", then ":1".
    for (const QString& key : {pageKey(page, filter), pageKey(page, QString())}) {
        const auto set = m_pages.constFind(key);
        if (set != m_pages.cend())
            return *set;
    }
    // Only pages that are not stored reach the maker, with the filter exactly as the request sent
    // it.
    return m_makePage(filter, page);
}

bool ListScreenFixture::openTab(ViewController* screen, const QSize& screenSize) {
    m_tabStack = new NavigationController(screen);
    m_tabs = new TabBarController;
    m_tabs->setViewControllers({m_tabStack});
    return openWindow(m_tabs, screenSize);
}

bool ListScreenFixture::tabBarShown() const {
    // Stays false until openInTab() has built the tab bar.
    return m_tabs && m_tabs->tabBar()->isVisible();
}

int ListScreenFixture::requestsOf(const QString& methodName) {
    int count = 0;
    // Each matching request adds 1, because the bool converts to 0 or 1.
    for (const FakeStation::Received& request : station().requests())
        count += request.methodName == methodName;
    return count;
}

void ListScreenFixture::addEmptyAnswerRows(const char* emptyRow) {
    // The names and order of these columns must match the QFETCH calls of the test that uses these
    // rows.
    QTest::addColumn<FakeStation::Reply>("reply");
    QTest::addColumn<bool>("emptyView");
    QTest::addColumn<QString>("alert");
    QTest::newRow(emptyRow) << rows({}) << true << QString();
    QTest::newRow("no Data") << FakeStation::Reply::envelope() << true << QString();
}

QString ListScreenFixture::emptyViewProblems(const NoDataView* noDataView, bool shown, const QString& alert,
                                             const QString& text) {
    // Each check returns at its first failure, so the message names the earliest step that went
    // wrong.
    if (!waitForRequests())
        return QStringLiteral("the answer did not arrive");
    if (!alert.isEmpty() && !AlertDriver::waitForAlert(alert))
        return QStringLiteral("no alert \"%1\"").arg(alert);
    if (!QTest::qWaitFor([&] { return noDataView->isVisible() == shown; }, 5000))
        return shown ? QStringLiteral("the empty view is hidden") : QStringLiteral("the empty view shows");
    if (shown && noDataView->Lab_1->text() != text)
        return QStringLiteral("the empty view says \"%1\"").arg(noDataView->Lab_1->text());
    // The expected picture is NoDataViewImage_2, which is the magnifier the image tool draws.
    if (shown && noDataView->imageName() != QLatin1String("NoDataViewImage_2"))
        return QStringLiteral("the empty view shows the picture %1").arg(noDataView->imageName());
    return QString();
}

QStringList ListScreenFixture::column(const QList<QJsonObject>& records, const QString& field) {
    QStringList texts;
    for (const QJsonObject& record : records)
        texts.append(Answer::text(record, field));
    return texts;
}

TableViewCell* ListScreenFixture::scrolledCell(TableView* table, int row) {
    const IndexPath path = IndexPath::forRow(row, 0);
    // Scrolls without animation first, so the row is in view at once when its cell is asked for.
    table->scrollToRowAtIndexPath(path, TableView::ScrollPosition::Middle, false);
    return table->cellForRowAtIndexPath(path);
}
