#pragma once

#include "Platform/RuntimePath.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;
class QLocalSocket;

// One running client per settings file, as a phone runs one instance of an app, whatever the environment of each
// start and whichever name of the file it uses: the file is known by its real path (SettingsStore::resolvedPath).
// The first start holds a lock on a file beside the settings file, so every start on that file meets it, and listens on
// a local socket of its own in the user's private runtime directory (RuntimePath); a later start finds the lock held,
// asks the running client through the socket to come forward and leaves, so it never touches what the running client
// owns (the push socket, the settings). A later start whose runtime directory differs (another XDG_RUNTIME_DIR) cannot
// reach the socket, and leaves all the same. The lock is the system's advisory lock on an open file: it ends with the
// process, so a client that crashed leaves nothing in the way. A lock that cannot be taken for another reason (no
// private runtime directory, something else at the lock's path, no permission) is a failure of its own, told as what it
// is.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    // How long a later start tries to reach the running client.
    static constexpr int kReachMs = 3000;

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
    QString serverPath() const { return m_serverPath; }

Q_SIGNALS:
    // A later start asked this client to come forward.
    void activationRequested();

private:
    void accept();
    void tryToReach();
    void finishActivation(bool delivered);

    RuntimePath::Directory m_runtime;
    QString m_lockPath;
    QString m_serverPath;
    QString m_error;
    // The open lock file while this start holds the lock, else -1.
    int m_lockFd = -1;
    QLocalServer* m_server = nullptr;
    // The later start's side.
    QLocalSocket* m_socket = nullptr;
    std::function<void(bool)> m_done;
    QDeadlineTimer m_deadline;
};
