#include "Platform/HttpClient.h"

#include "Platform/AnswerBudget.h"
#include "Platform/AnswerInflater.h"
#include "Platform/Clock.h"
#include "Platform/Logging.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThreadPool>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>
#include <utility>

namespace {
constexpr int kDefaultTimeoutMs = 30 * 1000;
int g_timeoutMs = kDefaultTimeoutMs;
HttpClient::TimeoutRule g_timeoutRule;
Clock* g_timeoutClock = nullptr;
int g_callsInFlight = 0;

// The managers and the cookie jar live as long as the application object; clients in flight are its children too,
// so nothing outlives the application.
class Shared final : public QObject {
public:
    Shared() : QObject(QCoreApplication::instance()) {
        station = new QNetworkAccessManager(this);
        storeLookup = new QNetworkAccessManager(this);
        // A redirect is answered like any other status: never followed, so a call never goes to another host,
        // scheme or port (Qt 6 follows redirects by default, turning the POST into a GET to wherever they point).
        station->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        storeLookup->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        jar = new QNetworkCookieJar;
        station->setCookieJar(jar);
        storeLookup->setCookieJar(jar);
        // setCookieJar takes the jar as its child; hand it back so both managers share it and it goes last.
        jar->setParent(this);
        // One reader thread: answers are parsed one after the other and handed back in the order they came.
        reader.setMaxThreadCount(1);
    }

    ~Shared() override {
        reader.clear();
        reader.waitForDone();
    }

    QNetworkAccessManager* station = nullptr;
    QNetworkAccessManager* storeLookup = nullptr;
    QNetworkCookieJar* jar = nullptr;
    QThreadPool reader;
    // Answers handed to the reader thread whose callbacks have not run yet.
    int waitingForReader = 0;
};

// The empty body of every call: it can be read once and never rewound. When a connection closes before the answer,
// Qt's HTTP layer (QHttpNetworkConnectionChannel, through its reconnect attempts) rewinds the body and sends the
// whole request again, a second time at the station for all it knows. A body that cannot be rewound makes it fail
// the call instead (QNetworkReply::ContentReSendError): a request reaches the station at most once. Its length is
// told up front (Content-Length: 0), so Qt neither buffers nor reads it, and the request on the wire is the same.
class OnceOnlyBody final : public QIODevice {
public:
    OnceOnlyBody() { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    bool atEnd() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64) override { return -1; }
};

// What every call sends but its address. Made once: each call copies it (the headers and attributes are shared, not
// set again) and sets its address.
const QNetworkRequest& requestWithoutAddress() {
    static const QNetworkRequest request = [] {
        QNetworkRequest made;
        // A POST without a content type makes Qt warn on every request.
        made.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        // The body (OnceOnlyBody) is empty and never buffered.
        made.setHeader(QNetworkRequest::ContentLengthHeader, 0);
        made.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        // Qt inflates a compressed answer on the GUI thread, and a bomb's first pieces up to tens of megabytes at
        // once. Naming the codings ourselves makes Qt hand the body over as it came: the reader thread inflates it,
        // never past the cap (AnswerInflater).
        made.setRawHeader("Accept-Encoding", AnswerInflater::acceptedCodings());
        return made;
    }();
    return request;
}

QPointer<Shared> g_shared;

Shared* shared() {
    Q_ASSERT_X(QCoreApplication::instance(), "HttpClient", "needs an application object");
    if (!g_shared)
        g_shared = new Shared;
    return g_shared;
}

QString networkErrorName(QNetworkReply::NetworkError error) {
    const char* key = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error);
    return key ? QString::fromLatin1(key) : QStringLiteral("error %1").arg(int(error));
}

// "text/html; charset=utf-8" -> "text/html"
QString mediaType(const QByteArray& contentType) {
    const qsizetype end = contentType.indexOf(';');
    return QString::fromLatin1(QByteArrayView(contentType).first(end < 0 ? contentType.size() : end))
        .trimmed()
        .toLower();
}
} // namespace

HttpClient::HttpClient(Purpose purpose)
    : QObject(shared()), m_purpose(purpose), m_contentTypes(defaultContentTypes()) {}

HttpClient::~HttpClient() {
    if (m_inFlight)
        --g_callsInFlight;
    if (!m_done && m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        delete m_reply.data();
    }
}

QStringList HttpClient::defaultContentTypes() {
    static const QStringList kTypes = {QStringLiteral("application/json"), QStringLiteral("text/json"),
                                       QStringLiteral("text/javascript")};
    return kTypes;
}

