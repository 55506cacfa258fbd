/*
 * Drives a PagedList attached to a TableView on a pushed screen, against a fake station. The
 * station's responder answers each GetProduct request from m_replies and gives three records per
 * page by default. init builds a fresh logged-in fixture and sets the list to fetch with the
 * current m_category. It also connects changed to the table's reloadData and routes the empty view
 * to the screen's no-data view. Each test then calls reload, loadNextPage or clear, or uses the
 * table's header and footer refreshes. It waits for the fixture's requests in flight and checks
 * ids(), the counts, alerts and the page indexes the station received. Held replies let a test
 * choose the order in which answers arrive.
 */
#include "Tools/PagedList.h"

#include "BasicViewController.h"
#include "DataModel/DataModel.h"
#include "Platform/HttpClient.h"
#include "Request/Answer.h"
#include "Request/Request.h"
#include "Tools/NoDataView.h"
#include "Ui/AlertView.h"
#include "Ui/TableView.h"
#include "support/AlertDriver.h"
#include "support/ScreenFixture.h"

#include <QHash>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

namespace {
// This is the text the empty view must show. emptyViewAfterFirstPageSuccess compares the no-data
// label with it.
const QString kEmptyText = QStringLiteral("抱歉,没有找到符合条件的商品!");

// Records "p<page>-<n>", as many as asked.
QJsonArray pageRecords(int page, int count) {
    // For example, pageRecords(2, 3) gives PIDs "p2-1", "p2-2" and "p2-3". Because each id carries
    // its page, a row's origin can be read back from ids().
    QJsonArray records;
    for (int i = 1; i <= count; ++i)
        records.append(QJsonObject{{QStringLiteral("PID"), QStringLiteral("p%1-%2").arg(page).arg(i)}});
    return records;
}

// page(n, count) wraps the records in a "success" envelope under "Data". page(3, 0) is therefore a
// successful page with no rows.
FakeStation::Reply page(int number, int count) {
    return FakeStation::Reply::envelope(QStringLiteral("success"), QString(),
                                        {{QStringLiteral("Data"), pageRecords(number, count)}});
}

// refused(msg) builds an "error" envelope that carries msg. The tests expect this msg as the alert
// text.
FakeStation::Reply refused(const QString& msg) {
    return FakeStation::Reply::envelope(QStringLiteral("error"), msg);
}
} // namespace

// This registers Reply with the meta-type system so it can be used as a QTest data column.
Q_DECLARE_METATYPE(FakeStation::Reply)

// The paging rules every list screen relies on, against a station: page numbers sent, replace and append, refused
// and failed pages, superseded loads, pull-ups that are ignored and the empty view.
class TestPagedList : public QObject {
    Q_OBJECT

private:
    // The fixture is rebuilt in init and destroyed in cleanup. The station, its recorded requests
    // and any alerts therefore do not carry over between tests.
    std::unique_ptr<ScreenFixture> m_f;
    // m_screen is a QPointer so closedScreenDropsTheAnswer can see the popped screen deleted.
    QPointer<BasicViewController> m_screen;
    TableView* m_table = nullptr;
    PagedList* m_list = nullptr;
    // Replies by "CategoryID:PageIndex" or by PageIndex alone; a page not listed answers with three records.
    QHash<QString, FakeStation::Reply> m_replies;
    // What the list's requests ask for, as a screen's tab or keyword would.
    QString m_category = QStringLiteral("7");

    QStringList pageIndexesSent() const {
        QStringList pages;
        for (const FakeStation::Received& request : m_f->station().requests())
            pages.append(request.value(QStringLiteral("PageIndex")).value_or(QStringLiteral("<none>")));
        return pages;
    }

    QStringList ids() const {
        QStringList ids;
        // Each id is the record's PID as Answer::text reads it, in the list's row order.
        for (const QJsonObject& record : m_list->records())
            ids.append(Answer::text(record, QStringLiteral("PID")));
        return ids;
    }

