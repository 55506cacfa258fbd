/*
 * Exercises the order-record list screen against a fake station that, by default, answers each
 * status and page with three generated orders, using a manual clock so times and delays can be
 * stepped exactly. Tests cover the first load and layout, the time ranges sent for each menu
 * choice, the status tabs and their codes, and paging through failures and empty pages. They also
 * cover the empty view, row colours and icons, opening an order's details, the range menu and the
 * bar, the delayed reload, stale answers, and teardown. Helpers read back what was sent (sent,
 * lastSent) and which orders are listed (ids), and drive the menu (chooseRange) and the clock
 * (pass).
 */
#include "ViewControllers/OrderRecordViewController.h"

#include "Cells/MoneyDetailCell.h"
#include "Tools/Images.h"
#include "Tools/NoDataView.h"
#include "Tools/PagedList.h"
#include "Tools/Theme.h"
#include "Ui/NavigationController.h"
#include "Ui/TableView.h"
#include "ViewControllers/OrderDetailsViewController.h"
#include "Views/OrderRecordTopView.h"
#include "support/AlertDriver.h"
#include "support/ListScreenFixture.h"

#include <QHash>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>
#include <QTransform>

#include <memory>

namespace {
// Message the no-data view must show when page 1 comes back empty.
const QString kEmptyText = QStringLiteral("抱歉,没有找到相关的数据!");

// Maps a status code to the Status text of the generated orders; codes outside 1 to 4, such as 0
// for the all tab, fall back to 交易成功, which is why an all-tab row opens with that status.
QString statusTextOf(const QString& code) {
    static const QHash<QString, QString> kTexts{
        {"1", "交易成功"}, {"2", "正在充值"}, {"3", "等待处理"}, {"4", "交易取消"}};
    return kTexts.value(code, QStringLiteral("交易成功"));
}

// Orders "s<Status>-p<page>-<n>", as many as asked.
FakeStation::Reply orders(const QString& status, int page, int count) {
    QJsonArray records;
    for (int i = 1; i <= count; ++i) {
        // IDs encode status, page and position, e.g. status 0, page 2, third record gives s0-p2-3,
        // so a test can tell which request filled the list; the minute digit of SaleDate is i %
        // 10, so more than nine orders would repeat times.
        records.append(
            QJsonObject{{QStringLiteral("OrderID"), QStringLiteral("s%1-p%2-%3").arg(status).arg(page).arg(i)},
                        {QStringLiteral("ProductName"), QStringLiteral("商品 %1").arg(i)},
                        {QStringLiteral("ProductType"), QStringLiteral("游戏点卡")},
                        {QStringLiteral("SaleDate"), QStringLiteral("2024-03-01 08:1%1:00").arg(i % 10)},
                        {QStringLiteral("Status"), statusTextOf(status)}});
    }
    // Wrapped by the fixture as a list reply whose records sit under the Record key.
    return ListScreenFixture::rows(records, QStringLiteral("Record"));
}

// An envelope with status error carrying msg; the tests expect that msg to appear in an alert.
FakeStation::Reply refused(const QString& msg) {
    return FakeStation::Reply::envelope(QStringLiteral("error"), msg);
}

struct Sent {
    QString start, end, status, page;
};
} // namespace

class TestOrderRecordViewController : public QObject {
    Q_OBJECT

private:
    // Recreated in init and reset in cleanup, so page overrides, recorded requests and the clock
    // start fresh in each test.
    std::unique_ptr<ListScreenFixture> m_f;

    // Pages in the tests are read right after this returns, so page 1 is expected to be listed by
    // then.
    OrderRecordViewController* open() { return m_f->openLoaded(new OrderRecordViewController); }

    // Rebuilt from every request the station has recorded, in order; after clearRequests it starts
    // empty again.
    QList<Sent> sent() const {
        QList<Sent> sent;
        for (const FakeStation::Received& request : m_f->station().requests()) {
            auto value = [&](const char* name) {
                return request.value(QString::fromLatin1(name)).value_or(QStringLiteral("<none>"));
            };
            sent.append({value("StartTime"), value("EndTime"), value("Status"), value("PageIndex")});
        }
        return sent;
    }
    // QList::value returns a default Sent with empty fields when no request was sent, instead of
    // failing.
    Sent lastSent() const { return sent().value(sent().size() - 1); }

