#pragma once

#include "Platform/SecureStore.h"

#include <QHash>

// The secure store for tests: secrets in memory, each answer on a later turn of the event loop like the real store.
// The fail switches make the matching operation report failure and change nothing.
class MemorySecureStore final : public SecureStore {
public:
    void read(const QString& key, QObject* context, ReadCallback callback) override;
    void write(const QString& key, const QString& value, QObject* context, WriteCallback callback) override;
    void remove(const QString& key, QObject* context, WriteCallback callback) override;

    // Direct access for arranging and checking a test; no callbacks, no failures.
    bool contains(const QString& key) const { return m_values.contains(key); }
    QString value(const QString& key) const { return m_values.value(key); }
    void setValue(const QString& key, const QString& value) { m_values.insert(key, value); }
    void clear() { m_values.clear(); }
    const QHash<QString, QString>& values() const { return m_values; }

    bool failReads = false;
    bool failWrites = false;
    bool failRemoves = false;

    // Operations started so far, in order, e.g. "read:password", "write:GesturePwd", "remove:password".
    QStringList operations;

private:
    QHash<QString, QString> m_values;
};
