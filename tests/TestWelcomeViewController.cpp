/*
 * Tests the splash screen that decides where the app starts. With a saved user name, password and
 * station, it sends an automatic login to a FakeStation. Depending on the answer and any saved
 * gesture pattern, it then routes to the unlock screen, the main screen, or login. Helpers write
 * saved settings and secrets into the TestServices stores, show the splash in a new window, and
 * read the resulting root through routedTo. loginReply builds the answer variants. Further tests
 * cover moving secrets from bare names to profile keys under XDG_CONFIG_HOME, the splash image and
 * transition picture, the store version check, and the direct switch to the main screen.
 */
#include "WelcomeViewController.h"

#include "AppDelegate.h"
#include "DataModel/DataModel.h"
#include "Platform/AppConfig.h"
#include "Platform/ProfileSecureStore.h"
#include "Platform/Services.h"
#include "Platform/SettingsStore.h"
#include "RootViewController.h"
#include "Tools/Images.h"
#include "Ui/AlertView.h"
#include "Ui/NavigationController.h"
#include "Ui/Window.h"
#include "ViewControllers/LoginViewController.h"
#include "ViewControllers/UnlockViewController.h"
#include "Views/LockView/LockView.h"
#include "Views/LockView/LockViewDriver.h"
#include "support/AlertDriver.h"
#include "support/FakeStation.h"
#include "support/ScreenDriver.h"
#include "support/ScreenFixture.h"
#include "support/TestServices.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>
#include <utility>

namespace {
// Compared exactly against alert messages, so it must match the client's text character for
// character.
const QString kNetworkAlert = QStringLiteral("当前网络环境不稳定，请稍后再试!");

// Which saved item to leave out. PasswordUnreadable saves everything but makes secure reads fail.
enum class Saved { All, NoUserName, NoPassword, NoStation, PasswordUnreadable };
// Which login reply the station gives. Nothing means no reply is queued, because no login should
// be sent.
enum class Answered { Nothing, Success, Refused, Dropped, NoRecord, NoPid, NoKey, HugeKey, NumericPid };
// What is stored under GesturePwd: nothing, a pattern, an empty string, or an entry that cannot be
// read.
enum class Pattern { None, Stored, Empty, Unreadable };

// Starts from a full record. Refused, Dropped and NoRecord return their own reply early; the other
// cases edit the record and fall through to the success envelope. For example, NoKey keeps the PID
// but sends an empty SK string.
FakeStation::Reply loginReply(Answered answered) {
    QJsonObject record{{QStringLiteral("PID"), QStringLiteral("10086")},
                       {QStringLiteral("SK"), QStringLiteral("3f9a0c7d")},
                       {QStringLiteral("UserMobile"), QStringLiteral("13800138000")}};
    switch (answered) {
    case Answered::Refused:
        return FakeStation::Reply::envelope(QStringLiteral("fail"), QStringLiteral("用户名或密码错误"));
    case Answered::Dropped:
        // Not an envelope but a raw 503 HTML page, which the client treats as a transport failure.
        return FakeStation::Reply::raw("Service Unavailable", "text/html", 503);
    case Answered::NoRecord:
        return FakeStation::Reply::envelope(QStringLiteral("success"), QString(),
                                            {{QStringLiteral("Data"), QJsonArray()}});
    case Answered::NoPid:
        record.remove(QStringLiteral("PID"));
        break;
    case Answered::NoKey:
        record.insert(QStringLiteral("SK"), QString());
        break;
    case Answered::HugeKey:
        // An SK of 1,048,576 'k' characters.
        record.insert(QStringLiteral("SK"), QString(1024 * 1024, QLatin1Char('k')));
        break;
    case Answered::NumericPid:
        // The PID as a JSON number. Routing still expects CustomerID to be the text "10086".
        record.insert(QStringLiteral("PID"), 10086);
        break;
    default:
        break;
    }
    return FakeStation::Reply::envelope(QStringLiteral("success"), QStringLiteral("登录成功"),
                                        {{QStringLiteral("Data"), QJsonArray{record}}});
}
} // namespace

