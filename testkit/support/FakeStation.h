#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QQueue>
#include <QString>

#include <functional>
#include <optional>

class QTcpSocket;

// A station on 127.0.0.1 at a free port. It serves the station path and the store lookup path, records every
// request's raw query as it came over the wire, checks each signature with its own computation (not the client's),
// and answers from a script: queued replies first, then the responder, then the default reply. It also serves web
// pages of its own (a product's template page) at the paths they are set for.
//
// A test that orders answers holds them rather than delaying them: a held reply waits at the station, its request
// recorded, until the test releases it, so the order holds however slowly the machine runs:
//
//   station.enqueue(FakeStation::Reply::envelope().held());
//   Request::...;                                    // the request goes out
//   QVERIFY(station.waitForHeld(kOperation));        // it has arrived; its answer has not
//   ...                                              // check what shows while it is pending
//   station.release(kOperation);                     // now the answer goes
class FakeStation : public QAbstractHttpServer {
    Q_OBJECT
public:
    static constexpr const char* kStationPath = "/openapi/ApiMobile/apiMobileProcess.aspx";
    static constexpr const char* kLookupPath = "/lookup";

    struct Reply {
        int status = 200;
        QByteArray contentType = QByteArrayLiteral("text/html; charset=utf-8"); // empty: no Content-Type header
        QByteArray body = QByteArrayLiteral(R"({"Status":{"Code":"success","Msg":""}})");
        QList<QPair<QByteArray, QByteArray>> headers; // further response headers

        bool drop = false;              // close the connection without answering
        bool reset = false;             // with drop: end it with a reset (RST) rather than in order (FIN)
        bool omitContentLength = false; // the body ends when the connection closes
        int cutAfterBytes = -1;         // >= 0: only that much of the body is sent before the connection closes,
                                        // though Content-Length announces the whole
        bool hold = false;              // kept at the station until the test releases it
        QString tag;                    // a name to release a held reply by, besides its operation

        // This reply, held until released by its operation or by tag.
        Reply held(const QString& tag = QString()) const;

        // The answer envelope: Status {Code, Msg} and the payload members, as "text/html".
        static Reply envelope(const QString& code = QStringLiteral("success"), const QString& msg = QString(),
                              const QJsonObject& payload = {});
        static Reply raw(const QByteArray& body, const QByteArray& contentType = "text/html; charset=utf-8",
                         int status = 200);
        static Reply dropped();
        static Reply resetConnection();
        // The answer's first half, then the connection closes.
        static Reply cutShort(const Reply& whole);
        // The whole answer failing to arrive after the request has come, in one of these ways: "time-out" (held and
        // never released unless the test does, tagged "time-out"), "reset" (the connection reset, no answer),
        // "closed" (closed in order, no answer), "cut short", "empty" (an empty body), "server error" (status 500).
        // Any other name gives the whole answer.
        static Reply failing(const QString& how, const Reply& whole = envelope());
    };

    struct Received {
        QByteArray method;
        QByteArray path;
        QByteArray rawQuery;                          // the bytes after "?" in the request line, exactly as sent
        QList<QPair<QByteArray, QByteArray>> headers; // request headers, names in lower case
        qint64 requestBodySize = 0;
        QList<QPair<QString, QString>> items; // the query decoded (Sign included), in order
        QString methodName;                   // the MethodName item
        bool hasSign = false;
        QString sign;
        QString signatureText;       // the string this station signs for the request (empty when unsigned)
        bool signatureValid = false; // signed operations: Sign matches; unsigned ones and the lookup: no Sign sent

        std::optional<QString> value(const QString& name) const;
        QByteArray header(const QByteArray& lowerCaseName) const;
    };

    using Responder = std::function<Reply(const Received& request)>;

    // Port 0 takes a free one.
    explicit FakeStation(QObject* parent = nullptr, quint16 port = 0);
    ~FakeStation() override;

    quint16 port() const { return m_port; }
    QString host() const; // "127.0.0.1:PORT", as DataModel::DomainName

    // The key the client should sign with; std::nullopt expects "(null)".
    void setSigningKey(const std::optional<QString>& key) { m_signingKey = key; }

    void enqueue(const Reply& reply) { m_queue.enqueue(reply); }
    void setResponder(Responder responder) { m_responder = std::move(responder); }
    void setDefaultReply(const Reply& reply) { m_defaultReply = reply; }

    // A page served at path (e.g. "/openapi/GameBuy/GameTemplate.aspx"), whatever its query, as "text/html" unless
    // told otherwise (a picture); pages are neither signed nor recorded among the requests.
    void setPage(const QByteArray& path, const QByteArray& body,
                 const QByteArray& contentType = QByteArrayLiteral("text/html; charset=utf-8")) {
        m_pages.insert(path, {body, contentType});
    }
    // The request targets (path and query) of the pages served, in order.
    const QList<QByteArray>& pageRequests() const { return m_pageRequests; }

    // Off: requests are checked and answered but not kept (long runs such as benchmarks).
    void setRecording(bool recording) { m_recording = recording; }
    // Requests whose signature did not check out, recorded or not.
    int invalidSignatureCount() const { return m_invalidSignatures; }

    const QList<Received>& requests() const { return m_requests; }
    Received lastRequest() const { return m_requests.isEmpty() ? Received() : m_requests.last(); }
    void clearRequests() { m_requests.clear(); }
    int answeredCount() const { return m_answered; }

    // Held replies. A key is an operation (the request's MethodName) or a reply's tag; an empty key is every held
    // reply. Replies whose connection the client has closed meanwhile still count until released.
    int heldCount(const QString& key = QString()) const;
    // Turns the event loop until at least count replies are held under key, that is until their requests have
    // arrived; false after timeoutMs.
    bool waitForHeld(const QString& key = QString(), int count = 1, int timeoutMs = 10000);
    // Sends the replies held under key, in the order their requests came, and returns how many there were (a
    // connection the client has closed gets nothing).
    int release(const QString& key = QString());

    // The operations sent without a signature.
    static bool isUnsignedMethod(const QString& methodName);
    // Decodes a raw query the way a station does: "&" separates items, the first "=" ends the name, %XX are UTF-8.
    static QList<QPair<QString, QString>> decodeQuery(const QByteArray& rawQuery);

Q_SIGNALS:
    void requestReceived(int index);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    friend class FakeStationTcpServer;
    struct Connection {
        QByteArray pending;
        qint64 bodyToSkip = 0;
        QQueue<QByteArray> targets; // request targets in arrival order
    };
    void peek(QTcpSocket* socket);
    void checkSignature(Received& received) const;
    void respond(QTcpSocket* socket, const Reply& reply);

    struct Held {
        QPointer<QTcpSocket> socket;
        Reply reply;
        QString methodName;
        bool matches(const QString& key) const { return key.isEmpty() || key == methodName || key == reply.tag; }
    };

    quint16 m_port = 0;
    std::optional<QString> m_signingKey;
    QQueue<Reply> m_queue;
    Responder m_responder;
    Reply m_defaultReply;
    QList<Received> m_requests;
    QHash<QByteArray, QPair<QByteArray, QByteArray>> m_pages; // path -> body and content type
    QList<QByteArray> m_pageRequests;
    QHash<QTcpSocket*, Connection> m_connections;
    QList<Held> m_held;
    int m_answered = 0;
    int m_invalidSignatures = 0;
    bool m_recording = true;
};