void HttpClient::setAcceptableContentTypes(const QStringList& types) {
    m_contentTypes.clear();
    for (const QString& type : types)
        m_contentTypes.append(type.trimmed().toLower());
}

void HttpClient::setTimeoutMs(int ms) {
    g_timeoutMs = ms > 0 ? ms : kDefaultTimeoutMs;
}

int HttpClient::timeoutMs() {
    return g_timeoutMs;
}

void HttpClient::setTimeoutRule(TimeoutRule rule) {
    g_timeoutRule = std::move(rule);
}

void HttpClient::setTimeoutClock(Clock* clock) {
    g_timeoutClock = clock;
}

QNetworkAccessManager* HttpClient::manager(Purpose purpose) {
    return purpose == Purpose::StoreLookup ? shared()->storeLookup : shared()->station;
}

QNetworkCookieJar* HttpClient::cookieJar() {
    return shared()->jar;
}

int HttpClient::callsInFlight() {
    return g_callsInFlight;
}

bool HttpClient::readerBusy() {
    // No thread of the pool is active only when its queue is empty too: a queued task keeps one running.
    return g_shared && (g_shared->waitingForReader > 0 || g_shared->reader.activeThreadCount() > 0);
}

void HttpClient::POST(const QUrl& url, Callback callback) {
    POST(url, Reader(), [callback = std::move(callback)](const QJsonObject* answer, std::any*, const Failure* failure) {
        if (callback)
            callback(answer, failure);
    });
}

void HttpClient::POST(const QUrl& url, Reader reader, ReadCallback callback) {
    Q_ASSERT(!m_reply && !m_done);
    m_reader = std::move(reader);
    m_callback = std::move(callback);
    m_inFlight = true;
    ++g_callsInFlight;

    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        QTimer::singleShot(0, this, [this] { fail(Failure::Kind::InvalidUrl, QStringLiteral("invalid address")); });
        return;
    }

    QNetworkRequest request = requestWithoutAddress();
    request.setUrl(url);
    auto* body = new OnceOnlyBody;
    m_reply = manager(m_purpose)->post(request, body);
    // The answer comes over in pieces of at most this much, so that taking one in is short work for the GUI thread.
    m_reply->setReadBufferSize(kReadPieceBytes);
    body->setParent(m_reply);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &HttpClient::onMetaDataChanged);
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpClient::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &HttpClient::onFinished);

    m_timeoutMs = g_timeoutRule ? g_timeoutRule(url) : 0;
    if (m_timeoutMs <= 0)
        m_timeoutMs = g_timeoutMs;
    if (g_timeoutClock) {
        // Once done, the client is gone or its finish ignores a late call.
        g_timeoutClock->singleShot(m_timeoutMs, this, [this] { onTimeout(); });
        return;
    }
    // A timer of the client's own rather than a QTimer object: one fewer object and connection per call.
    m_timeoutTimer = startTimer(m_timeoutMs);
}

void HttpClient::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_timeoutTimer)
        return QObject::timerEvent(event);
    stopTimeout();
    onTimeout();
}

void HttpClient::stopTimeout() {
    if (m_timeoutTimer != 0) {
        killTimer(m_timeoutTimer);
        m_timeoutTimer = 0;
    }
}

void HttpClient::onMetaDataChanged() {
    // Headers Qt cannot read (too many, or one too long) it drops, every one of them, and goes on with the status
    // alone: knowing no length, it would read the body until the station closes the connection, which may be never.
    // Such an answer is unreadable: it fails now instead of at the time-out.
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && m_reply->rawHeaderList().isEmpty()) {
        const int code = status.toInt();
        if (code < 200 || code > 299)
            fail(Failure::Kind::HttpStatus, QStringLiteral("HTTP status %1 without readable headers").arg(code), code);
        else
            fail(Failure::Kind::Network, QStringLiteral("answer headers not readable"));
        return;
    }
    bool ok = false;
    const qint64 length = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
    if (ok && length > kMaxAnswerBytes)
        fail(Failure::Kind::TooLarge, QStringLiteral("answer of %1 bytes announced").arg(length));
    else if (ok && length > m_body.capacity())
        m_body.reserve(length);
}

void HttpClient::onReadyRead() {
    if (!m_piecePending)
        readPiece();
}

