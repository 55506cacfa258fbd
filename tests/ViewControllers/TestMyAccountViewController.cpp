/*
 * Qt Test suite for MyAccountViewController, built on ScreenFixture. init logs a customer in and
 * stores fullRecord as the shared DataModel's UserInfo; the screen lists it as thirteen label and
 * value rows, with the identity number masked, above a logout button. The button asks for
 * confirmation before it sends apiMobile.Customer.CustomerQuitLogin. storeLogin seeds the station
 * list, settings, secure store and finance info, so logout tests can check what is cleared and
 * what survives. The station's default reply decides the outcome: a dropped or timed-out call
 * changes nothing, while any answer, agreeing or refusing, leads to a new login screen.
 */
#include "ViewControllers/MyAccountViewController.h"

#include "Cells/AccountsViewCell.h"
#include "DataModel/DataModel.h"
#include "DataModel/StationList.h"
#include "Platform/HttpClient.h"
#include "Platform/SettingsStore.h"
#include "Ui/AlertView.h"
#include "Ui/ElidedLabel.h"
#include "Ui/NavigationController.h"
#include "Ui/TableView.h"
#include "Ui/Window.h"
#include "ViewControllers/LoginViewController.h"
#include "support/AlertDriver.h"
#include "support/ScreenFixture.h"

#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {
// Method name that quitRequests counts.
const QString kQuit = QStringLiteral("apiMobile.Customer.CustomerQuitLogin");
// Message of the confirmation alert that logOutWith waits for.
const QString kConfirm = QStringLiteral("确定退出当前账号?");

// Every field of a customer record, each value telling its field apart.
QJsonObject fullRecord() {
    // QQ is a JSON number here; kValues expects it shown as the text "10001".
    return {
        {QStringLiteral("PID"), QStringLiteral("10001")},
        {QStringLiteral("CustomerName"), QStringLiteral("张三")},
        {QStringLiteral("CustomerLevel"), QStringLiteral("金牌代理")},
        {QStringLiteral("RegisterTime"), QStringLiteral("2014-03-18 10:26:41")},
        {QStringLiteral("CompanyName"), QStringLiteral("示例科技")},
        {QStringLiteral("ContactName"), QStringLiteral("张小三")},
        {QStringLiteral("FullRegionName"), QStringLiteral("广东省 深圳市")},
        {QStringLiteral("Mobile"), QStringLiteral("13800138000")},
        {QStringLiteral("Email"), QStringLiteral("demo@example.com")},
        {QStringLiteral("IdentityCard"), QStringLiteral("440305198801011234")},
        {QStringLiteral("Phone"), QStringLiteral("0755-86001234")},
        {QStringLiteral("QQ"), 10001},
        {QStringLiteral("Address"), QStringLiteral("科技园 8 号")},
    };
}

// kLabels and kValues are indexed by table row, 0 to 12, in display order.
const QStringList kLabels{"客户编号", "用户名",   "客户级别",          "注册时间", "公司名", "真实姓名", "注册地区",
                          "手机号码", "电子邮箱", "营业执照/身份证号", "联系电话", "联系QQ", "联系地址"};
// Row 9 shows the identity number cut to its first ten characters followed by four asterisks.
const QStringList kValues{"10001",         "张三",          "金牌代理",    "2014-03-18 10:26:41", "示例科技",
                          "张小三",        "广东省 深圳市", "13800138000", "demo@example.com",    "4403051988****",
                          "0755-86001234", "10001",         "科技园 8 号"};
} // namespace

