/*
 * Runs HttpClient against FakeStation, a local server that serves queued or default replies and
 * records each request it gets. post() is the shared driver. It creates a client, sends a POST
 * whose callback fills an Outcome, then waits for the callback and for the client to delete
 * itself. The tests check failure kinds for content types, bodies, framing, compression, size,
 * time-outs and dropped connections, and where and in what order readers and callbacks run. init()
 * turns every warning into a test failure. cleanup() clears the static time-out settings, clock
 * and log filters, which all clients share.
 */
#include "Platform/HttpClient.h"

#include "Platform/AnswerBudget.h"
#include "support/FakeStation.h"
#include "support/GzipBomb.h"
#include "support/ManualClock.h"
#include "support/StallWatchdog.h"

#include <QJsonArray>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QPointer>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>
#include <optional>

namespace {
// What one call delivered: whether and how often the callback ran, and copies of the answer or
// failure it was given.
struct Outcome {
    bool called = false;
    int calls = 0;
    std::optional<QJsonObject> answer;
    std::optional<HttpClient::Failure> failure;
};

// Content types accepted for station calls; post() uses this list unless it is given another.
const QStringList kHtml = {QStringLiteral("text/html")};
} // namespace

// Lets FakeStation::Reply be a column type in data-driven tests.
Q_DECLARE_METATYPE(FakeStation::Reply)

class TestHttpClient : public QObject {
    Q_OBJECT

private:
    // Created in init() and deleted in cleanup(), so each test starts with an empty queue and an
    // empty request list.
    FakeStation* m_station = nullptr;

    // The query goes in as already-encoded bytes, so percent escapes reach the server exactly as
    // written.
    QUrl stationUrl(const QByteArray& query = "MethodName=x") const {
        return QUrl::fromEncoded("http://" + m_station->host().toLatin1() + FakeStation::kStationPath + '?' + query);
    }

    // Posts and waits for the one callback, and for the client to go after it.
    Outcome post(const QUrl& url, const QStringList& types = kHtml,
                 HttpClient::Purpose purpose = HttpClient::Purpose::Station) {
        // Shared with the callback, so the callback's writes stay valid whatever becomes of the
        // client.
        auto outcome = std::make_shared<Outcome>();
        // Held through a QPointer because the client deletes itself after calling back; the
        // pointer turning null is what the second wait looks for.
        const QPointer<HttpClient> client = new HttpClient(purpose);
        client->setAcceptableContentTypes(types);
        client->POST(url, [outcome](const QJsonObject* answer, const HttpClient::Failure* failure) {
            outcome->called = true;
            ++outcome->calls;
            if (answer)
                outcome->answer = *answer;
            if (failure)
                outcome->failure = *failure;
        });
        // The QTRY macros return on failure, so they sit in lambdas returning void, which lets
        // them be used in a function that returns Outcome.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(outcome->called, 10000); }();
        [&] { QTRY_VERIFY(client.isNull()); }();
        return *outcome;
    }

private Q_SLOTS:
    void init() {
        // Qt warns on a body-less POST without a content type; the client must never trip any warning.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        m_station = new FakeStation(this);
    }

    // Deleting the station and clearing the static time-out, rule, clock and log filters keeps one
    // test's settings out of the next.
    void cleanup() {
        delete m_station;
        m_station = nullptr;
        HttpClient::setTimeoutMs(0);
        HttpClient::setTimeoutRule(nullptr);
        HttpClient::setTimeoutClock(nullptr);
        QLoggingCategory::setFilterRules(QString());
    }