Q_DECLARE_METATYPE(Saved)
Q_DECLARE_METATYPE(Answered)
Q_DECLARE_METATYPE(Pattern)

class TestWelcomeViewController : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestServices> m_services;
    // Switches the window's root, as in the application.
    AppDelegate m_router;
    std::unique_ptr<FakeStation> m_station;
    std::unique_ptr<Window> m_window;

    // Each Saved value leaves out at most one item. failReads is assigned on every call, so any
    // value other than PasswordUnreadable also turns failing reads off.
    void save(Saved saved) {
        SettingsStore& settings = m_services->settings();
        if (saved != Saved::NoUserName)
            settings.setValue(QStringLiteral("username"), QStringLiteral("demo"));
        if (saved != Saved::NoStation) {
            // The saved station is a map whose Domain points at the fake station's host.
            settings.setValue(QStringLiteral("DomainName"),
                              QVariantMap{{QStringLiteral("PTName"), QStringLiteral("示例")},
                                          {QStringLiteral("Domain"), m_station->host()}});
        }
        if (saved != Saved::NoPassword)
            m_services->secureStore().setValue(QStringLiteral("password"), QStringLiteral("s3cret pass"));
        m_services->secureStore().failReads = saved == Saved::PasswordUnreadable;
    }

    WelcomeViewController* showSplash(const QSize& screen = QSize(320, 568)) {
        m_window = std::make_unique<Window>(screen);
        auto* splash = new WelcomeViewController;
        m_window->setRootViewController(splash);
        m_window->show();
        return splash;
    }

    // The final root: "Login" (inside a navigation controller), "Unlock", "Main", or "Splash" while undecided.
    QString routedTo() const {
        ViewController* root = m_window->rootViewController();
        // Any root other than the four known ones reads as "?", so a wrong route fails the
        // comparison instead of matching by chance.
        if (auto* navigation = qobject_cast<NavigationController*>(root))
            return qobject_cast<LoginViewController*>(navigation->topViewController()) ? QStringLiteral("Login")
                                                                                       : QStringLiteral("?");
        if (qobject_cast<UnlockViewController*>(root))
            return QStringLiteral("Unlock");
        if (qobject_cast<RootViewController*>(root))
            return QStringLiteral("Main");
        return qobject_cast<WelcomeViewController*>(root) ? QStringLiteral("Splash") : QStringLiteral("?");
    }

    // The secure store as the client makes it at start, over keyring, for the settings file XDG_CONFIG_HOME names.
    static std::unique_ptr<ProfileSecureStore> profileStore(SecureStore& keyring) {
        const QString settingsPath = SettingsStore::defaultFilePath();
        // Passes both the resolved settings path and the path as written.
        return std::make_unique<ProfileSecureStore>(keyring, SettingsStore::resolvedPath(settingsPath), settingsPath);
    }

    // Puts store in the secure store's place; returns the services as they were.
    static Services::Set installSecureStore(SecureStore* store) {
        // Copies the whole current set and swaps only the secure store.
        Services::Set set = Services::current();
        set.secureStore = store;
        return Services::install(set);
    }

    // Puts previous back as the test ends, after the window that used what replaced it.
    auto restoringServices(const Services::Set& previous) {
        // Captures previous by value. The window goes first because its screens still use the
        // store being replaced.
        return qScopeGuard([this, previous] {
            m_window.reset();
            Services::install(previous);
        });
    }

    // Draws pattern on the unlock screen shown, which opens the main screen.
    void unlockToMain(const QString& pattern) {
        auto* unlock = qobject_cast<UnlockViewController*>(m_window->rootViewController());
        QVERIFY(unlock);
        // Drawing is only attempted once the lock view accepts input.
        QTRY_VERIFY(unlock->lockView->isUserInteractionEnabled());
        LockViewDriver::drawPattern(unlock->lockView, pattern);
        QTRY_COMPARE(routedTo(), QStringLiteral("Main"));
        // The fade into the main screen must end before the caller goes on.
        QVERIFY(ScreenDriver::waitForTransitions());
    }

    // Counts only Login calls; requests sent by the main screen are ignored.
    int loginRequests() const {
        int count = 0;
        for (const FakeStation::Received& request : m_station->requests())
            count += request.methodName == QLatin1String("apiMobile.Customer.Login") ? 1 : 0;
        return count;
    }

    QStringList loginPasswords() const {
        QStringList passwords;
        for (const FakeStation::Received& request : m_station->requests()) {
            if (request.methodName == QLatin1String("apiMobile.Customer.Login"))
                passwords.append(request.value(QStringLiteral("UserPassword")).value_or(QString()));
        }
        return passwords;
    }