void HttpClient::readPiece() {
    m_piecePending = false;
    if (m_done || !m_reply)
        return;
    // Read straight into the body (reserved from the announced length): no copy of each piece on its way.
    const qint64 available =
        std::min({m_reply->bytesAvailable(), kReadPieceBytes, kMaxAnswerBytes + 1 - m_body.size()});
    if (available > 0) {
        const qsizetype had = m_body.size();
        m_body.resize(had + available);
        const qint64 read = m_reply->read(m_body.data() + had, available);
        m_body.resize(had + std::max<qint64>(read, 0));
    }
    if (m_body.size() > kMaxAnswerBytes) {
        fail(Failure::Kind::TooLarge, QStringLiteral("answer larger than %1 bytes").arg(kMaxAnswerBytes));
        return;
    }
    // Qt may hold many pieces at once (it delivers what came while the GUI thread was busy in one go): the rest
    // waits for the next pass, so that timers, input and painting get their turn in between.
    // A timer rather than a posted call: posted calls run before the event loop's timers come round again.
    if (m_reply->bytesAvailable() > 0) {
        m_piecePending = true;
        if (!m_pieceTimer) {
            m_pieceTimer = new QTimer(this);
            m_pieceTimer->setSingleShot(true);
            m_pieceTimer->setInterval(0);
            connect(m_pieceTimer, &QTimer::timeout, this, &HttpClient::readPiece);
        }
        m_pieceTimer->start();
    } else if (m_finishPending) {
        m_finishPending = false;
        onFinished();
    }
}

void HttpClient::onTimeout() {
    fail(Failure::Kind::Timeout, QStringLiteral("no answer within %1 ms").arg(m_timeoutMs));
}

void HttpClient::onFinished() {
    if (m_done)
        return;
    // The end once the pieces before it are in.
    if (m_piecePending || (m_reply && m_reply->bytesAvailable() > 0)) {
        m_finishPending = true;
        if (!m_piecePending)
            readPiece();
        return;
    }
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
        const int code = status.toInt();
        fail(Failure::Kind::HttpStatus,
             code >= 300 && code <= 399 ? QStringLiteral("redirect (HTTP status %1) not followed").arg(code)
                                        : QStringLiteral("HTTP status %1").arg(code),
             code);
        return;
    }
    if (m_reply->error() == QNetworkReply::ContentReSendError) {
        fail(Failure::Kind::Network, QStringLiteral("connection closed before the answer; not sent again"));
        return;
    }
    if (m_reply->error() == QNetworkReply::ConnectionRefusedError ||
        m_reply->error() == QNetworkReply::HostNotFoundError) {
        fail(Failure::Kind::NotConnected, networkErrorName(m_reply->error()));
        return;
    }
    if (m_reply->error() != QNetworkReply::NoError || !status.isValid()) {
        fail(Failure::Kind::Network, networkErrorName(m_reply->error()));
        return;
    }

    // Here the whole body is in: readPiece took every piece, and failed the answer past the cap.
    m_coding = AnswerInflater::codingOf(m_reply->rawHeader("Content-Encoding"));
    if (m_coding == AnswerInflater::Coding::Unknown) {
        fail(Failure::Kind::Network, QStringLiteral("answer in a coding that was not asked for"));
        return;
    }
    // A compressed body is told empty or blank once inflated, on the reader thread (see parse).
    const bool compressed = m_coding != AnswerInflater::Coding::Identity;
    // Qt reads a chunk size that is not a number as the last chunk, without an error: a body framed in chunks that
    // comes out empty is an answer that could not be read, not the station having nothing to say.
    if (!compressed && m_body.isEmpty() && m_reply->rawHeader("Transfer-Encoding").toLower().contains("chunked")) {
        fail(Failure::Kind::Network, QStringLiteral("answer in chunks of which nothing was read"));
        return;
    }
    // The station sends nothing, or one blank, where it has nothing to say: a success without an answer.
    if (!compressed && (m_body.isEmpty() || m_body == " ")) {
        finish(nullptr, nullptr, nullptr);
        return;
    }

    const QString type = mediaType(m_reply->rawHeader("Content-Type"));
    if (!m_contentTypes.contains(type)) {
        fail(Failure::Kind::ContentType, QStringLiteral("content type \"%1\" not accepted").arg(type));
        return;
    }
    parseAnswer();
}

