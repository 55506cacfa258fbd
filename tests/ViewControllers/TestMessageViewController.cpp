/*
 * Tests MessageViewController, a paged message list, against a ListScreenFixture that logs in,
 * serves ReceiveBox pages from a generator and opens a window. open pushes the screen through
 * openLoaded and then clears the request log, so each test sees only the requests its own actions
 * cause. Rows are checked through the table's cells, the screen's DataSource records and the
 * station's request log. Tapping a row sends ReadMessage and SeeMessage and opens the detail
 * screen; the tests hold, reorder or fail those answers to check when a row's unread dot goes
 * away.
 */
#include "ViewControllers/MessageViewController.h"

#include "Cells/MessageTableViewCell.h"
#include "Platform/HttpClient.h"
#include "Tools/NoDataView.h"
#include "Tools/PagedList.h"
#include "Ui/NavigationController.h"
#include "Ui/TableView.h"
#include "ViewControllers/NoticeDetailsViewController.h"
#include "support/AlertDriver.h"
#include "support/ListScreenFixture.h"

#include <QJsonArray>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QUrlQuery>

#include <memory>

namespace {
// The empty-list view must show this text when page 1 has no rows.
const QString kEmptyText = QStringLiteral("抱歉,没有找到相关的数据!");

// Builds one message whose title carries the pid; sent defaults to a date and a time joined by a
// single blank, which the cell splits into its two labels.
QJsonObject message(const QString& pid, const QString& status, const QString& sent = "2024-03-01 09:12:40") {
    return {{QStringLiteral("PID"), pid},
            {QStringLiteral("MessageTitle"), QStringLiteral("消息 %1").arg(pid)},
            {QStringLiteral("SendedTime"), sent},
            {QStringLiteral("Status"), status}};
}

// Messages "p<page>-<n>", as many as asked, the odd ones unread.
FakeStation::Reply page(int number, int count) {
    // For page 2 with count 3 the records are p2-1, p2-2 and p2-3; i % 2 == 1 makes p2-1 and p2-3
    // unread and p2-2 read.
    QJsonArray records;
    for (int i = 1; i <= count; ++i)
        records.append(message(QStringLiteral("p%1-%2").arg(number).arg(i),
                               i % 2 == 1 ? QStringLiteral("未读") : QStringLiteral("已读")));
    return ListScreenFixture::rows(records, QStringLiteral("Message"));
}

FakeStation::Reply messages(const QJsonArray& records) {
    return ListScreenFixture::rows(records, QStringLiteral("Message"));
}

// The operations of the station calls now on their way, in the order they were sent.
QStringList methodsInFlight() {
    QStringList methods;
    // Only replies still running count, and each method is read from the MethodName query item of
    // the reply's URL, so only calls that carry MethodName in their URL appear.
    for (QNetworkReply* reply : HttpClient::manager(HttpClient::Purpose::Station)->findChildren<QNetworkReply*>()) {
        if (reply->isRunning())
            methods.append(QUrlQuery(reply->url()).queryItemValue(QStringLiteral("MethodName")));
    }
    return methods;
}
} // namespace

