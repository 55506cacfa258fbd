/*
 * Drives LoginViewController through a ScreenFixture that fakes the station server, the settings
 * and secure stores, and the window, then checks what the screen shows, what it sends and what it
 * keeps after each kind of answer. init gives each slot a new fixture, and cleanup drops it. Tests
 * seed stations with storeStations before openLogin, because the screen reads them when it
 * appears. typeCredentials then fills the two fields, and a click on the tag-13 button starts the
 * login. Replies are queued on the fake station before the click, and held replies let a test act
 * while the request is still out.
 */
#include "DataModel/DataModel.h"
#include "Platform/SettingsStore.h"
#include "RootViewController.h"
#include "Tools/PickOptionsView.h"
#include "Ui/AlertView.h"
#include "Ui/NavigationController.h"
#include "Ui/Window.h"
#include "ViewControllers/AddStationViewController.h"
#include "ViewControllers/LoginViewController.h"
#include "ViewControllers/NewRegistrationViewController.h"
#include "support/AlertDriver.h"
#include "support/FakeDeviceId.h"
#include "support/ScreenFixture.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {
// Alert text the fixture uses when a request fails on the way; refusedLogin expects it for an HTTP
// 500 and for a body that is not a station envelope.
const QString kNetworkAlert = ScreenFixture::kNetworkAlert;
// Alert for a login that reached the station but cannot be used: an empty body, or a success whose
// record is missing, incomplete or oversized, as the refusedLogin rows list.
const QString kLoginFailed = QStringLiteral("登录失败，请稍后再试");

// One stored station entry with a display name under PTName and the domain under Domain; entries
// like this go into the "Site" list, and one of them is copied to "DomainName".
QVariantMap site(const QString& name, const QString& domain) {
    return QVariantMap{{QStringLiteral("PTName"), name}, {QStringLiteral("Domain"), domain}};
}

// Puts one record as the only element of a "Data" array, the shape of a successful login answer;
// the refusal rows pass broken records through it.
QJsonObject loginRecord(const QJsonObject& record) {
    return QJsonObject{{QStringLiteral("Data"), QJsonArray{record}}};
}

// A record the screen accepts. refusedLogin_data copies it and drops PID, drops SK, or replaces SK
// with a megabyte-long one, and each of these variants must fail.
const QJsonObject kGoodRecord{{QStringLiteral("PID"), QStringLiteral("1024")},
                              {QStringLiteral("SK"), QStringLiteral("signing-key")},
                              {QStringLiteral("UserMobile"), QStringLiteral("13800000000")}};
} // namespace

// Each _data slot feeds rows to the slot of the same name, which QtTest runs once per row with the
// row's values fetched by QFETCH.
class TestLoginViewController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void opensWithoutStation();
    void loginChecks_data();
    void loginChecks();
    void loginSendsWhatWasTyped();
    void successKeepsTheSentCredentials();
    void refusedLogin_data();
    void refusedLogin();
    void passwordThatCannotBeKept();
    void pickerConfirmsFirstStation();
    void pickerDeletesCurrentStation();
    void pickerDeletesLastStation();
    void pickerIgnoresRowsThatAreGone();
    void registrationAlert();
    void layoutFitsBothScreens_data();
    void layoutFitsBothScreens();

private:
    // The default 320 by 568 is also the tall row of layoutFitsBothScreens.
    void openLogin(const QSize& screen = QSize(320, 568));
    // current indexes into sites and that entry is also stored as "DomainName"; a negative value
    // leaves no current station. Call it before openLogin, since opensWithoutStation shows the
    // screen only rereads settings on its next appearance.
    void storeStations(const QVariantList& sites, int current);
    void typeCredentials(const QString& user, const QString& password);
    // Tag 13 is the same tag BtnAction(13) handles in pickerDeletesLastStation, so clicks here and
    // direct calls reach the same login check.
    QPushButton* loginBtn() const { return m_login->buttonWithTag(13); }

    std::unique_ptr<ScreenFixture> m_f;
    // QPointer, which Qt nulls once the screen object is destroyed.
    QPointer<LoginViewController> m_login;
};

void TestLoginViewController::init() {
    m_f = std::make_unique<ScreenFixture>();
    // The add-station screen loads the directory from here.
    m_f->useStationAsDirectory();
}

void TestLoginViewController::cleanup() {
    m_f.reset();
}

