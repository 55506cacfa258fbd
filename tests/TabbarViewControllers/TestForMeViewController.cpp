/*
 * Drives ForMeViewController inside a navigation controller and a two-tab TabBarController,
 * against a fake station whose answer to each operation comes from three member replies. init
 * builds a fresh logged-in fixture and installs a responder that picks a reply by method name, so
 * a test changes what the station says by reassigning or holding those members before the next
 * request. open() builds the tab set and waits for the three appearance requests to finish; the
 * tests then read labels, cells and the badge, tap rows and the header, switch tabs and pop
 * screens, and count what the station received. cleanup destroys the fixture, so no window,
 * station or reply outlives its test.
 */
#include "TabbarViewControllers/ForMeViewController.h"

#include "Cells/ForMeViewCell.h"
#include "DataModel/DataModel.h"
#include "Platform/HttpClient.h"
#include "Ui/ActivityIndicatorView.h"
#include "Ui/ElidedLabel.h"
#include "Ui/AlertView.h"
#include "Ui/BadgeView.h"
#include "Ui/NavigationController.h"
#include "Ui/StationText.h"
#include "Ui/TabBarController.h"
#include "Ui/TableView.h"
#include "ViewControllers/AccountSecurityViewController.h"
#include "ViewControllers/AccountsViewController.h"
#include "ViewControllers/MyAccountViewController.h"
#include "ViewControllers/SettingViewController.h"
#include "support/AlertDriver.h"
#include "support/ScreenFixture.h"

#include <QJsonArray>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

#include <memory>

namespace {
// Method names the responder and the request checks compare against; any method that is neither of
// the first two gets the unread reply.
const QString kBaseinfo = QStringLiteral("apiMobile.Customer.Baseinfo");
const QString kFinanceinfo = QStringLiteral("apiMobile.Customer.Financeinfo");
const QString kUnread = QStringLiteral("apiMobile.Customer.GetMessageUnreadCount");
// The station's amount stands isolated from the words after it.
const QString kBalanceText = StationText::isolated(QStringLiteral("12.50")) + QStringLiteral("元可用");

// Default customer record; init serves it, and tests compare DataModel's UserInfo with a fresh
// call to it, so the defaults must match what init serves.
QJsonObject customer(const QString& name = QStringLiteral("张三"), const QString& level = QStringLiteral("金牌代理")) {
    return {{QStringLiteral("PID"), QStringLiteral("10001")},
            {QStringLiteral("CustomerName"), name},
            {QStringLiteral("CustomerLevel"), level}};
}

// Default balance "12.50" is the amount kBalanceText is built from, so the balance row check
// depends on the two agreeing.
QJsonObject funds(const QString& balance = QStringLiteral("12.50")) {
    return {{QStringLiteral("TotalAmount"), QStringLiteral("100.00")}, {QStringLiteral("Balance"), balance}};
}

// Wraps an array under "Data" in a success envelope; an empty array still succeeds but carries no
// record.
FakeStation::Reply records(const QJsonArray& data) {
    return FakeStation::Reply::envelope(QStringLiteral("success"), QString(), {{QStringLiteral("Data"), data}});
}

// The station calls the client has sent and not yet finished, in the order it sent them.
QStringList pendingMethods() {
    // Only replies that are still running count, so answered calls from earlier appearances do not
    // show up in the list.
    QStringList names;
    // Reads every QNetworkReply the station-purpose manager owns; a reply whose URL has no
    // MethodName query item adds an empty string.
    for (QNetworkReply* reply : HttpClient::manager(HttpClient::Purpose::Station)->findChildren<QNetworkReply*>()) {
        if (!reply->isFinished())
            names.append(QUrlQuery(reply->url()).queryItemValue(QStringLiteral("MethodName")));
    }
    return names;
}
} // namespace

