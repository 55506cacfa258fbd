#include "Platform/SingleInstance.h"

#include "Platform/Logging.h"

#include <QDateTime>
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

// Why what is at path is not a lock file that a running client may hold, or nothing when it may be one.
QString whyNotALockFile(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink())
        return QStringLiteral("%1 is a symbolic link, not a lock file").arg(path);
    if (info.isDir())
        return QStringLiteral("%1 is a directory, not a lock file").arg(path);
    if (!info.isFile())
        return QStringLiteral("%1 is not a lock file").arg(path);
    if (!info.isReadable())
        return QStringLiteral("no permission to read the lock file %1").arg(path);
    return {};
}
} // namespace

SingleInstance::SingleInstance(const QString& key, QObject* parent) : QObject(parent) {
    m_runtime = RuntimePath::directory();
    const QString base = RuntimePath::forKey(m_runtime, QStringLiteral("cardclient"), key);
    if (base.isEmpty())
        return;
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

SingleInstance::Claim SingleInstance::claim() {
    if (m_lock)
        return Claim::Claimed;
    m_error.clear();
    if (m_lockPath.isEmpty()) {
        m_error = QStringLiteral("no private runtime directory: %1").arg(m_runtime.problem);
        if (!m_runtime.passOver.isEmpty())
            m_error += QStringLiteral(" (XDG_RUNTIME_DIR: %1)").arg(m_runtime.passOver);
        return Claim::Failed;
    }
    if (!m_runtime.passOver.isEmpty())
        qCWarning(lcPlatform, "XDG_RUNTIME_DIR cannot be used (%s): using %s", qUtf8Printable(m_runtime.passOver),
                  qUtf8Printable(m_runtime.path));
    else if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qCInfo(lcPlatform, "XDG_RUNTIME_DIR is not set: using %s", qUtf8Printable(m_runtime.path));

    auto lock = std::make_unique<QLockFile>(m_lockPath);
    // Never stale by age: only a lock whose process has died is taken over.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        switch (lock->error()) {
        case QLockFile::LockFailedError:
            // QLockFile says the same of anything already at the path; only a lock file is another client's.
            m_error = whyNotALockFile(m_lockPath);
            return m_error.isEmpty() ? Claim::HeldByAnother : Claim::Failed;
        case QLockFile::PermissionError:
            m_error = QStringLiteral("no permission to create the lock file %1").arg(m_lockPath);
            return Claim::Failed;
        default:
            m_error = QStringLiteral("cannot create the lock file %1").arg(m_lockPath);
            return Claim::Failed;
        }
    }
    m_lock = std::move(lock);

    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    // A socket left behind by a client that crashed would block listening; the lock says none is running.
    QLocalServer::removeServer(m_serverPath);
    if (!m_server->listen(m_serverPath))
        qCWarning(lcPlatform, "Single instance: cannot listen for later starts: %s",
                  qUtf8Printable(m_server->errorString()));
    return Claim::Claimed;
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