    // Loads pages 1 to last, each with three records.
    void loadPages(int last) {
        m_list->reload();
        QVERIFY(ScreenFixture::waitForRequests());
        for (int p = 2; p <= last; ++p) {
            m_list->loadNextPage();
            QVERIFY(ScreenFixture::waitForRequests());
        }
        QCOMPARE(m_list->loadedPages(), last);
        // This clears the set-up requests so pageIndexesSent() covers only what follows. For
        // example, loadPages(11) followed by one loadNextPage leaves exactly {"12"}.
        m_f->station().clearRequests();
    }

    bool noDataShown() const { return m_screen->noDataView->isVisible(); }

private Q_SLOTS:
    void init() {
        m_replies.clear();
        m_f = std::make_unique<ScreenFixture>();
        m_f->logIn();
        // Lookup order: first "CategoryID:PageIndex", then PageIndex alone, and otherwise three
        // default records. For category "old" and page 1, the responder tries "old:1", then "1",
        // and finally falls back to page(1, 3).
        m_f->station().setResponder([this](const FakeStation::Received& request) {
            const QString index = request.value(QStringLiteral("PageIndex")).value_or(QString());
            const QString key = request.value(QStringLiteral("CategoryID")).value_or(QString()) + u':' + index;
            if (m_replies.contains(key))
                return m_replies.value(key);
            if (m_replies.contains(index))
                return m_replies.value(index);
            // A request without a PageIndex gives an empty index, which toInt turns into 0.
            return page(index.toInt(), 3);
        });
        QVERIFY(m_f->openWindow());
        // The table and the list are children of the pushed screen, so popping and deleting the
        // screen takes both with it.
        m_screen = m_f->push(new BasicViewController);
        m_table = new TableView(m_screen);
        m_table->setGeometry(m_screen->rect());
        m_table->show();
        m_list = new PagedList(m_screen);
        // The fetch reads m_category at each call, so a test can switch the category between two
        // reloads as a tab change would.
        m_list->setFetch([this](const QString& pageIndex, RequestCompletion completion) {
            Request::GetProductWithCustomerID(DataModel::shareDataSource()->CustomerID, m_category, pageIndex,
                                              std::move(completion));
        });
        m_list->setEmptyView([this](bool shown) { m_screen->showNoDataView(shown, kEmptyText); });
        connect(m_list, &PagedList::changed, m_table, &TableView::reloadData);
        // After attach, the table's header and footer refreshes start reload and loadNextPage, as
        // headerBeginRefreshing and footerBeginRefreshing show below.
        m_list->attach(m_table);
    }

    void cleanup() { m_f.reset(); }

    void firstPageReplacesNextPagesAppend() {
        QSignalSpy changed(m_list, &PagedList::changed);
        m_list->reload();
        // The header starts refreshing as soon as reload is called, before any answer arrives.
        QVERIFY(m_table->isHeaderRefreshing());
        QVERIFY(m_list->isLoadingFirstPage());
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(!m_table->isHeaderRefreshing());
        QCOMPARE(ids(), (QStringList{"p1-1", "p1-2", "p1-3"}));
        QCOMPARE(m_list->loadedPages(), 1);
        // One answered page gives exactly one changed signal.
        QCOMPARE(changed.size(), 1);

        // The user's pull-up, as the footer reports it.
        m_table->footerBeginRefreshing();
        QVERIFY(m_list->isLoadingNextPage());
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(!m_table->isFooterRefreshing());
        QCOMPARE(ids(), (QStringList{"p1-1", "p1-2", "p1-3", "p2-1", "p2-2", "p2-3"}));

        // The user's pull-down starts over at page 1.
        m_table->headerBeginRefreshing();
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(ids(), (QStringList{"p1-1", "p1-2", "p1-3"}));
        QCOMPARE(m_list->loadedPages(), 1);
        // The pull-down goes back to page 1 and replaces the rows, so the indexes sent read 1, 2,
        // then 1 again.
        QCOMPARE(pageIndexesSent(), (QStringList{"1", "2", "1"}));
        for (const FakeStation::Received& request : m_f->station().requests()) {
            QCOMPARE(request.methodName, QStringLiteral("apiMobile.Product.GetProduct"));
            QVERIFY(request.signatureValid);
        }
        QCOMPARE(AlertDriver::visibleCount(), 0);
    }

