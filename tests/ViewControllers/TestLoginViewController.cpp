#include "AppDelegate.h"
#include "DataModel/DataModel.h"
#include "Platform/SettingsStore.h"
#include "RootViewController.h"
#include "Tools/PickOptionsView.h"
#include "Ui/AlertView.h"
#include "Ui/NavigationController.h"
#include "Ui/ProgressHUD.h"
#include "Ui/Window.h"
#include "ViewControllers/AddStationViewController.h"
#include "ViewControllers/LoginViewController.h"
#include "ViewControllers/NewRegistrationViewController.h"
#include "support/AlertDriver.h"
#include "support/FakeStation.h"
#include "support/ScreenDriver.h"
#include "support/TestServices.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {
const QString kNetworkAlert = QStringLiteral("当前网络环境不稳定，请稍后再试!");
const QString kLoginFailed = QStringLiteral("登录失败，请稍后再试");

QVariantMap site(const QString& name, const QString& domain) {
    return QVariantMap{{QStringLiteral("PTName"), name}, {QStringLiteral("Domain"), domain}};
}

QJsonObject loginRecord(const QJsonObject& record) {
    return QJsonObject{{QStringLiteral("Data"), QJsonArray{record}}};
}

const QJsonObject kGoodRecord{{QStringLiteral("PID"), QStringLiteral("1024")},
                              {QStringLiteral("SK"), QStringLiteral("signing-key")},
                              {QStringLiteral("UserMobile"), QStringLiteral("13800000000")}};
} // namespace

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
    void shortScreenRegistrationButton();

private:
    void openLogin(const QSize& screen = QSize(320, 568));
    void storeStations(const QVariantList& sites, int current);
    void typeCredentials(const QString& user, const QString& password);
    // The text overlay now shown; waits until it has gone, since only one may be up at a time.
    QString takeHudText();
    QPushButton* loginBtn() const { return m_login->buttonWithTag(13); }

    std::unique_ptr<TestServices> m_services;
    // Switches the window's root, as in the application.
    AppDelegate m_router;
    std::unique_ptr<FakeStation> m_station;
    std::unique_ptr<Window> m_window;
    QPointer<LoginViewController> m_login;
};

void TestLoginViewController::init() {
    m_services = std::make_unique<TestServices>();
    m_station = std::make_unique<FakeStation>();
    // The add-station screen loads the directory from here.
    qputenv("CARDCLIENT_DIRECTORY_HOST", m_station->host().toUtf8());
    DataModel::shareDataSource()->reset();
}

void TestLoginViewController::cleanup() {
    while (!AlertView::visibleAlerts().isEmpty())
        AlertView::visibleAlerts().constLast()->clickButtonAtIndex(0);
    m_window.reset();
    m_station.reset();
    m_services.reset();
}

void TestLoginViewController::openLogin(const QSize& screen) {
    m_window = std::make_unique<Window>(screen);
    m_window->show();
    m_login = new LoginViewController;
    m_window->setRootViewController(new NavigationController(m_login));
    QVERIFY(ScreenDriver::settle());
}

void TestLoginViewController::storeStations(const QVariantList& sites, int current) {
    m_services->settings().setValue(QStringLiteral("Site"), sites);
    if (current >= 0)
        m_services->settings().setValue(QStringLiteral("DomainName"), sites.at(current));
}

void TestLoginViewController::typeCredentials(const QString& user, const QString& password) {
    m_login->TextF_1->setText(user);
    m_login->TextF_2->setText(password);
}

QString TestLoginViewController::takeHudText() {
    QString text;
    for (auto* hud : m_window->findChildren<ProgressHUD*>(QStringLiteral("textHUD")))
        text = hud->labelText();
    // The next text overlay would be dropped while this one is up.
    const bool gone = QTest::qWaitFor(
        [this] { return m_window->findChildren<ProgressHUD*>(QStringLiteral("textHUD")).isEmpty(); }, 5000);
    return gone ? text : QStringLiteral("<text overlay still up>");
}