void TestLoginViewController::openLogin(const QSize& screen) {
    m_login = new LoginViewController;
    QVERIFY(m_f->openWindow(new NavigationController(m_login), screen));
}

void TestLoginViewController::storeStations(const QVariantList& sites, int current) {
    // The full list goes under "Site" and the current station separately under "DomainName", so
    // the picker tests can check the two independently.
    m_f->services().settings().setValue(QStringLiteral("Site"), sites);
    if (current >= 0)
        m_f->services().settings().setValue(QStringLiteral("DomainName"), sites.at(current));
}

void TestLoginViewController::typeCredentials(const QString& user, const QString& password) {
    // TextF_1 takes the user name and TextF_2 the password, as the request fields in
    // loginSendsWhatWasTyped show.
    m_login->TextF_1->setText(user);
    m_login->TextF_2->setText(password);
}

void TestLoginViewController::opensWithoutStation() {
    openLogin();
    // With no station stored the label shows the add-a-station placeholder.
    QCOMPARE(m_login->SiteLab->text(), QStringLiteral("请添加主站"));
    // Plain-text format, so a station name containing markup is shown literally.
    QCOMPARE(m_login->SiteLab->textFormat(), Qt::PlainText);
    // The hidden bar gives the login the whole height that layoutFitsBothScreens measures.
    QVERIFY(m_login->navigationController()->isNavigationBarHidden());

    // The station list without stations leads to adding one.
    m_login->BtnAction(11);
    QVERIFY(ScreenDriver::settle());
    QVERIFY(qobject_cast<AddStationViewController*>(m_login->navigationController()->topViewController()));
    m_login->navigationController()->popViewController(false);
    QVERIFY(ScreenDriver::settle());

    // A station stored meanwhile shows on the next appearance and becomes the request host.
    m_f->services().settings().setValue(QStringLiteral("DomainName"),
                                        site(QStringLiteral("站"), m_f->station().host()));
    // Pushing and popping another screen is what makes the login appear again; the stored
    // DomainName is picked up then, not at the moment it is written.
    m_login->navigationController()->pushViewController(new AddStationViewController, false);
    QVERIFY(ScreenDriver::settle());
    m_login->navigationController()->popViewController(false);
    QVERIFY(ScreenDriver::settle());
    QCOMPARE(m_login->SiteLab->text(), m_f->station().host());
    QCOMPARE(DataModel::shareDataSource()->DomainName, std::optional<QString>(m_f->station().host()));
}

void TestLoginViewController::loginChecks_data() {
    QTest::addColumn<bool>("hasStation");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    // With both no station and empty fields, the station message is the one shown, so the station
    // check runs before the empty-field check.
    QTest::newRow("no station comes first") << false << ""
                                            << ""
                                            << "请选择登录主站";
    QTest::newRow("no station") << false << "user"
                                << "secret"
                                << "请选择登录主站";
    QTest::newRow("empty user name") << true << ""
                                     << "secret"
                                     << "用户名或密码不能为空";
    QTest::newRow("empty password") << true << "user"
                                    << ""
                                    << "用户名或密码不能为空";
}

void TestLoginViewController::loginChecks() {
    QFETCH(bool, hasStation);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, message);
    if (hasStation)
        storeStations({site(QStringLiteral("站"), m_f->station().host())}, 0);
    openLogin();
    typeCredentials(user, password);
    // Every row must stop before any request: one HUD text, the button still enabled, nothing in
    // flight and nothing received by the station.
    QTest::mouseClick(loginBtn(), Qt::LeftButton);
    QCOMPARE(ScreenFixture::shownHudTexts(), QStringList{message});
    QVERIFY(loginBtn()->isEnabled());
    QCOMPARE(ScreenFixture::requestsInFlight(), 0);
    QVERIFY(m_f->station().requests().isEmpty());
}

