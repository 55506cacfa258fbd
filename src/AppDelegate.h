#pragma once

#include "Platform/PushClient.h"
#include "RootRouter.h"

#include <QObject>
#include <QSize>
#include <QVariantMap>

#include <functional>

// Owns the one window and the process-level events: the launch, going to the background and returning, and the
// push client's registration, binding and notifications. It is also the router that switches the window's root.
class AppDelegate : public QObject, public PushClientDelegate, public RootRouter {
    Q_OBJECT
public:
    explicit AppDelegate(const QSize& screenSize = QSize(320, 568), QObject* parent = nullptr);
    ~AppDelegate() override;

    // The delegate of the running application (the most recently created one), or null.
    static AppDelegate* sharedDelegate();

    Window* window() const { return m_window; }

    // The launch: window, push set-up, notification registration, analytics, first root screen. Returns true.
    bool didFinishLaunchingWithOptions(const QVariantMap& launchOptions = {});
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void applicationWillTerminate() {}

    // Push registration and delivery, as the platform reports them.
    void didRegisterUserNotificationSettings(int types);
    void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& token);
    void didReceiveRemoteNotification(const QVariantMap& payload);
    void handleActionWithIdentifier(const QString& identifier, const QVariantMap& payload,
                                    const std::function<void()>& completionHandler);

    // The push service's answers (only "bind" is looked at).
    void onMethod(const QString& method, const QVariantMap& response) override;

    void showMainScreen(const Window::Transition& transition = {}) override;
    void showLoginScreen() override;
    void showUnlockScreen() override;

    // Launch options key holding the payload of a notification that started the process.
    static inline const QString kLaunchOptionsRemoteNotificationKey = QStringLiteral("remoteNotification");
    // Badge, sound and alert.
    static constexpr int kNotificationTypes = 7;
    // Longer than this in the background, with a gesture pattern stored, and the client locks again.
    static constexpr qint64 kReturnLockMs = 180 * 1000;

private:
    void applicationStateChanged(Qt::ApplicationState state);
    // The window whose root is switched: the delegate's own once launched, else the key window (a screen shown in a
    // window of its own).
    Window* rootWindow() const;

    QSize m_screenSize;
    Window* m_window = nullptr;
    // Set only once the application has been active and then left; a cold launch therefore runs no return logic.
    bool m_inBackground = false;
    bool m_wasActive = false;
};