// Account data: the thirteen rows with the masked identity number, and logout cancelled, unanswered, refused and
// done.
class TestMyAccountViewController : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScreenFixture> m_f;
    // QPointer so the test can see the screen deleted once logout replaces the window's root.
    QPointer<MyAccountViewController> m_screen;

    void open(const QSize& screenSize = QSize(320, 568)) {
        QVERIFY(m_f->openWindow(screenSize));
        m_screen = m_f->push(new MyAccountViewController);
    }

    AccountsViewCell* cell(int row) const {
        // Null when the row has no cell, for instance because it is scrolled out of view.
        return qobject_cast<AccountsViewCell*>(m_screen->tableView->cellForRowAtIndexPath(IndexPath::forRow(row, 0)));
    }
    // "<no cell>" makes an unreachable row fail with a readable value.
    QString value(int row) const { return cell(row) ? cell(row)->Lab_2->text() : QStringLiteral("<no cell>"); }

    // Taps the logout button and confirms with the given button.
    void logOutWith(const QString& button) {
        // Scrolls to the last row and then on to the content height, so the footer holding the
        // logout button is on screen before the tap.
        m_screen->tableView->scrollToRowAtIndexPath(IndexPath::forRow(12, 0), TableView::ScrollPosition::Bottom, false);
        m_screen->tableView->setContentOffset(m_screen->tableView->contentHeight());
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("logoutButton")));
        AlertView* alert = AlertDriver::waitForAlert(kConfirm);
        QVERIFY(alert);
        QCOMPARE(alert->title(), QString());
        QCOMPARE(alert->buttonTitles(), QStringList({"取消", "确定"}));
        // The alert carries the screen's kLogoutTag.
        QCOMPARE(alert->tag, MyAccountViewController::kLogoutTag);
        QVERIFY(AlertDriver::tapAlertButton(button));
    }

    // Counts only quit calls, apart from any other request the station got.
    int quitRequests() const {
        int count = 0;
        for (const FakeStation::Received& request : m_f->station().requests())
            count += request.methodName == kQuit ? 1 : 0;
        return count;
    }

    // What the customer's login leaves behind, and what must survive a logout.
    void storeLogin() {
        // The station entry uses the fake station's host, which the login screen later shows in
        // SiteLab.
        StationList::add(
            {{StationList::kName, QStringLiteral("示例卡站")}, {StationList::kDomain, m_f->station().host()}});
        m_f->services().settings().setValue(QStringLiteral("username"), QStringLiteral("demo"));
        m_f->services().settings().setValue(QStringLiteral("DeviceToken"), QStringLiteral("1,2"));
        m_f->services().secureStore().setValue(QStringLiteral("password"), QStringLiteral("demo123"));
        m_f->services().secureStore().setValue(QStringLiteral("GesturePwd"), QStringLiteral("1235"));
        DataModel::shareDataSource()->FinanceInfo = {{QStringLiteral("Balance"), QStringLiteral("1.00")}};
    }

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<ScreenFixture>();
        m_f->logIn(ScreenFixture::kCustomerID, ScreenFixture::kSigningKey, QStringLiteral("13800138000"));
        DataModel::shareDataSource()->UserInfo = fullRecord();
    }

    void cleanup() {
        // Sets the HttpClient timeout back to 0 before the fixture goes, so no test's timeout
        // reaches the next one.
        HttpClient::setTimeoutMs(0);
        m_f.reset();
    }

    void thirteenRowsOfTheRecord_data() {
        QTest::addColumn<QSize>("screenSize");
        QTest::newRow("320x568") << QSize(320, 568);
        QTest::newRow("320x480") << QSize(320, 480);
    }

    void thirteenRowsOfTheRecord() {
        QFETCH(QSize, screenSize);
        open(screenSize);
        QCOMPARE(m_screen->NavTitle->text(), QStringLiteral("账户资料"));
        // The table fills the screen height less 64 pixels at the top, checked on both screen
        // sizes.
        QCOMPARE(m_screen->tableView->height(), screenSize.height() - 64);
        QCOMPARE(m_screen->tableView->style(), TableView::Style::Plain);
        QCOMPARE(m_screen->tableView->numberOfRowsInSection(0), 13);
        // Every row, scrolled into view in turn, shows its own label and value, also after scrolling back.
        for (int pass = 0; pass < 2; ++pass) {
            for (int row = 0; row < 13; ++row) {
                const int r = pass == 0 ? row : 12 - row;
                m_screen->tableView->scrollToRowAtIndexPath(IndexPath::forRow(r, 0), TableView::ScrollPosition::Middle,
                                                            false);
                QCOMPARE(cell(r)->Lab_1->text(), kLabels.at(r));
                QCOMPARE(value(r), kValues.at(r));
                // The label shows whole ("营业执照/身份证号" too), clear of its value.
                auto* label = qobject_cast<ElidedLabel*>(cell(r)->Lab_1);
                QVERIFY(label);
                QCOMPARE(label->elidedText(), kLabels.at(r));
                // The label is at least as wide as its text, so nothing is elided, and ends left
                // of the value.
                QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(kLabels.at(r)));
                QVERIFY(label->geometry().right() < cell(r)->Lab_2->geometry().left());
            }
        }
        QCOMPARE(cell(0)->selectionStyle, TableViewCell::SelectionStyle::None);
        QCOMPARE(quitRequests(), 0);
        // Showing the record sends no request at all.
        QCOMPARE(m_f->station().requests().size(), 0);

        QPushButton* logout = m_screen->logoutButton;
        QCOMPARE(logout->text(), QStringLiteral("退出当前账号"));
        QCOMPARE(logout->geometry(), QRect(10, 10, 300, 40));
        // The 40-pixel button with a 10-pixel margin sits in a 60-pixel table footer.
        QCOMPARE(m_screen->tableView->tableFooterView()->height(), 60);
    }

    // Numbers longer than ten characters keep their first ten plus "****", e.g. eleven digits give
    // "1234567890****"; ten or fewer, and empty, show unchanged.
    void identityNumberIsMasked_data() {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<QString>("shown");
        QTest::newRow("18") << "440305198801011234"
                            << "4403051988****";
        QTest::newRow("11") << "12345678901"
                            << "1234567890****";
        QTest::newRow("10") << "1234567890"
                            << "1234567890";
        QTest::newRow("short") << "123"
                               << "123";
        QTest::newRow("empty") << ""
                               << "";
    }

    void identityNumberIsMasked() {
        QFETCH(QString, identity);
        QFETCH(QString, shown);
        DataModel::shareDataSource()->UserInfo.insert(QStringLiteral("IdentityCard"), identity);
        open();
        // Row 9 is the identity row; it is scrolled into view first.
        m_screen->tableView->scrollToRowAtIndexPath(IndexPath::forRow(9, 0), TableView::ScrollPosition::Middle, false);
        QCOMPARE(value(9), shown);
    }

    void missingFieldsShowEmpty() {
        // Only CustomerName is present; every other row must show an empty value rather than stale
        // or placeholder text.
        DataModel::shareDataSource()->UserInfo = {{QStringLiteral("CustomerName"), QStringLiteral("李四")}};
        open(QSize(320, 480));
        QCOMPARE(value(0), QString());
        QCOMPARE(value(1), QStringLiteral("李四"));
        m_screen->tableView->scrollToRowAtIndexPath(IndexPath::forRow(12, 0), TableView::ScrollPosition::Bottom, false);
        // Only rows that have a cell after the scroll are checked.
        for (int row = 6; row < 13; ++row) {
            if (cell(row))
                QCOMPARE(value(row), QString());
        }
    }

    void cancelledLogoutSendsNothing() {
        storeLogin();
        open();
        logOutWith(QStringLiteral("取消"));
        QVERIFY(ScreenDriver::settle());
        // Waiting for requests after settling would catch a quit call sent despite the cancel.
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(quitRequests(), 0);
        QCOMPARE(m_f->navigation()->topViewController(), m_screen.data());
        QVERIFY(DataModel::shareDataSource()->UserIsLogin);
    }

    // A logout that got no answer leaves everything as it was, and the customer can try again.
    void unansweredLogoutKeepsTheCustomerLoggedIn_data() {
        QTest::addColumn<bool>("timedOut");
        QTest::newRow("connection dropped") << false;
        QTest::newRow("timed out") << true;
    }

    void unansweredLogoutKeepsTheCustomerLoggedIn() {
        QFETCH(bool, timedOut);
        storeLogin();
        m_f->services().iconBadge().setBadgeNumber(4);
        // A timed-out run gets a failing "time-out" reply, the other run a dropped connection.
        m_f->station().setDefaultReply(timedOut ? FakeStation::Reply::failing(QStringLiteral("time-out"))
                                                : FakeStation::Reply::dropped());
        open();
        // The time-out runs once the station has the call, however slowly the machine delivers it.
        if (timedOut)
            m_f->timeOutsOnTheClock();
        logOutWith(QStringLiteral("确定"));
        if (timedOut) {
            // The timeout is passed only once the station has counted the call.
            QTRY_COMPARE(quitRequests(), 1);
            m_f->passTheTimeOut();
        }
        // Both cases end in the fixture's network alert.
        QVERIFY(AlertDriver::waitForAlert(ScreenFixture::kNetworkAlert));
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(quitRequests(), 1);

        const DataModel* model = DataModel::shareDataSource();
        QVERIFY(model->UserIsLogin);
        QCOMPARE(model->CustomerID, std::optional<QString>(ScreenFixture::kCustomerID));
        QCOMPARE(model->SKStr, std::optional<QString>(ScreenFixture::kSigningKey));
        QCOMPARE(model->UserInfo, fullRecord());
        QVERIFY(!model->FinanceInfo.isEmpty());
        QCOMPARE(m_f->services().settings().value(QStringLiteral("username")).toString(), QStringLiteral("demo"));
        QCOMPARE(m_f->services().secureStore().value(QStringLiteral("password")), QStringLiteral("demo123"));
        QVERIFY(ScreenDriver::settle());
        // The window still holds the fixture's navigation with this screen on top.
        QCOMPARE(m_f->window()->rootViewController(), m_f->navigation());
        QCOMPARE(m_f->navigation()->topViewController(), m_screen.data());
        QCOMPARE(m_f->services().iconBadge().badgeNumber(), 4);

        // The customer can try again.
        QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("确定")));
        QVERIFY(ScreenDriver::settle());
        // An agreeing envelope for the retry, after which the logout goes through.
        m_f->station().setDefaultReply(FakeStation::Reply::envelope());
        logOutWith(QStringLiteral("确定"));
        QVERIFY(ScreenFixture::waitForRequests());
        QTRY_VERIFY(!DataModel::shareDataSource()->UserIsLogin);
    }

    // Answered, done or refused, the logout ends the session here: a station that already ended it refuses every
    // call, logout included, and its Msg is shown over the login screen.
    void logoutForgetsTheCustomerAndShowsTheLoginScreen_data() {
        QTest::addColumn<QString>("refusal"); // empty: the station agrees
        QTest::newRow("done") << QString();
        QTest::newRow("refused") << QStringLiteral("会话已过期，请重新登录");
    }

    void logoutForgetsTheCustomerAndShowsTheLoginScreen() {
        QFETCH(QString, refusal);
        storeLogin();
        m_f->services().iconBadge().setBadgeNumber(4);
        // A refusal is an envelope with status "fail" and the refusal as its message.
        if (!refusal.isEmpty())
            m_f->station().setDefaultReply(FakeStation::Reply::envelope(QStringLiteral("fail"), refusal));
        open();
        logOutWith(QStringLiteral("确定"));
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(quitRequests(), 1);
        const FakeStation::Received request = m_f->station().lastRequest();
        // The quit call carries the customer's ID and a valid signature.
        QCOMPARE(request.value(QStringLiteral("CustomerID")), std::optional<QString>(ScreenFixture::kCustomerID));
        QVERIFY(request.signatureValid);

        // Waits until the root is a NavigationController other than the fixture's, that is, the
        // new login stack.
        QTRY_VERIFY(qobject_cast<NavigationController*>(m_f->window()->rootViewController()) &&
                    m_f->window()->rootViewController() != m_f->navigation());
        QVERIFY(ScreenDriver::settle());
        auto* root = qobject_cast<NavigationController*>(m_f->window()->rootViewController());
        // The login screen stands alone in its stack.
        QCOMPARE(root->viewControllers().size(), 1);
        auto* login = qobject_cast<LoginViewController*>(root->topViewController());
        QVERIFY(login);
        QCOMPARE(login->SiteLab->text(), m_f->station().host());
        // The account screen was deleted with the old navigation.
        QVERIFY(!m_screen);

        // Nothing of the customer is left: neither the login nor the records fetched for them.
        const DataModel* model = DataModel::shareDataSource();
        QVERIFY(!model->UserIsLogin);
        QVERIFY(!model->CustomerID);
        QVERIFY(!model->SKStr);
        QVERIFY(!model->UserMobile);
        QVERIFY(model->UserInfo.isEmpty());
        QVERIFY(model->FinanceInfo.isEmpty());
        // The station's domain survives, both in the model and in settings.
        QCOMPARE(model->DomainName, std::optional<QString>(m_f->station().host()));
        // Settings are reopened so the checks read what was stored, not only what is held in
        // memory.
        SettingsStore& settings = m_f->services().reopenSettings();
        QVERIFY(!settings.contains(QStringLiteral("username")));
        QVERIFY(settings.contains(QStringLiteral("DomainName")));
        // The device token and the gesture password survive logout; the username and the password
        // do not.
        QCOMPARE(settings.value(QStringLiteral("DeviceToken")).toString(), QStringLiteral("1,2"));
        // QTRY because the password leaves the secure store only some time after the root changes.
        QTRY_VERIFY(!m_f->services().secureStore().contains(QStringLiteral("password")));
        QCOMPARE(m_f->services().secureStore().value(QStringLiteral("GesturePwd")), QStringLiteral("1235"));
        // The unread count, shown in the window title, went with the customer.
        QCOMPARE(m_f->services().iconBadge().badgeNumber(), 0);

        // The station's word, if any, stays readable over the login screen.
        QCOMPARE(AlertDriver::visibleCount(), refusal.isEmpty() ? 0 : 1);
        if (!refusal.isEmpty()) {
            AlertView* alert = AlertDriver::alertWithMessage(refusal);
            QVERIFY(alert);
            QVERIFY(alert->isVisible());
            QCOMPARE(alert->buttonTitles(), QStringList{QStringLiteral("确定")});
            QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("确定")));
            QVERIFY(ScreenDriver::settle());
            // Dismissing the message leaves the login root in place.
            QCOMPARE(m_f->window()->rootViewController(), root);
        }
    }
};

QTEST_MAIN(TestMyAccountViewController)
#include "TestMyAccountViewController.moc"