    void pageNumbersGoAsDecimalText() {
        // Eleven pages load first, so the next request must carry the two-digit text "12", and the
        // list then holds 36 rows.
        loadPages(11);
        m_list->loadNextPage();
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(pageIndexesSent(), QStringList{"12"});
        QCOMPARE(m_list->count(), 12 * 3);
        QCOMPARE(ids().last(), QStringLiteral("p12-3"));
    }

    void unsuccessfulNextPageKeepsItsNumber_data() {
        QTest::addColumn<FakeStation::Reply>("reply");
        QTest::addColumn<QString>("alert");
        QTest::newRow("refused") << refused(QStringLiteral("页码错误")) << "页码错误";
        // An empty body shows an alert with empty text. A dropped connection or a non-JSON body
        // shows the fixture's network alert instead.
        QTest::newRow("empty body") << FakeStation::Reply::raw(QByteArray()) << "";
        QTest::newRow("transport failure") << FakeStation::Reply::dropped() << ScreenFixture::kNetworkAlert;
        QTest::newRow("not JSON") << FakeStation::Reply::raw("<html>") << ScreenFixture::kNetworkAlert;
    }

    void unsuccessfulNextPageKeepsItsNumber() {
        QFETCH(FakeStation::Reply, reply);
        QFETCH(QString, alert);
        loadPages(3);
        // Only page 4 gets this reply. The key has no category, so it matches whatever m_category
        // is.
        m_replies.insert(QStringLiteral("4"), reply);
        QSignalSpy changed(m_list, &PagedList::changed);
        m_list->loadNextPage();
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(AlertDriver::alertWithMessage(alert));
        QCOMPARE(AlertDriver::visibleCount(), 1);
        QVERIFY(!m_table->isFooterRefreshing());
        QCOMPARE(m_list->count(), 9);
        QCOMPARE(m_list->loadedPages(), 3);
        // A failed page changes nothing: the list keeps 9 rows and 3 pages and emits no changed
        // signal.
        QCOMPARE(changed.size(), 0);

        // The next pull-up asks for the same page again.
        m_replies.remove(QStringLiteral("4"));
        m_list->loadNextPage();
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(ids().last(), QStringLiteral("p4-3"));
        // The requests were cleared after page 3, so both the failed request and the retry are the
        // only ones recorded, and both ask for page 4.
        QCOMPARE(pageIndexesSent().last(), QStringLiteral("4"));
        QCOMPARE(pageIndexesSent().first(), QStringLiteral("4"));
    }

    void emptyPageCountsAndAppendsNothing() {
        loadPages(2);
        // A successful page with no rows still counts as loaded, so loadedPages becomes 3 and the
        // next pull-up asks for page 4.
        m_replies.insert(QStringLiteral("3"), page(3, 0));
        m_list->loadNextPage();
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(m_list->count(), 6);
        QCOMPARE(m_list->loadedPages(), 3);
        m_list->loadNextPage();
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(pageIndexesSent(), (QStringList{"3", "4"}));
        QCOMPARE(ids().last(), QStringLiteral("p4-3"));
    }

    void unsuccessfulFirstPageKeepsTheList_data() {
        QTest::addColumn<FakeStation::Reply>("reply");
        QTest::newRow("refused") << refused(QStringLiteral("查询失败"));
        QTest::newRow("transport failure") << FakeStation::Reply::dropped();
    }

