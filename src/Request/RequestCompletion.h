#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <any>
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
// an empty body, bound to a context object. When the context has been deleted, the block is dropped (see
// afterContextGone). The block runs on the GUI thread.
//
// A completion may carry a reader: the pure conversion of the answer into what the block works with (rows from
// records, say). It runs where the answer is parsed, on the request client's reader thread for a large answer, so
// that the GUI thread only takes the result; the block receives it beside the answer.
class RequestCompletion {
public:
    using Block = std::function<void(const QJsonObject* answer, const RequestError* error)>;
    // Runs even when the context has gone by then, and off the GUI thread: it converts its argument and touches
    // nothing else (no widget, no screen, no shared state).
    using Reader = std::function<std::any(const QJsonObject& answer)>;
    // As Block, with what the reader returned (empty without an answer); it may be moved from.
    using ReadBlock = std::function<void(const QJsonObject* answer, std::any* read, const RequestError* error)>;

    RequestCompletion() = default; // no completion: the call still runs in full
    RequestCompletion(std::nullptr_t) {}
    RequestCompletion(QObject* context, Block block) : m_context(context), m_hasContext(true) {
        if (block) {
            m_block = [block = std::move(block)](const QJsonObject* answer, std::any*, const RequestError* error) {
                block(answer, error);
            };
        }
    }
    RequestCompletion(QObject* context, Reader reader, ReadBlock block)
        : m_context(context), m_hasContext(true), m_reader(std::move(reader)), m_block(std::move(block)) {}

    const Reader& reader() const { return m_reader; }

    // What still runs, in place of the block, when the context has gone by the time the call ends: for an answer
    // that must still be told after its screen closed. It must touch nothing of the context. Without it such an
    // answer is dropped.
    RequestCompletion& afterContextGone(Block block) {
        m_afterContextGone = std::move(block);
        return *this;
    }

    // Without the reader's value: a failure, an empty body, or an answer that did not come through the client.
    void operator()(const QJsonObject* answer, const RequestError* error) const {
        std::any none;
        (*this)(answer, &none, error);
    }
    void operator()(const QJsonObject* answer, std::any* read, const RequestError* error) const {
        if (m_hasContext && !m_context) {
            if (m_afterContextGone)
                m_afterContextGone(answer, error);
            return;
        }
        if (m_block)
            m_block(answer, read, error);
    }

private:
    QPointer<QObject> m_context;
    bool m_hasContext = false;
    Reader m_reader;
    ReadBlock m_block;
    Block m_afterContextGone;
};
