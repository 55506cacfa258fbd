#include "Platform/SingleInstance.h"

#include "Platform/Logging.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <cerrno>
#include <filesystem>
#include <system_error>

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
// A link is refused rather than followed: the lock is the file at this place, not whatever a link there points to.
constexpr int kOpenFlags = O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;

// Why the lock file at path cannot be opened, for the user.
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

// Something other than a lock file is where the lock file goes.
bool inTheWay(int error) {
    return error == ELOOP || error == EISDIR;
}

bool isRegularFile(int fd) {
    struct stat status = {};
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}
} // namespace

SingleInstance::FileCalls SingleInstance::systemCalls() {
    return {[](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
            [](int fd, int operation) { return ::flock(fd, operation); }};
}

SingleInstance::SingleInstance(const QString& realSettingsPath, QObject* parent)
    : QObject(parent), m_calls(systemCalls()) {
    m_lockPath = realSettingsPath + QStringLiteral(".instance.lock");
    m_runtime = RuntimePath::directory();
    const QString base = RuntimePath::forKey(m_runtime, QStringLiteral("cardclient"), realSettingsPath);
    if (!base.isEmpty()) {
        m_serverPath = base + QStringLiteral(".socket");
        m_runtimeLockPath = base + QStringLiteral(".lock");
    }
}

SingleInstance::~SingleInstance() {
    if (m_socket)
        m_socket->disconnect(this);
    // The server goes before the locks: a start that then finds them free finds no stale socket either.
    delete m_server;
    m_server = nullptr;
    if (m_runtimeLockFd >= 0)
        ::close(m_runtimeLockFd);
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

SingleInstance::Claim SingleInstance::claim() {
    if (m_claimed)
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

    // Nothing is written to either file: taking the locks costs no write to the disk on the way to the first screen.
    int fileFd = -1;
    QString whyNoFile;
    switch (openLockFile(&fileFd, &whyNoFile)) {
    case Opened::InTheWay:
        m_error = whyNoFile;
        return Claim::Failed;
    case Opened::CannotMake:
        break;
    case Opened::Open:
        if (const int error = lockExclusively(fileFd); error != 0) {
            ::close(fileFd);
            fileFd = -1;
            if (error == EWOULDBLOCK)
                return Claim::HeldByAnother;
            whyNoFile = QStringLiteral("cannot lock %1: %2").arg(m_lockPath, qt_error_string(error));
        }
        break;
    }

    int runtimeFd = -1;
    QString whyNoRuntime;
    if (openRuntimeLock(&runtimeFd, &whyNoRuntime)) {
        if (const int error = lockExclusively(runtimeFd); error != 0) {
            ::close(runtimeFd);
            runtimeFd = -1;
            if (error == EWOULDBLOCK) {
                if (fileFd >= 0)
                    ::close(fileFd);
                return Claim::HeldByAnother;
            }
            whyNoRuntime = QStringLiteral("cannot lock %1: %2").arg(m_runtimeLockPath, qt_error_string(error));
        }
    }
    if (fileFd < 0 && runtimeFd < 0) {
        m_error = QStringLiteral("%1, and %2").arg(whyNoFile, whyNoRuntime);
        return Claim::Failed;
    }
    if (fileFd < 0)
        qCWarning(lcPlatform, "Single instance: %s; locking %s instead", qUtf8Printable(whyNoFile),
                  qUtf8Printable(m_runtimeLockPath));
    else if (runtimeFd < 0)
        // No start can hold it then: the lock beside the settings file decides alone.
        qCWarning(lcPlatform, "Single instance: %s", qUtf8Printable(whyNoRuntime));
    m_lockFd = fileFd;
    m_runtimeLockFd = runtimeFd;
    m_claimed = true;
    listen();
    return Claim::Claimed;
}

SingleInstance::Opened SingleInstance::openLockFile(int* fd, QString* why) {
    // The settings' folder, made now if this is the first start; QSettings would make it at the first write.
    const QString folder = QFileInfo(m_lockPath).absolutePath();
    std::error_code made;
    std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), made);
    if (made) {
        *why = QStringLiteral("cannot make the folder %1 for the lock file: %2")
                   .arg(folder, QString::fromStdString(made.message()));
        return Opened::CannotMake;
    }
    const QByteArray native = QFile::encodeName(m_lockPath);
    *fd = m_calls.open(native.constData(), O_RDWR | O_CREAT | kOpenFlags, 0600);
    if (*fd < 0) {
        int error = errno;
        if (inTheWay(error)) {
            *why = whyNotOpened(m_lockPath, error);
            return Opened::InTheWay;
        }
        // A lock needs no write access: a lock file this user may only read is locked as it is.
        *fd = m_calls.open(native.constData(), O_RDONLY | kOpenFlags, 0);
        // Missing, it is why it could not be made that tells.
        if (*fd < 0 && errno != ENOENT)
            error = errno;
        if (*fd < 0) {
            *why = whyNotOpened(m_lockPath, error);
            return inTheWay(error) ? Opened::InTheWay : Opened::CannotMake;
        }
    }
    if (!isRegularFile(*fd)) {
        ::close(*fd);
        *fd = -1;
        *why = QStringLiteral("%1 is not a lock file").arg(m_lockPath);
        return Opened::InTheWay;
    }
    return Opened::Open;
}

bool SingleInstance::openRuntimeLock(int* fd, QString* why) {
    *fd = m_calls.open(QFile::encodeName(m_runtimeLockPath).constData(), O_RDWR | O_CREAT | kOpenFlags, 0600);
    if (*fd < 0) {
        *why = whyNotOpened(m_runtimeLockPath, errno);
        return false;
    }
    if (!isRegularFile(*fd)) {
        ::close(*fd);
        *fd = -1;
        *why = QStringLiteral("%1 is not a lock file").arg(m_runtimeLockPath);
        return false;
    }
    return true;
}

int SingleInstance::lockExclusively(int fd) {
    int locked = -1;
    do
        locked = m_calls.lock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    return locked == 0 ? 0 : errno;
}

void SingleInstance::listen() {
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    // A socket left behind by a client that crashed would block listening; the lock says none is running.
    QLocalServer::removeServer(m_serverPath);
    if (!m_server->listen(m_serverPath))
        qCWarning(lcPlatform, "Single instance: cannot listen for later starts: %s",
                  qUtf8Printable(m_server->errorString()));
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