    void unsuccessfulFirstPageKeepsTheList() {
        QFETCH(FakeStation::Reply, reply);
        loadPages(2);
        // With two pages already shown, a refused or dropped page 1 keeps all 6 rows and shows one
        // alert.
        m_replies.insert(QStringLiteral("1"), reply);
        m_list->reload();
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(!m_table->isHeaderRefreshing());
        QCOMPARE(m_list->count(), 6);
        QCOMPARE(AlertDriver::visibleCount(), 1);

        // The rows on show may belong to another tab or range: no page is added to them until a page 1 arrives.
        const qsizetype sent = m_f->station().requests().size();
        m_list->loadNextPage();
        // After a failed reload, loadNextPage sends no request and does not start the footer
        // refresh.
        QCOMPARE(ScreenFixture::requestsInFlight(), 0);
        QVERIFY(!m_table->isFooterRefreshing());
        QCOMPARE(m_f->station().requests().size(), sent);
    }

    void supersededFirstPageIsDropped() {
        loadPages(2);
        // The older load (another tab) answers last, with a refusal that must not show either.
        m_replies.insert(QStringLiteral("old:1"), refused(QStringLiteral("旧的回答")).held());
        m_replies.insert(QStringLiteral("new:1"), page(1, 1));
        m_category = QStringLiteral("old");
        m_list->reload();
        m_category = QStringLiteral("new");
        m_list->reload();
        QVERIFY(m_table->isHeaderRefreshing());
        QTRY_COMPARE(ids(), QStringList{"p1-1"});
        QVERIFY(!m_table->isHeaderRefreshing());
        // waitForHeld confirms the older request has reached the station before it is released.
        // Its answer must then leave the rows and the alerts unchanged.
        QVERIFY(m_f->station().waitForHeld());
        m_f->station().release();
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(ids(), QStringList{"p1-1"});
        QCOMPARE(AlertDriver::visibleCount(), 0);
        QCOMPARE(m_list->loadedPages(), 1);
    }

    void supersededFirstPageDoesNotEndTheNewerRefresh() {
        // The newer answer comes after the older one.
        m_replies.insert(QStringLiteral("old:1"), page(1, 5).held(QStringLiteral("old")));
        m_replies.insert(QStringLiteral("new:1"), page(1, 2).held(QStringLiteral("new")));
        m_category = QStringLiteral("old");
        m_list->reload();
        m_category = QStringLiteral("new");
        m_list->reload();
        QVERIFY(m_f->station().waitForHeld(QStringLiteral("old")));
        QVERIFY(m_f->station().waitForHeld(QStringLiteral("new")));
        m_f->station().release(QStringLiteral("old"));
        // One request is still in flight and the header keeps refreshing. An answer from a
        // superseded load must not end the refresh of the newer load.
        QTRY_COMPARE(ScreenFixture::requestsInFlight(), 1);
        QVERIFY(m_table->isHeaderRefreshing());
        m_f->station().release(QStringLiteral("new"));
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(m_list->count(), 2);
        QVERIFY(!m_table->isHeaderRefreshing());
    }

    void pullUpWhileFirstPageLoadsIsIgnored() {
        // Page 1 is held, so the first-page load stays in flight while the footer asks for more.
        m_replies.insert(QStringLiteral("1"), page(1, 3).held());
        m_list->reload();
        m_table->footerBeginRefreshing();
        QVERIFY(!m_table->isFooterRefreshing());
        QVERIFY(!m_list->isLoadingNextPage());
        // The pull-up is ignored: only the page 1 request is in flight and the footer does not
        // refresh.
        QCOMPARE(ScreenFixture::requestsInFlight(), 1);
        QVERIFY(m_f->station().waitForHeld());
        m_f->station().release();
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(pageIndexesSent(), QStringList{"1"});
        QCOMPARE(m_list->count(), 3);
    }

    void pullUpBeforeAnyPageIsIgnored() {
        // With no page loaded yet, a pull-up sends nothing.
        m_list->loadNextPage();
        QCOMPARE(ScreenFixture::requestsInFlight(), 0);
        QVERIFY(!m_table->isFooterRefreshing());
        QVERIFY(m_f->station().requests().isEmpty());
    }

