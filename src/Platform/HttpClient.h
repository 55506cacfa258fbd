#pragma once

#include "Platform/AnswerInflater.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <any>
#include <functional>

class Clock;
class QNetworkAccessManager;
class QNetworkCookieJar;
class QNetworkReply;
class QTimer;

// One asynchronous POST of a complete URL without a body, its answer parsed as a JSON object. A client object serves
// one call and deletes itself after its callback; all clients of a purpose share one QNetworkAccessManager (and so
// its connections), and every purpose shares one cookie jar. Callbacks run on the GUI thread, in the order the
// answers came. Nothing here logs the URL: it carries passwords and signatures.
//
// A call goes to its address only and only once: a redirect is a failure like any other status outside 2xx (nothing
// is sent to where it points), and a connection that closes before the answer fails the call rather than sending
// the request again. Answers larger than a few kilobytes are parsed on a reader thread, and converted there by the
// caller's reader, so that no answer under the cap holds up the screens; what the callback leaves of such an answer
// is freed there too. A compressed answer (gzip or deflate, the codings the request names) is inflated there as well,
// and fails as too large once it inflates past the cap. An answer keeps at most AnswerBudget::kMaxContainers objects
// and arrays (a log line says when it had more).
class HttpClient final : public QObject {
    Q_OBJECT
public:
    enum class Purpose { Station, StoreLookup };

    struct Failure {
        // NotConnected and InvalidUrl: nothing was sent (the connection was refused or the host not found, or no
        // address could be made). Every other kind came after the request may have reached the host.
        enum class Kind { Network, Timeout, HttpStatus, ContentType, NotJson, TooLarge, InvalidUrl, NotConnected };
        Kind kind = Kind::Network;
        int httpStatus = 0;
        QString message; // for the debug log; never holds the URL
    };

    // Exactly one call: (answer, null) on success, (null, null) for an empty or single-blank body, (null, failure).
    using Callback = std::function<void(const QJsonObject* answer, const Failure* failure)>;
    // Turns the parsed answer into what the callback works with, where the answer was parsed: on the reader thread
    // for a large one. It runs even when nobody waits for the answer any more, so it converts its argument and
    // nothing else: no widget, no screen, no shared state.
    using Reader = std::function<std::any(const QJsonObject& answer)>;
    // As Callback, with what the reader returned (left empty without an answer or a reader); it may be moved from.
    using ReadCallback = std::function<void(const QJsonObject* answer, std::any* read, const Failure* failure)>;

    explicit HttpClient(Purpose purpose = Purpose::Station);
    ~HttpClient() override;

    // Media types accepted for a non-empty answer (parameters such as a character set are ignored).
    void setAcceptableContentTypes(const QStringList& types);
    QStringList acceptableContentTypes() const { return m_contentTypes; }
    static QStringList defaultContentTypes();

    // Sends the request; the callback follows later, never from within this call.
    void POST(const QUrl& url, Callback callback);
    void POST(const QUrl& url, Reader reader, ReadCallback callback);

    // Whole-request time-out (30 s; tests shorten it).
    static void setTimeoutMs(int ms);
    static int timeoutMs();
    // A time-out for some calls only, by their address (0: timeoutMs()), taken as each call is sent: a test gives
    // the calls it makes stall a short one and leaves the others one that a busy machine meets. Null: none.
    using TimeoutRule = std::function<int(const QUrl& url)>;
    static void setTimeoutRule(TimeoutRule rule);
    // The time-out of requests sent from now on runs on this clock instead of in real time (null: real time again),
    // so a test can let a call reach the station before moving its clock past the time-out.
    static void setTimeoutClock(Clock* clock);

    // Larger answers fail without being read further.
    static constexpr qint64 kMaxAnswerBytes = 8 * 1024 * 1024;

    // The most of an answer the GUI thread takes in at a time: one piece per pass of the event loop.
    static constexpr qint64 kReadPieceBytes = 256 * 1024;

    // Answers up to this size are parsed at once on the GUI thread (well under a millisecond), when no larger one
    // is waiting for the reader thread ahead of them.
    static constexpr qint64 kParseAtOnceBytes = 64 * 1024;

    static QNetworkAccessManager* manager(Purpose purpose);
    static QNetworkCookieJar* cookieJar();

    // Calls posted whose callback has not yet run.
    static int callsInFlight();
    // True while the reader thread has work: answers to parse, parsed answers waiting for their callbacks, or what
    // callbacks left of their answers still to free. The client itself never asks: it is for those that wait until
    // the reader is done, the memory walk (BenchScreenWalk) before it reads the heap and the reader's own tests.
    static bool readerBusy();

private:
    // A body read as JSON: the object and what the reader made of it, or why it is not one.
    struct Parsed {
        QJsonObject answer;
        std::any read;
        bool ok = false;
        bool noAnswer = false; // ok, and the body was a compressed blank: a success without an answer
        QString error;
        Failure::Kind kind = Failure::Kind::NotJson; // when not ok
        qsizetype containers = 0;                    // objects and arrays in the body, and of them kept (AnswerBudget)
        qsizetype kept = 0;
    };
    static Parsed parse(const QByteArray& body, AnswerInflater::Coding coding, const Reader& reader);

    void onReadyRead();
    void readPiece();
    void onMetaDataChanged();
    void onFinished();
    void onTimeout();
    void timerEvent(QTimerEvent* event) override;
    void stopTimeout();
    void parseAnswer();
    void parsed(Parsed& result);
    void releaseReply();
    void fail(Failure::Kind kind, const QString& message, int httpStatus = 0);
    void finish(const QJsonObject* answer, std::any* read, const Failure* failure);

    Purpose m_purpose;
    QStringList m_contentTypes;
    Reader m_reader;
    ReadCallback m_callback;
    QPointer<QNetworkReply> m_reply;
    int m_timeoutMs = 0;
    int m_timeoutTimer = 0; // the real-time time-out's timer id, 0 when none runs
    QTimer* m_pieceTimer = nullptr;
    QByteArray m_body;
    // How the body came: set once it is all in.
    AnswerInflater::Coding m_coding = AnswerInflater::Coding::Identity;
    bool m_done = false;
    // A piece of the answer is waiting to be read on the next pass of the event loop, and maybe the end after it.
    bool m_piecePending = false;
    bool m_finishPending = false;
    bool m_inFlight = false;
};
