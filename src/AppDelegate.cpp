/*
 * Builds the one window at launch and routes the push client's signals into the handlers below. It
 * records when the application leaves the foreground, and on return after too long it puts the
 * splash screen back if a gesture pattern may be stored. A notification payload that cannot be
 * shown as an alert on the main screen is parked in the shared message model with HaveMessage set.
 * The router methods at the end swap the window's root screen.
 */
#include "AppDelegate.h"

#include "DataModel/MessageDataModel.h"
#include "Platform/Analytics.h"
#include "Platform/AppConfig.h"
#include "Platform/Clock.h"
#include "Platform/Logging.h"
#include "Platform/SecureStore.h"
#include "Platform/Services.h"
#include "Platform/SettingsStore.h"
#include "Platform/StoreKeys.h"
#include "RootViewController.h"
#include "Tools/Theme.h"
#include "Tools/tooles.h"
#include "Ui/NavigationController.h"
#include "Ui/Window.h"
#include "ViewControllers/LoginViewController.h"
#include "ViewControllers/UnlockViewController.h"
#include "WelcomePageViewController.h"
#include "WelcomeViewController.h"

#include <QDebug>
#include <QGuiApplication>
#include <QPointer>

namespace {
// Set by each constructor, so the most recently created delegate wins. Cleared by a destructor
// only while it still points at that delegate.
AppDelegate* g_sharedDelegate = nullptr;
} // namespace

AppDelegate::AppDelegate(const QSize& screenSize, QObject* parent) : QObject(parent), m_screenSize(screenSize) {
    g_sharedDelegate = this;
}

AppDelegate::~AppDelegate() {
    // The window is created with new and no parent in the launch method, so the delegate deletes
    // it here.
    delete m_window;
    // An older delegate destroyed after a newer one was made leaves the newer one registered.
    if (g_sharedDelegate == this)
        g_sharedDelegate = nullptr;
}

AppDelegate* AppDelegate::sharedDelegate() {
    return g_sharedDelegate;
}

// UniqueConnection means a second launch call adds no second state-change connection.
bool AppDelegate::didFinishLaunchingWithOptions(const QVariantMap& launchOptions) {
    // Only a launched application goes to the background and returns.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, &AppDelegate::applicationStateChanged,
                Qt::UniqueConnection);
    m_window = new Window(m_screenSize);
    m_window->setObjectName(QStringLiteral("window"));

    PushClient& push = Services::pushClient();
    connect(&push, &PushClient::userNotificationSettingsRegistered, this,
            &AppDelegate::didRegisterUserNotificationSettings);
    connect(&push, &PushClient::deviceTokenReceived, this,
            &AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken);
    connect(&push, &PushClient::remoteNotificationReceived, this, &AppDelegate::didReceiveRemoteNotification);
    // An action on a notification goes through handleActionWithIdentifier with an empty completion
    // handler, so it ends in didReceiveRemoteNotification like a plain delivery.
    connect(&push, &PushClient::remoteNotificationActionReceived, this,
            [this](const QString& identifier, const QVariantMap& payload) {
                handleActionWithIdentifier(identifier, payload, {});
            });
    // The delegate goes in as the PushClientDelegate; the service's answers come back through
    // onMethod.
    push.setup(launchOptions, this);
    // The chain continues by signals: settings registered, then registerForRemoteNotifications,
    // then the device token, then registerDeviceToken and bindChannel.
    push.registerUserNotificationSettings(kNotificationTypes);

    const QVariant launchPayload = launchOptions.value(kLaunchOptionsRemoteNotificationKey);
    // Only a map is kept; an absent key gives an invalid QVariant and is ignored.
    if (launchPayload.typeId() == QMetaType::QVariantMap) {
        MessageDataModel* pending = MessageDataModel::shareMessageDataSource();
        pending->HaveMessage = true;
        pending->messageDic = launchPayload.toMap();
    }

    Services::analytics().start(AppConfig::analyticsKey());

    // A first run opens the welcome pages; every later launch opens the splash screen.
    if (tooles::judgeFirstTime())
        m_window->setRootViewController(new WelcomePageViewController);
    else
        m_window->setRootViewController(new WelcomeViewController);

    Theme::setBackground(m_window, Qt::white);
    m_window->show();
    m_window->activateWindow();
    return true;
}

// Any state other than Active counts as leaving, Inactive included. Trace: launch Active sets
// m_wasActive; Active to Inactive sets m_inBackground and stores the time; Inactive to Hidden does
// nothing more; Hidden to Active clears the flag and runs the return check once.
void AppDelegate::applicationStateChanged(Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) {
        m_wasActive = true;
        if (m_inBackground) {
            m_inBackground = false;
            applicationWillEnterForeground();
        }
    } else if (m_wasActive && !m_inBackground) {
        m_inBackground = true;
        applicationDidEnterBackground();
    }
}

