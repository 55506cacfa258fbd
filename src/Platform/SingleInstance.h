#pragma once

#include "Platform/RuntimePath.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QString>

#include <functional>

#include <sys/types.h>

class QLocalServer;
class QLocalSocket;

// One running client per settings file, as a phone runs one instance of an app, whatever the environment of each
// start and whichever name of the file it uses: the file is known by its real path (SettingsStore::resolvedPath).
// The first start holds a lock on a file beside the settings file, so every start on that file meets it, and listens
// on a local socket of its own in the user's private runtime directory (RuntimePath); a later start finds the lock
// held, asks the running client through the socket to come forward and leaves, so it never touches what the running
// client owns (the push socket, the settings). A later start whose runtime directory differs (another
// XDG_RUNTIME_DIR) cannot reach the socket, and leaves all the same. The lock is the system's advisory lock on an open
// file: it ends with the process, so a client that crashed leaves nothing in the way, and it needs no write access:
// a lock file this user may only read is locked as it is.
//
// Where the lock file cannot be made or locked at all (a read-only file system or folder, no permission, a file
// system without such locks), the lock is a file in the private runtime directory instead, named after the settings
// file, with a warning in the log, and the client still opens. Every start holds that second lock too, so that a
// start that has the lock beside the settings file and one that cannot have it never run at once. Only a running client
// ends a later start; something other than a lock file at the lock's path, or no private runtime directory, is a
// failure of its own, told as what it is.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    // How long a later start tries to reach the running client.
    static constexpr int kReachMs = 3000;

    // The calls the locks are taken with: the system's, or a test's stand-ins for a file system this user may not
    // write.
    struct FileCalls {
        std::function<int(const char* path, int flags, mode_t mode)> open;
        std::function<int(int fd, int operation)> lock;
    };
    static FileCalls systemCalls();

    // realSettingsPath: the real path of the client's settings file (SettingsStore::resolvedPath); two starts on one
    // file are the same client.
    explicit SingleInstance(const QString& realSettingsPath, QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Claim {
        Claimed,       // no running client held the key: from now on this one does, and hears later starts
        HeldByAnother, // a running client holds it: activateRunning tries to reach it
        Failed,        // the lock could not be taken, for the reason errorString() tells
    };
    Claim claim();
    // Why the last claim failed, for the user: what is in the way, and where.
    QString errorString() const { return m_error; }
    // Asks the running client to come forward. done(true) once it has the request, done(false) when it cannot be
    // reached within timeoutMs; done runs exactly once, later, and not after this object is gone.
    void activateRunning(std::function<void(bool delivered)> done, int timeoutMs = kReachMs);

    // Beside the settings file: "<settings file>.instance.lock" (QSettings has "<settings file>.lock" for itself).
    QString lockFilePath() const { return m_lockPath; }
    // In the private runtime directory, beside the socket: "cardclient-<hash>.lock"; empty without that directory.
    QString runtimeLockPath() const { return m_runtimeLockPath; }
    QString serverPath() const { return m_serverPath; }
    // Whether the claim holds the lock beside the settings file, or only the one in the runtime directory.
    bool holdsLockFile() const { return m_lockFd >= 0; }

    // For tests: the calls claim() makes from now on.
    void setFileCalls(FileCalls calls) { m_calls = std::move(calls); }

Q_SIGNALS:
    // A later start asked this client to come forward.
    void activationRequested();

private:
    enum class Opened { Open, CannotMake, InTheWay };
    // Opens the lock file beside the settings file into *fd, or says in *why why it cannot be had.
    Opened openLockFile(int* fd, QString* why);
    // Opens the lock in the runtime directory into *fd, or says in *why why it cannot be had.
    bool openRuntimeLock(int* fd, QString* why);
    // 0 once locked, else the error (EWOULDBLOCK: held by another).
    int lockExclusively(int fd);
    void listen();
    void accept();
    void tryToReach();
    void finishActivation(bool delivered);

    FileCalls m_calls;
    RuntimePath::Directory m_runtime;
    QString m_lockPath;
    QString m_runtimeLockPath;
    QString m_serverPath;
    QString m_error;
    // The open lock files while this start holds them, else -1.
    int m_lockFd = -1;
    int m_runtimeLockFd = -1;
    bool m_claimed = false;
    QLocalServer* m_server = nullptr;
    // The later start's side.
    QLocalSocket* m_socket = nullptr;
    std::function<void(bool)> m_done;
    QDeadlineTimer m_deadline;
};