void TestLoginViewController::loginSendsWhatWasTyped() {
    storeStations({site(QStringLiteral("站"), m_f->station().host())}, 0);
    // The device token is sent as Token exactly as stored, comma included.
    m_f->services().settings().setValue(QStringLiteral("DeviceToken"), QStringLiteral("7001,8002"));
    openLogin();
    // A fail reply ends the login with an alert carrying the station's message "x", which gives
    // the test something to wait for.
    m_f->station().enqueue(FakeStation::Reply::envelope(QStringLiteral("fail"), QStringLiteral("x")));
    // Two blanks as the user name and a password with & and =, characters that would split a query
    // string if left unescaped; both must arrive unchanged.
    typeCredentials(QStringLiteral("  "), QStringLiteral("p&w=d"));
    QTest::mouseClick(loginBtn(), Qt::LeftButton);
    // The button is disabled while the request runs, so the second click sends nothing; the count
    // of one request below confirms it.
    QVERIFY(!loginBtn()->isEnabled());
    QTest::mouseClick(loginBtn(), Qt::LeftButton); // ignored while the login runs
    QVERIFY(AlertDriver::waitForAlert(QStringLiteral("x")));
    QCOMPARE(m_f->station().requests().size(), 1);

    const FakeStation::Received request = m_f->station().requests().constFirst();
    QStringList names;
    for (const auto& item : request.items)
        names.append(item.first);
    // The names are compared as an ordered list, so the order of the request fields is checked as
    // well as their presence.
    QCOMPARE(names, QStringList({"MethodName", "UserName", "Token", "UserPassword", "DynamicCode", "HMCInfo"}));
    QCOMPARE(request.methodName, QStringLiteral("apiMobile.Customer.Login"));
    QCOMPARE(request.value("UserName"), std::optional<QString>("  ")); // blanks pass the empty check
    QCOMPARE(request.value("UserPassword"), std::optional<QString>("p&w=d"));
    QCOMPARE(request.value("Token"), std::optional<QString>("7001,8002"));
    QCOMPARE(request.value("HMCInfo"), std::optional<QString>(FakeDeviceId::kIdentifier));
    // No signature is attached to the login request.
    QVERIFY(!request.hasSign);
}

void TestLoginViewController::successKeepsTheSentCredentials() {
    storeStations({site(QStringLiteral("站"), m_f->station().host())}, 0);
    // A stored gesture password must be removed by a successful login; the end of the test checks
    // it is gone.
    m_f->services().secureStore().setValue(QStringLiteral("GesturePwd"), QStringLiteral("1235"));
    openLogin();
    m_f->station().enqueue(
        FakeStation::Reply::envelope(QStringLiteral("success"), QString(), loginRecord(kGoodRecord)).held());
    typeCredentials(QStringLiteral("alice"), QStringLiteral("secret1"));
    QTest::mouseClick(loginBtn(), Qt::LeftButton);
    // Returns once the request has reached the station and its answer is being held.
    QVERIFY(m_f->station().waitForHeld());
    // Edits while the answer is on its way are not what was sent, so they are not kept.
    typeCredentials(QStringLiteral("bob"), QStringLiteral("other"));
    m_f->station().release();

    // Polled, because the root switch and the stores' writes follow the processing of the reply
    // rather than the release call itself.
    QTRY_VERIFY(qobject_cast<RootViewController*>(m_f->window()->rootViewController()));
    // The stored user name is the one sent, not the one typed during the wait.
    QCOMPARE(m_f->services().settings().value(QStringLiteral("username")).toString(), QStringLiteral("alice"));
    QTRY_COMPARE(m_f->services().secureStore().value(QStringLiteral("password")), QStringLiteral("secret1"));
    QTRY_VERIFY(!m_f->services().secureStore().contains(QStringLiteral("GesturePwd")));
    auto* model = DataModel::shareDataSource();
    QVERIFY(model->UserIsLogin);
    // Each model field comes from kGoodRecord: PID becomes CustomerID, SK becomes SKStr and
    // UserMobile stays UserMobile.
    QCOMPARE(model->CustomerID, std::optional<QString>("1024"));
    QCOMPARE(model->SKStr, std::optional<QString>("signing-key"));
    QCOMPARE(model->UserMobile, std::optional<QString>("13800000000"));
    QVERIFY(!AlertDriver::alertWithMessage(kLoginFailed));
}

