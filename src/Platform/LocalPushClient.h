#pragma once

#include "Platform/PushClient.h"

#include <QByteArray>
#include <QHash>

class DeviceId;
class QLocalServer;
class QLocalSocket;

// The push stand-in of a desktop, playing both halves of PushClient on this machine:
// - the platform half answers the registrations on a later loop turn, with a device token derived from the device
//   identifier;
// - the push-service half binds a channel at once (the delegate hears "bind" on a later loop turn) with a user id
//   and a channel id derived from the registered token;
// - notifications arrive on a local socket, one JSON object per line, or one per connection; anything else is
//   ignored. The client's socket is "cardclient-push-<hash of the settings file's real path>" in the user's private
//   runtime directory (RuntimePath), beside the single-instance socket: only this user can reach it, a client of
//   another settings file listens on a socket of its own instead of taking this one over, and a start through a link
//   to the settings file is the same client. The path is logged at start (cardclient.push, info).
// To send the running client a notification, pipe it, e.g. echo '{"aps":{"alert":"您有一条新消息"},"MessageID":"1"}',
// into either of (with the logged path as PATH):
//   socat - UNIX-CONNECT:PATH
//   python3 -c 'import socket,sys;s=socket.socket(1);s.connect(sys.argv[1]);s.send(open(0,"rb").read())' PATH
class LocalPushClient final : public PushClient {
    Q_OBJECT
public:
    // A connection that sends more than this without a complete notification is cut off.
    static constexpr qsizetype kMaxMessageBytes = 64 * 1024;

    // The socket of the client that keeps its settings in the file whose real path (SettingsStore::resolvedPath) is
    // realSettingsPath.
    static QString serverPathFor(const QString& realSettingsPath);

    // The device identifier must outlive the client. serverPath: where to listen (serverPathFor).
    LocalPushClient(const DeviceId& deviceId, QString serverPath, QObject* parent = nullptr);
    ~LocalPushClient() override;

    // Also starts listening for notifications. The delegate must outlive the client (or be replaced by null).
    void setup(const QVariantMap& launchOptions, PushClientDelegate* delegate) override;
    void registerUserNotificationSettings(int types) override;
    void registerForRemoteNotifications() override;
    void registerDeviceToken(const QByteArray& token) override;
    // Without a registered token there is nothing to bind: the answer carries a non-zero error code.
    void bindChannel() override;
    void handleNotification(const QVariantMap& payload) override;

    bool isListening() const;
    // The socket's path, for a developer to send notifications to.
    QString serverPath() const;

private:
    struct Connection {
        QByteArray pending; // bytes after the last complete line
        QByteArray all;     // everything so far, kept only until a line has made a notification
        bool delivered = false;
    };
    void accept();
    void receive(QLocalSocket* socket);
    void finish(QLocalSocket* socket);
    bool deliver(const QByteArray& json);

    const DeviceId& m_deviceId;
    QString m_serverPath;
    QLocalServer* m_server = nullptr;
    PushClientDelegate* m_delegate = nullptr;
    QByteArray m_token;
    QHash<QLocalSocket*, Connection> m_connections;
};
