#pragma once

#include <QByteArray>
#include <QString>

// Inflates a compressed answer body ("gzip" or "deflate") on the reader thread, never past a bound. Qt would inflate
// it on the GUI thread, and a bomb (half a megabyte that inflates to half a gigabyte) all at once: the client names
// the codings it takes itself, so Qt hands the body over as it came (see HttpClient).
class AnswerInflater {
public:
    AnswerInflater() = delete;

    // What the request's Accept-Encoding names: exactly the codings inflate() reads.
    static const QByteArray& acceptedCodings();

    enum class Coding { Identity, GZip, Deflate, Unknown };
    // The coding a Content-Encoding value names (absent or "identity": Identity).
    static Coding codingOf(const QByteArray& contentEncoding);

    struct Result {
        enum class Outcome { Inflated, TooLarge, Broken };
        Outcome outcome = Outcome::Broken;
        QByteArray body; // the inflated body, when Inflated
        QString error;   // why not, for the log
    };
    // The body inflated; TooLarge as soon as it would inflate past maxBytes (no more of it is inflated), Broken when
    // it is no such stream or ends before its stream does.
    static Result inflate(const QByteArray& body, Coding coding, qsizetype maxBytes);
};
