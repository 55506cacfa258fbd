/*
 * Wraps another SecureStore so each key is kept per settings file, as key, '-' and the hash of the
 * settings file's real path. A read that finds nothing there falls back to earlier names, the key
 * under the path as spelled and, for the default settings file, the bare key, and moves a value
 * found there to the new name. Writes and removals clear those earlier names afterwards. m_changes
 * counts changes per key so a slow fallback never overwrites newer data, and m_gone remembers
 * names already found absent.
 */
#include "Platform/ProfileSecureStore.h"

#include "Platform/KeyHash.h"
#include "Platform/Logging.h"
#include "Platform/SettingsStore.h"

#include <QPointer>

#include <memory>

namespace {
// The caller's callback, dropped when its context has gone.
template <typename Callback> Callback guarded(QObject* context, Callback callback) {
    // A null context means always answer, a destroyed one means drop; the auto parameter lets the
    // same lambda serve read and write callbacks.
    return [guard = QPointer<QObject>(context), hadContext = context != nullptr,
            callback = std::move(callback)](const auto& result) {
        if ((hadContext && !guard) || !callback)
            return;
        callback(result);
    };
}
} // namespace

// An empty key makes storedKey yield only the suffix; only the default settings file's client
// takes over entries under the bare key.
ProfileSecureStore::ProfileSecureStore(SecureStore& store, const QString& realPath, const QString& spelledPath)
    : m_store(store), m_suffix(storedKey(QString(), realPath)),
      m_takesOverBare(realPath == SettingsStore::resolvedPath(SettingsStore::defaultFilePath())) {
    // A path spelled differently from its real path, e.g. through a link, adds its own suffix as
    // an earlier name.
    if (!spelledPath.isEmpty() && spelledPath != realPath)
        m_spelledSuffix = storedKey(QString(), spelledPath);
}

QString ProfileSecureStore::storedKey(const QString& key) const {
    return key + m_suffix;
}

QString ProfileSecureStore::storedKey(const QString& key, const QString& realPath) {
    return key + QLatin1Char('-') + keyHash(realPath);
}

QStringList ProfileSecureStore::earlierEntries(const QString& key) const {
    QStringList names;
    if (!m_spelledSuffix.isEmpty())
        names.append(key + m_spelledSuffix);
    if (m_takesOverBare)
        names.append(key);
    // Names known to be absent are skipped, saving a store call on later reads.
    names.removeIf([this](const QString& name) { return m_gone.contains(name); });
    return names;
}

void ProfileSecureStore::read(const QString& key, QObject* context, ReadCallback callback) {
    const ReadCallback reply = guarded(context, std::move(callback));
    // The count at the start lets the fallback tell whether a write or removal came while it
    // waited.
    const quint64 changes = m_changes.value(key);
    m_store.read(storedKey(key), &m_context, [this, key, reply, changes](const ReadResult& own) {
        const QStringList earlier = earlierEntries(key);
        // Ok or Error under the own name is final; only NotFound with earlier names left goes on
        // to them.
        if (own.status != Status::NotFound || earlier.isEmpty()) {
            reply(own);
            return;
        }
        readEarlier(key, earlier, changes, reply);
    });
}

void ProfileSecureStore::readEarlier(const QString& key, QStringList names, quint64 changes,
                                     const ReadCallback& reply) {
    // Names are tried one at a time, spelled path before bare key; NotFound reaches the caller
    // only once all are absent, and an Error stops the search unmoved.
    const QString name = names.takeFirst();
    m_store.read(name, &m_context, [this, key, names, changes, reply, name](const ReadResult& earlier) {
        if (earlier.status == Status::NotFound) {
            m_gone.insert(name);
            if (names.isEmpty())
                reply(earlier);
            else
                readEarlier(key, names, changes, reply);
            return;
        }
        // A write or removal since this read began has the last word: the old entry is not moved over it.
        if (earlier.status == Status::Ok && m_changes.value(key) == changes)
            move(key, earlier.value);
        reply(earlier);
    });
}

void ProfileSecureStore::write(const QString& key, const QString& value, QObject* context, WriteCallback callback) {
    // Counted before the store call, so a fallback read already under way sees the change.
    ++m_changes[key];
    const WriteCallback reply = guarded(context, std::move(callback));
    m_store.write(storedKey(key), value, &m_context, [this, key, reply](bool ok) {
        // Earlier entries go only after a successful write, so a failed write loses nothing.
        if (ok)
            removeEarlier(key, {});
        reply(ok);
    });
}

void ProfileSecureStore::remove(const QString& key, QObject* context, WriteCallback callback) {
    ++m_changes[key];
    const WriteCallback reply = guarded(context, std::move(callback));
    m_store.remove(storedKey(key), &m_context, [this, key, reply](bool ok) {
        // Else an earlier entry would be read again in its place.
        removeEarlier(key, [ok, reply](bool earlierRemoved) { reply(ok && earlierRemoved); });
    });
}

void ProfileSecureStore::move(const QString& key, const QString& value) {
    m_store.write(storedKey(key), value, &m_context, [this, key](bool ok) {
        // Not stored under the new name: the old entry stays, to be read and moved another time.
        if (!ok)
            return;
        removeEarlier(key, {});
    });
}

void ProfileSecureStore::removeEarlier(const QString& key, WriteCallback done) {
    const QStringList names = earlierEntries(key);
    if (names.isEmpty()) {
        if (done)
            done(true);
        return;
    }
    // done hears once every name has answered, and whether all of them are gone.
    struct Pending {
        qsizetype left;
        bool ok = true;
        WriteCallback done;
    };
    // Shared by all removal callbacks: the last to answer calls done once, with false if any
    // removal failed.
    const auto pending = std::make_shared<Pending>(Pending{names.size(), true, std::move(done)});
    for (const QString& name : names) {
        m_store.remove(name, &m_context, [this, name, pending](bool ok) {
            if (ok)
                m_gone.insert(name);
            else
                qCWarning(lcPlatform, "Secure store: an entry of an earlier version could not be removed");
            pending->ok = pending->ok && ok;
            if (--pending->left == 0 && pending->done)
                pending->done(pending->ok);
        });
    }
}
