#pragma once

#include "support/ScreenFixture.h"
#include "Ui/TableView.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

Q_DECLARE_METATYPE(FakeStation::Reply)

class NoDataView;
class TabBarController;
class TableViewCell;

// A ScreenFixture for the screens that list what the station answers: a tab's list, the favourites, the paged
// records. The station answers an operation (by MethodName) from a table set with answer(); the paged list page by
// page (PageIndex), with the pages set by answerPage() or else made by a function; every other request gets a plain
// success.
//
//   m_f->servePages("apiMobile.SaleOrder.OrderSearch", "Status", [](const QString& status, int page) {
//       return ListScreenFixture::rows(ordersOf(status, page), "Record");
//   });
//   m_f->answerPage(1, ListScreenFixture::rows({}, "Record"));           // page 1 of every tab is empty
//   auto* screen = m_f->openLoaded(new OrderRecordViewController);       // pushed, its first page in
//   QCOMPARE(ListScreenFixture::rowCount(screen->tableView), 0);
class ListScreenFixture : public ScreenFixture {
public:
    using PageMaker = std::function<FakeStation::Reply(const QString& filter, int page)>;

    ListScreenFixture();
    ~ListScreenFixture();

    // A successful answer whose member lists these rows.
    static FakeStation::Reply rows(const QJsonArray& rows, const QString& member = QStringLiteral("Data"));

    // Every request of the operation gets reply from now on.
    void answer(const QString& methodName, const FakeStation::Reply& reply) { m_answers.insert(methodName, reply); }

    // The operation is a paged list whose rows are filtered by the item filterItem ("Status", "SearchType"; empty:
    // none): a page not set by answerPage() is made by makePage from the filter's value and the page number.
    void servePages(const QString& methodName, const QString& filterItem, PageMaker makePage);
    // Page N answers with reply: for the given filter value only, or for every one (empty filter).
    void answerPage(int page, const FakeStation::Reply& reply, const QString& filter = QString()) {
        m_pages.insert(pageKey(page, filter), reply);
    }
    void forgetPage(int page, const QString& filter = QString()) { m_pages.remove(pageKey(page, filter)); }

    // Pushes the screen in a fresh window of that size; null when the window did not show.
    template <typename T> T* open(T* screen, const QSize& screenSize = QSize(320, 568)) {
        if (!openWindow(screenSize)) {
            delete screen;
            return nullptr;
        }
        return push(screen);
    }
    // Pushes the screen (in the window open, or a new one) and waits until every request it sent has been answered:
    // its first page is in.
    template <typename T> T* openLoaded(T* screen) {
        push(screen);
        if (!waitForRequests())
            qWarning("ListScreenFixture: the first page did not arrive");
        return screen;
    }
    // Opens the screen as the main screen makes a tab: the root of a navigation controller (tabStack()) inside a tab
    // bar (tabs()); null when the window did not show.
    template <typename T> T* openInTab(T* screen, const QSize& screenSize = QSize(320, 568)) {
        return openTab(screen, screenSize) ? screen : nullptr;
    }
    TabBarController* tabs() const { return m_tabs; }
    NavigationController* tabStack() const { return m_tabStack; }
    bool tabBarShown() const;

    // How many requests of the operation the station has received.
    int requestsOf(const QString& methodName);

    // The columns of a table of first answers (reply, emptyView, alert) and the rows every list has: an empty list
    // (named emptyRow) and an answer without its list; both show the empty view, without an alert.
    static void addEmptyAnswerRows(const char* emptyRow);
    // After a list's first answer: waits for it, for the alert it is due (if any), then for the empty view to show
    // or hide as expected, with that text and the empty picture when shown. Empty when all is so, else what is not.
    static QString emptyViewProblems(const NoDataView* noDataView, bool shown, const QString& alert,
                                     const QString& text);

    // The rows the table shows in its (only) section.
    static int rowCount(const TableView* table) { return table ? table->numberOfRowsInSection(0) : -1; }
    // One field of each record, as text, in order (the ids or names of the rows listed).
    static QStringList column(const QList<QJsonObject>& records, const QString& field);
    // The cell of that row, scrolled into view first; null when there is none of that type.
    template <typename Cell> static Cell* cellAt(TableView* table, int row) {
        return qobject_cast<Cell*>(scrolledCell(table, row));
    }

private:
    static QString pageKey(int page, const QString& filter) { return filter + u':' + QString::number(page); }
    static TableViewCell* scrolledCell(TableView* table, int row);
    bool openTab(ViewController* screen, const QSize& screenSize);
    FakeStation::Reply reply(const FakeStation::Received& request) const;

    QHash<QString, FakeStation::Reply> m_answers;
    QHash<QString, FakeStation::Reply> m_pages; // by "filter:page", ":page" for every filter
    QString m_pagedMethod;
    QString m_filterItem;
    PageMaker m_makePage;
    TabBarController* m_tabs = nullptr;
    NavigationController* m_tabStack = nullptr;
};
