#pragma once

#include "Platform/SecureStore.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

// The secrets of the client of one settings file, kept in another store under names of that file's own:
// "<key>-<keyHash(real path of the settings file)>", named like the client's sockets. Clients of two settings files
// (two profiles, a trial run beside the real one) thus never read or remove each other's saved password or gesture
// pattern, and one file reached through a link and through its real path is one client with one set of secrets.
//
// Earlier versions kept the secrets under other names, which this store takes over:
// - "<key>-<keyHash(path as spelled)>": the settings file's path as the start spelled it, links and all; every start
//   knows its own spelling;
// - the bare key, for whatever settings file the client then used by default: the settings file the client uses by
//   default now (SettingsStore::defaultFilePath, which follows XDG_CONFIG_HOME), under any of its names, takes them
//   over; any other settings file leaves them alone.
// A key missing under its own name is read under the earlier names, newest first, and moved (written under the own
// name, the earlier entries removed once the new one is stored), unless the key was written or removed meanwhile.
// Writing or removing a key removes the earlier entries too, so that none can ever come back.
class ProfileSecureStore final : public SecureStore {
public:
    // store must outlive this object; answers still on their way when it goes are dropped. realPath: the settings
    // file's real path (SettingsStore::resolvedPath); spelledPath: its path as this start spelled it, when known.
    ProfileSecureStore(SecureStore& store, const QString& realPath, const QString& spelledPath = QString());

    // The name key is kept under.
    QString storedKey(const QString& key) const;
    // The name the client of the settings file at realPath (links resolved) keeps key under: a program that stores a
    // secret for that client (a benchmark's returning user) writes it there, or through a ProfileSecureStore on the
    // same path.
    static QString storedKey(const QString& key, const QString& realPath);
    // True when this store takes over the entries of earlier versions under the bare names.
    bool takesOverBareKeys() const { return m_takesOverBare; }

    void read(const QString& key, QObject* context, ReadCallback callback) override;
    void write(const QString& key, const QString& value, QObject* context, WriteCallback callback) override;
    void remove(const QString& key, QObject* context, WriteCallback callback) override;

private:
    // The names earlier versions may have kept key under that may still hold an entry, newest first.
    QStringList earlierEntries(const QString& key) const;
    void readEarlier(const QString& key, QStringList names, quint64 changes, const ReadCallback& reply);
    void move(const QString& key, const QString& value);
    void removeEarlier(const QString& key, WriteCallback done);

    SecureStore& m_store;
    QString m_suffix;
    // The suffix of the names the settings file's path as spelled gave; empty when it is the real path.
    QString m_spelledSuffix;
    bool m_takesOverBare = false;
    // The context of every call to the store: its answers are dropped once this object has gone.
    QObject m_context;
    // Writes and removals of each key so far: a move read before one of them must not undo it.
    QHash<QString, quint64> m_changes;
    // Earlier names known to hold no entry: no need to look for them or remove them again.
    QSet<QString> m_gone;
};
