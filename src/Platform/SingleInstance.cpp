#include "Platform/SingleInstance.h"

#include "Platform/Logging.h"
#include "Platform/RuntimePath.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>

#include <algorithm>

namespace {
const QByteArray kActivate = QByteArrayLiteral("activate\n");
const QByteArray kDone = QByteArrayLiteral("ok\n");
// A later start that is not yet listening, or a connection attempt refused: try again after this long.
constexpr int kRetryMs = 100;
// A connection that sends more than this without asking is cut off.
constexpr qint64 kMaxRequestBytes = 64;
} // namespace

SingleInstance::SingleInstance(const QString& key, QObject* parent) : QObject(parent) {
    const QString base = RuntimePath::forKey(QStringLiteral("cardclient"), key);
    m_lockPath = base + QStringLiteral(".lock");
    m_serverPath = base + QStringLiteral(".socket");
}

SingleInstance::~SingleInstance() {
    if (m_socket)
        m_socket->disconnect(this);
    // The server goes before the lock: a start that then finds the lock free finds no stale socket either.
    delete m_server;
    m_server = nullptr;
}

bool SingleInstance::claim() {
    if (m_lock)
        return true;
    QDir().mkpath(QFileInfo(m_lockPath).absolutePath());
    auto lock = std::make_unique<QLockFile>(m_lockPath);
    // Never stale by age: only a lock whose process has died is taken over.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    m_lock = std::move(lock);

    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    // A socket left behind by a client that crashed would block listening; the lock says none is running.
    QLocalServer::removeServer(m_serverPath);
    if (!m_server->listen(m_serverPath))
        qCWarning(lcPlatform, "Single instance: cannot listen for later starts: %s",
                  qUtf8Printable(m_server->errorString()));
    return true;
}

void SingleInstance::accept() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->bytesAvailable() > kMaxRequestBytes) {
                socket->abort();
                return;
            }
            if (!socket->canReadLine())
                return;
            const QByteArray line = socket->readLine();
            if (line == kActivate) {
                socket->write(kDone);
                Q_EMIT activationRequested();
            }
            socket->disconnectFromServer();
        });
    }
}

void SingleInstance::activateRunning(std::function<void(bool)> done, int timeoutMs) {
    m_done = std::move(done);
    m_deadline = QDateTime::currentMSecsSinceEpoch() + timeoutMs;
    QTimer::singleShot(0, this, &SingleInstance::tryToReach);
}

void SingleInstance::tryToReach() {
    if (m_socket)
        m_socket->deleteLater();
    m_socket = new QLocalSocket(this);
    QLocalSocket* socket = m_socket;
    connect(socket, &QLocalSocket::connected, this, [socket] { socket->write(kActivate); });
    const auto answered = [socket] { return socket->canReadLine() && socket->readLine() == kDone; };
    connect(socket, &QLocalSocket::readyRead, this, [this, answered] {
        if (answered())
            finishActivation(true);
    });
    connect(socket, &QLocalSocket::errorOccurred, this, [this, socket, answered](QLocalSocket::LocalSocketError) {
        if (socket != m_socket || !m_done)
            return;
        // The running client answers and closes; its answer may still wait to be read.
        if (answered()) {
            finishActivation(true);
            return;
        }
        // The running client may be starting and not listen yet: keep trying until the time is up.
        if (QDateTime::currentMSecsSinceEpoch() + kRetryMs >= m_deadline) {
            finishActivation(false);
            return;
        }
        QTimer::singleShot(kRetryMs, this, &SingleInstance::tryToReach);
    });
    socket->connectToServer(m_serverPath);
    // A client that accepts but never answers.
    const int left = int(std::max<qint64>(0, m_deadline - QDateTime::currentMSecsSinceEpoch()));
    QTimer::singleShot(left, socket, [this, socket] {
        if (socket == m_socket)
            finishActivation(false);
    });
}

void SingleInstance::finishActivation(bool delivered) {
    if (!m_done)
        return;
    const auto done = std::move(m_done);
    m_done = nullptr;
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    done(delivered);
}