void AppDelegate::applicationDidEnterBackground() {
    Services::settings().setValue(StoreKeys::kLastDate, Services::clock().now());
}

void AppDelegate::applicationWillEnterForeground() {
    SettingsStore& settings = Services::settings();
    // No time stored means the application has never gone to the background, so there is nothing
    // to lock.
    if (!settings.contains(StoreKeys::kLastDate))
        return;
    const QDateTime last = settings.value(StoreKeys::kLastDate).toDateTime();
    const QDateTime now = Services::clock().now();
    // A stored time ahead of now (the clock was set back) or one that cannot be read must not skip the lock.
    const bool expired = !last.isValid() || last > now || last.msecsTo(now) > kReturnLockMs;
    if (!expired)
        return;
    // The read answers in the callback. By then the window may be gone, hence the m_window check.
    Services::secureStore().read(StoreKeys::kGesturePwd, this, [this](const SecureStore::ReadResult& result) {
        // An unreadable store may well hold a pattern: lock rather than let the client open unguarded.
        const bool patternStored = result.status == SecureStore::Status::Error ||
                                   (result.status == SecureStore::Status::Ok && !result.value.isEmpty());
        if (!patternStored || !m_window)
            return;
        qCDebug(lcShell, "Return lock: showing the splash screen again");
        m_window->setRootViewController(new WelcomeViewController);
    });
}

void AppDelegate::didRegisterUserNotificationSettings(int types) {
    // The granted types are not looked at; any registration result moves on to remote
    // registration.
    Q_UNUSED(types)
    Services::pushClient().registerForRemoteNotifications();
}

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& token) {
    PushClient& push = Services::pushClient();
    push.registerDeviceToken(token);
    // The channel is bound after the token is registered. The service's reply arrives in onMethod
    // as "bind".
    push.bindChannel();
}

void AppDelegate::onMethod(const QString& method, const QVariantMap& response) {
    if (method != QLatin1String("bind"))
        return;
    bool ok = false;
    // A missing or non-numeric error_code leaves ok false and counts as failure, like a non-zero
    // code.
    const qint64 errorCode = response.value(QStringLiteral("error_code")).toLongLong(&ok);
    if (!ok || errorCode != 0) {
        qCDebug(lcPush, "Push bind failed");
        return;
    }
    const QString userId = response.value(QStringLiteral("user_id")).toString();
    const QString channelId = response.value(QStringLiteral("channel_id")).toString();
    SettingsStore& settings = Services::settings();
    // For user_id "u1" and channel_id "c9" the stored value is "u1,c9". A missing field is stored
    // empty, as in ",c9".
    settings.setValue(StoreKeys::kDeviceToken, QString(userId + QLatin1Char(',') + channelId));
    settings.setValue(StoreKeys::kDevicePush, true);
}

void AppDelegate::didReceiveRemoteNotification(const QVariantMap& payload) {
    Services::pushClient().handleNotification(payload);
    ViewController* root = m_window ? m_window->rootViewController() : nullptr;
    // Comparing the meta-object matches only a RootViewController itself, not a subclass of it.
    if (root && root->metaObject() == &RootViewController::staticMetaObject) {
        // Guarded so that a tap after the main screen has been deleted opens nothing.
        QPointer<ViewController> presenter = root;
        RootViewController::showMessageAlert(payload, [presenter, payload](int buttonIndex) {
            // Only the second button (index 1) opens the message; any other index just dismisses
            // the alert.
            if (buttonIndex == 1 && presenter)
                RootViewController::openMessage(presenter, payload);
        });
        return;
    }
    // With no main screen at the root, the payload waits in the shared model, replacing any
    // payload already waiting.
    MessageDataModel* pending = MessageDataModel::shareMessageDataSource();
    pending->HaveMessage = true;
    pending->messageDic = payload;
}

void AppDelegate::handleActionWithIdentifier(const QString& identifier, const QVariantMap& payload,
                                             const std::function<void()>& completionHandler) {
    Q_UNUSED(identifier)
    didReceiveRemoteNotification(payload);
    if (completionHandler)
        completionHandler();
}

Window* AppDelegate::rootWindow() const {
    // Before launch there is no own window, so the key window is used.
    return m_window ? m_window : Window::keyWindow();
}

void AppDelegate::showMainScreen(const Window::Transition& transition) {
    // With no window at all, no screen is created. Each call builds a fresh root screen.
    if (Window* window = rootWindow())
        window->setRootViewController(new RootViewController, transition);
}

void AppDelegate::showLoginScreen() {
    if (Window* window = rootWindow())
        window->setRootViewController(new NavigationController(new LoginViewController));
}

void AppDelegate::showUnlockScreen() {
    if (Window* window = rootWindow())
        window->setRootViewController(new UnlockViewController);
}
