#include "Platform/SingleInstance.h"

#include "Platform/Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QByteArray kActivate = QByteArrayLiteral("activate\n");
const QByteArray kDone = QByteArrayLiteral("ok\n");
// A later start that is not yet listening, or a connection attempt refused: try again after this long.
constexpr int kRetryMs = 100;
// A connection that sends more than this without asking is cut off.
constexpr qint64 kMaxRequestBytes = 64;

// Why the lock file at path cannot be opened, for the user. A link is refused rather than followed: the lock is the
// file at this place, not whatever a link there points to.
QString whyNotOpened(const QString& path, int error) {
    switch (error) {
    case ELOOP:
        return QStringLiteral("%1 is a symbolic link, not a lock file").arg(path);
    case EISDIR:
        return QStringLiteral("%1 is a directory, not a lock file").arg(path);
    case EACCES:
    case EPERM:
        return QStringLiteral("no permission to open the lock file %1").arg(path);
    default:
        return QStringLiteral("cannot open the lock file %1: %2").arg(path, qt_error_string(error));
    }
}
} // namespace

SingleInstance::SingleInstance(const QString& realSettingsPath, QObject* parent) : QObject(parent) {
    m_lockPath = realSettingsPath + QStringLiteral(".instance.lock");
    m_runtime = RuntimePath::directory();
    const QString base = RuntimePath::forKey(m_runtime, QStringLiteral("cardclient"), realSettingsPath);
    if (!base.isEmpty())
        m_serverPath = base + QStringLiteral(".socket");
}

SingleInstance::~SingleInstance() {
    if (m_socket)
        m_socket->disconnect(this);
    // The server goes before the lock: a start that then finds the lock free finds no stale socket either.
    delete m_server;
    m_server = nullptr;
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

SingleInstance::Claim SingleInstance::claim() {
    if (m_lockFd >= 0)
        return Claim::Claimed;
    m_error.clear();
    if (m_serverPath.isEmpty()) {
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

    // The settings' folder, made now if this is the first start; QSettings would make it at the first write.
    const QString folder = QFileInfo(m_lockPath).absolutePath();
    if (!QDir().mkpath(folder)) {
        m_error = QStringLiteral("cannot make the folder %1 for the lock file").arg(folder);
        return Claim::Failed;
    }
    const QByteArray native = QFile::encodeName(m_lockPath);
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) {
        m_error = whyNotOpened(m_lockPath, errno);
        return Claim::Failed;
    }
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        m_error = QStringLiteral("%1 is not a lock file").arg(m_lockPath);
        return Claim::Failed;
    }
    // Nothing is written to the file: taking the lock costs no write to the disk on the way to the first screen.
    int locked = -1;
    do
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return Claim::HeldByAnother;
        m_error = QStringLiteral("cannot lock %1: %2").arg(m_lockPath, qt_error_string(error));
        return Claim::Failed;
    }
    m_lockFd = fd;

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
    m_deadline = QDeadlineTimer(timeoutMs);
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
        if (m_deadline.remainingTime() <= kRetryMs) {
            finishActivation(false);
            return;
        }
        QTimer::singleShot(kRetryMs, this, &SingleInstance::tryToReach);
    });
    socket->connectToServer(m_serverPath);
    // A client that accepts but never answers.
    QTimer::singleShot(int(m_deadline.remainingTime()), socket, [this, socket] {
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