    // The OrderID of each record the data source holds, in list order; this reflects the model,
    // not which cells exist.
    static QStringList ids(OrderRecordViewController* screen) {
        return ListScreenFixture::column(screen->DataSource->records(), QStringLiteral("OrderID"));
    }

    static MoneyDetailCell* cellAt(OrderRecordViewController* screen, int row) {
        return ListScreenFixture::cellAt<MoneyDetailCell>(screen->tableView, row);
    }

    // Advances the manual clock; the tests rely on this to fire the screen's delays.
    void pass(int ms) { m_f->services().clock().advance(ms); }

    // Chooses a range in the menu as a user does and waits until the menu has closed (the reload is 0.4 s after).
    void chooseRange(OrderRecordViewController* screen, int row) {
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("RightButton")));
        QVERIFY(ScreenDriver::settle());
        screen->OrderView->tableView->tapRowAtIndexPath(IndexPath::forRow(row, 0));
        // The button title changes exactly when kChoiceDelayMs has passed; the reload request
        // needs a further kReloadDelayMs.
        pass(OrderRecordDateView::kChoiceDelayMs);
        QVERIFY(ScreenDriver::settle());
    }

    // The right button's arrow, turned 180 degrees while the menu is open.
    static QImage arrow(bool turned) {
        QImage image = Images::named(QStringLiteral("jiantou_1")).toImage();
        return turned ? image.transformed(QTransform().rotate(180)) : image;
    }

