#include "support/FakeStation.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <sys/socket.h>

// Sees each connection's bytes before the HTTP server reads them, so the request line is recorded as sent rather than
// as a parsed and re-encoded URL.
class FakeStationTcpServer final : public QTcpServer {
public:
    explicit FakeStationTcpServer(FakeStation* station) : QTcpServer(station), m_station(station) {}

protected:
    // If the descriptor cannot be adopted, the connection is simply lost.
    void incomingConnection(qintptr handle) override {
        auto* socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(handle)) {
            delete socket;
            return;
        }
        FakeStation* station = m_station;
        // Connected before the HTTP server connects its own reader, so this runs first on every arrival.
        connect(socket, &QTcpSocket::readyRead, station, [station, socket] { station->peek(socket); });
        // The peek state is keyed by socket pointer, so it is forgotten on destruction; otherwise
        // a new socket at the same address would inherit stale targets.
        connect(socket, &QObject::destroyed, station, [station, socket] { station->m_connections.remove(socket); });
        // The bound HTTP server picks the socket up from the pending queue and attaches its own
        // reader, after ours.
        addPendingConnection(socket);
    }

private:
    FakeStation* m_station;
};

namespace {
// Names only the statuses this fake uses; any other status gets the word Status.
QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}
} // namespace

// The Status object replaces any Status key in the payload; the content type and HTTP status stay
// at Reply's defaults.
FakeStation::Reply FakeStation::Reply::envelope(const QString& code, const QString& msg, const QJsonObject& payload) {
    QJsonObject answer = payload;
    answer.insert(QStringLiteral("Status"), QJsonObject{{QStringLiteral("Code"), code}, {QStringLiteral("Msg"), msg}});
    Reply reply;
    reply.body = QJsonDocument(answer).toJson(QJsonDocument::Compact);
    return reply;
}

FakeStation::Reply FakeStation::Reply::raw(const QByteArray& body, const QByteArray& contentType, int status) {
    Reply reply;
    reply.body = body;
    reply.contentType = contentType;
    reply.status = status;
    return reply;
}

FakeStation::Reply FakeStation::Reply::dropped() {
    Reply reply;
    reply.drop = true;
    return reply;
}

// The reset flag makes respond set a zero linger before aborting, so the client sees a reset
// instead of an orderly close.
FakeStation::Reply FakeStation::Reply::resetConnection() {
    Reply reply = dropped();
    reply.reset = true;
    return reply;
}

// The head still announces the whole body: for a 9-byte body, Content-Length says 9, then 4 bytes
// are sent and the connection closes.
FakeStation::Reply FakeStation::Reply::cutShort(const Reply& whole) {
    Reply reply = whole;
    reply.cutAfterBytes = int(whole.body.size() / 2);
    return reply;
}

// The tag is what heldCount, waitForHeld and release can select this reply by.
FakeStation::Reply FakeStation::Reply::held(const QString& tag) const {
    Reply reply = *this;
    reply.hold = true;
    reply.tag = tag;
    return reply;
}

// Maps a failure name to a reply built on whole; an unknown name returns whole unchanged.
FakeStation::Reply FakeStation::Reply::failing(const QString& how, const Reply& whole) {
    // Never sent on its own: a delayed answer could still come before a loaded machine runs the time-out.
    if (how == QLatin1String("time-out"))
        return whole.held(how);
    if (how == QLatin1String("reset"))
        return resetConnection();
    if (how == QLatin1String("closed"))
        return dropped();
    if (how == QLatin1String("cut short"))
        return cutShort(whole);
    if (how == QLatin1String("empty"))
        return raw(QByteArray());
    // Keeps the body and content type, so only the status marks the failure.
    if (how == QLatin1String("server error"))
        return raw(whole.body, whole.contentType, 500);
    return whole;
}

// Stored names are lower-cased in handleRequest, so the caller must pass a lower-case name; the
// first match wins, and a missing header gives a null array.
QByteArray FakeStation::Received::header(const QByteArray& lowerCaseName) const {
    for (const auto& item : headers) {
        if (item.first == lowerCaseName)
            return item.second;
    }
    return QByteArray();
}

// The first occurrence of a repeated name wins; nullopt tells an absent item from one present with
// an empty value.
std::optional<QString> FakeStation::Received::value(const QString& name) const {
    for (const auto& item : items) {
        if (item.first == name)
            return item.second;
    }
    return std::nullopt;
}

// A port of 0 lets the system choose; m_port holds the port actually bound. qFatal ends the whole
// test process if listening fails.
FakeStation::FakeStation(QObject* parent, quint16 port) : QAbstractHttpServer(parent) {
    auto* server = new FakeStationTcpServer(this);
    if (!server->listen(QHostAddress::LocalHost, port))
        qFatal("FakeStation cannot listen on 127.0.0.1:%d", int(port));
    m_port = server->serverPort();
    bind(server);
}

FakeStation::~FakeStation() = default;

