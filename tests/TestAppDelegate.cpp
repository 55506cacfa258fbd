/*
 * Runs AppDelegate from launch with test services (settings, secure store, clock, analytics and a
 * fake push client) and a FakeStation whose host is set as DataModel's domain. launch() creates
 * the delegate and, from then on, records the class name of every root the window receives in
 * m_roots; launchToLogin flags the guide as seen, launches, waits for the login navigation and
 * clears that record. Tests then emit application state changes and push client signals, tap
 * alerts, and check settings, secure store operations, roots and the station's requests. init
 * resets the shared data models, and cleanup destroys the delegate, waits for requests still in
 * flight, then drops the station and services, in that order.
 */
#include "AppDelegate.h"
#include "DataModel/DataModel.h"
#include "DataModel/MessageDataModel.h"
#include "Platform/AppConfig.h"
#include "Platform/SettingsStore.h"
#include "RootViewController.h"
#include "Ui/AlertView.h"
#include "Ui/NavigationController.h"
#include "Ui/Window.h"
#include "ViewControllers/LoginViewController.h"
#include "ViewControllers/NoticeDetailsViewController.h"
#include "WelcomePageViewController.h"
#include "WelcomeViewController.h"
#include "support/AlertDriver.h"
#include "support/FakeStation.h"
#include "support/ScreenDriver.h"
#include "support/ScreenFixture.h"
#include "support/TestServices.h"

#include <QGuiApplication>
#include <QTest>

#include <memory>

namespace {
// Alerts with this title are the notification alerts; all other visible alerts are ignored.
const QString kMessageAlertTitle = QStringLiteral("新消息通知");

// MessageID is inserted only for a valid variant, so the "missing id" row sends a payload without
// the key.
QVariantMap payload(const QString& alert, const QVariant& messageId) {
    QVariantMap map{{QStringLiteral("aps"), QVariantMap{{QStringLiteral("alert"), alert}}}};
    if (messageId.isValid())
        map.insert(QStringLiteral("MessageID"), messageId);
    return map;
}

QList<AlertView*> messageAlerts() {
    QList<AlertView*> alerts;
    for (AlertView* alert : AlertView::visibleAlerts()) {
        if (alert->title() == kMessageAlertTitle)
            alerts.append(alert);
    }
    return alerts;
}

// Lets every answer already queued (the secure store's, deferred routing) run.
void drainQueuedCalls() {
    // The lambda is queued behind calls already posted, so once it has run those have run too;
    // QTRY_VERIFY keeps processing events until it has.
    bool done = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&done] { done = true; }, Qt::QueuedConnection);
    QTRY_VERIFY(done);
}

// A ReadMessage request without a PID shows as "<absent>", so it still counts and fails the
// comparison.
QStringList readMessageIds(const FakeStation& station) {
    QStringList ids;
    for (const FakeStation::Received& request : station.requests()) {
        if (request.methodName == QLatin1String("apiMobile.Customer.ReadMessage"))
            ids.append(request.value(QStringLiteral("PID")).value_or(QStringLiteral("<absent>")));
    }
    return ids;
}
} // namespace

class TestAppDelegate : public QObject {
    Q_OBJECT

private:
    // Kept apart from the delegate so a second launch in one test reads what the first wrote.
    std::unique_ptr<TestServices> m_services;
    std::unique_ptr<FakeStation> m_station;
    std::unique_ptr<AppDelegate> m_delegate;
    QStringList m_roots; // class names of the roots the window was given, in order

    // Connects only after didFinishLaunchingWithOptions returns, so the root set during launch is
    // not recorded; only later changes are.
    void launch(const QVariantMap& options = {}) {
        m_delegate = std::make_unique<AppDelegate>();
        QVERIFY(m_delegate->didFinishLaunchingWithOptions(options));
        connect(m_delegate->window(), &Window::rootViewControllerChanged, this, [this](ViewController* root) {
            // Records "null" when the root is cleared.
            m_roots.append(QString::fromLatin1(root ? root->metaObject()->className() : "null"));
        });
    }