void TestLoginViewController::opensWithoutStation() {
    openLogin();
    QCOMPARE(m_login->SiteLab->text(), QStringLiteral("请添加主站"));
    QCOMPARE(m_login->SiteLab->textFormat(), Qt::PlainText);
    QVERIFY(m_login->navigationController()->isNavigationBarHidden());

    // The station list without stations leads to adding one.
    m_login->BtnAction(11);
    QVERIFY(ScreenDriver::settle());
    QVERIFY(qobject_cast<AddStationViewController*>(m_login->navigationController()->topViewController()));
    m_login->navigationController()->popViewController(false);
    QVERIFY(ScreenDriver::settle());

    // A station stored meanwhile shows on the next appearance and becomes the request host.
    m_services->settings().setValue(QStringLiteral("DomainName"), site(QStringLiteral("站"), m_station->host()));
    m_login->navigationController()->pushViewController(new AddStationViewController, false);
    QVERIFY(ScreenDriver::settle());
    m_login->navigationController()->popViewController(false);
    QVERIFY(ScreenDriver::settle());
    QCOMPARE(m_login->SiteLab->text(), m_station->host());
    QCOMPARE(DataModel::shareDataSource()->DomainName, std::optional<QString>(m_station->host()));
}

void TestLoginViewController::loginChecks_data() {
    QTest::addColumn<bool>("hasStation");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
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
        storeStations({site(QStringLiteral("站"), m_station->host())}, 0);
    openLogin();
    typeCredentials(user, password);
    QTest::mouseClick(loginBtn(), Qt::LeftButton);
    QCOMPARE(takeHudText(), message);
    QVERIFY(loginBtn()->isEnabled());
    QVERIFY(m_station->requests().isEmpty());
}

void TestLoginViewController::loginSendsWhatWasTyped() {
    storeStations({site(QStringLiteral("站"), m_station->host())}, 0);
    m_services->settings().setValue(QStringLiteral("DeviceToken"), QStringLiteral("7001,8002"));
    openLogin();
    m_station->enqueue(FakeStation::Reply::envelope(QStringLiteral("fail"), QStringLiteral("x")));
    typeCredentials(QStringLiteral("  "), QStringLiteral("p&w=d"));
    QTest::mouseClick(loginBtn(), Qt::LeftButton);
    QVERIFY(!loginBtn()->isEnabled());
    QTest::mouseClick(loginBtn(), Qt::LeftButton); // ignored while the login runs
    QVERIFY(AlertDriver::waitForAlert(QStringLiteral("x")));
    QCOMPARE(m_station->requests().size(), 1);

    const FakeStation::Received request = m_station->requests().constFirst();
    QStringList names;
    for (const auto& item : request.items)
        names.append(item.first);
    QCOMPARE(names, QStringList({"MethodName", "UserName", "Token", "UserPassword", "DynamicCode", "HMCInfo"}));
    QCOMPARE(request.methodName, QStringLiteral("apiMobile.Customer.Login"));
    QCOMPARE(request.value("UserName"), std::optional<QString>("  ")); // blanks pass the empty check
    QCOMPARE(request.value("UserPassword"), std::optional<QString>("p&w=d"));
    QCOMPARE(request.value("Token"), std::optional<QString>("7001,8002"));
    QCOMPARE(request.value("HMCInfo"), std::optional<QString>(FakeDeviceId::kIdentifier));
    QVERIFY(!request.hasSign);
}

void TestLoginViewController::successKeepsTheSentCredentials() {
    storeStations({site(QStringLiteral("站"), m_station->host())}, 0);
    m_services->secureStore().setValue(QStringLiteral("GesturePwd"), QStringLiteral("1235"));
    openLogin();
    auto reply = FakeStation::Reply::envelope(QStringLiteral("success"), QString(), loginRecord(kGoodRecord));
    reply.delayMs = 300;
    m_station->enqueue(reply);
    QSignalSpy received(m_station.get(), &FakeStation::requestReceived);
    typeCredentials(QStringLiteral("alice"), QStringLiteral("secret1"));
    QTest::mouseClick(loginBtn(), Qt::LeftButton);
    QVERIFY(received.wait());
    // Edits while the answer is on its way are not what was sent, so they are not kept.
    typeCredentials(QStringLiteral("bob"), QStringLiteral("other"));

    QTRY_VERIFY(qobject_cast<RootViewController*>(m_window->rootViewController()));
    QCOMPARE(m_services->settings().value(QStringLiteral("username")).toString(), QStringLiteral("alice"));
    QTRY_COMPARE(m_services->secureStore().value(QStringLiteral("password")), QStringLiteral("secret1"));
    QTRY_VERIFY(!m_services->secureStore().contains(QStringLiteral("GesturePwd")));
    auto* model = DataModel::shareDataSource();
    QVERIFY(model->UserIsLogin);
    QCOMPARE(model->CustomerID, std::optional<QString>("1024"));
    QCOMPARE(model->SKStr, std::optional<QString>("signing-key"));
    QCOMPARE(model->UserMobile, std::optional<QString>("13800000000"));
    QVERIFY(!AlertDriver::alertWithMessage(kLoginFailed));
}

