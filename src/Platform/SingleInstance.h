#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// One running client per settings file, as a phone runs one instance of an app. The first start holds a lock file
// and listens on a local socket of its own (both in the user's runtime directory); a later start finds the lock
// held, asks the running client through the socket to come forward and leaves, so it never touches what the running
// client owns (the push socket, the settings). A lock left by a client that crashed is taken over.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    // How long a later start tries to reach the running client.
    static constexpr int kReachMs = 3000;

    // key: what makes two starts the same client (the settings file's path).
    explicit SingleInstance(const QString& key, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when no running client holds the key: from now on this one does, and hears later starts.
    bool claim();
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

    QString m_lockPath;
    QString m_serverPath;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    // The later start's side.
    QLocalSocket* m_socket = nullptr;
    std::function<void(bool)> m_done;
    qint64 m_deadline = 0;
};