    // A later launch (the guide pages were seen) that ends on the login screen: no saved credentials.
    void launchToLogin() {
        // The flag set to true means the guide pages were already seen, so launch goes to the
        // splash screen.
        m_services->settings().setValue(QStringLiteral("isfirstenter"), true);
        launch();
        QTRY_VERIFY(qobject_cast<NavigationController*>(m_delegate->window()->rootViewController()));
        QVERIFY(ScreenDriver::waitForTransitions());
        // Clears the roots from launch so a test sees only the changes it causes.
        m_roots.clear();
    }

    RootViewController* showMainScreen() {
        auto* main = new RootViewController;
        m_delegate->window()->setRootViewController(main);
        return main;
    }

    // The station is given the same key the model signs with, so signatureValid reports whether
    // requests were signed with it.
    void logIn() {
        DataModel* model = DataModel::shareDataSource();
        model->UserIsLogin = true;
        model->CustomerID = QStringLiteral("12");
        model->SKStr = QStringLiteral("signing-key");
        m_station->setSigningKey(QStringLiteral("signing-key"));
    }

    // Emits the signal the platform would, letting tests step the delegate through activation
    // changes.
    static void setApplicationState(Qt::ApplicationState state) { Q_EMIT qGuiApp->applicationStateChanged(state); }

private Q_SLOTS:
    void init() {
        m_services = std::make_unique<TestServices>();
        // Both data models are process-wide singletons, so each test starts them from reset.
        DataModel::shareDataSource()->reset();
        MessageDataModel::shareMessageDataSource()->reset();
        // Every request of the main screen's tabs lands here and succeeds without records.
        m_station = std::make_unique<FakeStation>();
        // Every request the app makes goes to this station's host.
        DataModel::shareDataSource()->DomainName = m_station->host();
        m_roots.clear();
    }

    void cleanup() {
        // The delegate goes first so nothing new starts while the remaining requests are waited
        // for.
        m_delegate.reset();
        // Requests still on their way finish against the station before it goes.
        QVERIFY(ScreenFixture::waitForRequests());
        m_station.reset();
        m_services.reset();
    }

    void firstThenSecondLaunch() {
        launch();
        QVERIFY(qobject_cast<WelcomePageViewController*>(m_delegate->window()->rootViewController()));
        // Recorded before the guide is shown, so ending the process now still skips it next time.
        QCOMPARE(m_services->settings().value(QStringLiteral("isfirstenter")).toBool(), true);
        QVERIFY(m_delegate->window()->isVisible());
        // Analytics is started once, with the configured key.
        QCOMPARE(m_services->analytics().startedKeys, QStringList{AppConfig::analyticsKey()});
        // Destroying the delegate stands for the process ending; reopenSettings then reads the
        // persisted settings as a restart would.
        m_delegate.reset();

        m_services->reopenSettings();
        launch();
        QVERIFY(qobject_cast<WelcomeViewController*>(m_delegate->window()->rootViewController()));
        // Nothing saved: the splash screen goes on to the login screen by itself.
        QTRY_COMPARE(m_roots, QStringList{QStringLiteral("NavigationController")});
        auto* navigation = qobject_cast<NavigationController*>(m_delegate->window()->rootViewController());
        QVERIFY(qobject_cast<LoginViewController*>(navigation->topViewController()));
    }