void TestLoginViewController::refusedLogin_data() {
    QTest::addColumn<FakeStation::Reply>("reply");
    QTest::addColumn<QString>("message");
    QTest::newRow("refused") << FakeStation::Reply::envelope(QStringLiteral("fail"), QStringLiteral("密码错误"))
                             << "密码错误";
    QTest::newRow("transport failure") << FakeStation::Reply::raw("oops", "text/html", 500) << kNetworkAlert;
    QTest::newRow("not a station") << FakeStation::Reply::raw("<html></html>") << kNetworkAlert;
    QTest::newRow("empty body") << FakeStation::Reply::raw(QByteArray()) << kLoginFailed;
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
    QTest::newRow("Data record not an object")
        << FakeStation::Reply::envelope(QStringLiteral("success"), QString(),
                                        QJsonObject{{QStringLiteral("Data"), QJsonArray{QStringLiteral("x")}}})
        << kLoginFailed;
}

void TestLoginViewController::refusedLogin() {
    QFETCH(FakeStation::Reply, reply);
    QFETCH(QString, message);
    storeStations({site(QStringLiteral("站"), m_station->host())}, 0);
    m_services->secureStore().setValue(QStringLiteral("GesturePwd"), QStringLiteral("1235"));
    openLogin();
    m_station->enqueue(reply);
    typeCredentials(QStringLiteral("alice"), QStringLiteral("secret1"));
    QTest::mouseClick(loginBtn(), Qt::LeftButton);
    QVERIFY(AlertDriver::waitForAlert(message));

    QVERIFY(loginBtn()->isEnabled());
    QCOMPARE(m_login->TextF_1->text(), QStringLiteral("alice"));
    QVERIFY(qobject_cast<NavigationController*>(m_window->rootViewController()));
    QVERIFY(!m_services->settings().contains(QStringLiteral("username")));
    QVERIFY(!m_services->secureStore().contains(QStringLiteral("password")));
    QVERIFY(m_services->secureStore().contains(QStringLiteral("GesturePwd")));
    QVERIFY(m_services->secureStore().operations.isEmpty());
    QVERIFY(!DataModel::shareDataSource()->UserIsLogin);
    QVERIFY(!DataModel::shareDataSource()->CustomerID);
    QVERIFY(!DataModel::shareDataSource()->SKStr);

    // The button works again.
    AlertDriver::tapAlertButton(QStringLiteral("确定"));
    m_station->enqueue(FakeStation::Reply::envelope(QStringLiteral("fail"), QStringLiteral("again")));
    QTest::mouseClick(loginBtn(), Qt::LeftButton);
    QVERIFY(AlertDriver::waitForAlert(QStringLiteral("again")));
}

void TestLoginViewController::passwordThatCannotBeKept() {
    storeStations({site(QStringLiteral("站"), m_station->host())}, 0);
    m_services->secureStore().failWrites = true;
    openLogin();
    m_station->enqueue(FakeStation::Reply::envelope(QStringLiteral("success"), QString(), loginRecord(kGoodRecord)));
    typeCredentials(QStringLiteral("alice"), QStringLiteral("secret1"));
    QTest::mouseClick(loginBtn(), Qt::LeftButton);
    // The login itself holds; the user learns that the next start will ask again.
    QTRY_VERIFY(qobject_cast<RootViewController*>(m_window->rootViewController()));
    QVERIFY(AlertDriver::waitForAlert(QStringLiteral("登录密码未能保存，下次启动需要重新登录")));
    QVERIFY(!m_services->secureStore().contains(QStringLiteral("password")));
}

void TestLoginViewController::pickerConfirmsFirstStation() {
    const QVariantList sites{site(QStringLiteral("甲"), QStringLiteral("a.example.com")),
                             site(QStringLiteral("乙"), QStringLiteral("b.example.com"))};
    storeStations(sites, 1);
    openLogin();
    QCOMPARE(m_login->SiteLab->text(), QStringLiteral("b.example.com"));
    m_login->BtnAction(11);
    QPointer<PickOptionsView> picker = m_login->stationPicker();
    QVERIFY(picker);
    QCOMPARE(picker->dataSource(), QStringList({QStringLiteral("甲"), QStringLiteral("乙")}));
    QVERIFY(ScreenDriver::tapButton(QStringLiteral("确定"), picker));
    QCOMPARE(m_login->SiteLab->text(), QStringLiteral("a.example.com"));
    QCOMPARE(m_services->settings().value(QStringLiteral("DomainName")).toMap(), sites.at(0).toMap());
    QCOMPARE(DataModel::shareDataSource()->DomainName, std::optional<QString>("a.example.com"));
    QTRY_VERIFY(!picker);
}

