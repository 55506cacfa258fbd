#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

// A station argument: std::nullopt is absent (written "(null)"), an empty text is written as nothing.
using Arg = std::optional<QString>;

// A transport failure: no connection, time-out, bad status, unaccepted content type, a body that is not a JSON
// object, an oversized answer, or an address that cannot be built.
struct RequestError {
    enum class Kind { Network, Timeout, HttpStatus, ContentType, NotJson, TooLarge, InvalidHost, NotConnected };
    Kind kind = Kind::Network;
    int httpStatus = 0;
    QString message; // for the debug log; never shown to the user

    // The request certainly never left: the connection was refused, the host not found, or no address could be
    // made of it. Any other failure came after it may have reached the station, which may have acted on it.
    bool notSent() const { return kind == Kind::NotConnected || kind == Kind::InvalidHost; }
};

// What a screen hands to a station operation: a block that receives exactly one of (answer, error), or neither for
// an empty body, bound to a context object. When the context has been deleted, the block is dropped.
class RequestCompletion {
public:
    using Block = std::function<void(const QJsonObject* answer, const RequestError* error)>;

    RequestCompletion() = default; // no completion: the call still runs in full
    RequestCompletion(std::nullptr_t) {}
    RequestCompletion(QObject* context, Block block)
        : m_context(context), m_hasContext(true), m_block(std::move(block)) {}

    void operator()(const QJsonObject* answer, const RequestError* error) const {
        if (!m_block || (m_hasContext && !m_context))
            return;
        m_block(answer, error);
    }

private:
    QPointer<QObject> m_context;
    bool m_hasContext = false;
    Block m_block;
};