QString FakeStation::host() const {
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

// Methods expected without Sign: checkSignature counts them valid only when no Sign is present.
bool FakeStation::isUnsignedMethod(const QString& methodName) {
    static const QStringList kUnsigned = {
        QStringLiteral("apiMobile.Customer.Login"),
        QStringLiteral("apiMobile.Customer.Register"),
        QStringLiteral("apiMobile.Customer.SendSecurityCode1"),
        QStringLiteral("apiMobile.Customer.CheckSecurityCode1"),
        QStringLiteral("apiMobile.Customer.CheckUserName"),
        QStringLiteral("apiMobile.Net.Check"),
    };
    return kUnsigned.contains(methodName);
}

// Only %XX escapes are decoded, so "+" stays a plus sign: "a=1+2&b" gives ("a", "1+2") and ("b",
// null string).
QList<QPair<QString, QString>> FakeStation::decodeQuery(const QByteArray& rawQuery) {
    QList<QPair<QString, QString>> items;
    // A null query, meaning the target had no "?", gives no items; an empty but non-null one gives
    // one item with an empty name.
    if (rawQuery.isNull())
        return items;
    for (const QByteArray& piece : rawQuery.split('&')) {
        const qsizetype eq = piece.indexOf('=');
        const QByteArray name = eq < 0 ? piece : piece.left(eq);
        const QByteArray value = eq < 0 ? QByteArray() : piece.mid(eq + 1);
        items.append({QString::fromUtf8(QByteArray::fromPercentEncoding(name)),
                      eq < 0 ? QString() : QString::fromUtf8(QByteArray::fromPercentEncoding(value))});
    }
    return items;
}

// Uses peek, which leaves the bytes in the socket for the HTTP server, and gathers them per
// connection until whole heads can be parsed.
void FakeStation::peek(QTcpSocket* socket) {
    Connection& connection = m_connections[socket];
    connection.pending += socket->peek(socket->bytesAvailable());
    for (;;) {
        // A body may arrive over several reads, so the bytes still to skip carry over between
        // calls.
        if (connection.bodyToSkip > 0) {
            const qint64 skip = std::min<qint64>(connection.bodyToSkip, connection.pending.size());
            connection.pending.remove(0, skip);
            connection.bodyToSkip -= skip;
            if (connection.bodyToSkip > 0)
                return;
        }
        // The head ends at the blank line; until it has fully arrived, nothing is queued.
        const qsizetype end = connection.pending.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = connection.pending.left(end);
        connection.pending.remove(0, end + 4);
        const QList<QByteArray> lines = head.split('\n');
        // For "POST /s?MethodName=X HTTP/1.1" the second word, "/s?MethodName=X", is queued;
        // trimmed drops the "\r" left by splitting on "\n".
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        connection.targets.enqueue(requestLine.value(1));
        for (const QByteArray& line : lines) {
            const qsizetype colon = line.indexOf(':');
            // Header names match case-insensitively; if Content-Length appears twice, the last one
            // counts.
            if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
                connection.bodyToSkip = line.mid(colon + 1).trimmed().toLongLong();
        }
    }
}

// Sign counts only as the last item, and it is left out of the signed text. Example without
// Submit: "b=2&MethodName=X&a=1&Sign=s" is signed as "MethodName=X&a=1&b=2&key=K", since upper
// case sorts before lower case.
void FakeStation::checkSignature(Received& received) const {
    QList<QPair<QString, QString>> items = received.items;
    // The lookup path is never signed, whatever its method name.
    const bool lookup = received.path == kLookupPath;
    if (!items.isEmpty() && items.last().first == QLatin1String("Sign")) {
        received.hasSign = true;
        received.sign = items.takeLast().second;
    }
    if (lookup || isUnsignedMethod(received.methodName)) {
        received.signatureValid = !received.hasSign;
        return;
    }
    // The purchase submission signs its items in the order it sends them; every other operation signs its items
    // sorted by name.
    if (!received.methodName.startsWith(QLatin1String("apiMobile.Product.Submit"))) {
        // The stable sort keeps items with the same name in the order they were sent.
        std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    // Items are rebuilt from the raw pieces so that a piece without "=" signs as it was sent.
    const QList<QByteArray> pieces = received.rawQuery.split('&');
    QStringList texts;
    if (received.methodName.startsWith(QLatin1String("apiMobile.Product.Submit"))) {
        // Submit signs each piece as sent, percent-decoded whole, minus the trailing Sign piece.
        const qsizetype signedPieces = pieces.size() - (received.hasSign ? 1 : 0);
        for (qsizetype i = 0; i < signedPieces; ++i)
            texts.append(QString::fromUtf8(QByteArray::fromPercentEncoding(pieces[i])));
    } else {
        for (const auto& item : items)
            texts.append(item.first + QLatin1Char('=') + item.second);
    }
    received.signatureText =
        texts.join(QLatin1Char('&')) + QStringLiteral("&key=") + m_signingKey.value_or(QStringLiteral("(null)"));
    const QString expected =
        QString::fromLatin1(QCryptographicHash::hash(received.signatureText.toUtf8(), QCryptographicHash::Md5).toHex());
    received.signatureValid = received.hasSign && received.sign == expected;
}

// Returning false hands the request to missingHandler. The target comes from the peeked queue and
// falls back to the re-encoded URL only when that queue is empty.
bool FakeStation::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    Received received;
    Connection& connection = m_connections[socket];
    const QByteArray target = connection.targets.isEmpty()
                                  ? request.url().toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority)
                                  : connection.targets.dequeue();
    const qsizetype question = target.indexOf('?');
    received.path = question < 0 ? target : target.left(question);
    if (question >= 0)
        received.rawQuery = target.mid(question + 1);
    // Registered pages take precedence and are never signature-checked or kept in m_requests; only
    // their targets are logged.
    if (const auto page = m_pages.constFind(received.path); page != m_pages.constEnd()) {
        if (m_recording)
            m_pageRequests.append(target);
        respond(socket, Reply::raw(page->first, page->second));
        return true;
    }
    if (received.path != kStationPath && received.path != kLookupPath)
        return false;

    switch (request.method()) {
    case QHttpServerRequest::Method::Post:
        received.method = "POST";
        break;
    case QHttpServerRequest::Method::Get:
        received.method = "GET";
        break;
    default:
        received.method = "OTHER";
        break;
    }
    // Lower-cased so that Received::header can compare exactly.
    for (const auto& header : request.headers())
        received.headers.append({header.first.toLower(), header.second});
    received.requestBodySize = request.body().size();
    received.items = decodeQuery(received.rawQuery);
    received.methodName = received.value(QStringLiteral("MethodName")).value_or(QString());
    checkSignature(received);

    // The signature check and recording below happen whichever reply is chosen, held ones
    // included.
    Reply reply = m_defaultReply;
    if (!m_queue.isEmpty())
        reply = m_queue.dequeue();
    else if (m_responder)
        reply = m_responder(received);

    // Invalid signatures are counted even while recording is off.
    if (!received.signatureValid)
        ++m_invalidSignatures;
    if (m_recording) {
        m_requests.append(received);
        // The signal carries the index of the new record in m_requests.
        Q_EMIT requestReceived(int(m_requests.size() - 1));
    }

    // The guard becomes null if the socket is destroyed while its reply waits.
    QPointer<QTcpSocket> guard(socket);
    if (reply.hold)
        m_held.append({guard, reply, received.methodName});
    else if (reply.drop)
        // Not from within the server's own read handler.
        QTimer::singleShot(0, socket, [this, guard, reply] {
            if (guard)
                respond(guard, reply);
        });
    else
        respond(socket, reply);
    return true;
}