HttpClient::Parsed HttpClient::parse(const QByteArray& body, AnswerInflater::Coding coding, const Reader& reader) {
    Parsed result;
    AnswerInflater::Result inflated;
    if (coding != AnswerInflater::Coding::Identity) {
        inflated = AnswerInflater::inflate(body, coding, kMaxAnswerBytes);
        if (inflated.outcome != AnswerInflater::Result::Outcome::Inflated) {
            result.kind = inflated.outcome == AnswerInflater::Result::Outcome::TooLarge ? Failure::Kind::TooLarge
                                                                                        : Failure::Kind::Network;
            result.error = inflated.error;
            return result;
        }
        // A stream that inflates to nothing is an answer that could not be read; one blank is the station having
        // nothing to say, as it is uncompressed.
        if (inflated.body.isEmpty()) {
            result.kind = Failure::Kind::Network;
            result.error = QStringLiteral("compressed answer that inflates to nothing");
            return result;
        }
        if (inflated.body == " ") {
            result.ok = true;
            result.noAnswer = true;
            return result;
        }
    }
    const AnswerBudget::Result bounded =
        AnswerBudget::bound(coding == AnswerInflater::Coding::Identity ? body : inflated.body);
    if (!bounded.error.isEmpty()) {
        result.error = QStringLiteral("answer is not JSON: %1").arg(bounded.error);
        return result;
    }
    result.containers = bounded.containers;
    result.kept = bounded.kept;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bounded.json, &error);
    if (error.error != QJsonParseError::NoError)
        result.error = QStringLiteral("answer is not JSON: %1").arg(error.errorString());
    else if (!document.isObject())
        result.error = QStringLiteral("answer is JSON but not an object");
    else {
        result.answer = document.object();
        result.ok = true;
        if (reader)
            result.read = reader(result.answer);
    }
    return result;
}

void HttpClient::parseAnswer() {
    Shared* s = shared();
    // A compressed answer goes to the reader however small: a few bytes can inflate to the cap.
    if (s->waitingForReader == 0 && m_coding == AnswerInflater::Coding::Identity &&
        m_body.size() <= kParseAtOnceBytes) {
        Parsed result = parse(m_body, m_coding, m_reader);
        parsed(result);
        return;
    }
    // The rest of the call is the reader's: the time-out and the connection have done their part.
    stopTimeout();
    releaseReply();
    ++s->waitingForReader;
    QPointer<HttpClient> self(this);
    const AnswerInflater::Coding coding = m_coding;
    s->reader.start([s, self, reader = m_reader, coding, body = std::exchange(m_body, QByteArray())]() mutable {
        Parsed result = parse(body, coding, reader);
        body = QByteArray(); // the raw answer is freed here, not on the GUI thread
        QMetaObject::invokeMethod(
            s,
            [s, self, result = std::move(result)]() mutable {
                --s->waitingForReader;
                if (self)
                    self->parsed(result);
                // What the callback left of the answer (its records, the reader's value) goes on the reader thread:
                // freeing a large answer is work of its own.
                s->reader.start([rest = std::move(result)]() mutable { rest = Parsed(); });
            },
            Qt::QueuedConnection);
    });
}

void HttpClient::parsed(Parsed& result) {
    if (result.kept < result.containers)
        qCInfo(lcPlatform, "an answer of %lld objects and arrays: kept the first %lld", qlonglong(result.containers),
               qlonglong(result.kept));
    if (!result.ok) {
        fail(result.kind, result.error);
        return;
    }
    if (result.noAnswer) {
        finish(nullptr, nullptr, nullptr);
        return;
    }
    finish(&result.answer, &result.read, nullptr);
}

void HttpClient::releaseReply() {
    if (!m_reply)
        return;
    m_reply->disconnect(this);
    if (m_reply->isRunning())
        m_reply->abort(); // reads no further
    m_reply->deleteLater();
    m_reply = nullptr;
}

void HttpClient::fail(Failure::Kind kind, const QString& message, int httpStatus) {
    const Failure failure{kind, httpStatus, message};
    finish(nullptr, nullptr, &failure);
}

void HttpClient::finish(const QJsonObject* answer, std::any* read, const Failure* failure) {
    if (m_done)
        return;
    m_done = true;
    stopTimeout();
    if (QNetworkReply* reply = m_reply) {
        releaseReply();
        // The client goes with its reply, deleted later: one deletion for both to wait for instead of two.
        setParent(reply);
    } else {
        deleteLater();
    }
    m_body.clear();
    const ReadCallback callback = std::move(m_callback);
    m_callback = nullptr;
    m_reader = nullptr;
    if (callback) {
        std::any none;
        callback(answer, read ? read : &none, failure);
    }
    if (m_inFlight) {
        m_inFlight = false;
        --g_callsInFlight;
    }
}