    void pushRegistrationAndBinding() {
        launchToLogin();
        FakePushClient& push = m_services->pushClient();
        QCOMPARE(push.setupCount, 1);
        QCOMPARE(push.delegate(), m_delegate.get());
        QCOMPARE(push.registeredTypes, QList<int>{AppDelegate::kNotificationTypes});
        QCOMPARE(push.remoteRegistrations, 0);

        // Remote registration waits for the user notification settings; before this signal the
        // count stays at 0.
        Q_EMIT push.userNotificationSettingsRegistered(AppDelegate::kNotificationTypes);
        QCOMPARE(push.remoteRegistrations, 1);
        // The token reaches the push client and one bind request follows.
        Q_EMIT push.deviceTokenReceived(QByteArray::fromHex("c0ffee"));
        QCOMPARE(push.deviceTokens, QList<QByteArray>{QByteArray::fromHex("c0ffee")});
        QCOMPARE(push.bindRequests, 1);
    }

    void bindAnswer_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariantMap>("answer");
        QTest::addColumn<bool>("stored");
        // Builds a bind answer; error_code is left out when the variant is invalid.
        const auto bind = [](const QVariant& code) {
            QVariantMap answer{{QStringLiteral("user_id"), QStringLiteral("6823001")},
                               {QStringLiteral("channel_id"), QStringLiteral("4107719")}};
            if (code.isValid())
                answer.insert(QStringLiteral("error_code"), code);
            return answer;
        };
        // Code 0, as a number or as text, stores the binding; any other code, a missing code or
        // another method leaves the earlier value.
        QTest::newRow("success") << "bind" << bind(0) << true;
        QTest::newRow("success as text") << "bind" << bind(QStringLiteral("0")) << true;
        QTest::newRow("error code") << "bind" << bind(30607) << false;
        QTest::newRow("no error code") << "bind" << bind(QVariant()) << false;
        QTest::newRow("other method") << "unbind" << bind(0) << false;
    }

    void bindAnswer() {
        QFETCH(QString, method);
        QFETCH(QVariantMap, answer);
        QFETCH(bool, stored);
        launchToLogin();
        SettingsStore& settings = m_services->settings();
        settings.setValue(QStringLiteral("DeviceToken"), QStringLiteral("111,222"));

        m_services->pushClient().answerMethod(method, answer);
        // The stored token is user_id and channel_id joined by a comma.
        QCOMPARE(settings.value(QStringLiteral("DeviceToken")).toString(),
                 stored ? QStringLiteral("6823001,4107719") : QStringLiteral("111,222"));
        // DevicePush is written only when the binding is stored.
        QCOMPARE(settings.contains(QStringLiteral("DevicePush")), stored);
        if (stored) {
            QCOMPARE(settings.value(QStringLiteral("DevicePush")).toBool(), true);
            // Written through: a restart reads the same binding.
            QCOMPARE(m_services->reopenSettings().value(QStringLiteral("DeviceToken")).toString(),
                     QStringLiteral("6823001,4107719"));
        }
    }

    void failedBindKeepsEarlierBinding() {
        launchToLogin();
        FakePushClient& push = m_services->pushClient();
        push.answerBind(QStringLiteral("1"), QStringLiteral("2"), 0);
        // The failed second bind (code 1) leaves "1,2" in place; the third, with code 0, replaces
        // it.
        push.answerBind(QStringLiteral("3"), QStringLiteral("4"), 1);
        QCOMPARE(m_services->settings().value(QStringLiteral("DeviceToken")).toString(), QStringLiteral("1,2"));
        QCOMPARE(m_services->settings().value(QStringLiteral("DevicePush")).toBool(), true);
        push.answerBind(QStringLiteral("5"), QStringLiteral("6"), 0);
        QCOMPARE(m_services->settings().value(QStringLiteral("DeviceToken")).toString(), QStringLiteral("5,6"));
    }

    void returnLock_data() {
        QTest::addColumn<qint64>("awayMs");
        // Pattern 3 leaves the key unset and makes reads of the secure store fail.
        QTest::addColumn<int>("pattern"); // 0 none, 1 stored, 2 empty text, 3 store unreadable
        QTest::addColumn<bool>("locks");
        // 180 s away does not lock and 181 s does, so the limit lies between them; a negative gap,
        // from a clock set back, locks too.
        QTest::newRow("180 s") << qint64(180000) << 1 << false;
        QTest::newRow("181 s") << qint64(181000) << 1 << true;
        QTest::newRow("clock set back") << qint64(-60000) << 1 << true;
        QTest::newRow("181 s without pattern") << qint64(181000) << 0 << false;
        QTest::newRow("181 s with empty pattern") << qint64(181000) << 2 << false;
        // An unreadable store locks after 181 s but not after 10 s, so the elapsed time is checked
        // as well.
        QTest::newRow("181 s, store unreadable") << qint64(181000) << 3 << true;
        QTest::newRow("10 s, store unreadable") << qint64(10000) << 3 << false;
    }

    void returnLock() {
        QFETCH(qint64, awayMs);
        QFETCH(int, pattern);
        QFETCH(bool, locks);
        launchToLogin();
        MemorySecureStore& secrets = m_services->secureStore();
        if (pattern == 1)
            secrets.setValue(QStringLiteral("GesturePwd"), QStringLiteral("12369"));
        else if (pattern == 2)
            secrets.setValue(QStringLiteral("GesturePwd"), QString());
        // The login screen is showing; the lock applies to it as to any screen.
        ViewController* before = m_delegate->window()->rootViewController();

        // Going inactive writes lastDate from the clock, which the next line checks before time
        // moves on.
        setApplicationState(Qt::ApplicationActive);
        setApplicationState(Qt::ApplicationInactive);
        QCOMPARE(m_services->settings().value(QStringLiteral("lastDate")).toDateTime(), m_services->clock().now());
        m_services->clock().advance(awayMs);
        // Reads fail only from the return on, after lastDate was written.
        secrets.failReads = pattern == 3;
        setApplicationState(Qt::ApplicationActive);
        // The secure store's answer and the routing it leads to are queued, so they run only here.
        drainQueuedCalls();

        if (locks) {
            // A lock replaces the root with a new splash screen first, then the login navigation.
            QCOMPARE(m_roots.value(0), QStringLiteral("WelcomeViewController"));
            // The new splash screen logs in again; with nothing saved it ends on the login screen.
            QTRY_COMPARE(m_roots.size(), 2);
            QCOMPARE(m_roots.at(1), QStringLiteral("NavigationController"));
        } else {
            // No lock means no root change at all and the login screen stays.
            QCOMPARE(m_roots, QStringList());
            QCOMPARE(m_delegate->window()->rootViewController(), before);
        }
    }

    void coldLaunchRunsNoReturnLogic() {
        SettingsStore& settings = m_services->settings();
        settings.setValue(QStringLiteral("isfirstenter"), true);
        // An hour since lastDate and a saved pattern, which would lock on a return from the
        // background.
        settings.setValue(QStringLiteral("lastDate"), m_services->clock().now().addSecs(-3600));
        m_services->secureStore().setValue(QStringLiteral("GesturePwd"), QStringLiteral("1235"));
        launch();
        ViewController* splash = m_delegate->window()->rootViewController();
        QVERIFY(qobject_cast<WelcomeViewController*>(splash));

        // The first activation after the launch is no return from the background.
        setApplicationState(Qt::ApplicationActive);
        drainQueuedCalls();
        QVERIFY(!m_roots.contains(QStringLiteral("WelcomeViewController")));
        // The first activation reads no pattern and leaves lastDate as it was.
        QVERIFY(!m_services->secureStore().operations.contains(QStringLiteral("read:GesturePwd")));
        QCOMPARE(settings.value(QStringLiteral("lastDate")).toDateTime(), m_services->clock().now().addSecs(-3600));
    }

    void launchedByNotificationParksIt() {
        const QVariantMap message = payload(QStringLiteral("订单已发货"), QStringLiteral("88"));
        m_services->settings().setValue(QStringLiteral("isfirstenter"), true);
        // Launch options carry the notification under the delegate's remote notification key.
        launch({{AppDelegate::kLaunchOptionsRemoteNotificationKey, message}});
        MessageDataModel* pending = MessageDataModel::shareMessageDataSource();
        // The notification is parked in MessageDataModel until the main screen can show it.
        QVERIFY(pending->HaveMessage);
        QCOMPARE(pending->messageDic, message);
        QCOMPARE(m_services->pushClient().launchOptions.value(AppDelegate::kLaunchOptionsRemoteNotificationKey),
                 QVariant(message));
        // Not on the splash or login screen: only the main screen shows it.
        QTRY_VERIFY(qobject_cast<NavigationController*>(m_delegate->window()->rootViewController()));
        QVERIFY(messageAlerts().isEmpty());
        // Making the main screen the root shows the parked notification as one alert.
        showMainScreen();
        QTRY_COMPARE(messageAlerts().size(), 1);
        QCOMPARE(messageAlerts().first()->message(), QStringLiteral("订单已发货"));
    }

    void notificationWhileMainScreenIsRoot() {
        launchToLogin();
        showMainScreen();
        const QVariantMap message = payload(QStringLiteral("您有一条新消息"), QStringLiteral("77"));
        Q_EMIT m_services->pushClient().remoteNotificationReceived(message);

        // The push client handles the notification once.
        QCOMPARE(m_services->pushClient().handledNotifications, QList<QVariantMap>{message});
        QCOMPARE(messageAlerts().size(), 1);
        AlertView* alert = messageAlerts().first();
        QCOMPARE(alert->message(), QStringLiteral("您有一条新消息"));
        // Two buttons, 忽略 at index 0 as cancel, then 查看.
        QCOMPARE(alert->buttonTitles(), QStringList({QStringLiteral("忽略"), QStringLiteral("查看")}));
        QCOMPARE(alert->cancelButtonIndex(), 0);
        // With the main screen already root the alert shows at once and nothing is parked.
        QVERIFY(!MessageDataModel::shareMessageDataSource()->HaveMessage);
        QVERIFY(alert->clickButtonWithTitle(QStringLiteral("忽略")));
        QVERIFY(messageAlerts().isEmpty());
    }

    void notificationWhileMainScreenPresentsAnother() {
        launchToLogin();
        logIn();
        RootViewController* main = showMainScreen();
        // A presented navigation sits above the main screen; the alert still appears.
        main->presentViewController(new NavigationController(new NoticeDetailsViewController), false);
        QVERIFY(ScreenDriver::waitForTransitions());
        Q_EMIT m_services->pushClient().remoteNotificationReceived(payload(QStringLiteral("新"), QStringLiteral("5")));
        QCOMPARE(messageAlerts().size(), 1);
    }

    void notificationWhileAnotherScreenIsRoot() {
        launchToLogin(); // the login screen is the root
        const QVariantMap first = payload(QStringLiteral("第一条"), QStringLiteral("1"));
        const QVariantMap second = payload(QStringLiteral("第二条"), QStringLiteral("2"));
        Q_EMIT m_services->pushClient().remoteNotificationReceived(first);
        Q_EMIT m_services->pushClient().remoteNotificationReceived(second);
        QVERIFY(messageAlerts().isEmpty());
        MessageDataModel* pending = MessageDataModel::shareMessageDataSource();
        QVERIFY(pending->HaveMessage);
        // Only the latest notification is kept; the second replaced the first.
        QCOMPARE(pending->messageDic, second);

        RootViewController* main = showMainScreen();
        QTRY_COMPARE(messageAlerts().size(), 1);
        QCOMPARE(messageAlerts().first()->message(), QStringLiteral("第二条"));
        // Further layout passes while the alert is open show no second alert.
        m_delegate->window()->resize(320, 600);
        m_delegate->window()->resize(320, 568);
        QCoreApplication::processEvents();
        QCOMPARE(messageAlerts().size(), 1);

        QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("忽略")));
        QVERIFY(!pending->HaveMessage);
        // Ignoring clears the parked flag but leaves the message map in place.
        QCOMPARE(pending->messageDic, second);
        // Another layout with the flag cleared shows no alert.
        main->resize(320, 500);
        QCoreApplication::processEvents();
        QVERIFY(messageAlerts().isEmpty());
    }

    void openMessage_data() {
        QTest::addColumn<bool>("parked");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QVariant>("messageId");
        QTest::addColumn<QString>("opened"); // the PID shown, "" when nothing opens
        QTest::newRow("arrival, logged in") << false << true << QVariant(QStringLiteral("77")) << "77";
        QTest::newRow("arrival, not logged in") << false << false << QVariant(QStringLiteral("77")) << "";
        QTest::newRow("parked, logged in") << true << true << QVariant(QStringLiteral("78")) << "78";
        QTest::newRow("parked, not logged in") << true << false << QVariant(QStringLiteral("78")) << "";
        QTest::newRow("numeric id") << false << true << QVariant(1234) << "1234";
        QTest::newRow("missing id") << false << true << QVariant() << "";
        // A list as the id opens nothing, like a missing id.
        QTest::newRow("id of a wrong type") << true << true << QVariant(QVariantList{1}) << "";
    }

    void openMessage() {
        QFETCH(bool, parked);
        QFETCH(bool, loggedIn);
        QFETCH(QVariant, messageId);
        QFETCH(QString, opened);
        launchToLogin();
        if (loggedIn)
            logIn();
        const QVariantMap message = payload(QStringLiteral("您有一条新消息"), messageId);
        // Parked: the notification arrives before the main screen is root; arrival: after.
        if (parked) {
            Q_EMIT m_services->pushClient().remoteNotificationReceived(message);
            showMainScreen();
        } else {
            showMainScreen();
            Q_EMIT m_services->pushClient().remoteNotificationReceived(message);
        }
        QTRY_COMPARE(messageAlerts().size(), 1);
        QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("查看")));
        // Tapping 查看 clears the parked flag whether or not anything opens.
        QVERIFY(!MessageDataModel::shareMessageDataSource()->HaveMessage);
        QVERIFY(ScreenDriver::waitForTransitions());
        drainQueuedCalls();

        Window* window = m_delegate->window();
        if (opened.isEmpty()) {
            // Nothing is presented above the root and no read request is sent.
            QCOMPARE(window->topViewController(), window->rootViewController());
            QCOMPARE(readMessageIds(*m_station), QStringList());
            return;
        }
        auto* navigation = qobject_cast<NavigationController*>(window->topViewController());
        QVERIFY(navigation);
        auto* details = qobject_cast<NoticeDetailsViewController*>(navigation->topViewController());
        QVERIFY(details);
        QCOMPARE(details->PID, Arg(opened));
        // The detail screen opens with DType 1 and the title 消息详情, inside a presented navigation
        // with a dismiss button.
        QCOMPARE(details->DType, 1);
        QCOMPARE(details->NavTitleText, QStringLiteral("消息详情"));
        QVERIFY(details->dismissButton);
        // Marked read once the detail is shown.
        QTRY_COMPARE(readMessageIds(*m_station), QStringList{opened});
        QVERIFY(m_station->requests().last().signatureValid);
    }

    void notificationActionBehavesLikeArrival() {
        launchToLogin();
        showMainScreen();
        int completions = 0;
        // The completion block runs once, during the call.
        m_delegate->handleActionWithIdentifier(QStringLiteral("any-action"), payload(QStringLiteral("a"), 1),
                                               [&completions] { ++completions; });
        QCOMPARE(completions, 1);
        QCOMPARE(messageAlerts().size(), 1);
        QCOMPARE(m_services->pushClient().handledNotifications.size(), 1);
    }
};

QTEST_MAIN(TestAppDelegate)
#include "TestAppDelegate.moc"