private Q_SLOTS:
    void init() {
        m_services = std::make_unique<TestServices>();
        DataModel::shareDataSource()->reset();
        m_station = std::make_unique<FakeStation>();
    }

    void cleanup() {
        m_window.reset();
        // Requests still on their way finish against the station before it goes.
        QVERIFY(ScreenFixture::waitForRequests());
        m_station.reset();
        m_services.reset();
        // Clears the lookup host set by versionCheck, so it does not carry over to the next test.
        qunsetenv("CARDCLIENT_STORE_LOOKUP_HOST");
    }

    void routing_data() {
        QTest::addColumn<Saved>("saved");
        QTest::addColumn<Answered>("answered");
        QTest::addColumn<Pattern>("pattern");
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("loggedIn");
        // Any missing or unreadable saved item routes to Login without sending a request. With
        // everything saved, the answer decides. A refusal, a failure, or a success lacking a
        // record, PID or usable SK gives Login. A success with a stored non-empty pattern gives
        // Unlock, and one with no pattern or an empty pattern gives Main.
        QTest::newRow("no user name") << Saved::NoUserName << Answered::Nothing << Pattern::None << "Login" << false;
        QTest::newRow("no password") << Saved::NoPassword << Answered::Nothing << Pattern::None << "Login" << false;
        QTest::newRow("no station") << Saved::NoStation << Answered::Nothing << Pattern::None << "Login" << false;
        QTest::newRow("password unreadable")
            << Saved::PasswordUnreadable << Answered::Nothing << Pattern::None << "Login" << false;
        QTest::newRow("refused") << Saved::All << Answered::Refused << Pattern::Stored << "Login" << false;
        QTest::newRow("transport failure") << Saved::All << Answered::Dropped << Pattern::Stored << "Login" << false;
        QTest::newRow("success, pattern") << Saved::All << Answered::Success << Pattern::Stored << "Unlock" << true;
        QTest::newRow("success, no pattern") << Saved::All << Answered::Success << Pattern::None << "Main" << true;
        QTest::newRow("success, empty pattern") << Saved::All << Answered::Success << Pattern::Empty << "Main" << true;
        QTest::newRow("success, numeric PID") << Saved::All << Answered::NumericPid << Pattern::None << "Main" << true;
        QTest::newRow("success without record")
            << Saved::All << Answered::NoRecord << Pattern::None << "Login" << false;
        QTest::newRow("success without PID") << Saved::All << Answered::NoPid << Pattern::None << "Login" << false;
        QTest::newRow("success without SK") << Saved::All << Answered::NoKey << Pattern::None << "Login" << false;
        QTest::newRow("success with a 1 MB SK") << Saved::All << Answered::HugeKey << Pattern::None << "Login" << false;
    }

    void routing() {
        QFETCH(Saved, saved);
        QFETCH(Answered, answered);
        QFETCH(Pattern, pattern);
        QFETCH(QString, route);
        QFETCH(bool, loggedIn);
        save(saved);
        if (pattern == Pattern::Stored)
            m_services->secureStore().setValue(QStringLiteral("GesturePwd"), QStringLiteral("1478"));
        else if (pattern == Pattern::Empty)
            m_services->secureStore().setValue(QStringLiteral("GesturePwd"), QString());
        if (answered != Answered::Nothing)
            m_station->enqueue(loginReply(answered));
        // Starts with the opposite of the expected flag, so the check after routing proves the
        // splash set or cleared it.
        DataModel::shareDataSource()->UserIsLogin = !loggedIn;

        showSplash();
        QTRY_COMPARE(routedTo(), route);
        QCOMPARE(DataModel::shareDataSource()->UserIsLogin, loggedIn);
        // No reply queued means the splash must not have asked at all.
        QCOMPARE(loginRequests(), answered == Answered::Nothing ? 0 : 1);
        // The main screen fades in; the other roots replace the splash screen at once.
        QCOMPARE(m_window->isTransitioning(), route == QLatin1String("Main"));
        QVERIFY(ScreenDriver::waitForTransitions());
        // A refused login is silent; a transport failure brings the network alert.
        QCOMPARE(AlertDriver::alertWithMessage(kNetworkAlert) != nullptr, answered == Answered::Dropped);
        // The refusal's own message never appears as an alert.
        QVERIFY(!AlertDriver::alertWithMessage(QStringLiteral("用户名或密码错误")));
        if (loggedIn) {
            DataModel* model = DataModel::shareDataSource();
            // The model takes the PID, SK and mobile number from the login record; the numeric PID
            // row arrives as text as well.
            QCOMPARE(model->CustomerID, Arg(QStringLiteral("10086")));
            QCOMPARE(model->SKStr, Arg(QStringLiteral("3f9a0c7d")));
            QCOMPARE(model->UserMobile, Arg(QStringLiteral("13800138000")));
        }
    }

    // Shows that a pattern entry which cannot be read still leads to the unlock screen, not the
    // main one.
    void patternUnreadableKeepsTheLock() {
        save(Saved::All);
        // No pattern is stored, but the store cannot tell. The password has been read by then; the pattern read that
        // follows the login fails.
        m_station->setResponder([this](const FakeStation::Received&) {
            // Flipped inside the responder, so reads fail only from the moment the station handles
            // the login.
            m_services->secureStore().failReads = true;
            return loginReply(Answered::Success);
        });
        showSplash();
        QTRY_COMPARE(routedTo(), QStringLiteral("Unlock"));
    }

    void automaticLoginSendsTheSavedCredentials_data() {
        QTest::addColumn<bool>("hasToken");
        QTest::newRow("saved token") << true;
        QTest::newRow("no token") << false;
    }

    void automaticLoginSendsTheSavedCredentials() {
        QFETCH(bool, hasToken);
        save(Saved::All);
        // The token is stored as one comma-separated string and must be sent as is.
        if (hasToken)
            m_services->settings().setValue(QStringLiteral("DeviceToken"), QStringLiteral("6823001,4107719"));
        // A refusal ends the test at Login once the request has been inspected.
        m_station->enqueue(loginReply(Answered::Refused));
        showSplash();
        QTRY_COMPARE(loginRequests(), 1);
        QCOMPARE(DataModel::shareDataSource()->DomainName, Arg(m_station->host()));
        const FakeStation::Received login = m_station->requests().first();
        QCOMPARE(login.value(QStringLiteral("UserName")), Arg(QStringLiteral("demo")));
        QCOMPARE(login.value(QStringLiteral("UserPassword")), Arg(QStringLiteral("s3cret pass")));
        QCOMPARE(login.value(QStringLiteral("HMCInfo")), Arg(FakeDeviceId::kIdentifier));
        // With no saved token, Token is sent as an empty string rather than left out.
        QCOMPARE(login.value(QStringLiteral("Token")), Arg(hasToken ? QStringLiteral("6823001,4107719") : QString()));
        QTRY_COMPARE(routedTo(), QStringLiteral("Login"));
    }

    void undrawnSplashLogsInAllTheSame() {
        save(Saved::All);
        m_station->enqueue(loginReply(Answered::Refused));
        // A window that is never shown: the splash loads but is never drawn.
        m_window = std::make_unique<Window>();
        auto* splash = new WelcomeViewController;
        m_window->setRootViewController(splash);
        splash->loadViewIfNeeded();
        QCoreApplication::processEvents();
        // Right after loading, the undrawn splash has not even read the password, so the login is
        // waiting.
        QVERIFY(!m_services->secureStore().operations.contains(QStringLiteral("read:password")));
        // Advancing the fake clock by the splash's own delay starts the login without real
        // waiting.
        m_services->clock().advance(WelcomeViewController::kUndrawnLoginDelayMs);
        QTRY_COMPARE(loginRequests(), 1);
    }

    // An earlier version kept the password and the gesture pattern under their bare names. After the upgrade, with
    // the settings where XDG_CONFIG_HOME puts them (a folder, or a link to one), the automatic login still sends the
    // password and the lock still holds and opens with the pattern; the next start finds both under the settings
    // file's own names.
    void anEarlierVersionsSecretsSurviveTheUpgrade_data() {
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("XDG_CONFIG_HOME") << false;
        QTest::newRow("XDG_CONFIG_HOME a link") << true;
    }
    void anEarlierVersionsSecretsSurviveTheUpgrade() {
        QFETCH(bool, throughLink);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // XDG_CONFIG_HOME points either at the real folder or at a link to it.
        const QString configHome = dir.filePath(throughLink ? QStringLiteral("link") : QStringLiteral("config"));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("config"))));
        if (throughLink)
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("config")), configHome));
        const QByteArray savedConfigHome = qgetenv("XDG_CONFIG_HOME");
        // Restores the variable when the test leaves, including on an early failure return.
        const auto restoreConfigHome = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", savedConfigHome); });
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome));

        MemorySecureStore& keyring = m_services->secureStore();
        save(Saved::All);
        // The pattern is stored under its bare name in the keyring, beside the bare-named password
        // that save wrote.
        keyring.setValue(QStringLiteral("GesturePwd"), QStringLiteral("1478"));
        // Every login succeeds; the main screen's own requests get the plain answer.
        m_station->setResponder([](const FakeStation::Received& request) {
            return request.methodName == QLatin1String("apiMobile.Customer.Login") ? loginReply(Answered::Success)
                                                                                   : FakeStation::Reply();
        });
        // The store as the client makes it at start, over the keyring.
        auto profile = profileStore(keyring);
        // At the end the guard drops the window and puts the original services back.
        const auto restoreServices = restoringServices(installSecureStore(profile.get()));

        showSplash();
        QTRY_COMPARE(routedTo(), QStringLiteral("Unlock"));
        // The first start reads the password from its bare name and sends it once.
        QCOMPARE(loginPasswords(), QStringList{QStringLiteral("s3cret pass")});
        for (const QString& key : {QStringLiteral("password"), QStringLiteral("GesturePwd")})
            QTRY_VERIFY2(!keyring.contains(key) && keyring.contains(profile->storedKey(key)), qPrintable(key));
        unlockToMain(QStringLiteral("1478"));
        // A failed check inside unlockToMain returns only from the helper, so the test stops here
        // itself.
        if (QTest::currentTestFailed())
            return;

        // The next start, from the moved entries alone.
        m_window.reset();
        DataModel::shareDataSource()->reset();
        // A new profile store over the same keyring stands for the next start. The guard from the
        // first install still restores the original services at the end.
        profile = profileStore(keyring);
        installSecureStore(profile.get());
        // Clearing the record keeps only the reads made by the second start.
        keyring.operations.clear();
        showSplash();
        QTRY_COMPARE(routedTo(), QStringLiteral("Unlock"));
        // Requests were not cleared, so two logins have now sent the same password.
        QCOMPARE(loginPasswords(), QStringList(2, QStringLiteral("s3cret pass")));
        // The second start never reads the bare names, only the moved entries.
        QVERIFY2(!keyring.operations.contains(QStringLiteral("read:password")) &&
                     !keyring.operations.contains(QStringLiteral("read:GesturePwd")),
                 qPrintable(keyring.operations.join(QLatin1Char(' '))));
    }

    // One settings file reached through a link and through its real path is one profile: the password and pattern
    // saved by a start through one name open the unlock screen of a start through the other, from one entry each.
    void oneSettingsFileUnderTwoNamesIsOneProfile_data() {
        QTest::addColumn<QString>("savedThrough");
        QTest::addColumn<QString>("startedThrough");
        QTest::newRow("saved through a link, started through the folder") << "link"
                                                                          << "config";
        QTest::newRow("saved through the folder, started through a link") << "config"
                                                                          << "link";
    }
    // Saves the password and pattern through one name of the settings folder, then starts through
    // the other, expecting both to be found.
    void oneSettingsFileUnderTwoNamesIsOneProfile() {
        QFETCH(QString, savedThrough);
        QFETCH(QString, startedThrough);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("config"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("config")), dir.filePath(QStringLiteral("link"))));
        const QByteArray savedConfigHome = qgetenv("XDG_CONFIG_HOME");
        const auto restoreConfigHome = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", savedConfigHome); });

        MemorySecureStore& keyring = m_services->secureStore();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(savedThrough)));
        {
            // Scoped, so the saving store is gone before the start it stands apart from.
            const auto saving = profileStore(keyring);
            for (const auto& [key, value] : {std::pair(QStringLiteral("password"), QStringLiteral("s3cret pass")),
                                             std::pair(QStringLiteral("GesturePwd"), QStringLiteral("1478"))}) {
                std::optional<bool> stored;
                // The write reports through a callback, and the test waits until it reports
                // success.
                saving->write(key, value, nullptr, [&stored](bool ok) { stored = ok; });
                QTRY_COMPARE(stored, std::optional<bool>(true));
            }
        }
        // The password is not saved under the bare name, so the login can only send it from the
        // profile entry.
        save(Saved::NoPassword);
        m_station->setResponder([](const FakeStation::Received& request) {
            return request.methodName == QLatin1String("apiMobile.Customer.Login") ? loginReply(Answered::Success)
                                                                                   : FakeStation::Reply();
        });

        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(startedThrough)));
        const auto profile = profileStore(keyring);
        const auto restoreServices = restoringServices(installSecureStore(profile.get()));
        showSplash();
        QTRY_COMPARE(routedTo(), QStringLiteral("Unlock"));
        QCOMPARE(loginPasswords(), QStringList{QStringLiteral("s3cret pass")});
        unlockToMain(QStringLiteral("1478"));
        if (QTest::currentTestFailed())
            return;
        // The keyring holds just the two entries: the second name made no copies.
        QCOMPARE(keyring.values().size(), 2);
    }

    void splashImage_data() {
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("image");
        // Height 480 uses "640_960"; 568 and taller use "640_1136".
        QTest::newRow("short") << 480 << "640_960";
        QTest::newRow("tall") << 568 << "640_1136";
        QTest::newRow("taller") << 600 << "640_1136";
    }

    void splashImage() {
        QFETCH(int, height);
        QFETCH(QString, image);
        // A saved login keeps the splash screen up while the station is asked.
        save(Saved::All);
        // Held in a QPointer because the splash can be replaced while the login runs. The waiting
        // check stops if it is gone, and the next check then fails.
        QPointer<WelcomeViewController> splash = showSplash(QSize(320, height));
        QCOMPARE(splash->imageName(), image);
        QVERIFY(splash->WelcomeImageView);
        QCOMPARE(splash->WelcomeImageView->geometry(), splash->rect());
        QVERIFY(splash->WelcomeImageView->isVisible());
        QTRY_VERIFY(!splash || !splash->WelcomeImageView->pixmap().isNull());
        QVERIFY(splash);
        // Decoded at the label's size: the label keeps no second, scaled copy.
        QCOMPARE(splash->WelcomeImageView->pixmap().size(), splash->WelcomeImageView->size());
        // The pixels must equal those of the named image loaded at the label's size.
        QCOMPARE(splash->WelcomeImageView->pixmap().toImage(),
                 Images::named(image, splash->WelcomeImageView->size()).toImage());
        // The window fades the splash's own picture away, not a second one drawn from it, and it looks the same.
        const QPixmap faded = splash->transitionPicture();
        // Equal cache keys show that the transition reuses the very pixmap the label holds.
        QCOMPARE(faded.cacheKey(), splash->WelcomeImageView->pixmap().cacheKey());
        QCOMPARE(faded.toImage().convertToFormat(QImage::Format_RGB32),
                 splash->grab().toImage().convertToFormat(QImage::Format_RGB32));
        // With anything else on it, the splash is drawn whole.
        auto* alert = new QLabel(QStringLiteral("!"), splash);
        alert->show();
        QVERIFY(splash->transitionPicture().cacheKey() != splash->WelcomeImageView->pixmap().cacheKey());
    }

    void versionCheck_data() {
        QTest::addColumn<QByteArray>("lookup");
        QTest::addColumn<QString>("tap"); // the alert button to tap; "" when no alert is expected
        QTest::addColumn<bool>("opened"); // the store page was opened
        // The current version comes from the CARDCLIENT_VERSION macro. Any other version, newer or
        // older, brings the update alert; only the update button opens the store page. No alert
        // appears for zero or two records or a 502 page. A resultCount of true still counts as one
        // record.
        const QByteArray current = "{\"resultCount\":1,\"results\":[{\"version\":\"" CARDCLIENT_VERSION "\"}]}";
        const QByteArray newer = R"({"resultCount":1,"results":[{"version":"9.9.9"}]})";
        const QByteArray older = R"({"resultCount":1,"results":[{"version":"0.1"}]})";
        QTest::newRow("same version") << current << "" << false;
        QTest::newRow("newer, update") << newer << "更新" << true;
        QTest::newRow("older, ignore") << older << "忽略" << false;
        QTest::newRow("one record as true")
            << QByteArray(R"({"resultCount":true,"results":[{"version":"9.9.9"}]})") << "忽略" << false;
        QTest::newRow("no record") << QByteArray(R"({"resultCount":0,"results":[]})") << "" << false;
        QTest::newRow("two records") << QByteArray(R"({"resultCount":2,"results":[{"version":"9"},{}]})") << ""
                                     << false;
        QTest::newRow("not an answer") << QByteArray() << "" << false;
    }

    void versionCheck() {
        QFETCH(QByteArray, lookup);
        QFETCH(QString, tap);
        QFETCH(bool, opened);
        // Sends the store lookup to the fake station instead of the real host.
        qputenv("CARDCLIENT_STORE_LOOKUP_HOST", m_station->host().toLatin1());
        m_station->enqueue(lookup.isEmpty() ? FakeStation::Reply::raw("Bad Gateway", "text/html", 502)
                                            : FakeStation::Reply::raw(lookup, "application/json"));
        WelcomeViewController* splash = showSplash();
        QStringList calls;
        splash->onCheckVersionStart([&calls] { calls.append(QStringLiteral("start")); },
                                    [&calls] { calls.append(QStringLiteral("end")); });
        // The start callback runs at once, and the end callback only once the lookup has been
        // answered.
        QCOMPARE(calls, QStringList{QStringLiteral("start")});
        QTRY_COMPARE(calls, QStringList({QStringLiteral("start"), QStringLiteral("end")}));
        // The lookup uses the store path and the app's store id.
        QCOMPARE(m_station->lastRequest().path, QByteArray(FakeStation::kLookupPath));
        QCOMPARE(m_station->lastRequest().value(QStringLiteral("id")), Arg(AppConfig::storeAppId()));

        AlertView* alert = AlertDriver::alertWithMessage(QStringLiteral("有新的版本更新，是否前往更新？"));
        QCOMPARE(alert != nullptr, !tap.isEmpty());
        if (alert) {
            QCOMPARE(alert->title(), QStringLiteral("更新"));
            QCOMPARE(alert->buttonTitles(), QStringList({QStringLiteral("忽略"), QStringLiteral("更新")}));
            QVERIFY(alert->clickButtonWithTitle(tap));
        }
        // The store page is opened only when the update button is tapped.
        QCOMPARE(m_services->urlOpener().openedUrls,
                 opened ? QList<QUrl>{QUrl(AppConfig::storePageUrl())} : QList<QUrl>());
    }

    void setWindowRootView() {
        WelcomeViewController* splash = showSplash();
        // Switches to the main screen directly, with no fade left running.
        splash->setWindowRootView();
        QVERIFY(qobject_cast<RootViewController*>(m_window->rootViewController()));
        QVERIFY(!m_window->isTransitioning());
    }
};

QTEST_MAIN(TestWelcomeViewController)
#include "TestWelcomeViewController.moc"