int FakeStation::heldCount(const QString& key) const {
    return int(std::count_if(m_held.cbegin(), m_held.cend(), [&key](const Held& held) { return held.matches(key); }));
}

// Runs the event loop until at least count matching replies are held, or timeoutMs passes; returns
// whether the count was reached.
bool FakeStation::waitForHeld(const QString& key, int count, int timeoutMs) {
    return QTest::qWaitFor([&] { return heldCount(key) >= count; }, timeoutMs);
}

// Matching entries are first taken out of the list and only then answered. The count includes
// entries whose socket has gone, which get no answer.
int FakeStation::release(const QString& key) {
    QList<Held> released;
    for (auto it = m_held.begin(); it != m_held.end();) {
        if (it->matches(key)) {
            released.append(*it);
            it = m_held.erase(it);
        } else {
            ++it;
        }
    }
    for (const Held& held : released) {
        if (held.socket)
            respond(held.socket, held.reply);
    }
    return int(released.size());
}

void FakeStation::missingHandler(const QHttpServerRequest&, QTcpSocket* socket) {
    respond(socket, Reply::raw("not found", "text/plain", 404));
}

void FakeStation::respond(QTcpSocket* socket, const Reply& reply) {
    // Every reply counts as answered, including drops.
    ++m_answered;
    if (reply.drop) {
        if (reply.reset) {
            // Linger zero: closing sends a reset.
            const linger hard{1, 0};
            ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        }
        socket->abort();
        return;
    }
    // For status 500 this gives "HTTP/1.1 500 Internal Server Error\r\n".
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty())
        head += "Content-Type: " + reply.contentType + "\r\n";
    for (const auto& header : reply.headers)
        head += header.first + ": " + header.second + "\r\n";
    // Without a length, only closing the connection marks where the body ends.
    if (reply.omitContentLength) {
        head += "Connection: close\r\n\r\n";
        socket->write(head);
        socket->write(reply.body);
        socket->disconnectFromHost();
        return;
    }
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    // Keep-alive lets the client send several requests on one socket, which is why targets are
    // queued per connection.
    head += "Connection: keep-alive\r\n\r\n";
    socket->write(head);
    // The announced length is still the full body, so the client is left waiting for bytes that
    // never come until the close.
    if (reply.cutAfterBytes >= 0) {
        socket->write(reply.body.left(reply.cutAfterBytes));
        socket->disconnectFromHost();
        return;
    }
    socket->write(reply.body);
}