private Q_SLOTS:
    // Every test starts logged in with a window open; answerPage overrides a single page and
    // forgetPage returns it to the default answer below.
    void init() {
        m_f = std::make_unique<ListScreenFixture>();
        m_f->logIn();
        // A page not set answers with three orders.
        m_f->servePages(QStringLiteral("apiMobile.SaleOrder.OrderSearch"), QStringLiteral("Status"),
                        [](const QString& status, int page) { return orders(status, page, 3); });
        QVERIFY(m_f->openWindow());
    }

    void cleanup() { m_f.reset(); }

    void firstPageOfTodayAtOnce_data() {
        QTest::addColumn<QSize>("screenSize");
        QTest::newRow("tall") << QSize(320, 568);
        QTest::newRow("short") << QSize(320, 480);
    }

    void firstPageOfTodayAtOnce() {
        QFETCH(QSize, screenSize);
        QVERIFY(m_f->openWindow(screenSize));
        auto* screen = m_f->push(new OrderRecordViewController);
        QCOMPARE(screen->NavTitle->text(), QStringLiteral("订单记录"));
        QVERIFY(screen->hidesBottomBarWhenPushed);
        // The pull-down indicator is on from the push until the first answer.
        QVERIFY(screen->tableView->isHeaderRefreshing());
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(!screen->tableView->isHeaderRefreshing());

        QCOMPARE(m_f->station().requests().size(), 1);
        const FakeStation::Received request = m_f->station().lastRequest();
        QCOMPARE(request.methodName, QStringLiteral("apiMobile.SaleOrder.OrderSearch"));
        QCOMPARE(request.value(QStringLiteral("CustomerID")), Arg(ScreenFixture::kCustomerID));
        QVERIFY(request.signatureValid);
        // The manual clock stands at 2024-03-01 09:30.
        QCOMPARE(lastSent().start, QStringLiteral("2024-02-29T09:30"));
        QCOMPARE(lastSent().end, QStringLiteral("2024-03-01T09:30"));
        // Status 0 belongs to the all tab, tagged 10, which is chosen at first.
        QCOMPARE(lastSent().status, QStringLiteral("0"));
        QCOMPARE(lastSent().page, QStringLiteral("1"));
        QCOMPARE(screen->PageNum, qint64(1));
        QCOMPARE(ids(screen), (QStringList{"s0-p1-1", "s0-p1-2", "s0-p1-3"}));

        QCOMPARE(screen->RightButton->text(), QStringLiteral("今天"));
        QCOMPARE(screen->navigationItem().rightItems.value(0), screen->RightButton.data());
        QVERIFY(screen->RightButton->isVisible());
        QCOMPARE(screen->RightButton->size(), QSize(60, 44));
        // The date menu exists but has no parent until the button opens it.
        QVERIFY(!screen->OrderView->parentWidget());

        // Tabs under the bar, the list below them to the bottom of the screen.
        QCOMPARE(screen->TopView->geometry(), QRect(0, 0, 320, 44));
        QCOMPARE(screen->tableView->geometry(), QRect(0, 44, 320, screen->height() - 44));
        // For the tall size 568 - 20 - 44 gives a 504-high screen and a 460-high list; for 480
        // they are 416 and 372.
        QCOMPARE(screen->height(), screenSize.height() - 20 - 44);
        QList<QString> titles;
        for (QPushButton* tab : screen->TopView->buttons()) {
            titles.append(tab->text());
            // At first only the tab tagged 10 has chosen set.
            QCOMPARE(tab->property("chosen").toBool(), Theme::tagOf(tab) == 10);
        }
        QCOMPARE(titles, (QStringList{"全部", "交易成功", "正在充值", "交易取消"}));
        QCOMPARE(screen->tableView->rectForRowAtIndexPath(IndexPath::forRow(1, 0)).height(), 60);
    }

    // Ranges count back in 24-hour steps from the clock, dropping seconds: today runs from 1 day
    // back to now, yesterday from 2 to 1 day back, this month from 30 days back to now; e.g.
    // 2024-03-05 00:07:59 gives 2024-03-04T00:07 to 2024-03-05T00:07 for today.
    void rangeTimes_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        const QDateTime fifth(QDate(2024, 3, 5), QTime(0, 7, 59));
        QTest::newRow("today") << fifth << 0 << "今天"
                               << "2024-03-04T00:07"
                               << "2024-03-05T00:07";
        QTest::newRow("yesterday") << fifth << 1 << "昨天"
                                   << "2024-03-03T00:07"
                                   << "2024-03-04T00:07";
        QTest::newRow("this month") << fifth << 2 << "本月"
                                    << "2024-02-04T00:07"
                                    << "2024-03-05T00:07";
        // Around a month's start, in a leap year: ranges of 24 hours, never calendar days or months.
        const QDateTime monthStart(QDate(2024, 3, 1), QTime(0, 5));
        // 2024-03-01 00:05 less 48 hours lands on 2024-02-28, and less 30 days on 2024-01-31,
        // because February has 29 days.
        QTest::newRow("yesterday at a month start") << monthStart << 1 << "昨天"
                                                    << "2024-02-28T00:05"
                                                    << "2024-02-29T00:05";
        QTest::newRow("this month at a month start") << monthStart << 2 << "本月"
                                                     << "2024-01-31T00:05"
                                                     << "2024-03-01T00:05";
        QTest::newRow("24-hour clock") << QDateTime(QDate(2024, 12, 31), QTime(23, 59)) << 0 << "今天"
                                       << "2024-12-30T23:59"
                                       << "2024-12-31T23:59";
        // Across a daylight-saving change (in Berlin 02:00 became 03:00 on 2024-03-31, 03:00 became 02:00 on
        // 2024-10-27): 24 hours back is another hour of the day than the same time a day before.
        const QTimeZone berlin(QByteArrayLiteral("Europe/Berlin"));
        // Without Berlin zone data the data function fails instead of building rows with an
        // invalid zone.
        QVERIFY(berlin.isValid());
        const QDateTime spring(QDate(2024, 3, 31), QTime(12, 0), berlin);
        // Noon on 31 March is UTC+2 and the time 24 hours earlier is UTC+1, so it reads 11:00 on
        // the 30th, not 12:00.
        QTest::newRow("today across the spring change") << spring << 0 << "今天"
                                                        << "2024-03-30T11:00"
                                                        << "2024-03-31T12:00";
        QTest::newRow("yesterday across the spring change") << spring << 1 << "昨天"
                                                            << "2024-03-29T11:00"
                                                            << "2024-03-30T11:00";
        QTest::newRow("this month across the spring change") << spring << 2 << "本月"
                                                             << "2024-03-01T11:00"
                                                             << "2024-03-31T12:00";
        // Noon on 27 October is UTC+1 and 24 hours earlier is UTC+2, so the start reads 13:00 on
        // the 26th.
        QTest::newRow("today across the autumn change")
            << QDateTime(QDate(2024, 10, 27), QTime(12, 0), berlin) << 0 << "今天"
            << "2024-10-26T13:00"
            << "2024-10-27T12:00";
    }

    void rangeTimes() {
        QFETCH(QDateTime, now);
        QFETCH(int, row);
        QFETCH(QString, title);
        QFETCH(QString, start);
        QFETCH(QString, end);
        OrderRecordViewController* screen = open();
        // The clock is set after open, so only the range reload sees the row's time.
        m_f->services().clock().setNow(now);
        chooseRange(screen, row);
        // Both delays have to pass before the reload request goes out.
        pass(OrderRecordViewController::kReloadDelayMs);
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(screen->RightButton->text(), title);
        QCOMPARE(lastSent().page, QStringLiteral("1"));
        QCOMPARE(lastSent().start, start);
        QCOMPARE(lastSent().end, end);

        // A pull-up seven minutes later asks for the same range as of then.
        m_f->services().clock().advance(7 * 60 * 1000);
        screen->tableView->footerBeginRefreshing();
        QVERIFY(ScreenFixture::waitForRequests());
        const QDateTime later = m_f->services().clock().now();
        // Days back for the start are 1, 2 or 30; the end is 1 day back only for yesterday,
        // otherwise now.
        const int days = row == 2 ? 30 : row + 1;
        QCOMPARE(lastSent().page, QStringLiteral("2"));
        const auto before = [&](int n) -> QString {
            return later.addSecs(-n * 86400).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm"));
        };
        QCOMPARE(lastSent().start, before(days));
        QCOMPARE(lastSent().end, before(row == 1 ? 1 : 0));
        // The start moved with the clock, so a later page recomputes the range instead of reusing
        // the first request's times.
        QVERIFY(lastSent().start != start);
        // GetPastTimesWith returns a 16-character time to the minute, and GetNowTime uses no T
        // separator.
        QCOMPARE(screen->GetPastTimesWith(1).size(), 16);
        QVERIFY(!screen->GetNowTime().contains(u'T'));
    }

    // Tabs are tagged 10 to 13; the cancelled tab sends code 4, not 3.
    void statusTabsSendTheirCodes_data() {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("code");
        QTest::newRow("全部") << 10 << "0";
        QTest::newRow("交易成功") << 11 << "1";
        QTest::newRow("正在充值") << 12 << "2";
        QTest::newRow("交易取消") << 13 << "4";
    }

    void statusTabsSendTheirCodes() {
        QFETCH(int, tag);
        QFETCH(QString, code);
        OrderRecordViewController* screen = open();
        // A page 2 is loaded first, so each tab tap must visibly go back to page 1 and replace
        // those six rows.
        screen->tableView->footerBeginRefreshing();
        QVERIFY(ScreenFixture::waitForRequests());
        m_f->station().clearRequests();
        const QString name = QStringLiteral("Btn_%1").arg(tag);
        // Two rounds: tapping the tab already chosen reloads again, giving two requests in all.
        for (int round = 0; round < 2; ++round) {
            // The chosen tab reloads too.
            QVERIFY(ScreenDriver::tapButton(name, screen->TopView));
            QVERIFY(screen->tableView->isHeaderRefreshing());
            QVERIFY(ScreenFixture::waitForRequests());
            QCOMPARE(screen->Status, code);
            QCOMPARE(lastSent().status, code);
            QCOMPARE(lastSent().page, QStringLiteral("1"));
            // The start time stays the default range's start, so switching tabs keeps the range.
            QCOMPARE(lastSent().start, QStringLiteral("2024-02-29T09:30"));
            QCOMPARE(ids(screen), (QStringList{"s" + code + "-p1-1", "s" + code + "-p1-2", "s" + code + "-p1-3"}));
            for (QPushButton* tab : screen->TopView->buttons())
                QCOMPARE(tab->property("chosen").toBool(), Theme::tagOf(tab) == tag);
        }
        QCOMPARE(m_f->station().requests().size(), 2);
        // Later pages keep the tab's code.
        screen->tableView->footerBeginRefreshing();
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(lastSent().status, code);
        QCOMPARE(lastSent().page, QStringLiteral("2"));
    }

    void pagesReplaceAndAppend() {
        OrderRecordViewController* screen = open();
        screen->tableView->footerBeginRefreshing();
        QVERIFY(screen->tableView->isFooterRefreshing());
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(!screen->tableView->isFooterRefreshing());
        QCOMPARE(ids(screen).size(), 6);
        QCOMPARE(ids(screen).last(), QStringLiteral("s0-p2-3"));
        QCOMPARE(screen->PageNum, qint64(2));
        QCOMPARE(screen->tableView->numberOfRowsInSection(0), 6);

        // A failed or refused next page does not use up its number.
        m_f->answerPage(3, refused(QStringLiteral("查询过于频繁")));
        screen->tableView->footerBeginRefreshing();
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(AlertDriver::alertWithMessage(QStringLiteral("查询过于频繁")));
        QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("确定")));
        // A failure on the way (an answer that is no envelope).
        m_f->answerPage(3, FakeStation::Reply::raw("<html>"));
        screen->tableView->footerBeginRefreshing();
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(AlertDriver::alertWithMessage(ScreenFixture::kNetworkAlert));
        QVERIFY(!screen->tableView->isFooterRefreshing());
        QCOMPARE(ids(screen).size(), 6);
        // Returns page 3 to the default three orders.
        m_f->forgetPage(3);
        screen->tableView->footerBeginRefreshing();
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(ids(screen).last(), QStringLiteral("s0-p3-3"));

        // An empty page counts: the next pull-up asks for the page after it.
        m_f->answerPage(4, orders(QStringLiteral("0"), 4, 0));
        screen->tableView->footerBeginRefreshing();
        QVERIFY(ScreenFixture::waitForRequests());
        // The empty page 4 adds nothing and leaves 9 rows, and the empty view stays hidden because
        // rows remain.
        QCOMPARE(ids(screen).size(), 9);
        QVERIFY(screen->noDataView->isHidden());
        screen->tableView->footerBeginRefreshing();
        QVERIFY(ScreenFixture::waitForRequests());

        QStringList pages;
        for (const Sent& s : sent())
            pages.append(s.page);
        QCOMPARE(pages, (QStringList{"1", "2", "3", "3", "3", "4", "5"}));
        QCOMPARE(ids(screen).size(), 12);

        // A pull-down starts over.
        screen->tableView->headerBeginRefreshing();
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(ids(screen), (QStringList{"s0-p1-1", "s0-p1-2", "s0-p1-3"}));
        QCOMPARE(lastSent().page, QStringLiteral("1"));
    }

    void emptyView() {
        m_f->answerPage(1, orders(QStringLiteral("0"), 1, 0));
        OrderRecordViewController* screen = open();
        QVERIFY(screen->noDataView->isVisible());
        QCOMPARE(screen->noDataView->Lab_1->text(), kEmptyText);
        // The empty view shows this image name together with kEmptyText.
        QCOMPARE(screen->noDataView->imageName(), QStringLiteral("NoDataViewImage_2"));

        // A refused or failed page 1 leaves the view and the rows as they were.
        m_f->answerPage(1, refused(QStringLiteral("系统繁忙")));
        screen->tableView->headerBeginRefreshing();
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(AlertDriver::alertWithMessage(QStringLiteral("系统繁忙")));
        QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("确定")));
        // After a refusal of page 1 the empty view stays as it was.
        QVERIFY(screen->noDataView->isVisible());

        m_f->forgetPage(1);
        screen->tableView->headerBeginRefreshing();
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(screen->noDataView->isHidden());
        QCOMPARE(ids(screen).size(), 3);

        // With rows showing, a refusal and a dropped reply both leave the three rows and the
        // hidden empty view, and the header indicator still stops.
        for (const FakeStation::Reply& reply : {refused(QStringLiteral("系统繁忙")), FakeStation::Reply::dropped()}) {
            m_f->answerPage(1, reply);
            screen->tableView->headerBeginRefreshing();
            QVERIFY(ScreenFixture::waitForRequests());
            QVERIFY(!screen->tableView->isHeaderRefreshing());
            QVERIFY(screen->noDataView->isHidden());
            QCOMPARE(ids(screen).size(), 3);
        }
    }

    // Four known statuses each get a colour and an icon; any other text, or a known one with a
    // trailing space, gets the theme text colour and no icon, so matching is exact.
    void rowsShowStatusColoursAndIcons_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("icon");
        QTest::newRow("等待处理") << "等待处理" << QColor(37, 143, 208) << "MoneyDetailCellStatus_1";
        QTest::newRow("交易取消") << "交易取消" << QColor(87, 87, 87) << "MoneyDetailCellStatus_2";
        QTest::newRow("交易成功") << "交易成功" << QColor(85, 194, 99) << "MoneyDetailCellStatus_3";
        QTest::newRow("正在充值") << "正在充值" << QColor(236, 108, 34) << "MoneyDetailCellStatus_4";
        QTest::newRow("another text") << "已退款" << Theme::textColor() << "";
        QTest::newRow("padded") << "交易成功 " << Theme::textColor() << "";
    }

    void rowsShowStatusColoursAndIcons() {
        QFETCH(QString, status);
        QFETCH(QColor, colour);
        QFETCH(QString, icon);
        // The row of interest comes after a success row, so that a reused cell would show what that row left.
        const QJsonArray records{
            QJsonObject{{QStringLiteral("OrderID"), 9001}, {QStringLiteral("Status"), QStringLiteral("交易成功")}},
            QJsonObject{{QStringLiteral("OrderID"), QStringLiteral("9002")},
                        {QStringLiteral("ProductName"), QStringLiteral("<b>网易一卡通</b> %1")},
                        {QStringLiteral("ProductType"), QStringLiteral("游戏点卡")},
                        {QStringLiteral("SaleDate"), QStringLiteral("2024-03-01 08:12:40")},
                        {QStringLiteral("Status"), status}},
        };
        m_f->answerPage(1, ListScreenFixture::rows(records, QStringLiteral("Record")));
        OrderRecordViewController* screen = open();
        MoneyDetailCell* first = cellAt(screen, 0);
        QVERIFY(first);
        // Before the reload the first row shows the success colour, which a reused cell must not
        // keep for the second row.
        QCOMPARE(first->Lab_2->palette().color(QPalette::WindowText), QColor(85, 194, 99));
        // Pushed out of view and back: its cell may be the first one's.
        screen->tableView->reloadData();
        MoneyDetailCell* cell = cellAt(screen, 1);
        QVERIFY(cell);
        QCOMPARE(cell->Lab_1->text(), QStringLiteral("<b>网易一卡通</b> %1"));
        // Names are plain text, so the tags and %1 stay literal.
        QCOMPARE(cell->Lab_1->textFormat(), Qt::PlainText);
        QCOMPARE(cell->Lab_2->text(), status);
        QCOMPARE(cell->Lab_2->palette().color(QPalette::WindowText), colour);
        QCOMPARE(cell->Lab_3->text(), QStringLiteral("游戏点卡"));
        QVERIFY(cell->Lab_3->isVisible());
        QCOMPARE(cell->Lab_4->text(), QStringLiteral("2024-03-01 08:12:40"));
        if (icon.isEmpty())
            QVERIFY(cell->IconImage->pixmap().isNull());
        else
            QCOMPARE(cell->IconImage->pixmap().toImage(), Images::named(icon).toImage());
        // An empty result means the fixture found no layout problem among these widgets inside the
        // cell.
        QCOMPARE(
            ScreenFixture::layoutProblems({cell->Lab_1, cell->Lab_2, cell->Lab_3, cell->Lab_4, cell->IconImage}, cell),
            QString());
    }

    // Tapping row 1 pushes the details screen with that row's OrderID and Status and clears the
    // selection; the new screen then sends its detail request with that ID as TradeID.
    void rowOpensTheOrderDetail() {
        OrderRecordViewController* screen = open();
        m_f->station().clearRequests();
        screen->tableView->tapRowAtIndexPath(IndexPath::forRow(1, 0));
        QVERIFY(ScreenDriver::settle());
        auto* detail = qobject_cast<OrderDetailsViewController*>(m_f->navigation()->topViewController());
        QVERIFY(detail);
        QCOMPARE(detail->OrderID, Arg(QStringLiteral("s0-p1-2")));
        QCOMPARE(detail->Status, QStringLiteral("交易成功"));
        QVERIFY(!screen->tableView->indexPathForSelectedRow());
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(m_f->station().lastRequest().methodName, QStringLiteral("apiMobile.SaleOrder.OrderDetail"));
        QCOMPARE(m_f->station().lastRequest().value(QStringLiteral("TradeID")), Arg(QStringLiteral("s0-p1-2")));
    }

    void menuOpensAndClosesWithTheBar() {
        OrderRecordViewController* screen = open();
        QWidget* back = m_f->navigation()->navigationBar()->findChild<QWidget*>(QStringLiteral("backButton"));
        QVERIFY(back && back->isVisible());
        QCOMPARE(screen->RightButton->icon().pixmap(QSize(24, 24)).toImage(), arrow(false));
        m_f->station().clearRequests();

        // Each of the three ways to close the menu is tried in turn, with the menu reopened in
        // every round.
        for (const QString& closer :
             {QStringLiteral("CancelButton"), QStringLiteral("RightButton"), QStringLiteral("veil")}) {
            QVERIFY(ScreenDriver::tapButton(QStringLiteral("RightButton")));
            // "取消" and the turned arrow as soon as the menu starts opening.
            QVERIFY(screen->OrderView->isShow);
            QCOMPARE(screen->OrderView->parentWidget(), screen);
            QVERIFY(screen->isRightButtonSelected());
            QCOMPARE(screen->RightButton->icon().pixmap(QSize(24, 24)).toImage(), arrow(true));
            QCOMPARE(screen->navigationItem().leftItems.value(0), screen->CancelButton.data());
            QVERIFY(screen->CancelButton->isVisible());
            QCOMPARE(screen->CancelButton->text(), QStringLiteral("取消"));
            QCOMPARE(Theme::tagOf(screen->CancelButton), 11);
            QVERIFY(!back->isVisible());
            QVERIFY(ScreenDriver::settle());
            // Once the opening has settled, the menu covers the whole screen.
            QCOMPARE(screen->OrderView->geometry(), screen->rect());
            QCOMPARE(screen->OrderView->SelectStr, QStringLiteral("今天"));

            if (closer == QLatin1String("veil"))
                QTest::mouseClick(screen->OrderView->veilView, Qt::LeftButton, {}, QPoint(160, 250));
            else
                QVERIFY(ScreenDriver::tapButton(closer));
            QVERIFY(!screen->OrderView->isShow);
            // The bar follows once the menu has closed.
            QVERIFY(screen->CancelButton->isVisible());
            QVERIFY(ScreenDriver::settle());
            QVERIFY(!screen->OrderView->parentWidget());
            QVERIFY(screen->navigationItem().leftItems.isEmpty());
            QVERIFY(!screen->CancelButton->isVisible());
            QVERIFY(back->isVisible());
            QVERIFY(!screen->isRightButtonSelected());
            QCOMPARE(screen->RightButton->icon().pixmap(QSize(24, 24)).toImage(), arrow(false));
        }
        // Closing without a choice starts no reload even 5 s later on the clock, and the range
        // title stays 今天.
        pass(5000);
        QCOMPARE(ScreenFixture::requestsInFlight(), 0);
        QVERIFY(m_f->station().requests().isEmpty());
        QCOMPARE(screen->RightButton->text(), QStringLiteral("今天"));
    }

    void chosenRangeReloadsOnceTheMenuHasClosed() {
        OrderRecordViewController* screen = open();
        m_f->station().clearRequests();
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("RightButton")));
        QVERIFY(ScreenDriver::settle());
        screen->OrderView->tableView->tapRowAtIndexPath(IndexPath::forRow(2, 0));
        // One millisecond before kChoiceDelayMs the old title remains; it changes exactly at the
        // delay.
        pass(OrderRecordDateView::kChoiceDelayMs - 1);
        QCOMPARE(screen->RightButton->text(), QStringLiteral("今天"));
        pass(1);
        QCOMPARE(screen->RightButton->text(), QStringLiteral("本月"));
        QVERIFY(ScreenDriver::settle());
        QVERIFY(!screen->OrderView->parentWidget());
        // Likewise no request goes out until the full kReloadDelayMs has passed.
        pass(OrderRecordViewController::kReloadDelayMs - 1);
        QCOMPARE(ScreenFixture::requestsInFlight(), 0);
        QVERIFY(m_f->station().requests().isEmpty());
        // The old rows stay until the new range's page 1 arrives.
        m_f->answerPage(1, orders(QStringLiteral("0"), 1, 2).held());
        pass(1);
        QVERIFY(screen->tableView->isHeaderRefreshing());
        QCOMPARE(ScreenFixture::requestsInFlight(), 1);
        QVERIFY(m_f->station().waitForHeld());
        QCOMPARE(ids(screen).size(), 3);
        m_f->answerPage(1, orders(QStringLiteral("0"), 1, 2)); // and from now on at once
        m_f->station().release();
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(ids(screen).size(), 2);
        // This month from 2024-03-01 09:30 starts 30 days back, at 2024-01-31 09:30.
        QCOMPARE(lastSent().start, QStringLiteral("2024-01-31T09:30"));
        QCOMPARE(lastSent().page, QStringLiteral("1"));

        // The current range chosen again reloads as well; the menu marks it.
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("RightButton")));
        QVERIFY(ScreenDriver::settle());
        QCOMPARE(screen->OrderView->SelectStr, QStringLiteral("本月"));
        screen->OrderView->tableView->tapRowAtIndexPath(IndexPath::forRow(2, 0));
        pass(OrderRecordDateView::kChoiceDelayMs);
        pass(OrderRecordViewController::kReloadDelayMs);
        QVERIFY(ScreenFixture::waitForRequests());
        // Two requests in all: the first choice and its repeat.
        QCOMPARE(m_f->station().requests().size(), 2);
    }

    void staleAnswersAreDropped() {
        OrderRecordViewController* screen = open();
        // The "全部" tab's reload answers late, after "交易成功" was chosen: only the newer tab fills the list.
        m_f->answerPage(1, refused(QStringLiteral("旧的回答")).held(), QStringLiteral("0"));
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("Btn_10"), screen->TopView));
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("Btn_11"), screen->TopView));
        // A pull-up now would add the next page to rows of another tab: it is ignored.
        screen->tableView->footerBeginRefreshing();
        // The footer never starts refreshing, so no page request is sent for it.
        QVERIFY(!screen->tableView->isFooterRefreshing());
        QVERIFY(m_f->station().waitForHeld());
        QTRY_COMPARE(ids(screen), (QStringList{"s1-p1-1", "s1-p1-2", "s1-p1-3"}));
        m_f->station().release();
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(ids(screen), (QStringList{"s1-p1-1", "s1-p1-2", "s1-p1-3"}));
        QCOMPARE(AlertDriver::visibleCount(), 0);
        // Three requests: the first load and the two tab reloads, none for the ignored pull-up.
        QCOMPARE(m_f->station().requests().size(), 3);
    }

    // Between the range choice and its delayed reload, a pull-up continues the list shown using
    // the old range at page 2; the reload then starts over at page 1 with yesterday's range.
    void pullUpBeforeTheRangeReloadContinuesTheListOnShow() {
        OrderRecordViewController* screen = open();
        chooseRange(screen, 1);
        QCOMPARE(screen->RightButton->text(), QStringLiteral("昨天"));
        // The list still shows today's orders: their next page, not yesterday's page 2.
        screen->tableView->footerBeginRefreshing();
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(lastSent().page, QStringLiteral("2"));
        QCOMPARE(lastSent().start, QStringLiteral("2024-02-29T09:30"));
        QCOMPARE(lastSent().end, QStringLiteral("2024-03-01T09:30"));
        pass(OrderRecordViewController::kReloadDelayMs);
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(lastSent().page, QStringLiteral("1"));
        QCOMPARE(lastSent().start, QStringLiteral("2024-02-28T09:30"));
        // The reload replaces the six rows with yesterday's three.
        QCOMPARE(ids(screen).size(), 3);
    }

    // The screen is popped while its range reload is still pending; once it is destroyed, moving
    // the clock past the delay must send nothing.
    void closedScreenDropsItsDelays() {
        OrderRecordViewController* screen = open();
        chooseRange(screen, 1);
        QPointer<OrderRecordViewController> guard(screen);
        m_f->navigation()->popViewController(false);
        QTRY_VERIFY(guard.isNull());
        m_f->station().clearRequests();
        pass(1000);
        QCOMPARE(ScreenFixture::requestsInFlight(), 0);
    }
};

QTEST_MAIN(TestOrderRecordViewController)
#include "TestOrderRecordViewController.moc"
