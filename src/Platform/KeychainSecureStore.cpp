#include "Platform/KeychainSecureStore.h"

#include "Platform/Logging.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>

#include <qt6keychain/keychain.h>

namespace {
// QtKeychain may report some failures from inside start(); every answer is posted to the context instead, so the
// caller never sees its callback inside the call, and a context deleted meanwhile takes the answer with it.
template <typename F> void deliver(QObject* context, F&& f) {
    QMetaObject::invokeMethod(context ? context : QCoreApplication::instance(), std::forward<F>(f),
                              Qt::QueuedConnection);
}

template <typename Job> Job* makeJob(const QString& service, const QString& key) {
    auto* job = new Job(service);
    job->setAutoDelete(true);
    // A secret that cannot go to the Secret Service is not kept anywhere else.
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}
} // namespace

KeychainSecureStore::KeychainSecureStore(QString service) : m_service(std::move(service)) {}

void KeychainSecureStore::read(const QString& key, QObject* context, ReadCallback callback) {
    auto* job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    QPointer<QObject> guard(context);
    const bool hadContext = context != nullptr;
    QObject::connect(job, &QKeychain::Job::finished, job,
                     [job, guard, hadContext, callback = std::move(callback)](QKeychain::Job*) {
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
                         if (hadContext && !guard)
                             return;
                         deliver(guard.data(), [callback, result] {
                             if (callback)
                                 callback(result);
                         });
                     });
    job->start();
}

void KeychainSecureStore::write(const QString& key, const QString& value, QObject* context, WriteCallback callback) {
    auto* job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(value);
    QPointer<QObject> guard(context);
    const bool hadContext = context != nullptr;
    QObject::connect(job, &QKeychain::Job::finished, job,
                     [job, guard, hadContext, callback = std::move(callback)](QKeychain::Job*) {
                         const bool ok = job->error() == QKeychain::NoError;
                         if (!ok)
                             qCWarning(lcPlatform) << "Secure store: write failed:" << job->errorString();
                         if (hadContext && !guard)
                             return;
                         deliver(guard.data(), [callback, ok] {
                             if (callback)
                                 callback(ok);
                         });
                     });
    job->start();
}

void KeychainSecureStore::remove(const QString& key, QObject* context, WriteCallback callback) {
    auto* job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    QPointer<QObject> guard(context);
    const bool hadContext = context != nullptr;
    QObject::connect(job, &QKeychain::Job::finished, job,
                     [job, guard, hadContext, callback = std::move(callback)](QKeychain::Job*) {
                         // Nothing to remove is what the caller wanted.
                         const bool ok = job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound;
                         if (!ok)
                             qCWarning(lcPlatform) << "Secure store: remove failed:" << job->errorString();
                         if (hadContext && !guard)
                             return;
                         deliver(guard.data(), [callback, ok] {
                             if (callback)
                                 callback(ok);
                         });
                     });
    job->start();
}