void TestLoginViewController::refusedLogin_data() {
    QTest::addColumn<FakeStation::Reply>("reply");
    QTest::addColumn<QString>("message");
    // A refusal shows the station's own message unchanged.
    QTest::newRow("refused") << FakeStation::Reply::envelope(QStringLiteral("fail"), QStringLiteral("密码错误"))
                             << "密码错误";
    // A transport error and an HTML page both lead to the network alert, while an empty body leads
    // to the login-failed alert, so the screen tells these cases apart.
    QTest::newRow("transport failure") << FakeStation::Reply::raw("oops", "text/html", 500) << kNetworkAlert;
    QTest::newRow("not a station") << FakeStation::Reply::raw("<html></html>") << kNetworkAlert;
    QTest::newRow("empty body") << FakeStation::Reply::raw(QByteArray()) << kLoginFailed;
    // A success envelope is not enough: a missing or empty Data, a record without PID or SK, or a
    // record that is not an object each count as a failed login.
    QTest::newRow("success without Data")
        << FakeStation::Reply::envelope(QStringLiteral("success"), QStringLiteral("ok")) << kLoginFailed;
    QTest::newRow("success with empty Data")
        << FakeStation::Reply::envelope(QStringLiteral("success"), QString(),
                                        QJsonObject{{QStringLiteral("Data"), QJsonArray()}})
        << kLoginFailed;
    QJsonObject noPid = kGoodRecord;
    noPid.remove(QStringLiteral("PID"));
    QTest::newRow("success without PID") << FakeStation::Reply::envelope(QStringLiteral("success"), QString(),
                                                                         loginRecord(noPid))
                                         << kLoginFailed;
    QJsonObject noSk = kGoodRecord;
    noSk.remove(QStringLiteral("SK"));
    QTest::newRow("success without SK") << FakeStation::Reply::envelope(QStringLiteral("success"), QString(),
                                                                        loginRecord(noSk))
                                        << kLoginFailed;
    // Read on the reader thread, as answers this large are.
    QJsonObject hugeKey = kGoodRecord;
    // The 1024 * 1024 = 1048576-character SK must be refused like a missing one.
    hugeKey.insert(QStringLiteral("SK"), QString(1024 * 1024, QLatin1Char('k')));
    QTest::newRow("success with a 1 MB SK")
        << FakeStation::Reply::envelope(QStringLiteral("success"), QString(), loginRecord(hugeKey)) << kLoginFailed;
    QTest::newRow("Data record not an object")
        << FakeStation::Reply::envelope(QStringLiteral("success"), QString(),
                                        QJsonObject{{QStringLiteral("Data"), QJsonArray{QStringLiteral("x")}}})
        << kLoginFailed;
}

void TestLoginViewController::refusedLogin() {
    QFETCH(FakeStation::Reply, reply);
    QFETCH(QString, message);
    storeStations({site(QStringLiteral("站"), m_f->station().host())}, 0);
    // A gesture password stored beforehand must survive any failed login.
    m_f->services().secureStore().setValue(QStringLiteral("GesturePwd"), QStringLiteral("1235"));
    openLogin();
    m_f->station().enqueue(reply);
    typeCredentials(QStringLiteral("alice"), QStringLiteral("secret1"));
    QTest::mouseClick(loginBtn(), Qt::LeftButton);
    QVERIFY(AlertDriver::waitForAlert(message));

    // After any failure nothing of the login may remain: button enabled, the typed user kept, the
    // navigation controller still the root, no credentials stored, and the model still logged out.
    QVERIFY(loginBtn()->isEnabled());
    QCOMPARE(m_login->TextF_1->text(), QStringLiteral("alice"));
    QVERIFY(qobject_cast<NavigationController*>(m_f->window()->rootViewController()));
    QVERIFY(!m_f->services().settings().contains(QStringLiteral("username")));
    QVERIFY(!m_f->services().secureStore().contains(QStringLiteral("password")));
    QVERIFY(m_f->services().secureStore().contains(QStringLiteral("GesturePwd")));
    // operations records every secure-store call, so an empty list also rules out a write that was
    // later undone.
    QVERIFY(m_f->services().secureStore().operations.isEmpty());
    QVERIFY(!DataModel::shareDataSource()->UserIsLogin);
    QVERIFY(!DataModel::shareDataSource()->CustomerID);
    QVERIFY(!DataModel::shareDataSource()->SKStr);

    // The button works again.
    AlertDriver::tapAlertButton(QStringLiteral("确定"));
    // After the alert is closed, a second attempt with its own reply must reach the station and
    // show its message, proving the failure left the screen ready.
    m_f->station().enqueue(FakeStation::Reply::envelope(QStringLiteral("fail"), QStringLiteral("again")));
    QTest::mouseClick(loginBtn(), Qt::LeftButton);
    QVERIFY(AlertDriver::waitForAlert(QStringLiteral("again")));
}

