#pragma once

#include "Platform/SecureStore.h"

#include <QHash>
#include <QObject>
#include <QSet>

// The secrets of the client of one settings file, kept in another store under names of that file's own:
// "<key>-<keyHash(settings path)>", named like the client's sockets. Clients of two settings files (two profiles, a
// trial run beside the real one) thus never read or remove each other's saved password or gesture pattern.
//
// Earlier versions kept the secrets under the bare key, for whatever settings file the client then used by default.
// The settings file the client uses by default now (SettingsStore::defaultFilePath, which follows XDG_CONFIG_HOME),
// under any of its names (links resolved), takes them over: a key missing under its own name is read under the bare
// one and moved (written under the own name, the old entry removed once the new one is stored), unless the key was
// written or removed meanwhile. Writing or removing a key removes the old entry too, so that it can never come back.
// Any other settings file leaves the bare entries alone.
class ProfileSecureStore final : public SecureStore {
public:
    // store must outlive this object; answers still on their way when it goes are dropped.
    ProfileSecureStore(SecureStore& store, const QString& settingsPath);

    // The name key is kept under.
    QString storedKey(const QString& key) const;
    // The name the client of the settings file at settingsPath keeps key under: a program that stores a secret for
    // that client (a benchmark's returning user) writes it there, or through a ProfileSecureStore on the same path.
    static QString storedKey(const QString& key, const QString& settingsPath);
    // True when this store takes over the entries of earlier versions.
    bool takesOverBareKeys() const { return m_takesOver; }

    void read(const QString& key, QObject* context, ReadCallback callback) override;
    void write(const QString& key, const QString& value, QObject* context, WriteCallback callback) override;
    void remove(const QString& key, QObject* context, WriteCallback callback) override;

private:
    bool mayHoldBareEntry(const QString& key) const { return m_takesOver && !m_bareGone.contains(key); }
    void move(const QString& key, const QString& value);
    void removeBare(const QString& key, WriteCallback done);

    SecureStore& m_store;
    QString m_suffix;
    bool m_takesOver = false;
    // The context of every call to the store: its answers are dropped once this object has gone.
    QObject m_context;
    // Writes and removals of each key so far: a move read before one of them must not undo it.
    QHash<QString, quint64> m_changes;
    // Keys whose bare entry is known to be gone: no need to look for it or remove it again.
    QSet<QString> m_bareGone;
};
