#pragma once

#include <QObject>
#include <QVariantMap>

// The push service's answers to the application, e.g. method "bind" with "user_id", "channel_id", "error_code".
class PushClientDelegate {
public:
    virtual ~PushClientDelegate() = default;
    virtual void onMethod(const QString& method, const QVariantMap& response) = 0;
};

// Remote notifications. The platform half (registration, device token, delivery) is signalled; the push-service
// half (token, channel binding) is called. On a desktop a stand-in plays both halves; see LocalPushClient.
class PushClient : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void setup(const QVariantMap& launchOptions, PushClientDelegate* delegate) = 0;
    // Platform: asks for notification permission; answered by userNotificationSettingsRegistered().
    virtual void registerUserNotificationSettings(int types) = 0;
    // Platform: asks for a device token; answered by deviceTokenReceived().
    virtual void registerForRemoteNotifications() = 0;
    // Push service: remembers the device token, binds a channel (answered through the delegate, method "bind").
    virtual void registerDeviceToken(const QByteArray& token) = 0;
    virtual void bindChannel() = 0;
    virtual void handleNotification(const QVariantMap& payload) = 0;

Q_SIGNALS:
    void userNotificationSettingsRegistered(int types);
    void deviceTokenReceived(const QByteArray& token);
    void remoteNotificationReceived(const QVariantMap& payload);
    void remoteNotificationActionReceived(const QString& identifier, const QVariantMap& payload);
};