    void secondPullUpWhileOneLoadsIsIgnored() {
        loadPages(1);
        m_replies.insert(QStringLiteral("2"), page(2, 3).held());
        m_list->loadNextPage();
        m_list->loadNextPage();
        // The second loadNextPage adds no request while page 2 is still held.
        QCOMPARE(ScreenFixture::requestsInFlight(), 1);
        QVERIFY(m_table->isFooterRefreshing());
        QVERIFY(m_f->station().waitForHeld());
        m_f->station().release();
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(pageIndexesSent(), QStringList{"2"});
        QCOMPARE(m_list->count(), 6);
    }

    void pullDownDropsThePullUpInFlight() {
        loadPages(2);
        // Page 3 is held, so the pull-up is still in flight when the pull-down starts.
        m_replies.insert(QStringLiteral("3"), page(3, 3).held());
        m_list->loadNextPage();
        QVERIFY(m_table->isFooterRefreshing());
        m_replies.insert(QStringLiteral("1"), page(1, 2));
        m_table->headerBeginRefreshing();
        // The footer's load is given up at once; its answer comes after the new page 1.
        QVERIFY(!m_table->isFooterRefreshing());
        QVERIFY(m_f->station().waitForHeld());
        // The new page 1 has two rows. The held page 3, released afterwards, must not be appended
        // to them.
        QTRY_COMPARE(ids(), (QStringList{"p1-1", "p1-2"}));
        m_f->station().release();
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(ids(), (QStringList{"p1-1", "p1-2"}));
        QCOMPARE(m_list->loadedPages(), 1);
        // The next pull-up continues the new list.
        m_replies.remove(QStringLiteral("3"));
        m_list->loadNextPage();
        QVERIFY(ScreenFixture::waitForRequests());
        // loadedPages is 1 after the pull-down, so the next pull-up asks for page 2, not page 4.
        QCOMPARE(pageIndexesSent().last(), QStringLiteral("2"));
    }

    void clearEmptiesAtOnceAndDropsLoads() {
        loadPages(1);
        m_replies.insert(QStringLiteral("2"), page(2, 3).held());
        m_list->loadNextPage();
        QSignalSpy changed(m_list, &PagedList::changed);
        // clear emits changed once, empties the list and ends both refreshes. The held page 2
        // released afterwards adds no rows and emits no second changed.
        m_list->clear();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(m_list->count(), 0);
        QCOMPARE(m_list->loadedPages(), 0);
        QVERIFY(!m_table->isFooterRefreshing());
        QVERIFY(!m_table->isHeaderRefreshing());
        QVERIFY(m_f->station().waitForHeld());
        m_f->station().release();
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(m_list->count(), 0);
        QCOMPARE(changed.size(), 1);
    }

    void closedScreenDropsTheAnswer() {
        // A refusal that would show an alert if it reached the list. The screen is gone by the
        // time it arrives, so no alert must appear.
        m_replies.insert(QStringLiteral("1"), refused(QStringLiteral("不该出现")));
        m_list->reload();
        m_f->navigation()->popViewController(false);
        // The popped screen goes with the next deferred deletion. A wait would run the network first and may let the
        // answer reach the screen before it is gone (a loaded machine gathers both into one turn): delete it now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(m_screen.isNull());
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(AlertDriver::visibleCount(), 0);
    }

    void refusalCanBeSilent() {
        // With refusals silent, a refused page 1 shows no alert but still ends the header refresh.
        m_list->setShowsRefusal(false);
        m_replies.insert(QStringLiteral("1"), refused(QStringLiteral("无结果")));
        m_list->reload();
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(AlertDriver::visibleCount(), 0);
        QVERIFY(!m_table->isHeaderRefreshing());
    }