void TestLoginViewController::passwordThatCannotBeKept() {
    storeStations({site(QStringLiteral("站"), m_f->station().host())}, 0);
    // Every secure-store write now fails, so the password cannot be kept.
    m_f->services().secureStore().failWrites = true;
    openLogin();
    m_f->station().enqueue(
        FakeStation::Reply::envelope(QStringLiteral("success"), QString(), loginRecord(kGoodRecord)));
    typeCredentials(QStringLiteral("alice"), QStringLiteral("secret1"));
    QTest::mouseClick(loginBtn(), Qt::LeftButton);
    // The login itself holds; the user learns that the next start will ask again.
    QTRY_VERIFY(qobject_cast<RootViewController*>(m_f->window()->rootViewController()));
    QVERIFY(AlertDriver::waitForAlert(QStringLiteral("登录密码未能保存，下次启动需要重新登录")));
    // The failed write leaves no password behind.
    QVERIFY(!m_f->services().secureStore().contains(QStringLiteral("password")));
}

void TestLoginViewController::pickerConfirmsFirstStation() {
    const QVariantList sites{site(QStringLiteral("甲"), QStringLiteral("a.example.com")),
                             site(QStringLiteral("乙"), QStringLiteral("b.example.com"))};
    // Index 1 is current, so the label starts at the second station's domain.
    storeStations(sites, 1);
    openLogin();
    QCOMPARE(m_login->SiteLab->text(), QStringLiteral("b.example.com"));
    m_login->BtnAction(11);
    // stationPicker gives the picker that tag 11 opened once stations exist; the QPointer lets the
    // last check see that it was destroyed.
    QPointer<PickOptionsView> picker = m_login->stationPicker();
    QVERIFY(picker);
    QCOMPARE(picker->dataSource(), QStringList({QStringLiteral("甲"), QStringLiteral("乙")}));
    // Confirming without moving the selection takes row 0 even though station 1 was current, so
    // the picker starts at the first row.
    QVERIFY(ScreenDriver::tapButton(QStringLiteral("确定"), picker));
    QCOMPARE(m_login->SiteLab->text(), QStringLiteral("a.example.com"));
    // The whole entry, name and domain, is stored as "DomainName".
    QCOMPARE(m_f->services().settings().value(QStringLiteral("DomainName")).toMap(), sites.at(0).toMap());
    QCOMPARE(DataModel::shareDataSource()->DomainName, std::optional<QString>("a.example.com"));
    // Polled, because the picker may be destroyed only after the event loop runs.
    QTRY_VERIFY(!picker);
}

void TestLoginViewController::pickerDeletesCurrentStation() {
    const QVariantList sites{site(QStringLiteral("甲"), QStringLiteral("a.example.com")),
                             site(QStringLiteral("乙"), m_f->station().host())};
    storeStations(sites, 1);
    openLogin();
    m_login->BtnAction(11);
    PickOptionsView* picker = m_login->stationPicker();
    QVERIFY(picker);
    // Row 1 is the current station; deleting it leaves only the first entry in "Site".
    picker->pickerViewDidSelectRow(1);
    QVERIFY(ScreenDriver::tapButton(QStringLiteral("删除"), picker));

    QCOMPARE(m_f->services().settings().value(QStringLiteral("Site")).toList(), QVariantList{sites.at(0)});
    // The deleted station stays the current one until another is chosen.
    QCOMPARE(m_login->SiteLab->text(), m_f->station().host());
    QCOMPARE(m_f->services().settings().value(QStringLiteral("DomainName")).toMap(), sites.at(1).toMap());

    // Confirming now picks the remaining station: the picker's rows and "Site" stay in step.
    QVERIFY(ScreenDriver::tapButton(QStringLiteral("确定"), picker));
    QCOMPARE(m_login->SiteLab->text(), QStringLiteral("a.example.com"));
}

void TestLoginViewController::pickerDeletesLastStation() {
    storeStations({site(QStringLiteral("甲"), m_f->station().host())}, 0);
    openLogin();
    m_login->BtnAction(11);
    QPointer<PickOptionsView> picker = m_login->stationPicker();
    QVERIFY(picker);
    // Deleting the only station empties "Site" and also removes "DomainName", so no current
    // station remains; the label returns to the placeholder and the picker closes.
    QVERIFY(ScreenDriver::tapButton(QStringLiteral("删除"), picker));

    QVERIFY(m_f->services().settings().value(QStringLiteral("Site")).toList().isEmpty());
    QVERIFY(!m_f->services().settings().contains(QStringLiteral("DomainName")));
    QCOMPARE(m_login->SiteLab->text(), QStringLiteral("请添加主站"));
    QTRY_VERIFY(!picker);

    typeCredentials(QStringLiteral("alice"), QStringLiteral("secret1"));
    // A login then fails on the station check, as in loginChecks, and sends nothing.
    m_login->BtnAction(13);
    QCOMPARE(ScreenFixture::shownHudTexts(), QStringList{QStringLiteral("请选择登录主站")});
    QCOMPARE(ScreenFixture::requestsInFlight(), 0);
}