class TestMessageViewController : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ListScreenFixture> m_f;

    MessageViewController* open() {
        auto* screen = m_f->openLoaded(new MessageViewController);
        // Clearing after page 1 has loaded leaves requests() with only what the test itself
        // causes.
        m_f->station().clearRequests();
        return screen;
    }

    static QStringList pids(MessageViewController* screen) {
        // PIDs in the order of the DataSource records, which can differ from what is drawn.
        return ListScreenFixture::column(screen->DataSource->records(), QStringLiteral("PID"));
    }

    static MessageTableViewCell* cellAt(MessageViewController* screen, int row) {
        return ListScreenFixture::cellAt<MessageTableViewCell>(screen->tableView, row);
    }

    static bool dotShown(MessageViewController* screen, int row) {
        MessageTableViewCell* cell = cellAt(screen, row);
        // False when no cell can be had for the row, as well as when the marker is hidden.
        return cell && cell->isReadView->isVisible();
    }

    QStringList methodsSent() const {
        QStringList methods;
        for (const FakeStation::Received& request : m_f->station().requests())
            methods.append(request.methodName.section(u'.', -1));
        return methods;
    }

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<ListScreenFixture>();
        m_f->logIn();
        // A page not set answers with three messages.
        m_f->servePages(QStringLiteral("apiMobile.Customer.ReceiveBox"), QString(),
                        [](const QString&, int number) { return page(number, 3); });
        QVERIFY(m_f->openWindow());
    }

    void cleanup() { m_f.reset(); }

    void firstPageAtOnce() {
        auto* screen = m_f->push(new MessageViewController);
        QCOMPARE(screen->NavTitle->text(), QStringLiteral("消息"));
        QVERIFY(screen->hidesBottomBarWhenPushed);
        // The header refresh is already running right after the push, before any answer, so page 1
        // is requested without user action.
        QVERIFY(screen->tableView->isHeaderRefreshing());
        QVERIFY(ScreenFixture::waitForRequests());
        const FakeStation::Received request = m_f->station().lastRequest();
        QCOMPARE(m_f->station().requests().size(), 1);
        QCOMPARE(request.methodName, QStringLiteral("apiMobile.Customer.ReceiveBox"));
        QCOMPARE(request.value(QStringLiteral("CustomerID")), Arg(ScreenFixture::kCustomerID));
        // The first request asks for page 1 of the logged-in customer and must carry a valid
        // signature.
        QCOMPARE(request.value(QStringLiteral("PageIndex")), Arg(QStringLiteral("1")));
        QVERIFY(request.signatureValid);
        QCOMPARE(screen->PageNum, qint64(1));
        QCOMPARE(pids(screen), (QStringList{"p1-1", "p1-2", "p1-3"}));
        // The table fills the whole screen and each row is 60 high.
        QCOMPARE(screen->tableView->geometry(), screen->rect());
        QCOMPARE(screen->tableView->rectForRowAtIndexPath(IndexPath::forRow(0, 0)).height(), 60);
        QVERIFY(screen->noDataView->isHidden());
    }

    void rowShowsTitleDateTimeAndDot_data() {
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<bool>("dot");
        QTest::newRow("unread") << "2024-03-01 09:12:40"
                                << "未读"
                                << "2024-03-01"
                                << "09:12:40" << true;
        QTest::newRow("read") << "2024-03-01 09:12:40"
                              << "已读"
                              << "2024-03-01"
                              << "09:12:40" << false;
        // With two blanks the cell takes the first and last pieces, and the read status with a
        // trailing blank does not count as read, so the dot shows.
        QTest::newRow("two blanks: first and last piece") << "2024-03-01  09:12"
                                                          << "已读 "
                                                          << "2024-03-01"
                                                          << "09:12" << true;
        // Text without a blank fills both labels, and an empty status also keeps the dot: only the
        // exact read status hides it.
        QTest::newRow("no blank: the whole text twice") << "刚刚"
                                                        << ""
                                                        << "刚刚"
                                                        << "刚刚" << true;
    }

    void rowShowsTitleDateTimeAndDot() {
        QFETCH(QString, sent);
        QFETCH(QString, status);
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(bool, dot);
        // After one row of each kind, so that a reused cell would show what they left.
        QJsonObject shown = message(QStringLiteral("7"), status, sent);
        // Markup and %1 in the title must show literally, so the title is set as plain text and
        // not passed through arg().
        shown.insert(QStringLiteral("MessageTitle"), QStringLiteral("<b>到账通知</b> %1"));
        m_f->answerPage(1, messages({message(QStringLiteral("1"), QStringLiteral("未读")),
                                     message(QStringLiteral("2"), QStringLiteral("已读")), shown}));
        MessageViewController* screen = open();
        QVERIFY(cellAt(screen, 0) && cellAt(screen, 1));
        screen->tableView->reloadData();
        MessageTableViewCell* cell = cellAt(screen, 2);
        QVERIFY(cell);
        QCOMPARE(cell->Lab_1->text(), QStringLiteral("<b>到账通知</b> %1"));
        QCOMPARE(cell->Lab_1->textFormat(), Qt::PlainText);
        QCOMPARE(cell->Lab_2->text(), date);
        QCOMPARE(cell->Lab_3->text(), time);
        QCOMPARE(cell->isReadView->isVisible(), dot);
        // The dot is 8 by 8, and layoutProblems returns an empty string only when none of the four
        // views overlap or leave the cell.
        QCOMPARE(cell->isReadView->size(), QSize(8, 8));
        QCOMPARE(cell->backgroundColor(), QColor(Qt::white));
        QCOMPARE(ScreenFixture::layoutProblems({cell->isReadView, cell->Lab_1, cell->Lab_2, cell->Lab_3}, cell),
                 QString());
    }

    void readMarkGoesBeforeTheDetailOpens() {
        MessageViewController* screen = open();
        // Both answers are held, so the two calls stay in flight and the order in which they left
        // can be read.
        m_f->answer(QStringLiteral("apiMobile.Customer.ReadMessage"), FakeStation::Reply::envelope().held());
        m_f->answer(QStringLiteral("apiMobile.Customer.SeeMessage"), FakeStation::Reply::envelope().held());
        QVERIFY(dotShown(screen, 0));
        screen->tableView->tapRowAtIndexPath(IndexPath::forRow(0, 0));
        QVERIFY(ScreenDriver::settle());
        // ReadMessage leaves before SeeMessage, and both are still unanswered while the detail
        // screen is already on top.
        QCOMPARE(methodsInFlight(), (QStringList{"apiMobile.Customer.ReadMessage", "apiMobile.Customer.SeeMessage"}));
        auto* detail = qobject_cast<NoticeDetailsViewController*>(m_f->navigation()->topViewController());
        QVERIFY(detail);
        QCOMPARE(detail->PID, Arg(QStringLiteral("p1-1")));
        QCOMPARE(detail->DType, 1);
        QCOMPARE(detail->NavTitleText, QStringLiteral("消息详情"));
        QVERIFY(!detail->showDismissBtn);
        // The tapped row does not stay selected.
        QVERIFY(!screen->tableView->indexPathForSelectedRow());
        // Waits until both held calls have reached the station.
        QVERIFY(m_f->station().waitForHeld(QString(), 2));
        m_f->answer(QStringLiteral("apiMobile.Customer.ReadMessage"), FakeStation::Reply::envelope());
        m_f->answer(QStringLiteral("apiMobile.Customer.SeeMessage"), FakeStation::Reply::envelope());
        m_f->station().release();
        QVERIFY(ScreenFixture::waitForRequests());
        for (const FakeStation::Received& request : m_f->station().requests()) {
            QCOMPARE(request.value(QStringLiteral("PID")), Arg(QStringLiteral("p1-1")));
            QVERIFY(request.signatureValid);
        }
        // Successful marks show no alert.
        QCOMPARE(AlertDriver::visibleCount(), 0);

        // Back on the list, the row has lost its dot, and it stays lost when the row is drawn anew.
        m_f->navigation()->popViewController(false);
        QVERIFY(ScreenDriver::settle());
        QVERIFY(!dotShown(screen, 0));
        QCOMPARE(screen->DataSource->records().first().value(QStringLiteral("Status")).toString(),
                 QStringLiteral("已读"));
        // Row 2 is p1-3, which was not tapped and keeps its dot.
        QVERIFY(dotShown(screen, 2));
    }

    void readRowStaysReadWhenDrawnAnew() {
        // Twenty rows, so the list is taller than the screen; rows 0, 2, 4 and so on hold odd,
        // unread messages.
        m_f->answerPage(1, page(1, 20));
        MessageViewController* screen = open();
        QVERIFY(dotShown(screen, 0));
        screen->tableView->tapRowAtIndexPath(IndexPath::forRow(0, 0));
        QVERIFY(ScreenFixture::waitForRequests());
        m_f->navigation()->popViewController(false);
        QVERIFY(ScreenDriver::settle());
        // Scrolled out of view and back, and after a pull-up reloaded the list.
        QVERIFY(cellAt(screen, 19));
        QVERIFY(!screen->tableView->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
        QVERIFY(!dotShown(screen, 0));
        // A pull-up adds page 2 with three rows from the default generator, 20 + 3 = 23.
        screen->tableView->footerBeginRefreshing();
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(pids(screen).size(), 23);
        QVERIFY(!dotShown(screen, 0));
        QVERIFY(dotShown(screen, 2));
        // Row 20 is p2-1, unread.
        QVERIFY(dotShown(screen, 20));
    }

    void unsuccessfulReadMarkKeepsTheDot_data() {
        QTest::addColumn<FakeStation::Reply>("reply");
        QTest::addColumn<QString>("alert");
        // A refusal and an empty answer show no alert; only a transport failure shows the network
        // alert.
        QTest::newRow("refused") << FakeStation::Reply::envelope(QStringLiteral("error"), QStringLiteral("操作失败"))
                                 << "";
        QTest::newRow("empty answer") << FakeStation::Reply::raw(QByteArray()) << "";
        QTest::newRow("failure on the way") << FakeStation::Reply::raw("<html>") << ScreenFixture::kNetworkAlert;
    }

    void unsuccessfulReadMarkKeepsTheDot() {
        QFETCH(FakeStation::Reply, reply);
        QFETCH(QString, alert);
        MessageViewController* screen = open();
        m_f->answer(QStringLiteral("apiMobile.Customer.ReadMessage"), reply);
        screen->tableView->tapRowAtIndexPath(IndexPath::forRow(0, 0));
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(ScreenDriver::settle());
        // Only the request client's network alert, nothing of this screen.
        QCOMPARE(AlertDriver::visibleCount(), alert.isEmpty() ? 0 : 1);
        if (!alert.isEmpty())
            QVERIFY(AlertDriver::alertWithMessage(alert));
        // The detail opens even when the mark fails.
        QVERIFY(qobject_cast<NoticeDetailsViewController*>(m_f->navigation()->topViewController()));
        m_f->navigation()->popViewController(false);
        QVERIFY(ScreenDriver::settle());
        QVERIFY(dotShown(screen, 0));
        // The record keeps the unread status, so the dot survives a redraw.
        QCOMPARE(screen->DataSource->records().first().value(QStringLiteral("Status")).toString(),
                 QStringLiteral("未读"));
    }

    void readMarkAfterTheListWasReplaced() {
        MessageViewController* screen = open();
        m_f->answer(QStringLiteral("apiMobile.Customer.ReadMessage"), FakeStation::Reply::envelope().held());
        // Row 2 is p1-3.
        screen->tableView->tapRowAtIndexPath(IndexPath::forRow(2, 0));
        QVERIFY(ScreenDriver::settle());
        m_f->navigation()->popViewController(false);
        QVERIFY(ScreenDriver::settle());
        // A pull-down brings the list anew while the mark is on its way; the mark finds the message by its id.
        m_f->answerPage(1, messages({message(QStringLiteral("p1-3"), QStringLiteral("未读")),
                                     message(QStringLiteral("p1-1"), QStringLiteral("未读"))}));
        screen->tableView->headerBeginRefreshing();
        // Polled until the refreshed page has replaced the list.
        QTRY_COMPARE(pids(screen), (QStringList{"p1-3", "p1-1"}));
        QVERIFY(m_f->station().waitForHeld(QStringLiteral("apiMobile.Customer.ReadMessage")));
        m_f->station().release();
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(pids(screen), (QStringList{"p1-3", "p1-1"}));
        // p1-3, now at row 0, loses its dot while p1-1 at row 1 keeps it, so the mark is matched
        // by PID and not by row index.
        QVERIFY(!dotShown(screen, 0));
        QVERIFY(dotShown(screen, 1));
    }

    void pagesAndEmptyView() {
        // Zero rows on page 1 show the empty view with its text and image.
        m_f->answerPage(1, page(1, 0));
        MessageViewController* screen = open();
        QVERIFY(screen->noDataView->isVisible());
        QCOMPARE(screen->noDataView->Lab_1->text(), kEmptyText);
        QCOMPARE(screen->noDataView->imageName(), QStringLiteral("NoDataViewImage_2"));

        // A refused page 1 keeps the view and shows the station's message.
        m_f->answerPage(1, FakeStation::Reply::envelope(QStringLiteral("error"), QStringLiteral("请稍后再试")));
        screen->tableView->headerBeginRefreshing();
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(AlertDriver::alertWithMessage(QStringLiteral("请稍后再试")));
        QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("确定")));
        QVERIFY(screen->noDataView->isVisible());

        // forgetPage returns page 1 to the default three-message generator, so the refresh fills
        // the list and hides the empty view.
        m_f->forgetPage(1);
        screen->tableView->headerBeginRefreshing();
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(screen->noDataView->isHidden());
        // An HTML page 2 fails; after it is forgotten, the next pull-up asks for page 2 again and
        // the one after that for page 3.
        m_f->answerPage(2, FakeStation::Reply::raw("<html>"));
        screen->tableView->footerBeginRefreshing();
        QVERIFY(ScreenFixture::waitForRequests());
        m_f->forgetPage(2);
        screen->tableView->footerBeginRefreshing();
        QVERIFY(ScreenFixture::waitForRequests());
        screen->tableView->footerBeginRefreshing();
        QVERIFY(ScreenFixture::waitForRequests());
        QStringList pages;
        for (const FakeStation::Received& request : m_f->station().requests())
            pages.append(request.value(QStringLiteral("PageIndex")).value_or(QString()));
        // The failed page is asked for again.
        QCOMPARE(pages, (QStringList{"1", "1", "2", "2", "3"}));
        // Pages 1 to 3 at three rows each give 9 rows, and the failed attempt did not move PageNum
        // past 3.
        QCOMPARE(pids(screen).size(), 9);
        QCOMPARE(screen->PageNum, qint64(3));
    }

    void pullUpBeforeTheFirstPageAddsNothing() {
        // Page 1 is held, so the pull-up below comes before any page has loaded.
        m_f->answerPage(1, page(1, 2).held());
        auto* screen = m_f->push(new MessageViewController);
        screen->tableView->footerBeginRefreshing();
        // The footer refresh does not start while the first page is pending.
        QVERIFY(!screen->tableView->isFooterRefreshing());
        QVERIFY(m_f->station().waitForHeld());
        m_f->station().release();
        QVERIFY(ScreenFixture::waitForRequests());
        // Only the single ReceiveBox call was sent, and the list holds just page 1's two rows.
        QCOMPARE(methodsSent(), QStringList{"ReceiveBox"});
        QCOMPARE(pids(screen), (QStringList{"p1-1", "p1-2"}));
    }
};

// Creates the application object and runs every private slot; the .moc include covers the Q_OBJECT
// class declared in this file.
QTEST_MAIN(TestMessageViewController)
#include "TestMessageViewController.moc"