    void postsWithoutBodyAndParsesTheAnswer() {
        m_station->enqueue(FakeStation::Reply::raw(R"({"Status":{"Code":"success"},"Data":[{"PID":"7"}]})"));
        // The percent escapes must reach the station unchanged, and no body is sent.
        const Outcome outcome = post(stationUrl("MethodName=a&CustomerID=%E5%85%85"));
        QVERIFY(!outcome.failure);
        QVERIFY(outcome.answer);
        QCOMPARE(outcome.answer->value("Data").toArray().at(0).toObject().value("PID").toString(), QString("7"));
        QCOMPARE(m_station->requests().size(), 1);
        const FakeStation::Received request = m_station->lastRequest();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.rawQuery, QByteArray("MethodName=a&CustomerID=%E5%85%85"));
        QCOMPARE(request.requestBodySize, qint64(0));
        // A content type is sent even without a body: Qt warns otherwise, and init() fails the
        // test on any warning.
        QVERIFY(!request.header("content-type").isEmpty());
    }

    // An address with a blank in its host gets no request to the station, yet the callback must
    // still come exactly once and never from inside POST().
    void callbackIsNeverSynchronousAndRunsOnce() {
        int calls = 0;
        QPointer<HttpClient> client = new HttpClient;
        client->POST(QUrl(QStringLiteral("http://bad host/")),
                     [&](const QJsonObject*, const HttpClient::Failure*) { ++calls; });
        // Zero right after POST() shows that the callback waits for the event loop.
        QCOMPARE(calls, 0);
        QTRY_COMPARE(calls, 1);
        QTRY_VERIFY(client.isNull()); // the client goes once it has answered, so it cannot answer again
        QCOMPARE(calls, 1);
        QCOMPARE(m_station->requests().size(), 0);
    }

    // kHtml accepts only text/html, while the client's defaults accept JSON and JavaScript types
    // but not HTML. Matching ignores case and parameters such as charset.
    void contentTypes_data() {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QStringList>("accepted");
        QTest::addColumn<bool>("succeeds");
        const QStringList defaults = HttpClient::defaultContentTypes();
        QTest::newRow("html for a station") << QByteArray("text/html") << kHtml << true;
        QTest::newRow("html with a charset") << QByteArray("text/html; charset=gb2312") << kHtml << true;
        QTest::newRow("html in capitals") << QByteArray("Text/HTML") << kHtml << true;
        QTest::newRow("json for a station") << QByteArray("application/json") << kHtml << false;
        QTest::newRow("plain text for a station") << QByteArray("text/plain") << kHtml << false;
        QTest::newRow("no content type") << QByteArray() << kHtml << false;
        QTest::newRow("json by default") << QByteArray("application/json") << defaults << true;
        QTest::newRow("text/json by default") << QByteArray("text/json") << defaults << true;
        QTest::newRow("javascript by default") << QByteArray("text/javascript; charset=utf-8") << defaults << true;
        QTest::newRow("html not by default") << QByteArray("text/html") << defaults << false;
    }

    void contentTypes() {
        QFETCH(QByteArray, contentType);
        QFETCH(QStringList, accepted);
        QFETCH(bool, succeeds);
        // The body is valid JSON in every row, so only the content type decides the outcome.
        m_station->enqueue(FakeStation::Reply::raw(R"({"a":1})", contentType));
        const Outcome outcome = post(stationUrl(), accepted);
        QCOMPARE(bool(outcome.answer), succeeds);
        QCOMPARE(bool(outcome.failure), !succeeds);
        if (!succeeds)
            QCOMPARE(outcome.failure->kind, HttpClient::Failure::Kind::ContentType);
    }

    // An empty body or a single blank is success with no answer, whatever the type, but two blanks
    // fail as not JSON. Only a JSON object counts as an answer: arrays, strings and null fail as
    // not JSON.
    void bodies_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("expected"); // -1: success with no answer, -2: success with an answer, else a Kind
        using Kind = HttpClient::Failure::Kind;
        QTest::newRow("empty") << QByteArray() << QByteArray("text/html") << 200 << -1;
        QTest::newRow("one blank") << QByteArray(" ") << QByteArray("text/html") << 200 << -1;
        QTest::newRow("empty, any type") << QByteArray() << QByteArray("application/json") << 200 << -1;
        QTest::newRow("one blank, any type") << QByteArray(" ") << QByteArray("image/png") << 200 << -1;
        QTest::newRow("two blanks") << QByteArray("  ") << QByteArray("text/html") << 200 << int(Kind::NotJson);
        QTest::newRow("not json") << QByteArray("<html>busy</html>") << QByteArray("text/html") << 200
                                  << int(Kind::NotJson);
        QTest::newRow("json array") << QByteArray("[1,2]") << QByteArray("text/html") << 200 << int(Kind::NotJson);
        QTest::newRow("json text") << QByteArray("\"ok\"") << QByteArray("text/html") << 200 << int(Kind::NotJson);
        QTest::newRow("json null") << QByteArray("null") << QByteArray("text/html") << 200 << int(Kind::NotJson);
        QTest::newRow("truncated object")
            << QByteArray("{\"a\":") << QByteArray("text/html") << 200 << int(Kind::NotJson);
        // Any status from 200 to 299 succeeds, while 300 already fails as an HTTP status.
        QTest::newRow("status 201") << QByteArray("{}") << QByteArray("text/html") << 201 << -2;
        QTest::newRow("status 299") << QByteArray("{}") << QByteArray("text/html") << 299 << -2;
        QTest::newRow("status 500") << QByteArray("{}") << QByteArray("text/html") << 500 << int(Kind::HttpStatus);
        // The status decides before the body: an empty 404 fails on its status instead of
        // succeeding with no answer.
        QTest::newRow("status 404, empty") << QByteArray() << QByteArray("text/html") << 404 << int(Kind::HttpStatus);
        QTest::newRow("status 300") << QByteArray("{}") << QByteArray("text/html") << 300 << int(Kind::HttpStatus);
    }

    void bodies() {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(int, status);
        QFETCH(int, expected);
        m_station->enqueue(FakeStation::Reply::raw(body, contentType, status));
        const Outcome outcome = post(stationUrl());
        QCOMPARE(outcome.calls, 1);
        // -1 and -2 are the success markers of the expected column; any other value is a Kind,
        // compared as an int.
        if (expected == -1) {
            QVERIFY(!outcome.answer);
            QVERIFY(!outcome.failure);
        } else if (expected == -2) {
            QVERIFY(outcome.answer);
            QVERIFY(!outcome.failure);
        } else {
            QVERIFY(!outcome.answer);
            QVERIFY(outcome.failure);
            QCOMPARE(int(outcome.failure->kind), expected);
            if (outcome.failure->kind == HttpClient::Failure::Kind::HttpStatus)
                QCOMPARE(outcome.failure->httpStatus, status);
        }
    }

    void timesOut() {
        // The answer never comes, and the usual 30 s time-out comes long after post() stops waiting: only the one set
        // here ends the call in time, however busy the machine.
        HttpClient::setTimeoutMs(200);
        // held() keeps the reply back, so no answer ever comes and only the time-out can end the
        // call.
        m_station->enqueue(FakeStation::Reply().held());
        const Outcome outcome = post(stationUrl());
        QVERIFY(outcome.failure);
        QCOMPARE(outcome.failure->kind, HttpClient::Failure::Kind::Timeout);
    }

    // Each call takes its time-out as it is sent, from the rule where it gives one, and it runs from the call.
    void timeoutRuleGivesSomeCallsTheirOwn() {
        // ManualClock moves time only when told, so the time-outs below fire when the test
        // advances it and not by the wall clock.
        ManualClock clock;
        HttpClient::setTimeoutClock(&clock);
        HttpClient::setTimeoutMs(1000);
        // A query containing "short" gets 200 ms. For any other query the rule returns 0, and the
        // 1000 ms set above applies.
        HttpClient::setTimeoutRule([](const QUrl& url) { return url.query().contains("short") ? 200 : 0; });
        m_station->setDefaultReply(FakeStation::Reply().held());
        QStringList ended;
        for (const char* name : {"short", "usual"}) {
            auto* client = new HttpClient;
            client->POST(stationUrl(QByteArray("MethodName=") + name),
                         [&ended, name](const QJsonObject*, const HttpClient::Failure* failure) {
                             if (failure && failure->kind == HttpClient::Failure::Kind::Timeout)
                                 ended.append(QString::fromLatin1(name));
                         });
        }
        // Both requests must be in before time moves, so both time-outs run from the same clock
        // reading.
        QTRY_COMPARE(m_station->requests().size(), 2);
        // At 199 ms neither call may end; qWait(0) lets pending events run before the check.
        clock.advance(199);
        QTest::qWait(0);
        QVERIFY(ended.isEmpty());
        // At 200 ms only the short call ends.
        clock.advance(1);
        QTRY_COMPARE(ended, QStringList{QStringLiteral("short")});
        // 200 + 799 = 999 ms is still short of the usual 1000, so the second call ends only at the
        // next millisecond.
        clock.advance(799);
        QTest::qWait(0);
        QCOMPARE(ended.size(), 1);
        clock.advance(1);
        QTRY_COMPARE(ended, QStringList({QStringLiteral("short"), QStringLiteral("usual")}));
    }

    // The connection ends after the request went out: the host may have acted on it.
    void connectionEndsAfterSending_data() {
        // A close, a reset and a cut-short answer all come after the station got the request, so
        // each must fail as Network.
        QTest::addColumn<FakeStation::Reply>("reply");
        QTest::newRow("closed") << FakeStation::Reply::dropped();
        QTest::newRow("reset") << FakeStation::Reply::resetConnection();
        QTest::newRow("answer cut short") << FakeStation::Reply::cutShort(FakeStation::Reply::envelope());
    }

    void connectionEndsAfterSending() {
        QFETCH(FakeStation::Reply, reply);
        m_station->setDefaultReply(reply);
        const Outcome outcome = post(stationUrl());
        QVERIFY(outcome.failure);
        QCOMPARE(outcome.failure->kind, HttpClient::Failure::Kind::Network);
        // One recorded request shows that the station got it, which is what separates these cases
        // from a refused connection.
        QCOMPARE(m_station->requests().size(), 1);
    }

    // Qt keeps none of headers it cannot read and would then wait for the connection to close: the answer fails at
    // once, a refusal or a success alike, instead of at the time-out.
    void unreadableHeadersFailAtOnce_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("kind");
        QTest::newRow("success") << 200 << int(HttpClient::Failure::Kind::Network);
        // The status line is still read, so a 500 fails on its status while a 200 fails as
        // Network.
        QTest::newRow("server error") << 500 << int(HttpClient::Failure::Kind::HttpStatus);
    }

    void unreadableHeadersFailAtOnce() {
        QFETCH(int, status);
        QFETCH(int, kind);
        // A 60 s time-out is far beyond post()'s 10 s wait, so the test passes only if the failure
        // comes at once.
        HttpClient::setTimeoutMs(60000);
        FakeStation::Reply reply = FakeStation::Reply::raw(FakeStation::Reply::envelope().body, "text/html", status);
        // The 500 extra headers are what make the header block unreadable here.
        for (int i = 0; i < 500; ++i)
            reply.headers.append({"X-H" + QByteArray::number(i), "v"});
        m_station->enqueue(reply);
        const Outcome outcome = post(stationUrl());
        QVERIFY(outcome.failure);
        QCOMPARE(int(outcome.failure->kind), kind);
        QCOMPARE(m_station->requests().size(), 1);
    }

    // Answers in chunks or compressed. Qt reads a chunk size that is not a number as the last chunk without an error,
    // and a compressed stream that is broken, cut short or inflates to nothing is no answer either: such an answer
    // fails like one cut short (it came after the request may have reached the station), never as an empty success.
    // A compressed answer is held to the cap as it inflates.
    void framedAnswers_data() {
        QTest::addColumn<FakeStation::Reply>("reply");
        QTest::addColumn<int>("expected"); // -1: success with no answer, -2: success with an answer, else a Kind
        const int network = int(HttpClient::Failure::Kind::Network);
        const QByteArray answer = R"({"Status":{"Code":"success"}})";
        // Sends the body with chunk framing written by hand and no Content-Length, so that
        // malformed chunk sizes can be sent.
        auto chunked = [](const QByteArray& body) {
            FakeStation::Reply reply = FakeStation::Reply::raw(body);
            reply.headers.append(qMakePair(QByteArray("Transfer-Encoding"), QByteArray("chunked")));
            reply.omitContentLength = true;
            return reply;
        };
        // The body is given already encoded; only the header naming its coding is added.
        auto encoded = [](const QByteArray& coding, const QByteArray& body) {
            FakeStation::Reply reply = FakeStation::Reply::raw(body);
            reply.headers.append(qMakePair(QByteArray("Content-Encoding"), coding));
            return reply;
        };
        // "zz" is not a hexadecimal size.
        QTest::newRow("chunk size not a number") << chunked("zz\r\n{}\r\n0\r\n\r\n") << network;
        QTest::newRow("chunk size not a number, no more") << chunked("zz\r\n\r\n") << network;
        QTest::newRow("gzip that does not inflate")
            << encoded("gzip", QByteArray("\x1f\x8b\x08\x00garbage-not-gzip")) << network;
        QTest::newRow("deflate that does not inflate") << encoded("deflate", "0123456789") << network;
        // The chunk size is the answer's length in hexadecimal, followed by the closing zero-size
        // chunk.
        QTest::newRow("whole answer in chunks")
            << chunked(QByteArray::number(answer.size(), 16) + "\r\n" + answer + "\r\n0\r\n\r\n") << -2;
        // qCompress puts a four-byte length before the zlib stream that "deflate" carries.
        QTest::newRow("whole answer compressed") << encoded("deflate", qCompress(answer).mid(4)) << -2;
        QTest::newRow("empty, identity coding") << encoded("identity", QByteArray()) << -1;
        const int tooLarge = int(HttpClient::Failure::Kind::TooLarge);
        // The rows below show the second argument against the cap: kMaxAnswerBytes itself is
        // expected to succeed, and one more to fail as TooLarge.
        const QByteArray gzipped = GzipBomb::make(answer, answer.size());
        QTest::newRow("whole answer gzip") << encoded("gzip", gzipped) << -2;
        // Some servers send "deflate" as the bare stream, without zlib's header and checksum.
        QTest::newRow("whole answer bare deflate") << encoded("deflate", qCompress(answer).mid(6).chopped(4)) << -2;
        // Removing 12 bytes takes off gzip's eight-byte trailer and part of the stream before it.
        QTest::newRow("gzip cut short") << encoded("gzip", gzipped.chopped(12)) << network;
        QTest::newRow("gzip of nothing") << encoded("gzip", GzipBomb::make(QByteArray(), 0)) << network;
        // A gzip of one blank counts like a one-blank body, success with no answer, unlike a gzip
        // that inflates to nothing.
        QTest::newRow("gzip of one blank") << encoded("gzip", GzipBomb::make(" ", 1)) << -1;
        // br is not a coding the client asks for, so the answer is not decoded and fails as
        // Network.
        QTest::newRow("a coding not asked for") << encoded("br", answer) << network;
        QTest::newRow("gzip inflating to the cap")
            << encoded("gzip", GzipBomb::make(answer, HttpClient::kMaxAnswerBytes)) << -2;
        QTest::newRow("gzip inflating past the cap")
            << encoded("gzip", GzipBomb::make(answer, HttpClient::kMaxAnswerBytes + 1)) << tooLarge;
    }

    void framedAnswers() {
        QFETCH(FakeStation::Reply, reply);
        QFETCH(int, expected);
        m_station->enqueue(reply);
        const Outcome outcome = post(stationUrl());
        QCOMPARE(outcome.calls, 1);
        QCOMPARE(bool(outcome.answer), expected == -2);
        // With no failure the kind reads -1, which matches both success markers.
        QCOMPARE(outcome.failure ? int(outcome.failure->kind) : -1, expected < 0 ? -1 : expected);
        QCOMPARE(m_station->requests().size(), 1);
    }

    // Half a megabyte of gzip that inflates to half a gigabyte fails as too large, and inflating it costs the GUI
    // thread nothing: Qt would inflate tens of megabytes of it there at once, hundreds of milliseconds of its work.
    void aGzipBombFailsOffTheGuiThread() {
        const QByteArray& bomb = GzipBomb::halfGigabyte(); // made before the watch: it takes a second or two
        FakeStation::Reply reply = FakeStation::Reply::raw(bomb);
        reply.headers.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("gzip")));
        m_station->enqueue(reply);
        StallWatchdog watchdog(2);
        const Outcome outcome = post(stationUrl());
        // What reading half a megabyte takes, many times over even in a sanitizer build.
        QVERIFY2(watchdog.longestCpuMs() < 100, qPrintable(QString::number(watchdog.longestCpuMs())));
        QVERIFY(outcome.failure);
        QCOMPARE(outcome.failure->kind, HttpClient::Failure::Kind::TooLarge);
    }

    // Nothing was sent: no connection could be made.
    void refusedConnectionFails() {
        // Remembers the first station's host, deletes that station so nothing listens there, and
        // makes a new one so that cleanup() still has a station to delete.
        const QString host = m_station->host();
        delete m_station;
        m_station = new FakeStation(this);
        const Outcome outcome = post(QUrl("http://" + host + FakeStation::kStationPath + "?a=b"));
        QVERIFY(outcome.failure);
        QCOMPARE(outcome.failure->kind, HttpClient::Failure::Kind::NotConnected);
        QVERIFY(!outcome.failure->message.contains(host)); // the log line never carries the address
    }

    void oversizedAnswerFails_data() {
        QTest::addColumn<bool>("announced");
        QTest::newRow("length announced") << true;
        QTest::newRow("length not announced") << false;
    }

    // The padding alone is kMaxAnswerBytes, so with the JSON around it the body is over the cap.
    // Without Content-Length, only counting the bytes read can catch that.
    void oversizedAnswerFails() {
        QFETCH(bool, announced);
        FakeStation::Reply big =
            FakeStation::Reply::raw("{\"a\":\"" + QByteArray(HttpClient::kMaxAnswerBytes, 'x') + "\"}");
        big.omitContentLength = !announced;
        m_station->enqueue(big);
        const Outcome outcome = post(stationUrl());
        QVERIFY(outcome.failure);
        QCOMPARE(outcome.failure->kind, HttpClient::Failure::Kind::TooLarge);
    }

    // The padding makes head, padding and tail exactly kMaxAnswerBytes long, and such an answer is
    // still read.
    void answerJustBelowTheLimitIsRead() {
        const QByteArray head = "{\"a\":\"";
        const QByteArray tail = "\"}";
        m_station->enqueue(FakeStation::Reply::raw(
            head + QByteArray(HttpClient::kMaxAnswerBytes - head.size() - tail.size(), 'x') + tail));
        const Outcome outcome = post(stationUrl());
        QVERIFY(outcome.answer);
    }

    // Each of these must fail before anything is sent: no host, a scheme other than http, or an
    // empty address.
    void invalidUrlFailsWithoutTraffic_data() {
        QTest::addColumn<QUrl>("url");
        QTest::newRow("no host") << QUrl(QStringLiteral("http:///openapi"));
        QTest::newRow("other scheme") << QUrl(QStringLiteral("file:///etc/passwd"));
        QTest::newRow("empty") << QUrl();
    }

    void invalidUrlFailsWithoutTraffic() {
        QFETCH(QUrl, url);
        const Outcome outcome = post(url);
        QVERIFY(outcome.failure);
        QCOMPARE(outcome.failure->kind, HttpClient::Failure::Kind::InvalidUrl);
        QCOMPARE(m_station->requests().size(), 0);
    }

    // Station and StoreLookup calls have their own managers but one cookie jar, so a cookie from a
    // station reply goes out with a lookup to the same host.
    void cookiesAreSharedAcrossPurposes() {
        // A default-constructed Reply must give an answer object, as the first post below checks.
        FakeStation::Reply setsCookie;
        setsCookie.headers.append(qMakePair(QByteArray("Set-Cookie"), QByteArray("session=abc123; Path=/")));
        m_station->enqueue(setsCookie);
        QVERIFY(post(stationUrl()).answer);
        QVERIFY(
            post(QUrl("http://" + m_station->host() + "/lookup?id=1"), {"text/html"}, HttpClient::Purpose::StoreLookup)
                .answer);
        QCOMPARE(m_station->requests().size(), 2);
        QVERIFY(m_station->requests().at(1).header("cookie").contains("session=abc123"));
        QCOMPARE(HttpClient::manager(HttpClient::Purpose::Station)->cookieJar(), HttpClient::cookieJar());
        QCOMPARE(HttpClient::manager(HttpClient::Purpose::StoreLookup)->cookieJar(), HttpClient::cookieJar());
    }

    // Callbacks come as the answers arrive, not in the order the calls were sent.
    void concurrentCallsAnswerInArrivalOrder() {
        // The first answer is held until the second has come.
        m_station->enqueue(FakeStation::Reply::raw(R"({"n":1})").held());
        m_station->enqueue(FakeStation::Reply::raw(R"({"n":2})"));
        QList<int> order;
        for (int i = 0; i < 2; ++i) {
            auto* client = new HttpClient;
            client->setAcceptableContentTypes(kHtml);
            client->POST(stationUrl(), [&order](const QJsonObject* answer, const HttpClient::Failure*) {
                order.append(answer ? answer->value("n").toInt() : -1);
            });
            // Waiting for each request in turn fixes which queued reply each call gets.
            QTRY_COMPARE(m_station->requests().size(), i + 1); // the held one is taken first
        }
        QTRY_COMPARE(order, QList<int>{2});
        m_station->release();
        QTRY_COMPARE(order, QList<int>({2, 1}));
    }

    void answersReadOffTheGuiThreadKeepTheirOrder() {
        // A large answer goes to the reader thread; a small one that comes while it is read there waits its turn.
        const QByteArray pad(16 * HttpClient::kParseAtOnceBytes, 'p');
        m_station->enqueue(FakeStation::Reply::raw("{\"n\":1,\"pad\":\"" + pad + "\"}"));
        m_station->enqueue(FakeStation::Reply::raw(R"({"n":2})"));
        QList<int> order;
        // This callback form also gets the value the reader made. The small call passes an empty
        // Reader, so it gets none.
        auto note = [&order](const QJsonObject* answer, std::any*, const HttpClient::Failure*) {
            order.append(answer ? answer->value("n").toInt() : -1);
        };
        // The reader runs on another thread, so its flag is atomic and its wait goes through a
        // semaphore.
        auto reading = std::make_shared<std::atomic<bool>>(false);
        auto smallIsIn = std::make_shared<QSemaphore>();
        auto* large = new HttpClient;
        large->setAcceptableContentTypes(kHtml);
        large->POST(
            stationUrl(),
            [reading, smallIsIn](const QJsonObject&) {
                *reading = true;
                // A slow reader: still reading when the small answer has come in (bounded, should that never be).
                (void)smallIsIn->tryAcquire(1, 20000);
                return std::any();
            },
            note);
        QTRY_VERIFY(reading->load());
        // readerBusy() is true while the large answer is still held by the reader thread.
        QVERIFY(HttpClient::readerBusy());
        // Counts the replies finished on the station manager, to tell when the small answer has
        // arrived while the large one is still being read.
        QSignalSpy replies(HttpClient::manager(HttpClient::Purpose::Station), &QNetworkAccessManager::finished);
        auto* small = new HttpClient;
        small->setAcceptableContentTypes(kHtml);
        small->POST(stationUrl(), HttpClient::Reader(), note);
        QTRY_COMPARE(replies.size(), 1);
        // Lets the reader finish; the small answer, though it arrived first, must be delivered
        // second.
        smallIsIn->release();
        // callsInFlight() reaching 0 means both callbacks have run.
        QTRY_COMPARE(HttpClient::callsInFlight(), 0);
        QCOMPARE(order, QList<int>({1, 2}));
        // What the callbacks left of the answers is freed there too, and then the reader has nothing left to do.
        QTRY_VERIFY(!HttpClient::readerBusy());
    }

    // A small answer is parsed and converted at once on the GUI thread, while one four times
    // kParseAtOnceBytes goes to the reader thread and the reader runs there.
    void readerConvertsWhereTheAnswerIsParsed_data() {
        QTest::addColumn<int>("padding");
        QTest::addColumn<bool>("offTheGuiThread");
        QTest::newRow("small answer, at once") << 0 << false;
        QTest::newRow("large answer, on the reader thread") << int(4 * HttpClient::kParseAtOnceBytes) << true;
    }

    void readerConvertsWhereTheAnswerIsParsed() {
        QFETCH(int, padding);
        QFETCH(bool, offTheGuiThread);
        m_station->enqueue(FakeStation::Reply::raw("{\"n\":7,\"pad\":\"" + QByteArray(padding, 'p') + "\"}"));
        // Atomic because the reader may write it on another thread while the test thread reads it.
        std::atomic<QThread*> readOn = nullptr;
        QThread* calledOn = nullptr;
        std::optional<int> read;
        auto* client = new HttpClient;
        client->setAcceptableContentTypes(kHtml);
        client->POST(
            stationUrl(),
            [&readOn](const QJsonObject& answer) -> std::any {
                readOn = QThread::currentThread();
                return answer.value("n").toInt();
            },
            [&](const QJsonObject* answer, std::any* value, const HttpClient::Failure*) {
                calledOn = QThread::currentThread();
                if (answer && value->has_value())
                    read = std::any_cast<int>(*value);
            });
        // However the answer was parsed, the callback runs on the test's own thread and gets the
        // reader's value in a std::any.
        QTRY_VERIFY(calledOn);
        QCOMPARE(calledOn, thread());
        QCOMPARE(read, std::optional<int>(7));
        QCOMPARE(readOn.load() != thread(), offTheGuiThread);
    }

    // A body that is not JSON fails before the reader is called, so the callback's value stays
    // empty.
    void failureHasNothingRead() {
        m_station->enqueue(FakeStation::Reply::raw("not json", "text/html"));
        bool readerRan = false;
        std::optional<bool> empty;
        auto* client = new HttpClient;
        client->setAcceptableContentTypes(kHtml);
        client->POST(
            stationUrl(),
            [&readerRan](const QJsonObject&) -> std::any {
                readerRan = true;
                return 1;
            },
            [&empty](const QJsonObject*, std::any* value, const HttpClient::Failure* failure) {
                if (failure)
                    empty = !value->has_value();
            });
        QTRY_VERIFY(empty);
        QVERIFY(*empty);
        QVERIFY(!readerRan);
    }

    void answerOverTheBudgetKeepsItsFirstRecords() {
        // Many tiny records: the list keeps its first ones, in order, and the log says so.
        const int records = int(AnswerBudget::kMaxContainers) + 1000;
        QByteArray body = R"({"Status":{"Code":"success"},"Data":[)";
        for (int i = 0; i < records; ++i)
            body += (i ? ",{\"n\":" : "{\"n\":") + QByteArray::number(i) + '}';
        m_station->enqueue(FakeStation::Reply::raw(body + "]}"));
        // Turns on info logging for the category so that the budget's log line can be expected.
        QLoggingCategory::setFilterRules(QStringLiteral("cardclient.platform.info=true"));
        QTest::ignoreMessage(
            QtInfoMsg,
            qPrintable(QStringLiteral("an answer of %1 objects and arrays: kept the first %2")
                           .arg(QString::number(records + 3), QString::number(AnswerBudget::kMaxContainers))));
        const Outcome outcome = post(stationUrl());
        QVERIFY(outcome.answer);
        QCOMPARE(outcome.answer->value("Status").toObject().value("Code").toString(), QString("success"));
        const QJsonArray data = outcome.answer->value("Data").toArray();
        // The three containers before the records count against the budget, so Data keeps
        // kMaxContainers - 3 records, numbered from 0.
        QCOMPARE(data.size(), AnswerBudget::kMaxContainers - 3);
        for (int i = 0; i < data.size(); ++i)
            QCOMPARE(data.at(i).toObject().value("n").toInt(), i);
    }
};

QTEST_MAIN(TestHttpClient)
#include "TestHttpClient.moc"
