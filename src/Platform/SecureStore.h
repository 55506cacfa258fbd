#pragma once

#include <QObject>
#include <QString>

#include <functional>

// Secrets (saved login password, gesture pattern). Operations are asynchronous: the callback always runs later on
// the GUI thread, never inside the call, and is dropped when the context object is gone. There is no plain-text
// fallback: when the store cannot keep a secret, the write reports failure and nothing is kept.
class SecureStore {
public:
    enum class Status { Ok, NotFound, Error };
    struct ReadResult {
        Status status = Status::Error;
        QString value; // set only when status is Ok
    };
    using ReadCallback = std::function<void(const ReadResult&)>;
    using WriteCallback = std::function<void(bool ok)>;

    virtual ~SecureStore() = default;
    virtual void read(const QString& key, QObject* context, ReadCallback callback) = 0;
    virtual void write(const QString& key, const QString& value, QObject* context, WriteCallback callback) = 0;
    // Removing a key that is not there succeeds.
    virtual void remove(const QString& key, QObject* context, WriteCallback callback) = 0;
};
