#pragma once

#include "Platform/RuntimePath.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// One running client per settings file, as a phone runs one instance of an app. The first start holds a lock file
// and listens on a local socket of its own (both in the user's private runtime directory, RuntimePath); a later start
// finds the lock held, asks the running client through the socket to come forward and leaves, so it never touches
// what the running client owns (the push socket, the settings). A lock left by a client that crashed is taken over.
// A lock that cannot be taken for another reason (no private runtime directory, something else at the lock's path,
// no permission) is a failure of its own, told as what it is.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    // How long a later start tries to reach the running client.
    static constexpr int kReachMs = 3000;

    // key: what makes two starts the same client (the settings file's path).
    explicit SingleInstance(const QString& key, QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Claim {
        Claimed,       // no running client held the key: from now on this one does, and hears later starts
        HeldByAnother, // a running client holds it: activateRunning reaches it
        Failed,        // the lock could not be taken, for the reason errorString() tells
    };
    Claim claim();
    // Why the last claim failed, for the user: what is in the way, and where.
    QString errorString() const { return m_error; }
    // Asks the running client to come forward. done(true) once it has the request, done(false) when it cannot be
    // reached within timeoutMs; done runs exactly once, later, and not after this object is gone.
    void activateRunning(std::function<void(bool delivered)> done, int timeoutMs = kReachMs);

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
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    // The later start's side.
    QLocalSocket* m_socket = nullptr;
    std::function<void(bool)> m_done;
    qint64 m_deadline = 0;
};