void TestLoginViewController::pickerIgnoresRowsThatAreGone() {
    const QVariantList sites{site(QStringLiteral("甲"), QStringLiteral("a.example.com")),
                             site(QStringLiteral("乙"), QStringLiteral("b.example.com"))};
    storeStations(sites, 1);
    openLogin();
    // Row 2 is past the end of the two-entry list and -1 is before its start; neither selecting
    // nor deleting such rows may change "Site", "DomainName" or the label.
    m_login->PickOptionsViewSelectRow(2, 0);
    m_login->PickOptionsViewSelectRow(-1, 0);
    m_login->DeleteBtnAction(2, {});
    QCOMPARE(m_f->services().settings().value(QStringLiteral("Site")).toList(), sites);
    QCOMPARE(m_f->services().settings().value(QStringLiteral("DomainName")).toMap(), sites.at(1).toMap());
    QCOMPARE(m_login->SiteLab->text(), QStringLiteral("b.example.com"));
}

void TestLoginViewController::registrationAlert() {
    openLogin();
    // Without a station, tag 14 shows a HUD text and opens no alert.
    m_login->BtnAction(14);
    QCOMPARE(ScreenFixture::shownHudTexts(), QStringList{QStringLiteral("请选择注册账户的主站")});
    QVERIFY(AlertView::visibleAlerts().isEmpty());

    // The %1 inside the name must appear literally in the title, so the name is not passed through
    // a further arg() call.
    storeStations({site(QStringLiteral("测试%1站"), m_f->station().host())}, 0);
    m_login->BtnAction(14);
    AlertView* alert = AlertDriver::topAlert();
    QVERIFY(alert);
    // The station's name stands isolated in our question: its direction marks cannot turn the question around.
    QCOMPARE(alert->title(), QStringLiteral("确定注册到\u2068测试%1站\u2069?"));
    // The alert's message is the station's host.
    QCOMPARE(alert->message(), m_f->station().host());
    // Cancel leaves the login on top; a second try with the register button pushes the
    // registration screen.
    QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("取消")));
    QVERIFY(ScreenDriver::settle());
    QCOMPARE(m_login->navigationController()->topViewController(), m_login.data());

    m_login->BtnAction(14);
    QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("注册")));
    QVERIFY(ScreenDriver::settle());
    QVERIFY(qobject_cast<NewRegistrationViewController*>(m_login->navigationController()->topViewController()));
}

void TestLoginViewController::layoutFitsBothScreens_data() {
    QTest::addColumn<QSize>("screen");
    // The two screen heights, 568 and 480, at the same width of 320.
    QTest::newRow("tall") << QSize(320, 568);
    QTest::newRow("short") << QSize(320, 480);
}

void TestLoginViewController::layoutFitsBothScreens() {
    QFETCH(QSize, screen);
    openLogin(screen);
    // The whole screen is the login's: the bar is hidden.
    QCOMPARE(m_login->height(), screen.height() - Window::kStatusBarHeight);
    QPushButton* registration = m_login->RegistrationBtn;
    // The user name and password rows share their border line; nothing else overlaps, all inside the screen.
    for (QWidget* row : {m_login->View_2, m_login->View_3})
        QCOMPARE(ScreenFixture::layoutProblems({m_login->View_1, row, loginBtn(), registration}, m_login), QString());
    // The registration entry is at the lower right, below the login button.
    QVERIFY(registration->y() > loginBtn()->geometry().bottom());
    // The registration button must end within 30 pixels of the right edge and 40 of the bottom; on
    // the short screen the bottom is 480 minus Window::kStatusBarHeight.
    QVERIFY(m_login->width() - registration->geometry().right() <= 30);
    QVERIFY(m_login->height() - registration->geometry().bottom() <= 40);
}

// QTEST_MAIN creates the application object and runs every private slot; the .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestLoginViewController)
#include "TestLoginViewController.moc"