    void recordsComeFromTheirMember() {
        m_list->setRecordsMember(QStringLiteral("Record"));
        // The "Record" array mixes two objects with a number, a string, a null and an empty array.
        // "Data" also carries records, which must be ignored once the member is "Record".
        m_f->station().enqueue(FakeStation::Reply::envelope(
            QStringLiteral("success"), QString(),
            {{QStringLiteral("Record"),
              QJsonArray{QJsonObject{{QStringLiteral("PID"), QStringLiteral("a")}}, 7, QStringLiteral("x"),
                         QJsonValue(), QJsonArray{}, QJsonObject{{QStringLiteral("PID"), QStringLiteral("b")}}}},
             {QStringLiteral("Data"), pageRecords(1, 3)}}));
        m_list->reload();
        QVERIFY(ScreenFixture::waitForRequests());
        // What is not a record would be a blank row.
        QCOMPARE(ids(), (QStringList{"a", "b"}));

        // A missing or mistyped member is an empty page.
        m_f->station().enqueue(FakeStation::Reply::envelope(QStringLiteral("success"), QString(),
                                                            {{QStringLiteral("Record"), QStringLiteral("none")}}));
        // A "Record" that is a string gives no rows, yet loadedPages still becomes 1.
        m_list->reload();
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(m_list->count(), 0);
        QCOMPARE(m_list->loadedPages(), 1);

        // The reader here takes the place of the member lookup: it reads Answer::records and
        // appends "!" to each PID. The default station reply therefore gives "p1-1!", "p1-2!" and
        // "p1-3!".
        m_list->setRecordReader([](const QJsonObject& answer) {
            QList<QJsonObject> records;
            for (const QJsonValue& value : Answer::records(answer))
                records.append(QJsonObject{
                    {QStringLiteral("PID"), QString(Answer::text(value.toObject(), QStringLiteral("PID")) + u'!')}});
            return records;
        });
        m_list->reload();
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(ids(), (QStringList{"p1-1!", "p1-2!", "p1-3!"}));
    }

    void largePagesAreReadAwayFromTheGuiThread() {
        // Pages too large to read at once: their records are read on the request client's reader thread, and the
        // list still fills in order.
        auto readOffTheGuiThread = std::make_shared<std::atomic<int>>(0);
        m_list->setRecordReader([readOffTheGuiThread](const QJsonObject& answer) {
            if (QThread::currentThread() != QCoreApplication::instance()->thread())
                ++*readOffTheGuiThread;
            QList<QJsonObject> records;
            for (const QJsonValue& value : Answer::records(answer))
                records.append(value.toObject());
            return records;
        });
        m_replies.insert(QStringLiteral("1"), page(1, 5000));
        m_replies.insert(QStringLiteral("2"), page(2, 5000));
        // This check makes sure the 5000-record body is larger than HttpClient::kParseAtOnceBytes,
        // which is the size that sends parsing off the GUI thread.
        QVERIFY(m_replies.value(QStringLiteral("1")).body.size() > HttpClient::kParseAtOnceBytes);
        m_list->reload();
        QVERIFY(ScreenFixture::waitForRequests());
        m_list->loadNextPage();
        QVERIFY(ScreenFixture::waitForRequests());
        // Both pages are read off the GUI thread, so the reader counts 2.
        QCOMPARE(readOffTheGuiThread->load(), 2);
        const QStringList read = ids();
        QCOMPARE(read.size(), 10000);
        // Index i must hold page i / 5000 + 1, record i % 5000 + 1. For example, i = 5000 gives
        // "p2-1", which shows the two pages stay in order.
        for (int i = 0; i < read.size(); ++i)
            QCOMPARE(read.at(i),
                     QStringLiteral("p%1-%2").arg(QString::number(i / 5000 + 1), QString::number(i % 5000 + 1)));

        // A list whose screen closed while its page was read gets nothing (and nothing breaks).
        auto* screen = new QObject;
        // A second list whose parent is a bare QObject standing for a screen that closes while its
        // request is under way.
        auto* closed = new PagedList(screen);
        int changes = 0;
        connect(closed, &PagedList::changed, this, [&changes] { ++changes; });
        closed->setFetch([this](const QString& pageIndex, RequestCompletion completion) {
            Request::GetProductWithCustomerID(DataModel::shareDataSource()->CustomerID, m_category, pageIndex,
                                              std::move(completion));
        });
        // The screen closes as the request reaches the station, before its answer leaves: waiting for the request
        // instead would let the answer overtake the close on a loaded machine.
        QPointer<QObject> open = screen;
        // The connection uses the screen as its context, so it ends when the screen is deleted,
        // and the QPointer guards against deleting it twice.
        connect(&m_f->station(), &FakeStation::requestReceived, screen, [&open] { delete open.data(); });
        closed->reload();
        QTRY_VERIFY(!open);
        // There are three requests: pages 1 and 2 of the main list plus the closed list's one
        // request.
        QCOMPARE(m_f->station().requests().size(), 3);
        QVERIFY(ScreenFixture::waitForRequests());
        // No changed signal reached the handler, because the closed list got no answer.
        QCOMPARE(changes, 0);
    }

