#include "Platform/ProfileSecureStore.h"

#include "Platform/KeyHash.h"
#include "Platform/Logging.h"
#include "Platform/SettingsStore.h"

#include <QPointer>

namespace {
// The caller's callback, dropped when its context has gone.
template <typename Callback> Callback guarded(QObject* context, Callback callback) {
    return [guard = QPointer<QObject>(context), hadContext = context != nullptr,
            callback = std::move(callback)](const auto& result) {
        if ((hadContext && !guard) || !callback)
            return;
        callback(result);
    };
}
} // namespace

ProfileSecureStore::ProfileSecureStore(SecureStore& store, const QString& settingsPath)
    : m_store(store), m_suffix(storedKey(QString(), settingsPath)),
      m_takesOver(SettingsStore::resolvedPath(settingsPath) ==
                  SettingsStore::resolvedPath(SettingsStore::defaultFilePath())) {}

QString ProfileSecureStore::storedKey(const QString& key) const {
    return key + m_suffix;
}

QString ProfileSecureStore::storedKey(const QString& key, const QString& settingsPath) {
    return key + QLatin1Char('-') + keyHash(settingsPath);
}

void ProfileSecureStore::read(const QString& key, QObject* context, ReadCallback callback) {
    const ReadCallback reply = guarded(context, std::move(callback));
    const quint64 changes = m_changes.value(key);
    m_store.read(storedKey(key), &m_context, [this, key, reply, changes](const ReadResult& own) {
        if (own.status != Status::NotFound || !mayHoldBareEntry(key)) {
            reply(own);
            return;
        }
        m_store.read(key, &m_context, [this, key, reply, changes](const ReadResult& bare) {
            if (bare.status == Status::NotFound)
                m_bareGone.insert(key);
            // A write or removal since this read began has the last word: the old entry is not moved over it.
            else if (bare.status == Status::Ok && m_changes.value(key) == changes)
                move(key, bare.value);
            reply(bare);
        });
    });
}

void ProfileSecureStore::write(const QString& key, const QString& value, QObject* context, WriteCallback callback) {
    ++m_changes[key];
    const WriteCallback reply = guarded(context, std::move(callback));
    m_store.write(storedKey(key), value, &m_context, [this, key, reply](bool ok) {
        if (ok && mayHoldBareEntry(key))
            removeBare(key, {});
        reply(ok);
    });
}

void ProfileSecureStore::remove(const QString& key, QObject* context, WriteCallback callback) {
    ++m_changes[key];
    const WriteCallback reply = guarded(context, std::move(callback));
    m_store.remove(storedKey(key), &m_context, [this, key, reply](bool ok) {
        if (!mayHoldBareEntry(key)) {
            reply(ok);
            return;
        }
        // Else the old entry would be read again in its place.
        removeBare(key, [ok, reply](bool bareRemoved) { reply(ok && bareRemoved); });
    });
}

void ProfileSecureStore::move(const QString& key, const QString& value) {
    m_store.write(storedKey(key), value, &m_context, [this, key](bool ok) {
        // Not stored under the new name: the old entry stays, to be read and moved another time.
        if (!ok)
            return;
        removeBare(key, {});
    });
}

void ProfileSecureStore::removeBare(const QString& key, WriteCallback done) {
    m_store.remove(key, &m_context, [this, key, done = std::move(done)](bool ok) {
        if (ok)
            m_bareGone.insert(key);
        else
            qCWarning(lcPlatform, "Secure store: an entry of an earlier version could not be removed");
        if (done)
            done(ok);
    });
}
