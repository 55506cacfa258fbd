#include "Platform/LocalPushClient.h"

#include "Platform/DeviceId.h"
#include "Platform/Logging.h"
#include "Platform/RuntimePath.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QtEndian>

namespace {
QString decimalId(const QByteArray& digest, int offset) {
    // Service ids are decimal numbers; a comma or blank inside one would break the saved "DeviceToken".
    return QString::number(qFromBigEndian<quint64>(digest.constData() + offset) >> 1);
}
} // namespace

QString LocalPushClient::serverPathFor(const QString& realSettingsPath) {
    return RuntimePath::forKey(QStringLiteral("cardclient-push"), realSettingsPath);
}

LocalPushClient::LocalPushClient(const DeviceId& deviceId, QString serverPath, QObject* parent)
    : PushClient(parent), m_deviceId(deviceId), m_serverPath(std::move(serverPath)) {}

LocalPushClient::~LocalPushClient() {
    // Closing the sockets below must not call back into a client that is half gone.
    const QList<QLocalSocket*> sockets = m_connections.keys();
    for (QLocalSocket* socket : sockets)
        socket->disconnect(this);
    delete m_server;
}

void LocalPushClient::setup(const QVariantMap& launchOptions, PushClientDelegate* delegate) {
    Q_UNUSED(launchOptions) // the application parks a launch notification itself
    m_delegate = delegate;
    if (m_server)
        return;
    m_server = new QLocalServer(this);
    // Only this user may send notifications to the client.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &LocalPushClient::accept);
    // A socket file left behind by a client of the same settings that crashed would block listening; a running one
    // would have held this start back (SingleInstance).
    QLocalServer::removeServer(m_serverPath);
    if (!m_server->listen(m_serverPath))
        qCWarning(lcPush) << "Push stand-in: cannot listen for notifications:" << m_server->errorString();
    else
        qCInfo(lcPush) << "Push stand-in: notifications accepted on" << m_server->fullServerName();
}

void LocalPushClient::registerUserNotificationSettings(int types) {
    QTimer::singleShot(0, this, [this, types] { Q_EMIT userNotificationSettingsRegistered(types); });
}

void LocalPushClient::registerForRemoteNotifications() {
    // 32 bytes like a phone's device token, stable for the device.
    const QByteArray token = QCryptographicHash::hash(
        QByteArray("cardclient push token:" + m_deviceId.identifier().toLatin1()), QCryptographicHash::Sha256);
    QTimer::singleShot(0, this, [this, token] { Q_EMIT deviceTokenReceived(token); });
}

void LocalPushClient::registerDeviceToken(const QByteArray& token) {
    m_token = token;
}

void LocalPushClient::bindChannel() {
    QVariantMap answer;
    if (m_token.isEmpty()) {
        answer = {{QStringLiteral("user_id"), QString()},
                  {QStringLiteral("channel_id"), QString()},
                  {QStringLiteral("error_code"), 1}};
    } else {
        const QByteArray digest =
            QCryptographicHash::hash(QByteArray("cardclient push bind:" + m_token), QCryptographicHash::Sha256);
        answer = {{QStringLiteral("user_id"), decimalId(digest, 0)},
                  {QStringLiteral("channel_id"), decimalId(digest, 8)},
                  {QStringLiteral("error_code"), 0}};
    }
    QTimer::singleShot(0, this, [this, answer] {
        if (m_delegate)
            m_delegate->onMethod(QStringLiteral("bind"), answer);
    });
}

void LocalPushClient::handleNotification(const QVariantMap& payload) {
    Q_UNUSED(payload) // a real service counts deliveries here; the stand-in has nobody to tell
}

bool LocalPushClient::isListening() const {
    return m_server && m_server->isListening();
}

QString LocalPushClient::serverPath() const {
    return m_server ? m_server->fullServerName() : QString();
}

void LocalPushClient::accept() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        m_connections.insert(socket, {});
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { receive(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { finish(socket); });
        // Data, and even the end, may have come with the connection already.
        receive(socket);
        if (socket->state() == QLocalSocket::UnconnectedState)
            finish(socket);
    }
}

void LocalPushClient::receive(QLocalSocket* socket) {
    const auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    Connection& c = *it;
    c.pending += socket->readAll();
    qsizetype newline;
    while ((newline = c.pending.indexOf('\n')) >= 0) {
        const QByteArray line = c.pending.left(newline + 1);
        c.pending.remove(0, newline + 1);
        if (!c.delivered)
            c.all += line;
        const QByteArray trimmed = line.trimmed();
        if (!trimmed.isEmpty() && deliver(trimmed))
            c.delivered = true;
    }
    if (c.pending.size() > kMaxMessageBytes || (!c.delivered && c.all.size() > kMaxMessageBytes)) {
        qCWarning(lcPush) << "Push stand-in: dropped an oversized notification";
        m_connections.erase(it);
        socket->abort();
        socket->deleteLater();
    }
}

void LocalPushClient::finish(QLocalSocket* socket) {
    receive(socket);
    const auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    const Connection c = *it;
    m_connections.erase(it);
    socket->deleteLater();

    // The last line may lack its newline; a connection that made no notification line by line may hold one JSON
    // object spread over several lines.
    const QByteArray rest = c.pending.trimmed();
    if (!rest.isEmpty() && deliver(rest))
        return;
    if (!c.delivered) {
        const QByteArray all = QByteArray(c.all + c.pending).trimmed();
        if (!all.isEmpty() && all != rest && deliver(all))
            return;
    }
    if (!rest.isEmpty() || (!c.delivered && !c.all.trimmed().isEmpty()))
        qCWarning(lcPush) << "Push stand-in: ignored input that is not a JSON object";
}

bool LocalPushClient::deliver(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    Q_EMIT remoteNotificationReceived(document.object().toVariantMap());
    return true;
}