// The "我的" tab: the three requests on every appearance, the header, the balance row and its spinner, the unread
// badge, what each row and the header open, and failures that keep what was shown.
class TestForMeViewController : public QObject {
    Q_OBJECT

private:
    // Owns the window, the station and the services; resetting it in cleanup ends the test's
    // state.
    std::unique_ptr<ScreenFixture> m_f;
    // QPointer becomes null once the fixture deletes the widget, so a stale pointer reads as null
    // instead of dangling.
    QPointer<TabBarController> m_tabs;
    QPointer<NavigationController> m_nav;
    QPointer<ForMeViewController> m_screen;
    // What the station answers, per operation; a held answer keeps its call open until the test looks at it.
    FakeStation::Reply m_customerReply;
    // Same as the customer reply: read by the responder at the moment each request arrives.
    FakeStation::Reply m_fundsReply;
    FakeStation::Reply m_unreadReply;

    // Passes the count through untouched, string or number, so the badge rows can feed "05", "" or
    // the integer 5 exactly as a station might.
    void setUnread(const QJsonValue& count) {
        m_unreadReply = records(QJsonArray{QJsonObject{{QStringLiteral("MessageCount"), count}}});
    }

    // The second tab holds a plain ViewController, so selecting index 1 and then 0 hides and
    // reshows this screen and makes it fetch again.
    void open(const QSize& screenSize = QSize(320, 568)) {
        m_screen = new ForMeViewController;
        m_nav = new NavigationController(m_screen);
        auto* other = new NavigationController(new ViewController);
        m_tabs = new TabBarController;
        m_tabs->setViewControllers({m_nav, other});
        QVERIFY(m_f->openWindow(m_tabs, screenSize));
        // Waits until the appearance requests have finished, so every check after open() sees the
        // answered state.
        QVERIFY(ScreenFixture::waitForRequests());
    }

    // Takes section first but IndexPath::forRow takes the row first; qobject_cast yields null when
    // the cell is absent or of another type.
    ForMeViewCell* cell(int section, int row) const {
        return qobject_cast<ForMeViewCell*>(
            m_screen->tableView->cellForRowAtIndexPath(IndexPath::forRow(row, section)));
    }
    // Looks only at direct children of the messages row (section 3, row 0); null when that row is
    // not available.
    BadgeView* messageBadge() const {
        ForMeViewCell* row = cell(3, 0);
        return row ? row->findChild<BadgeView*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    }
    ViewController* top() const { return m_nav->topViewController(); }
    // Settles after the tap so a pushed screen has finished arriving before the test inspects the
    // stack.
    void tapRow(int section, int row) {
        m_screen->tableView->tapRowAtIndexPath(IndexPath::forRow(row, section));
        QVERIFY(ScreenDriver::settle());
    }
    // The header is found by the object name "View_1" within the screen.
    void tapHeader() {
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("View_1"), m_screen));
        QVERIFY(ScreenDriver::settle());
    }
    // Pops without animation; reappearing sends the three requests again, so it waits for them
    // before the next check.
    void back() {
        m_nav->popViewController(false);
        QVERIFY(ScreenDriver::settle());
        QVERIFY(ScreenFixture::waitForRequests());
    }
    // Holds the three answers (or not) from the next request on.
    void holdAnswers(bool hold) { m_customerReply.hold = m_fundsReply.hold = m_unreadReply.hold = hold; }
    // True only when the wait succeeds and release reports exactly three calls; a fourth or
    // missing call fails it.
    bool releaseTheThree() {
        if (!m_f->station().waitForHeld(QString(), 3))
            return false;
        return m_f->station().release() == 3;
    }

