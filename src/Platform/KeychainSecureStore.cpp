#include "Platform/KeychainSecureStore.h"

#include "Platform/Logging.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMutex>
#include <QPointer>
#include <QThread>

#include <qt6keychain/keychain.h>

#include <functional>
#include <memory>

namespace {
// Every secret operation runs on this one thread: the secret service's start (its library, the connection, the
// session key exchange) and every answer take milliseconds the user interface does not wait for. One thread for all
// stores, because the secret service's client is process-wide and answers on the thread that first used it. It is
// started by the first operation and ended with the application object.
QMutex g_threadMutex;
QThread* g_thread = nullptr;
// Lives on the keyring thread: work is posted to it.
QObject* g_receiver = nullptr;

void endKeyringThread() {
    const QMutexLocker lock(&g_threadMutex);
    if (!g_thread)
        return;
    g_thread->quit();
    g_thread->wait();
    delete g_receiver;
    delete g_thread;
    g_receiver = nullptr;
    g_thread = nullptr;
}

QObject* keyringThread() {
    const QMutexLocker lock(&g_threadMutex);
    if (!g_thread) {
        g_thread = new QThread;
        g_thread->setObjectName(QStringLiteral("keyring"));
        g_receiver = new QObject;
        g_receiver->moveToThread(g_thread);
        g_thread->start();
        qAddPostRoutine(endKeyringThread);
    }
    return g_receiver;
}

// The caller's callback, run on the caller's (GUI) thread, never inside the call, and dropped when the context went
// meanwhile. It is handed to the keyring thread behind a shared pointer: that thread only passes it back.
template <typename Result> using Reply = std::shared_ptr<std::function<void(const Result&)>>;

template <typename Result> Reply<Result> replyTo(QObject* context, std::function<void(const Result&)> callback) {
    return std::make_shared<std::function<void(const Result&)>>([guard = QPointer<QObject>(context),
                                                                 hadContext = context != nullptr,
                                                                 callback = std::move(callback)](const Result& result) {
        if ((hadContext && !guard) || !callback)
            return;
        callback(result);
    });
}

template <typename Result> void answer(Reply<Result> reply, const Result& result) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [reply = std::move(reply), result] { (*reply)(result); }, Qt::QueuedConnection);
}

template <typename Job> Job* makeJob(const QString& service, const QString& key) {
    auto* job = new Job(service);
    job->setAutoDelete(true);
    // A secret that cannot go to the Secret Service is not kept anywhere else.
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// Runs work on the keyring thread (jobs made there belong to it and run on its event loop).
void onKeyringThread(std::function<void()> work) {
    QMetaObject::invokeMethod(keyringThread(), std::move(work), Qt::QueuedConnection);
}
// The one way a secret operation runs: the job is made and set up on the keyring thread, and once it ends what
// outcome makes of it goes back to the caller.
template <typename Job, typename Result, typename Outcome>
void run(const QString& service, const QString& key, Reply<Result> reply, std::function<void(Job*)> setUp,
         Outcome outcome) {
    onKeyringThread([service, key, reply = std::move(reply), setUp = std::move(setUp), outcome]() mutable {
        auto* job = makeJob<Job>(service, key);
        if (setUp)
            setUp(job);
        QObject::connect(job, &QKeychain::Job::finished, job,
                         [job, reply = std::move(reply), outcome](QKeychain::Job*) mutable {
                             answer(std::move(reply), Result(outcome(job)));
                         });
        job->start();
    });
}
} // namespace

KeychainSecureStore::KeychainSecureStore(QString service) : m_service(std::move(service)) {}

void KeychainSecureStore::read(const QString& key, QObject* context, ReadCallback callback) {
    run<QKeychain::ReadPasswordJob>(m_service, key, replyTo<ReadResult>(context, std::move(callback)), {},
                                    [](QKeychain::ReadPasswordJob* job) {
                                        ReadResult result;
                                        switch (job->error()) {
                                        case QKeychain::NoError:
                                            result = {Status::Ok, job->textData()};
                                            break;
                                        case QKeychain::EntryNotFound:
                                            result.status = Status::NotFound;
                                            break;
                                        default:
                                            qCWarning(lcPlatform) << "Secure store: read failed:" << job->errorString();
                                            result.status = Status::Error;
                                        }
                                        return result;
                                    });
}

void KeychainSecureStore::write(const QString& key, const QString& value, QObject* context, WriteCallback callback) {
    run<QKeychain::WritePasswordJob>(
        m_service, key, replyTo<bool>(context, std::move(callback)),
        [value](QKeychain::WritePasswordJob* job) { job->setTextData(value); },
        [](QKeychain::WritePasswordJob* job) {
            const bool ok = job->error() == QKeychain::NoError;
            if (!ok)
                qCWarning(lcPlatform) << "Secure store: write failed:" << job->errorString();
            return ok;
        });
}

void KeychainSecureStore::remove(const QString& key, QObject* context, WriteCallback callback) {
    run<QKeychain::DeletePasswordJob>(
        m_service, key, replyTo<bool>(context, std::move(callback)), {}, [](QKeychain::DeletePasswordJob* job) {
            // Nothing to remove is what the caller wanted.
            const bool ok = job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound;
            if (!ok)
                qCWarning(lcPlatform) << "Secure store: remove failed:" << job->errorString();
            return ok;
        });
}
