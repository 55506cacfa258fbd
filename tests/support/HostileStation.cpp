#include "support/HostileStation.h"

#include "support/StallWatchdog.h"

#include "support/FakeStation.h"
#include "support/GzipBomb.h"
#include "support/HostileText.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>

namespace {
using Outcome = HostileStation::Outcome;
using Exchange = HostileStation::Exchange;
using Mode = HostileStation::Mode;

// The sizes the client's 8 MiB cap and the texts worth a test are measured against.
constexpr qsizetype kCap = 8 * 1024 * 1024;
// Used for the 1 MB header value, word and line-break texts.
constexpr qsizetype kMegabyte = 1024 * 1024;
using HostileText::cjk;
using HostileText::hugeCjk;

// Frames a body as HTTP chunks of at most chunk bytes, each preceded by its size in hex. For
// example, 40 bytes in chunks of 16 give sizes "10", "10" and "8". No closing zero chunk is added,
// so callers append "0\r\n\r\n" when the body should end properly.
QByteArray chunked(const QByteArray& body, qsizetype chunk) {
    QByteArray out;
    for (qsizetype at = 0; at < body.size(); at += chunk) {
        const QByteArray piece = body.mid(at, chunk);
        out += QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
    }
    return out;
}

// Status line with the reason "Hostile", then Content-Type (left out when contentType is empty),
// then the extra lines as given, then the blank line that ends the head.
QByteArray head(int status, const QByteArray& contentType, const QList<QByteArray>& more = {}) {
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + " Hostile\r\n";
    if (!contentType.isEmpty())
        out += "Content-Type: " + contentType + "\r\n";
    for (const QByteArray& line : more)
        out += line + "\r\n";
    return out + "\r\n";
}

// Bundles a mode's name, expected outcome, whether it is slow, and the function that serves each
// request.
Mode mode(const char* name, Outcome outcome, std::function<void(Exchange&)> serve, bool slow = false) {
    return Mode{QString::fromUtf8(name), outcome, slow, std::move(serve)};
}

// A success whose Status, records or texts are replaced: the answer as a JSON object to change.
QByteArray changed(const Exchange& ex, const std::function<void(QJsonObject&)>& change) {
    // Starts from a real success for the current shape and hands it to change as an object, so
    // only the part the mode names differs.
    QJsonObject answer = QJsonDocument::fromJson(ex.success(QStringLiteral("1"))).object();
    change(answer);
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

void ok(Exchange& ex, const QByteArray& body) {
    ex.respond(200, ex.normalType(), body);
}

// A null location writes no Location header at all, as the "without a location" mode needs. The
// body is a small HTML page either way.
void redirect(Exchange& ex, int status, const QByteArray& location) {
    QList<QPair<QByteArray, QByteArray>> headers;
    if (!location.isNull())
        headers.append({"Location", location});
    ex.respond(status, "text/html; charset=utf-8", "<html><body>moved</body></html>", headers);
}

// Built once, since modes() keeps the list in a static. Each mode's serve function runs per
// request on the Exchange for that request's socket.
QList<Mode> makeModes() {
    QList<Mode> modes;
    // The connection fails before or while answering.
    modes << mode("reset before the answer", Outcome::Failure, [](Exchange& ex) { ex.reset(); })
          << mode("closed before the answer", Outcome::Failure, [](Exchange& ex) { ex.close(); })
          << mode("closed after the status line", Outcome::Failure,
                  [](Exchange& ex) {
                      // Only a status line, then an orderly close, so no headers or body ever
                      // arrive.
                      ex.write("HTTP/1.1 200 OK\r\n");
                      ex.close();
                  })
          << mode("closed inside the headers", Outcome::Failure,
                  [](Exchange& ex) {
                      ex.write("HTTP/1.1 200 OK\r\nContent-Type: text/ht");
                      ex.close();
                  })
          << mode("body cut short", Outcome::Failure,
                  [](Exchange& ex) {
                      const QByteArray body = ex.success(QStringLiteral("1"));
                      // Content-Length claims 100 bytes more than are sent before the close.
                      ex.write(
                          head(200, ex.normalType(), {"Content-Length: " + QByteArray::number(body.size() + 100)}) +
                          body);
                      ex.close();
                  })
          << mode("reset inside the body", Outcome::Failure,
                  [](Exchange& ex) {
                      const QByteArray body = ex.success(QStringLiteral("1"));
                      // Half of the announced body, then a reset 20 ms later instead of an orderly
                      // end.
                      ex.write(head(200, ex.normalType(), {"Content-Length: " + QByteArray::number(body.size())}) +
                               body.left(body.size() / 2));
                      ex.later(20, [](Exchange& later) { later.reset(); });
                  })
          << mode("chunked body cut short", Outcome::Failure,
                  [](Exchange& ex) {
                      const QByteArray body = ex.success(QStringLiteral("1"));
                      // Chunks covering half the body and no terminating zero chunk, then a close.
                      ex.write(head(200, ex.normalType(), {"Transfer-Encoding: chunked"}) +
                               chunked(body.left(body.size() / 2), 16));
                      ex.close();
                  })
          << mode("chunk size not a number", Outcome::Failure,
                  [](Exchange& ex) {
                      // The size line "zz" is not hexadecimal.
                      ex.write(head(200, ex.normalType(), {"Transfer-Encoding: chunked"}) + "zz\r\n{}\r\n0\r\n\r\n");
                      ex.close();
                  })
          << mode(
                 "stalls before answering", Outcome::Failure, [](Exchange&) {}, true)
          << mode(
                 "stalls after the headers", Outcome::Failure,
                 [](Exchange& ex) { ex.write(head(200, ex.normalType(), {"Content-Length: 100"})); }, true)
          << mode(
                 "drips past the time-out", Outcome::Failure,
                 [](Exchange& ex) {
                     // One byte every 250 ms, so a body of N bytes takes N/4 seconds; 200 bytes
                     // take 50 seconds.
                     const QByteArray body = ex.success(QStringLiteral("1"));
                     ex.write(head(200, ex.normalType(), {"Content-Length: " + QByteArray::number(body.size())}));
                     ex.drip(body, 1, 250);
                 },
                 true)
          << mode("drips within the time-out", Outcome::Success, [](Exchange& ex) {
                 // A success whose text is a CJK character, sent 24 bytes every 5 ms. A body of a
                 // few hundred bytes arrives in well under a second.
                 const QByteArray body = ex.success(QStringLiteral("慢"));
                 ex.write(head(200, ex.normalType(), {"Content-Length: " + QByteArray::number(body.size())}));
                 ex.drip(body, 24, 5);
             });

    // Statuses and redirects: only a 2xx from the station itself is an answer.
    modes << mode("server error with a success body", Outcome::Failure, [](Exchange& ex) {
        // The body is a real success, but with status 500 the mode expects Failure.
        ex.respond(500, ex.normalType(), ex.success(QStringLiteral("1")));
    }) << mode("not found page", Outcome::Failure, [](Exchange& ex) {
        ex.respond(404, "text/html", "<html><body>404</body></html>");
    }) << mode("no content", Outcome::NotSuccess, [](Exchange& ex) {
        // A 204 with an empty body, expected as NotSuccess rather than Failure.
        ex.respond(204, ex.normalType(), {});
    }) << mode("informational, then a success", Outcome::Success, [](Exchange& ex) {
        // An interim 100 Continue comes before the real 200, which is expected to be read as a
        // success.
        ex.write("HTTP/1.1 100 Continue\r\n\r\n");
        ok(ex, ex.success(QStringLiteral("1")));
    }) << mode("redirect 302 to another host", Outcome::Failure, [](Exchange& ex) {
        redirect(ex, 302, ex.otherHostUrl());
    }) << mode("redirect 301 to another host", Outcome::Failure, [](Exchange& ex) {
        redirect(ex, 301, ex.otherHostUrl());
    }) << mode("redirect 303 to another host", Outcome::Failure, [](Exchange& ex) {
        redirect(ex, 303, ex.otherHostUrl());
    }) << mode("redirect 307 to another port", Outcome::Failure, [](Exchange& ex) {
        redirect(ex, 307, ex.otherPortUrl());
    }) << mode("redirect 308 to https of this host", Outcome::Failure, [](Exchange& ex) {
        redirect(ex, 308, ex.httpsUrl());
    }) << mode("redirect 302 to https of this host", Outcome::Failure, [](Exchange& ex) {
        redirect(ex, 302, ex.httpsUrl());
    }) << mode("redirect 302 to this very address", Outcome::Failure, [](Exchange& ex) {
        // The redirect points at the request's own target, so following it would ask the same
        // address again.
        redirect(ex, 302, ex.target());
    }) << mode("redirect 302 without a scheme to another host", Outcome::Failure, [](Exchange& ex) {
        redirect(ex, 302, ex.otherHostUrl().mid(int(qstrlen("http:"))));
    }) << mode("redirect 302 to a local file", Outcome::Failure, [](Exchange& ex) {
        redirect(ex, 302, "file:///etc/passwd");
    }) << mode("redirect 302 without a location", Outcome::Failure, [](Exchange& ex) {
        redirect(ex, 302, QByteArray());
    });

    // Framing the client cannot read, and framing it should not trust; the bodies of the doubtful ones are
    // refusals, so that no reading of them is a success.
    modes << mode("status line is garbage", Outcome::Failure, [](Exchange& ex) {
        // An unknown protocol in the status line, followed by a success body.
        ex.write("SPDY/9 fine\r\n\r\n" + ex.success(QStringLiteral("1")));
        ex.close();
    }) << mode("no status line at all", Outcome::NotSuccess, [](Exchange& ex) {
        // A raw body with no HTTP head at all; being a refusal, any lenient reading of it still
        // yields no success.
        ex.write(ex.refusal(QStringLiteral("raw")));
        ex.close();
    }) << mode("negative content length", Outcome::NotSuccess, [](Exchange& ex) {
        // A negative Content-Length before a refusal body, then a close.
        ex.write(head(200, ex.normalType(), {"Content-Length: -5"}) + ex.refusal(QStringLiteral("x")));
        ex.close();
    }) << mode("two different content lengths", Outcome::NotSuccess, [](Exchange& ex) {
        const QByteArray body = ex.refusal(QStringLiteral("x"));
        // Two Content-Length headers that disagree: 2 and the body's real size.
        ex.write(
            head(200, ex.normalType(), {"Content-Length: 2", "Content-Length: " + QByteArray::number(body.size())}) +
            body);
        ex.close();
    }) << mode("a 1 MB header line", Outcome::NotSuccess, [](Exchange& ex) {
        // A single header whose value is 1 MB.
        ex.respond(200, ex.normalType(), ex.refusal(QStringLiteral("x")), {{"X-Filler", QByteArray(kMegabyte, 'h')}});
    }) << mode("ten thousand headers", Outcome::NotSuccess, [](Exchange& ex) {
        // Ten thousand distinct header lines before a refusal body.
        QList<QPair<QByteArray, QByteArray>> headers;
        for (int i = 0; i < 10000; ++i)
            headers.append({"X-H" + QByteArray::number(i), "v"});
        ex.respond(200, ex.normalType(), ex.refusal(QStringLiteral("x")), headers);
    }) << mode("hostile cookies beside a success", Outcome::Success, [](Exchange& ex) {
        // Oversized, foreign-domain and malformed Set-Cookie headers around a normal success,
        // which is still expected to count.
        ex.respond(200, ex.normalType(), ex.success(QStringLiteral("1")),
                   {{"Set-Cookie", "a=" + QByteArray(8000, 'c') + "; Domain=127.0.0.2; Path=/"},
                    {"Set-Cookie", "b=1; Domain=.example.com"},
                    {"Set-Cookie", "=; ;;; Expires=never"}});
    }) << mode("a success over HTTP/1.0 ended by closing", Outcome::Success, [](Exchange& ex) {
        // HTTP/1.0 with no Content-Length, so the body ends where the connection closes.
        ex.write("HTTP/1.0 200 OK\r\nContent-Type: " + ex.normalType() + "\r\n\r\n" + ex.success(QStringLiteral("1")));
        ex.close();
    });

    // Sizes: the cap holds however the size is told, and compressed bodies count as they inflate.
    modes << mode("answer over the cap announced", Outcome::Failure, [](Exchange& ex) {
        // Only the head is written, announcing one byte more than the cap; no body follows.
        ex.write(head(200, ex.normalType(), {"Content-Length: " + QByteArray::number(kCap + 1)}));
    }) << mode("answer over the cap", Outcome::Failure, [](Exchange& ex) {
        // 8 MiB of 'x' plus the JSON around it, so the body is over the cap by a few bytes.
        ex.respond(200, ex.normalType(), "{\"a\":\"" + QByteArray(kCap, 'x') + "\"}");
    }) << mode("answer over the cap without a length", Outcome::Failure, [](Exchange& ex) {
        // The same oversized body, with no length, ended by closing the connection.
        ex.write(head(200, ex.normalType(), {"Connection: close"}) + "{\"a\":\"" + QByteArray(kCap, 'x') + "\"}");
        ex.close();
    }) << mode("answer over the cap in chunks", Outcome::Failure, [](Exchange& ex) {
        // Sent in 64 KiB chunks and properly ended with the zero chunk.
        ex.write(head(200, ex.normalType(), {"Transfer-Encoding: chunked"}) +
                 chunked("{\"a\":\"" + QByteArray(kCap, 'x') + "\"}", 64 * 1024) + "0\r\n\r\n");
    }) << mode("compressed answer over the cap", Outcome::Failure, [](Exchange& ex) {
        // A success with 8 MiB of blanks before its final brace: small once compressed, over the
        // cap once inflated.
        const QByteArray inflated = ex.success(QStringLiteral("1")).chopped(1) + QByteArray(kCap, ' ') + '}';
        // qCompress puts a four-byte length before the zlib stream that "deflate" carries.
        ex.respond(200, ex.normalType(), qCompress(inflated, 9).mid(4), {{"Content-Encoding", "deflate"}});
    }) << mode("compressed answer that does not inflate", Outcome::Failure, [](Exchange& ex) {
        // Declared gzip, but built so that it does not inflate.
        ex.respond(200, ex.normalType(), "\x1f\x8b\x08\x00garbage-not-gzip", {{"Content-Encoding", "gzip"}});
    }) << mode("gzip bomb", Outcome::Failure, [](Exchange& ex) {
        // A body from GzipBomb::halfGigabyte(), declared gzip.
        ex.respond(200, ex.normalType(), GzipBomb::halfGigabyte(), {{"Content-Encoding", "gzip"}});
    });

    // Bodies that are not the station's JSON object.
    modes << mode("an HTML page", Outcome::Failure,
                  [](Exchange& ex) {
                      // The "%1" in the title is sent as it stands.
                      ex.respond(200, "text/html; charset=utf-8", "<html><head><title>%1</title></head></html>");
                  })
          << mode("a success in an unaccepted content type", Outcome::Failure,
                  [](Exchange& ex) { ex.respond(200, "application/octet-stream", ex.success(QStringLiteral("1"))); })
          << mode("a success without a content type", Outcome::Failure,
                  [](Exchange& ex) { ex.respond(200, QByteArray(), ex.success(QStringLiteral("1"))); })
          << mode("empty body", Outcome::NotSuccess, [](Exchange& ex) { ok(ex, QByteArray()); })
          << mode("one blank", Outcome::NotSuccess, [](Exchange& ex) { ok(ex, " "); })
          << mode("only white space", Outcome::Failure, [](Exchange& ex) { ok(ex, "\r\n\t  \n"); })
          << mode("byte order mark before a refusal", Outcome::NotSuccess,
                  [](Exchange& ex) { ok(ex, "\xef\xbb\xbf" + ex.refusal(QStringLiteral("x"))); })
          << mode("a JSON array", Outcome::Failure,
                  [](Exchange& ex) { ok(ex, "[{\"Status\":{\"Code\":\"success\"}}]"); })
          << mode("a JSON string", Outcome::Failure, [](Exchange& ex) { ok(ex, "\"success\""); })
          << mode("a JSON number", Outcome::Failure, [](Exchange& ex) { ok(ex, "1e999"); })
          << mode("JSON null", Outcome::Failure, [](Exchange& ex) { ok(ex, "null"); })
          << mode("JSON cut short", Outcome::Failure,
                  [](Exchange& ex) {
                      // A valid success with its last three bytes cut off.
                      const QByteArray body = ex.success(QStringLiteral("1"));
                      ok(ex, body.left(body.size() - 3));
                  })
          << mode("garbage after a success", Outcome::Failure,
                  [](Exchange& ex) { ok(ex, ex.success(QStringLiteral("1")) + "}]garbage"); })
          << mode("nesting far too deep", Outcome::Failure,
                  [](Exchange& ex) { ok(ex, "{\"a\":" + QByteArray(200000, '[')); })
          << mode("nesting deep but allowed", Outcome::Success,
                  [](Exchange& ex) { ok(ex, ex.successWithRaw(QByteArray(500, '[') + QByteArray(500, ']'))); })
          << mode("invalid UTF-8 in a refusal", Outcome::NotSuccess,
                  [](Exchange& ex) {
                      // A refusal whose Msg holds the invalid bytes the mode is named for.
                      ok(ex, "{\"Status\":{\"Code\":\"fail\",\"Msg\":\"\xff\xfe\xc0\xaf\xed\xa0\x80 bad\"}}");
                  })
          << mode("invalid UTF-8 in the texts", Outcome::Success,
                  [](Exchange& ex) { ok(ex, ex.successWithRaw("\"\xff\xfe\xc0\xaf\xed\xa0\x80 bad\"")); })
          << mode("escaped lone surrogates", Outcome::Success,
                  [](Exchange& ex) { ok(ex, ex.successWithRaw("\"\\ud800\\udfff\\ud800x\\udc00\"")); })
          << mode("NUL characters in the texts", Outcome::Success,
                  [](Exchange& ex) { ok(ex, ex.successWithRaw("\"a\\u0000b\\u0000\"")); })
          << mode("duplicate members", Outcome::Success, [](Exchange& ex) {
                 // A failing Status is put in front of the real one, straight after the opening
                 // brace. The mode expects Success, which is what results when the later duplicate
                 // wins.
                 QByteArray body = ex.success(QStringLiteral("1"));
                 body.insert(1, "\"Status\":{\"Code\":\"fail\",\"Msg\":\"first\"},");
                 ok(ex, body);
             });

    // Status and Code of the wrong shape: none of them is a success.
    auto status = [](const char* name, std::function<void(QJsonObject&)> change) {
        // Each Status mode edits a real success and expects NotSuccess.
        return mode(name, Outcome::NotSuccess, [change](Exchange& ex) { ok(ex, changed(ex, change)); });
    };
    // Returns a change that replaces Status with an object holding only this Code.
    auto code = [](const QJsonValue& value) {
        return [value](QJsonObject& answer) {
            answer.insert(QStringLiteral("Status"), QJsonObject{{QStringLiteral("Code"), value}});
        };
    };
    modes << status("Status is a text",
                    [](QJsonObject& answer) { answer.insert(QStringLiteral("Status"), QStringLiteral("success")); })
          << status("Status missing", [](QJsonObject& answer) { answer.remove(QStringLiteral("Status")); })
          << status("Code is a number", code(1)) << status("Code in capitals", code(QStringLiteral("SUCCESS")))
          << status("Code with a blank", code(QStringLiteral("success ")))
          << status("Code in an array", code(QJsonArray{QStringLiteral("success")}))
          << status("Code is an object", code(QJsonObject{{QStringLiteral("success"), true}}))
          << status("Code is null", code(QJsonValue::Null));

    // Refusals whose message is made to hurt the alert that shows it.
    auto refusal = [](const char* name, const QJsonValue& msg) {
        // Each refusal mode puts msg in Status.Msg above the normal one-record list.
        return mode(name, Outcome::NotSuccess, [msg](Exchange& ex) { ok(ex, ex.refusal(msg)); });
    };
    modes << refusal("refusal with an object as message", QJsonObject{{QStringLiteral("a"), 1}})
          << refusal("refusal with a huge number as message", 1e308)
          << refusal("refusal with %1 in the message", QStringLiteral("%1%2 %L1 %n 失败"))
          << refusal("refusal with an unclosed right-to-left mark", QStringLiteral("\u202Eabc\u2067def"))
          << refusal("refusal with markup", QStringLiteral("<b>粗</b><img src=\"file:///etc/passwd\">"))
          << refusal("refusal with a 1 MB message", hugeCjk())
          << refusal("refusal with a 1 MB word", QString(kMegabyte, QLatin1Char('w')))
          << refusal("refusal with a million line breaks", QString(kMegabyte, QLatin1Char('\n')))
          << refusal("refusal just under the cap", cjk((kCap - 64 * 1024) / 3));

    // Successes whose contents are of the wrong type or made to hurt the screen that shows them.
    auto records = [](const char* name, const QByteArray& raw) {
        // Splices raw JSON in place of the whole record list.
        return mode(name, Outcome::Success, [raw](Exchange& ex) { ok(ex, ex.successWithRecords(raw)); });
    };
    // Puts value into every text field of the one record.
    auto texts = [](const char* name, const QJsonValue& value) {
        return mode(name, Outcome::Success, [value](Exchange& ex) { ok(ex, ex.success(value)); });
    };
    // Puts raw JSON text, unquoted, into every text field.
    auto raw = [](const char* name, const QByteArray& value) {
        return mode(name, Outcome::Success, [value](Exchange& ex) { ok(ex, ex.successWithRaw(value)); });
    };
    modes << records("records are an object", "{\"a\":{}}") << records("records are a text", "\"records\"")
          << records("records are a number", "-1") << records("records are null", "null")
          << records("records are empty", "[]") << records("records are texts and numbers", "[\"x\",1,true]")
          << records("records are arrays", "[[[]],[1]]")
          << texts("texts are objects", QJsonObject{{QStringLiteral("a"), 1}})
          << texts("texts are arrays", QJsonArray{1, 2}) << texts("texts are booleans", true)
          << texts("texts are null", QJsonValue::Null) << texts("texts are huge numbers", 1e308)
          << texts("texts are huge negative numbers", -1e308)
          << raw("texts are integers beyond 64 bits", "123456789012345678901234567890")
          << raw("texts are just beyond int64", "9223372036854775808") << raw("texts are tiny numbers", "4.9e-324")
          << texts("texts hold %1", QStringLiteral("%1 %2 %L1 %n"))
          << texts("texts hold right-to-left marks", QStringLiteral("\u202E\u2067末尾\u2069\u2069\u202B"))
          << texts("texts hold markup", QStringLiteral("<b>粗</b><a href=\"http://127.0.0.2/\">链接</a>"))
          << texts("texts hold 1 MB of CJK", hugeCjk()) << texts("texts hold a 1 MB word", QString(kMegabyte, 'w'))
          << texts("texts hold a million line breaks", QString(kMegabyte, QLatin1Char('\n')))
          << mode("a hundred thousand records", Outcome::Success, [](Exchange& ex) {
                 // Takes the first record of a normal success as a template and repeats it 100000
                 // times in a raw list.
                 const QJsonObject one = QJsonDocument::fromJson(ex.success(QStringLiteral("记录")))
                                             .object()
                                             .value(ex.shape().recordMember)
                                             .toArray()
                                             .at(0)
                                             .toObject();
                 const QByteArray record = QJsonDocument(one).toJson(QJsonDocument::Compact);
                 QByteArray list = "[";
                 for (int i = 0; i < 100000; ++i)
                     list += (i ? "," : "") + record;
                 ok(ex, ex.successWithRecords(list + "]"));
             });
    return modes;
}
} // namespace

// Built on first use and shared by every test after that.
const QList<Mode>& HostileStation::modes() {
    static const QList<Mode> kModes = makeModes();
    return kModes;
}

// Exchange

HostileStation::Exchange::Exchange(HostileStation* station, QTcpSocket* socket, bool lookup)
    : m_station(station), m_socket(socket), m_lookup(lookup) {}

// Lookup requests get a JSON content type, station requests get text/html. Modes use this as the
// type a normal answer would carry.
QByteArray HostileStation::Exchange::normalType() const {
    return m_lookup ? QByteArrayLiteral("application/json; charset=utf-8")
                    : QByteArrayLiteral("text/html; charset=utf-8");
}

// Nothing is written once the socket is gone or no longer connected, so delayed steps after a
// close or reset are dropped.
void HostileStation::Exchange::write(const QByteArray& bytes) {
    if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->write(bytes);
}

void HostileStation::Exchange::respond(int status, const QByteArray& contentType, const QByteArray& body,
                                       const QList<QPair<QByteArray, QByteArray>>& headers) {
    // Content-Length is set to the body's size and the connection is kept alive. The extra headers
    // follow in the order given.
    QList<QByteArray> lines{"Content-Length: " + QByteArray::number(body.size()), "Connection: keep-alive"};
    for (const auto& header : headers)
        lines.append(header.first + ": " + header.second);
    write(head(status, contentType, lines) + body);
}

void HostileStation::Exchange::close() {
    // An orderly end; unwritten data is still flushed before the socket closes.
    if (m_socket)
        m_socket->disconnectFromHost();
}

void HostileStation::Exchange::reset() {
    if (!m_socket)
        return;
    // Linger zero: the close sends a reset rather than an orderly end.
    const linger hard{1, 0};
    ::setsockopt(int(m_socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    // abort() closes at once and discards unsent data.
    m_socket->abort();
}

void HostileStation::Exchange::later(int ms, std::function<void(Exchange&)> step) {
    if (!m_socket)
        return;
    // The Exchange is copied into the timer, whose context is the socket, so the step is dropped
    // if the socket is deleted first.
    QTimer::singleShot(ms, m_socket, [copy = *this, step]() mutable { step(copy); });
}

const HostileStation::Shape& HostileStation::Exchange::shape() const {
    return m_station->shape();
}

void HostileStation::Exchange::drip(const QByteArray& bytes, int step, int intervalMs,
                                    std::function<void(Exchange&)> done) {
    if (!m_socket)
        return;
    // An empty remainder ends the drip and calls done, if one was given.
    if (bytes.isEmpty()) {
        if (done)
            done(*this);
        return;
    }
    write(bytes.left(step));
    Exchange copy = *this;
    // Each step sends up to step bytes and schedules the rest. For example, 100 bytes at step 24
    // go out as 24, 24, 24, 24 and 4. The socket as context stops the drip when the connection is
    // deleted.
    QTimer::singleShot(intervalMs, m_socket, [copy, rest = bytes.mid(step), step, intervalMs, done]() mutable {
        copy.drip(rest, step, intervalMs, done);
    });
}

// Copies the shape's fixed fields, replacing "{host}" in any text with this station's host and
// port, so addresses in records point back here.
QHash<QString, QJsonValue> HostileStation::Exchange::fixedValues() const {
    QHash<QString, QJsonValue> values;
    const Shape& shape = m_station->shape();
    for (auto it = shape.fixedFields.begin(); it != shape.fixedFields.end(); ++it) {
        QJsonValue value = it.value();
        if (value.isString())
            value = value.toString().replace(QStringLiteral("{host}"), m_station->host());
        values.insert(it.key(), value);
    }
    return values;
}

// Every text field gets value first. Fixed fields are inserted afterwards, so they win when a name
// appears in both.
QJsonObject HostileStation::Exchange::record(const QJsonValue& value) const {
    QJsonObject record;
    for (const QString& field : m_station->shape().textFields)
        record.insert(field, value);
    const QHash<QString, QJsonValue> fixed = fixedValues();
    for (auto it = fixed.begin(); it != fixed.end(); ++it)
        record.insert(it.key(), it.value());
    return record;
}

QByteArray HostileStation::Exchange::envelope(const QJsonValue& code, const QJsonValue& msg,
                                              const QJsonValue& value) const {
    // The top-level fields come from the shape, then Status and a one-record list under the
    // shape's record member.
    const Shape& shape = m_station->shape();
    QJsonObject answer = shape.topFields;
    answer.insert(QStringLiteral("Status"), QJsonObject{{QStringLiteral("Code"), code}, {QStringLiteral("Msg"), msg}});
    answer.insert(shape.recordMember, QJsonArray{record(value)});
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

QByteArray HostileStation::Exchange::success(const QJsonValue& value) const {
    // Code "success" with an empty Msg; value fills the text fields of the one record.
    return envelope(QStringLiteral("success"), QString(), value);
}

QByteArray HostileStation::Exchange::refusal(const QJsonValue& msg) const {
    // The record's texts are "1", so only Code and Msg differ from a success.
    return envelope(QStringLiteral("fail"), msg, QStringLiteral("1"));
}

QByteArray HostileStation::Exchange::successWithRaw(const QByteArray& rawValue) const {
    // A marker no mode's text holds stands in for each text field's value.
    static const QString kMarker = QStringLiteral("@@hostile@@");
    // The marker is serialised with quotes, and the replace removes those too. rawValue then
    // stands as bare JSON, such as an unquoted number or invalid bytes.
    QByteArray body = success(kMarker);
    body.replace(QByteArray('"' + kMarker.toUtf8() + '"'), rawValue);
    return body;
}

// Like success(), but the record list itself is replaced by rawRecords, which can be any JSON
// text.
QByteArray HostileStation::Exchange::successWithRecords(const QByteArray& rawRecords) const {
    const Shape& shape = m_station->shape();
    QJsonObject answer = shape.topFields;
    answer.insert(QStringLiteral("Status"),
                  QJsonObject{{QStringLiteral("Code"), QStringLiteral("success")}, {QStringLiteral("Msg"), QString()}});
    answer.insert(shape.recordMember, QStringLiteral("@@records@@"));
    QByteArray body = QJsonDocument(answer).toJson(QJsonDocument::Compact);
    body.replace("\"@@records@@\"", rawRecords);
    return body;
}

QByteArray HostileStation::Exchange::otherHostUrl() const {
    return "http://127.0.0.2:" + QByteArray::number(m_station->m_otherHost->serverPort()) + m_target;
}

QByteArray HostileStation::Exchange::otherPortUrl() const {
    // Same host, but the port of the other listener.
    return "http://127.0.0.1:" + QByteArray::number(m_station->m_otherPort->serverPort()) + m_target;
}

QByteArray HostileStation::Exchange::httpsUrl() const {
    // An https address on a listener that never speaks TLS.
    return "https://127.0.0.1:" + QByteArray::number(m_station->m_https->serverPort()) + m_target;
}

// HostileStation

HostileStation::HostileStation(QObject* parent) : QObject(parent) {
    // Port 0 lets the system pick a free port for each listener. Only the first serves the
    // station; the three stray ones take redirect targets.
    m_server = listen(QStringLiteral("127.0.0.1"), false);
    m_otherHost = listen(QStringLiteral("127.0.0.2"), true);
    m_otherPort = listen(QStringLiteral("127.0.0.1"), true);
    m_https = listen(QStringLiteral("127.0.0.1"), true);
}

HostileStation::~HostileStation() = default;

// stray marks listeners whose connections are counted and answered by answerStray().
QTcpServer* HostileStation::listen(const QString& address, bool stray) {
    auto* server = new QTcpServer(this);
    // A listener that cannot bind aborts the whole test run.
    if (!server->listen(QHostAddress(address), 0))
        qFatal("HostileStation cannot listen on %s", qPrintable(address));
    connect(server, &QTcpServer::newConnection, this, [this, server, stray] {
        // Takes every pending socket in one signal.
        while (QTcpSocket* socket = server->nextPendingConnection()) {
            if (stray)
                ++m_strayConnections;
            m_connections.insert(socket, Connection{QByteArray(), stray});
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            // The socket deletes itself after disconnecting, and removing it on destruction keeps
            // m_connections from holding a dead key.
            connect(socket, &QObject::destroyed, this, [this, socket] { m_connections.remove(socket); });
        }
    });
    return server;
}

QString HostileStation::host() const {
    // The station's "host:port", as a Host header or address would name it.
    return QStringLiteral("127.0.0.1:%1").arg(m_server->serverPort());
}

quint16 HostileStation::port() const {
    return m_server->serverPort();
}

// The mode is kept as a pointer and must outlive its use; entries from modes() do. plainShapes
// gives the shape of each non-hostile method.
void HostileStation::setMode(const Mode* mode, const Shape& shape, const QStringList& hostileMethods,
                             const QHash<QString, Shape>& plainShapes) {
    m_mode = mode;
    m_shape = shape;
    m_hostileMethods = hostileMethods;
    m_plainShapes = plainShapes;
}

bool HostileStation::hasArrived(const QString& methodName) const {
    // True when any recorded request so far carried this method name.
    return std::any_of(m_arrivals.cbegin(), m_arrivals.cend(),
                       [&](const Arrival& arrival) { return arrival.methodName == methodName; });
}

void HostileStation::read(QTcpSocket* socket) {
    auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    // Data gathers per socket, since a request head may arrive in pieces.
    it->pending += socket->readAll();
    // The client sends no bodies: each request ends with its blank line.
    for (;;) {
        // The entry is looked up again on each pass instead of keeping the iterator across the
        // answer, which runs mode code.
        it = m_connections.find(socket);
        if (it == m_connections.end())
            return;
        // Without a blank line the head is incomplete, and the rest waits for the next readyRead.
        const qsizetype end = it->pending.indexOf("\r\n\r\n");
        if (end < 0) {
            // A stray https connection speaks TLS, never a request head.
            return;
        }
        const QByteArray requestHead = it->pending.left(end);
        // The head and its blank line are removed, so requests that arrive together are answered
        // in turn.
        it->pending.remove(0, end + 4);
        if (it->stray)
            answerStray(socket, requestHead);
        else
            answer(socket, requestHead);
    }
}

void HostileStation::answer(QTcpSocket* socket, const QByteArray& requestHead) {
    // Building a hostile answer (megabytes of JSON) is this station's work, not the client's stand-still.
    const StallWatchdog::NotTheClients stationsOwn;
    // The request line is "METHOD target VERSION"; the part of the target before '?' is the path.
    const QList<QByteArray> lines = requestHead.split('\n');
    const QByteArray requestLine = lines.value(0).trimmed();
    const QByteArray target = requestLine.split(' ').value(1);
    const qsizetype question = target.indexOf('?');
    const QByteArray path = question < 0 ? target : target.left(question);
    const bool lookup = path == kLookupPath;

    Arrival arrival;
    arrival.requestLine = requestLine;
    for (const QByteArray& line : lines) {
        // The Host header is matched case-insensitively, and the last one wins.
        if (line.toLower().startsWith("host:"))
            arrival.host = line.mid(5).trimmed();
    }
    arrival.methodName = methodNameOf(path, question < 0 ? QByteArray() : target.mid(question + 1));
    m_arrivals.append(arrival);

    Exchange exchange(this, socket, lookup);
    exchange.m_target = target;
    // Unknown paths get a 404 and hostile methods get the current mode. Any other method gets a
    // plain success built from its plain shape, or from the hostile shape when it has none.
    if (path != kStationPath && !lookup) {
        exchange.respond(404, "text/plain", "not found");
    } else if (modeFor(arrival.methodName)) {
        m_mode->serve(exchange);
    } else {
        const Shape hostileShape = m_shape;
        // Exchange reads the shape from the station, so m_shape is swapped for the duration of the
        // success and then restored.
        m_shape = m_plainShapes.value(arrival.methodName, m_shape);
        exchange.respond(200, exchange.normalType(), exchange.success(QStringLiteral("1")));
        m_shape = hostileShape;
    }
    // Emitted after serving, once the arrival is already in m_arrivals.
    Q_EMIT arrived(arrival.methodName);
}

QString HostileStation::methodNameOf(const QByteArray& path, const QByteArray& rawQuery) {
    // Lookups are named by their path. Station calls are named by the MethodName in the query, and
    // the last such item wins.
    if (path == kLookupPath)
        return kLookupMethod;
    QString methodName;
    for (const auto& item : FakeStation::decodeQuery(rawQuery)) {
        if (item.first == QLatin1String("MethodName"))
            methodName = item.second;
    }
    return methodName;
}

bool HostileStation::modeFor(const QString& methodName) const {
    // No mode means no method is hostile; an empty hostile list makes every method hostile.
    return m_mode && (m_hostileMethods.isEmpty() || m_hostileMethods.contains(methodName));
}

// Lets a test tell from a URL whether the station would serve it with the mode.
bool HostileStation::getsTheMode(const QUrl& url) const {
    const QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();
    return (path == kStationPath || path == kLookupPath) &&
           modeFor(methodNameOf(path, url.query(QUrl::FullyEncoded).toLatin1()));
}

void HostileStation::answerStray(QTcpSocket* socket, const QByteArray& requestHead) {
    // Whatever a redirect brings here is answered as a plain success: a client that took it would show a success
    // from a place that is not its station.
    const QByteArray target = requestHead.left(requestHead.indexOf('\r')).split(' ').value(1);
    // A target starting with the lookup path still gets the JSON content type.
    Exchange exchange(this, socket, target.startsWith(kLookupPath));
    exchange.respond(200, exchange.normalType(), exchange.success(QStringLiteral("9")));
}