private Q_SLOTS:
    // Each test starts logged in with a customer, funds of 12.50 and an unread count of "3".
    void init() {
        m_f = std::make_unique<ScreenFixture>();
        m_f->logIn();
        m_customerReply = records(QJsonArray{customer()});
        m_fundsReply = records(QJsonArray{funds()});
        setUnread(QStringLiteral("3"));
        // Captures this and reads the members at request time, so reassigning a reply changes the
        // next answer but not one already given.
        m_f->station().setResponder([this](const FakeStation::Received& request) {
            if (request.methodName == kBaseinfo)
                return m_customerReply;
            if (request.methodName == kFinanceinfo)
                return m_fundsReply;
            return m_unreadReply;
        });
    }

    // Destroying the fixture here closes the window and the station between tests.
    void cleanup() { m_f.reset(); }

    // Holds every answer so the three calls stay open and pendingMethods can read their order
    // before any finishes.
    void threeRequestsInOrderOnEveryAppearance() {
        holdAnswers(true);
        m_screen = new ForMeViewController;
        m_nav = new NavigationController(m_screen);
        m_tabs = new TabBarController;
        m_tabs->setViewControllers({m_nav, new NavigationController(new ViewController)});
        const QStringList expected{kBaseinfo, kFinanceinfo, kUnread};

        // First show.
        m_f->openWindow(m_tabs);
        QCOMPARE(pendingMethods(), expected);
        QVERIFY(releaseTheThree());
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(m_screen->NavTitle->text(), QStringLiteral("我 的"));
        // Every request so far must carry the fixture's customer ID and a signature the station
        // accepts.
        for (const FakeStation::Received& request : m_f->station().requests()) {
            QCOMPARE(request.value(QStringLiteral("CustomerID")), std::optional<QString>(ScreenFixture::kCustomerID));
            QVERIFY(request.signatureValid);
        }

        // Back from a pushed screen (its own requests answered at once).
        holdAnswers(false);
        // Row (0, 1) is the security row; its pushed screen's requests are answered at once
        // because holding is off.
        tapRow(0, 1);
        QVERIFY(ScreenFixture::waitForRequests());
        holdAnswers(true);
        // Popping alone sends the three, so they are already pending before settle runs.
        m_nav->popViewController(false);
        QCOMPARE(pendingMethods(), expected);
        QVERIFY(ScreenDriver::settle());
        QVERIFY(releaseTheThree());
        QVERIFY(ScreenFixture::waitForRequests());

        // Back from another tab.
        m_tabs->setSelectedIndex(1);
        // Leaving the tab sends nothing; only coming back does.
        QCOMPARE(pendingMethods(), QStringList());
        m_tabs->setSelectedIndex(0);
        QCOMPARE(pendingMethods(), expected);
        QVERIFY(releaseTheThree());
        QVERIFY(ScreenFixture::waitForRequests());
        int refreshes = 0;
        for (const FakeStation::Received& request : m_f->station().requests())
            refreshes += expected.contains(request.methodName) ? 1 : 0;
        // Three appearances times three methods: 3 × 3 = 9; the security screen's own requests are
        // not in expected and do not count.
        QCOMPARE(refreshes, 9);
    }

    void headerAndBalanceRowFollowTheRecords() {
        // Unread is not held, so only two calls wait and release must report 2.
        m_fundsReply.hold = true;
        m_customerReply.hold = true;
        m_screen = new ForMeViewController;
        m_nav = new NavigationController(m_screen);
        m_tabs = new TabBarController;
        m_tabs->setViewControllers({m_nav, new NavigationController(new ViewController)});
        QVERIFY(m_f->openWindow(m_tabs));

        // Before the records: the balance row spins and neither it nor the header opens anything.
        ActivityIndicatorView* spinner = cell(0, 0)->activityIndicatorView;
        QVERIFY(spinner->isVisible());
        QVERIFY(spinner->isAnimating());
        const int step = spinner->step();
        // The spinner moves one spoke per kStepMs and wraps at kSpokes: from step s, three steps
        // later it shows (s + 3) % kSpokes.
        m_f->services().clock().advance(3 * ActivityIndicatorView::kStepMs);
        QCOMPARE(spinner->step(), (step + 3) % ActivityIndicatorView::kSpokes);
        QCOMPARE(cell(0, 0)->Lab_1->text(), QString());
        QCOMPARE(cell(0, 0)->Title->text(), QStringLiteral("账户资金"));
        // Both taps happen before any record arrives; top() still being this screen shows neither
        // opened anything.
        tapRow(0, 0);
        tapHeader();
        QCOMPARE(top(), m_screen.data());

        QVERIFY(m_f->station().waitForHeld(kFinanceinfo));
        QVERIFY(m_f->station().waitForHeld(kBaseinfo));
        // Clears holding before release so the refresh that back() triggers later is answered at
        // once.
        holdAnswers(false);
        QCOMPARE(m_f->station().release(), 2);
        // The records show as their calls finish: waited for as every call of this test is, not by polling the
        // labels for the five seconds that a loaded machine can take to carry two answers through.
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(m_screen->Lab_1->text(), QStringLiteral("张三"));
        QCOMPARE(m_screen->Lab_2->text(), QStringLiteral("金牌代理"));
        QCOMPARE(cell(0, 0)->Lab_1->text(), kBalanceText);
        QVERIFY(!cell(0, 0)->activityIndicatorView->isVisible());
        // The screen stores the received records in the shared DataModel, compared field for field
        // with the defaults.
        QCOMPARE(DataModel::shareDataSource()->UserInfo, customer());
        QCOMPARE(DataModel::shareDataSource()->FinanceInfo, funds());
        // Only the balance row carries a value.
        for (const auto& [section, row] : QList<std::pair<int, int>>{{0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}}) {
            QCOMPARE(cell(section, row)->Lab_1->text(), QString());
            QVERIFY(!cell(section, row)->activityIndicatorView->isVisible());
        }

        // Now both open their screens, without the tab bar, which returns with the tab.
        tapRow(0, 0);
        QVERIFY(qobject_cast<AccountsViewController*>(top()));
        QVERIFY(!m_tabs->tabBar()->isVisible());
        // Popping back brings the tab bar back and refreshes the tab.
        back();
        QVERIFY(m_tabs->tabBar()->isVisible());
        tapHeader();
        QVERIFY(qobject_cast<MyAccountViewController*>(top()));
        QVERIFY(!m_tabs->tabBar()->isVisible());
    }

    // The header's name and level have one line each: the station's line breaks show as blanks.
    void headerShowsLineBreaksAsBlanks() {
        // One record with a plain line feed in the name and a carriage return plus line feed in
        // the level.
        m_customerReply = records(QJsonArray{customer(QStringLiteral("张\n三"), QStringLiteral("金牌\r\n代理"))});
        open();
        auto* name = qobject_cast<ElidedLabel*>(m_screen->Lab_1);
        auto* level = qobject_cast<ElidedLabel*>(m_screen->Lab_2);
        QVERIFY(name && level);
        // The label keeps the station's text; only the elided text replaces each break, including
        // the two-character one, with a single blank.
        QCOMPARE(name->text(), QStringLiteral("张\n三"));
        QCOMPARE(name->elidedText(), QStringLiteral("张 三"));
        QCOMPARE(level->elidedText(), QStringLiteral("金牌 代理"));
    }

    // An empty frame means no badge; every badge frame ends at x = 284: 260 + 24, 247 + 37 and 234
    // + 50.
    void badgeForEachCount_data() {
        QTest::addColumn<QJsonValue>("count");
        QTest::addColumn<QRect>("frame"); // empty: no badge
        QTest::addColumn<QString>("shown");
        // Counts of zero, empty text, text that is not a number and "00" all give no badge.
        QTest::newRow("0") << QJsonValue(QStringLiteral("0")) << QRect() << "";
        QTest::newRow("empty") << QJsonValue(QStringLiteral("")) << QRect() << "";
        QTest::newRow("not a number") << QJsonValue(QStringLiteral("abc")) << QRect() << "";
        QTest::newRow("5") << QJsonValue(QStringLiteral("5")) << QRect(260, 10, 24, 24) << "5";
        QTest::newRow("5 as a number") << QJsonValue(5) << QRect(260, 10, 24, 24) << "5";
        // The count as the station wrote it.
        QTest::newRow("05") << QJsonValue(QStringLiteral("05")) << QRect(260, 10, 24, 24) << "05";
        QTest::newRow("00") << QJsonValue(QStringLiteral("00")) << QRect() << "";
        QTest::newRow("99") << QJsonValue(QStringLiteral("99")) << QRect(260, 10, 24, 24) << "99";
        // Three digits widen the badge from 24 to 37 and four digits to 50: 13 more per digit,
        // growing leftwards.
        QTest::newRow("120") << QJsonValue(QStringLiteral("120")) << QRect(247, 10, 37, 24) << "120";
        QTest::newRow("1500") << QJsonValue(QStringLiteral("1500")) << QRect(234, 10, 50, 24) << "1500";
    }

    void badgeForEachCount() {
        QFETCH(QJsonValue, count);
        QFETCH(QRect, frame);
        QFETCH(QString, shown);
        setUnread(count);
        open();
        // NumberStr keeps a string count as sent; for the integer row the screen holds "5".
        QCOMPARE(m_screen->NumberStr, count.isString() ? count.toString() : QStringLiteral("5"));
        BadgeView* badge = messageBadge();
        if (frame.isEmpty()) {
            QVERIFY(!badge);
            return;
        }
        QVERIFY(badge);
        // The badge in the row is the one the screen keeps in badgeView, not a second instance.
        QCOMPARE(badge, m_screen->badgeView.data());
        QCOMPARE(badge->geometry(), frame);
        QVERIFY(badge->isVisible());
        QCOMPARE(badge->text(), shown);
    }

    // Each pass first restores a count of 7 and sees the badge, then serves one of the empty
    // answers and sees it go.
    void badgeGoesWhenTheCountFalls() {
        setUnread(QStringLiteral("3"));
        open();
        QVERIFY(messageBadge());
        // Answers that do not hold a count clear it as well.
        for (const FakeStation::Reply& reply :
             {records(QJsonArray{QJsonObject{{QStringLiteral("MessageCount"), QStringLiteral("0")}}}),
              records(QJsonArray{}),
              FakeStation::Reply::envelope(QStringLiteral("fail"), QStringLiteral("无法获取"))}) {
            setUnread(QStringLiteral("7"));
            // Switching away and back is what makes the tab ask for the count again.
            m_tabs->setSelectedIndex(1);
            m_tabs->setSelectedIndex(0);
            QVERIFY(ScreenFixture::waitForRequests());
            QVERIFY(messageBadge());
            m_unreadReply = reply;
            m_tabs->setSelectedIndex(1);
            m_tabs->setSelectedIndex(0);
            QVERIFY(ScreenFixture::waitForRequests());
            QVERIFY(!messageBadge());
            // Searches nested children too, so no badge is left anywhere inside the row, not only
            // among its direct children.
            QCOMPARE(cell(3, 0)->findChildren<BadgeView*>().size(), 0);
        }
        // A refused count shows nothing: the count has no alert of its own.
        QCOMPARE(AlertDriver::visibleCount(), 0);
    }

    void refusedRecordsKeepWhatWasShown() {
        open();
        QCOMPARE(m_screen->Lab_1->text(), QStringLiteral("张三"));
        // Both failures are set after the first load, so the labels hold the earlier records when
        // the failures arrive.
        m_customerReply = FakeStation::Reply::envelope(QStringLiteral("fail"), QStringLiteral("客户资料读取失败"));
        m_fundsReply = FakeStation::Reply::envelope(QStringLiteral("fail"), QStringLiteral("资金读取失败"));
        m_tabs->setSelectedIndex(1);
        m_tabs->setSelectedIndex(0);
        QVERIFY(ScreenFixture::waitForRequests());
        // One alert per refused record, each carrying the station's own text.
        QVERIFY(AlertDriver::waitForAlert(QStringLiteral("客户资料读取失败")));
        QVERIFY(AlertDriver::waitForAlert(QStringLiteral("资金读取失败")));
        QCOMPARE(m_screen->Lab_1->text(), QStringLiteral("张三"));
        QCOMPARE(DataModel::shareDataSource()->UserInfo, customer());
        QCOMPARE(cell(0, 0)->Lab_1->text(), kBalanceText);
        // Each tap closes one alert: two visible, then one, then none.
        QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("确定")));
        QTRY_COMPARE(AlertDriver::visibleCount(), 1);
        QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("确定")));
        QTRY_COMPARE(AlertDriver::visibleCount(), 0);

        // The earlier records still open their screens.
        tapHeader();
        QVERIFY(qobject_cast<MyAccountViewController*>(top()));
        back();
        tapRow(0, 0);
        QVERIFY(qobject_cast<AccountsViewController*>(top()));
    }

    // A station that ended the session refuses all three requests with one text: each refused record is told (the
    // unread count keeps quiet), one alert each, and each alert takes its own tap. Shown again while they are up,
    // the tab tells both again.
    void oneTextRefusingEveryRequestShowsAnAlertPerRecord() {
        const QString text = QStringLiteral("登录已失效，请重新登录");
        // The same failure is served for all three operations.
        m_customerReply = m_fundsReply = m_unreadReply = FakeStation::Reply::envelope(QStringLiteral("fail"), text);
        open();
        // Two alerts after the first appearance: the customer and funds failures; the unread
        // failure adds none.
        QTRY_COMPARE(AlertDriver::visibleCount(), 2);
        m_tabs->setSelectedIndex(1);
        m_tabs->setSelectedIndex(0);
        QVERIFY(ScreenFixture::waitForRequests());
        // The two earlier alerts stay up and the second appearance adds two more: 2 + 2 = 4.
        QTRY_COMPARE(AlertDriver::visibleCount(), 4);
        // Two appearances times three requests: 2 × 3 = 6.
        QCOMPARE(m_f->station().requests().size(), 6);
        for (const AlertView* alert : AlertView::visibleAlerts())
            QCOMPARE(alert->message(), text);
        // Taps one button per pass and expects the count to drop 3, 2, 1, 0.
        for (int left = 3; left >= 0; --left) {
            QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("确定")));
            QTRY_COMPARE(AlertDriver::visibleCount(), left);
        }
    }

    // Section -1 marks the settings button rather than a table row.
    void rowsAndSettingButtonOpenTheirScreens_data() {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QByteArray>("screen"); // class name; empty: nothing opens yet
        QTest::newRow("funds") << 0 << 0 << "账户资金" << QByteArray("AccountsViewController");
        QTest::newRow("security") << 0 << 1 << "账户安全" << QByteArray("AccountSecurityViewController");
        QTest::newRow("favourite products") << 1 << 1 << "收藏商品" << QByteArray("CollectionGoodsViewController");
        QTest::newRow("favourite categories")
            << 1 << 0 << "收藏目录" << QByteArray("CollectionDirectoryViewController");
        QTest::newRow("orders") << 2 << 0 << "订单记录" << QByteArray("OrderRecordViewController");
        QTest::newRow("fund movements") << 2 << 1 << "资金明细" << QByteArray("MoneyDetailViewController");
        QTest::newRow("messages") << 3 << 0 << "公告消息" << QByteArray("MessageViewController");
        // The settings button's title begins with two blanks; the comparison is exact.
        QTest::newRow("settings") << -1 << -1 << "  设置" << QByteArray("SettingViewController");
    }

    // Opens the tab, taps the row or clicks the settings button, then checks what was pushed.
    void rowsAndSettingButtonOpenTheirScreens() {
        QFETCH(int, section);
        QFETCH(int, row);
        QFETCH(QString, title);
        QFETCH(QByteArray, screen);
        open();
        if (section < 0) {
            QCOMPARE(m_screen->settingButton->text(), title);
            QCOMPARE(m_screen->settingButton->size(), QSize(60, 44));
            m_screen->settingButton->click();
            QVERIFY(ScreenDriver::settle());
        } else {
            QCOMPARE(cell(section, row)->Title->text(), title);
            tapRow(section, row);
            // The row does not stay selected after the tap.
            QVERIFY(!m_screen->tableView->indexPathForSelectedRow());
        }
        QVERIFY(ScreenFixture::waitForRequests());
        if (screen.isEmpty()) {
            QCOMPARE(top(), m_screen.data());
            return;
        }
        // Exactly one screen was pushed above this one, and it hides the tab bar.
        QCOMPARE(m_nav->viewControllers().size(), 2);
        QCOMPARE(QByteArray(top()->metaObject()->className()), screen);
        QVERIFY(top()->hidesBottomBarWhenPushed);
        QVERIFY(!m_tabs->tabBar()->isVisible());
    }

    // A quick double tap on the header, a row or the settings button pushes its screen once: one "返回" leads back
    // and the screen asks the station once.
    void doubleTapPushesOneScreen_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("screen");
        QTest::addColumn<QString>("request"); // what the screen asks when it opens; empty: nothing
        QTest::newRow("header") << "header" << QByteArray("MyAccountViewController") << QString();
        QTest::newRow("orders row") << "orders" << QByteArray("OrderRecordViewController")
                                    << QStringLiteral("apiMobile.SaleOrder.OrderSearch");
        QTest::newRow("settings") << "settings" << QByteArray("SettingViewController") << QString();
    }

    // Sends two real mouse clicks to the window at the same point, then checks the stack and the
    // station.
    void doubleTapPushesOneScreen() {
        QFETCH(QString, target);
        QFETCH(QByteArray, screen);
        QFETCH(QString, request);
        open();
        QVERIFY(ScreenDriver::settle());
        // Chooses the header view, the orders cell (section 2, row 0) or the settings button by
        // the row's target text.
        QWidget* tapped = target == QLatin1String("header")   ? m_screen->View_1
                          : target == QLatin1String("orders") ? static_cast<QWidget*>(cell(2, 0))
                                                              : m_screen->settingButton;
        QVERIFY(tapped && tapped->isVisible());
        // The centre of the widget in window coordinates, where both clicks land.
        const QPoint at = tapped->mapTo(m_f->window(), tapped->rect().center());
        // Clears earlier requests so only what the pushed screen asks is counted.
        m_f->station().clearRequests();
        // Two taps as the window system delivers them, the second before the first push has slid in.
        QTest::mouseClick(m_f->window()->windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseClick(m_f->window()->windowHandle(), Qt::LeftButton, {}, at);
        QVERIFY(ScreenDriver::settle());
        QVERIFY(ScreenFixture::waitForRequests());
        // Two entries: this screen plus one pushed screen, not two.
        QCOMPARE(m_nav->viewControllers().size(), 2);
        QCOMPARE(QByteArray(top()->metaObject()->className()), screen);
        // Counts the named request; only exactly one passes.
        if (!request.isEmpty()) {
            int asked = 0;
            for (const FakeStation::Received& received : m_f->station().requests())
                asked += received.methodName == request ? 1 : 0;
            QCOMPARE(asked, 1);
        }
    }

    void menuRowsKeepTheirOwnValuesWhileScrolling() {
        setUnread(QStringLiteral("120"));
        // A 480-pixel-high screen, with a three-digit count so the messages row carries a wide
        // badge.
        open(QSize(320, 480));
        // Between the navigation bar and the tab bar.
        QCOMPARE(m_screen->tableView->height(), 480 - 20 - 44 - 49);
        QCOMPARE(m_screen->tableView->numberOfSections(), 4);
        // The largest offset: content height minus the visible height; it must be positive so the
        // list really scrolls.
        const int bottom = m_screen->tableView->contentHeight() - m_screen->tableView->viewport()->height();
        QVERIFY(bottom > 0);
        // Visits the bottom, the top, the middle and both ends again, checking every visible cell
        // after each move.
        for (int offset : {bottom, 0, bottom / 2, bottom, 0}) {
            m_screen->tableView->setContentOffset(offset);
            for (TableViewCell* visible : m_screen->tableView->visibleCells()) {
                auto* row = qobject_cast<ForMeViewCell*>(visible);
                // Dereferences the index path directly; each visible cell is expected to have one.
                const IndexPath path = *m_screen->tableView->indexPathForCell(row);
                const bool funds = path.section == 0 && path.row == 0;
                const bool messages = path.section == 3 && path.row == 0;
                QCOMPARE(row->Lab_1->text(), funds ? kBalanceText : QString());
                // Only the messages row holds a badge, and only the funds row holds the balance
                // text.
                QCOMPARE(row->findChildren<BadgeView*>().size(), messages ? 1 : 0);
                QVERIFY(!row->activityIndicatorView->isVisible());
            }
        }
    }
};

QTEST_MAIN(TestForMeViewController)
#include "TestForMeViewController.moc"