    void emptyViewAfterFirstPageSuccess() {
        // A successful, empty page 1 shows the no-data view with kEmptyText and the second
        // picture.
        m_replies.insert(QStringLiteral("1"), page(1, 0));
        m_list->reload();
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(noDataShown());
        QCOMPARE(m_screen->noDataView->Lab_1->text(), kEmptyText);
        QCOMPARE(m_screen->noDataView->imageName(), QStringLiteral("NoDataViewImage_2"));

        // A later page with rows leaves it as it is, behind the rows.
        m_list->loadNextPage();
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(m_list->count(), 3);
        // Rows from page 2 appear while the view stays shown.
        QVERIFY(noDataShown());

        // A page 1 with rows hides it; an empty later page or a refused page 1 does not bring it back.
        m_replies.insert(QStringLiteral("1"), page(1, 2));
        m_list->reload();
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(!noDataShown());
        m_replies.insert(QStringLiteral("2"), page(2, 0));
        m_list->loadNextPage();
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(!noDataShown());
        // Under the default rule, neither clear nor a refused page 1 brings the view back.
        m_list->clear();
        QVERIFY(!noDataShown());
        m_replies.insert(QStringLiteral("1"), refused(QStringLiteral("拒绝")));
        m_list->reload();
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(!noDataShown());
    }

    void emptyViewAfterEveryFirstPageAnswer() {
        // With this rule, any answer to page 1 decides the view: a refusal shows it and rows hide
        // it.
        m_list->setEmptyRule(&PagedList::emptyAfterFirstPageAnswer);
        m_replies.insert(QStringLiteral("1"), refused(QStringLiteral("拒绝")));
        m_list->reload();
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(noDataShown());
        // A transport failure leaves it as it is.
        m_replies.insert(QStringLiteral("1"), page(1, 2));
        m_list->reload();
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(!noDataShown());
        m_list->clear();
        // This reload runs after clear with the connection dropped, and the view must stay hidden.
        m_replies.insert(QStringLiteral("1"), FakeStation::Reply::dropped());
        m_list->reload();
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(!noDataShown());
    }

    void emptyViewByTheScreensOwnRule() {
        // As a search does: whenever the list is empty once a search has run, also while the next one loads.
        bool searched = false;
        // The rule gets an Outcome whose count is the list's size. It is applied on clear and on
        // reload as well, so the view can show before any answer arrives.
        m_list->setEmptyRule([&searched](const PagedList::Outcome& outcome) { return searched && outcome.count == 0; });
        m_list->clear();
        QVERIFY(!noDataShown());
        searched = true;
        m_list->clear();
        QVERIFY(noDataShown());
        m_list->reload();
        QVERIFY(noDataShown());
        QVERIFY(ScreenFixture::waitForRequests());
        // Once the three default rows arrive, the rule gives false and the view hides.
        QVERIFY(!noDataShown());
    }
};

QTEST_MAIN(TestPagedList)
#include "TestPagedList.moc"
