/*
 * Each operation logs itself in operations, settles its outcome at once against m_values and the
 * fail switches, and posts the callback as a queued call on context. The result is therefore fixed
 * when the call starts, even if the store changes before delivery.
 */
#include "support/MemorySecureStore.h"

#include <QCoreApplication>

namespace {
// Delivers on a later loop turn; the call is dropped with the context, as the real store does.
template <typename F> void later(QObject* context, F&& f) {
    // Without a context, the application object carries the call, so it still arrives; a destroyed
    // context discards it.
    QMetaObject::invokeMethod(context ? context : QCoreApplication::instance(), std::forward<F>(f),
                              Qt::QueuedConnection);
}
} // namespace

void MemorySecureStore::read(const QString& key, QObject* context, ReadCallback callback) {
    operations.append(QStringLiteral("read:") + key);
    ReadResult result;
    if (failReads)
        result.status = Status::Error;
    else if (m_values.contains(key))
        result = {Status::Ok, m_values.value(key)};
    else
        result.status = Status::NotFound;
    later(context, [callback = std::move(callback), result] {
        if (callback)
            callback(result);
    });
}

void MemorySecureStore::write(const QString& key, const QString& value, QObject* context, WriteCallback callback) {
    operations.append(QStringLiteral("write:") + key);
    const bool ok = !failWrites;
    if (ok)
        m_values.insert(key, value);
    later(context, [callback = std::move(callback), ok] {
        if (callback)
            callback(ok);
    });
}

void MemorySecureStore::remove(const QString& key, QObject* context, WriteCallback callback) {
    operations.append(QStringLiteral("remove:") + key);
    // Removing a missing key still reports success.
    const bool ok = !failRemoves;
    if (ok)
        m_values.remove(key);
    later(context, [callback = std::move(callback), ok] {
        if (callback)
            callback(ok);
    });
}
