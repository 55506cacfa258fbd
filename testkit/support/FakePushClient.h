#pragma once

#include "Platform/PushClient.h"

#include <QByteArray>
#include <QList>

// Records what the application asks of the push client; the test plays the platform and the push service by
// emitting the signals and answering the delegate itself.
class FakePushClient final : public PushClient {
    Q_OBJECT
public:
    using PushClient::PushClient;

    void setup(const QVariantMap& launchOptions, PushClientDelegate* delegate) override;
    void registerUserNotificationSettings(int types) override { registeredTypes.append(types); }
    void registerForRemoteNotifications() override { ++remoteRegistrations; }
    void registerDeviceToken(const QByteArray& token) override { deviceTokens.append(token); }
    void bindChannel() override { ++bindRequests; }
    void handleNotification(const QVariantMap& payload) override { handledNotifications.append(payload); }

    PushClientDelegate* delegate() const { return m_delegate; }
    // Answers the delegate as the push service would answer a bind.
    void answerBind(const QString& userId, const QString& channelId, int errorCode);
    void answerMethod(const QString& method, const QVariantMap& response);

    int setupCount = 0;
    QVariantMap launchOptions;
    QList<int> registeredTypes;
    int remoteRegistrations = 0;
    QList<QByteArray> deviceTokens;
    int bindRequests = 0;
    QList<QVariantMap> handledNotifications;

private:
    PushClientDelegate* m_delegate = nullptr;
};