void TestLoginViewController::pickerDeletesCurrentStation() {
    const QVariantList sites{site(QStringLiteral("甲"), QStringLiteral("a.example.com")),
                             site(QStringLiteral("乙"), m_station->host())};
    storeStations(sites, 1);
    openLogin();
    m_login->BtnAction(11);
    PickOptionsView* picker = m_login->stationPicker();
    QVERIFY(picker);
    picker->pickerViewDidSelectRow(1);
    QVERIFY(ScreenDriver::tapButton(QStringLiteral("删除"), picker));

    QCOMPARE(m_services->settings().value(QStringLiteral("Site")).toList(), QVariantList{sites.at(0)});
    // The deleted station stays the current one until another is chosen.
    QCOMPARE(m_login->SiteLab->text(), m_station->host());
    QCOMPARE(m_services->settings().value(QStringLiteral("DomainName")).toMap(), sites.at(1).toMap());

    // Confirming now picks the remaining station: the picker's rows and "Site" stay in step.
    QVERIFY(ScreenDriver::tapButton(QStringLiteral("确定"), picker));
    QCOMPARE(m_login->SiteLab->text(), QStringLiteral("a.example.com"));
}

void TestLoginViewController::pickerDeletesLastStation() {
    storeStations({site(QStringLiteral("甲"), m_station->host())}, 0);
    openLogin();
    m_login->BtnAction(11);
    QPointer<PickOptionsView> picker = m_login->stationPicker();
    QVERIFY(picker);
    QVERIFY(ScreenDriver::tapButton(QStringLiteral("删除"), picker));

    QVERIFY(m_services->settings().value(QStringLiteral("Site")).toList().isEmpty());
    QVERIFY(!m_services->settings().contains(QStringLiteral("DomainName")));
    QCOMPARE(m_login->SiteLab->text(), QStringLiteral("请添加主站"));
    QTRY_VERIFY(!picker);

    typeCredentials(QStringLiteral("alice"), QStringLiteral("secret1"));
    m_login->BtnAction(13);
    QCOMPARE(takeHudText(), QStringLiteral("请选择登录主站"));
    QVERIFY(m_station->requests().isEmpty());
}

void TestLoginViewController::pickerIgnoresRowsThatAreGone() {
    const QVariantList sites{site(QStringLiteral("甲"), QStringLiteral("a.example.com")),
                             site(QStringLiteral("乙"), QStringLiteral("b.example.com"))};
    storeStations(sites, 1);
    openLogin();
    m_login->PickOptionsViewSelectRow(2, 0);
    m_login->PickOptionsViewSelectRow(-1, 0);
    m_login->DeleteBtnAction(2, {});
    QCOMPARE(m_services->settings().value(QStringLiteral("Site")).toList(), sites);
    QCOMPARE(m_services->settings().value(QStringLiteral("DomainName")).toMap(), sites.at(1).toMap());
    QCOMPARE(m_login->SiteLab->text(), QStringLiteral("b.example.com"));
}

void TestLoginViewController::registrationAlert() {
    openLogin();
    m_login->BtnAction(14);
    QCOMPARE(takeHudText(), QStringLiteral("请选择注册账户的主站"));
    QVERIFY(AlertView::visibleAlerts().isEmpty());

    storeStations({site(QStringLiteral("测试%1站"), m_station->host())}, 0);
    m_login->BtnAction(14);
    AlertView* alert = AlertDriver::topAlert();
    QVERIFY(alert);
    QCOMPARE(alert->title(), QStringLiteral("确定注册到测试%1站?"));
    QCOMPARE(alert->message(), m_station->host());
    QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("取消")));
    QVERIFY(ScreenDriver::settle());
    QCOMPARE(m_login->navigationController()->topViewController(), m_login.data());

    m_login->BtnAction(14);
    QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("注册")));
    QVERIFY(ScreenDriver::settle());
    QVERIFY(qobject_cast<NewRegistrationViewController*>(m_login->navigationController()->topViewController()));
}

void TestLoginViewController::shortScreenRegistrationButton() {
    openLogin(QSize(320, 480));
    QCOMPARE(m_login->RegistrationBtn->geometry(), QRect(227, 423, 73, 37));
}

QTEST_MAIN(TestLoginViewController)
#include "TestLoginViewController.moc"
