#include "Platform/AnswerInflater.h"

#include <zlib.h>

#include <algorithm>

namespace {
// Inflated a piece at a time, so that a bomb costs at most the bound and one piece more.
constexpr qsizetype kPieceBytes = 256 * 1024;

// One pass over the body with the given window bits: zlib's gzip or zlib header detection (MAX_WBITS + 32), or a raw
// deflate stream (-MAX_WBITS). headerRejected is set when the stream failed at its very start.
AnswerInflater::Result inflateWith(const QByteArray& body, int windowBits, qsizetype maxBytes, bool* headerRejected) {
    using Outcome = AnswerInflater::Result::Outcome;
    AnswerInflater::Result result;
    z_stream stream{};
    if (inflateInit2(&stream, windowBits) != Z_OK) {
        result.error = QStringLiteral("the inflater did not start");
        return result;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.constData()));
    stream.avail_in = uInt(body.size()); // under the answer cap, far below 4 GB
    QByteArray out;
    int status = Z_OK;
    while (status == Z_OK) {
        if (out.size() > maxBytes) {
            result.outcome = Outcome::TooLarge;
            result.error = QStringLiteral("compressed answer inflates past %1 bytes").arg(maxBytes);
            inflateEnd(&stream);
            return result;
        }
        const qsizetype had = out.size();
        // One byte past the bound tells an answer over it from one that just fills it.
        const qsizetype piece = std::min(kPieceBytes, maxBytes + 1 - had);
        out.resize(had + piece);
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + had);
        stream.avail_out = uInt(piece);
        status = inflate(&stream, Z_NO_FLUSH);
        out.resize(had + piece - qsizetype(stream.avail_out));
    }
    *headerRejected = status == Z_DATA_ERROR && stream.total_in <= 2 && out.isEmpty();
    inflateEnd(&stream);
    if (status == Z_STREAM_END) {
        if (out.size() > maxBytes) {
            result.outcome = Outcome::TooLarge;
            result.error = QStringLiteral("compressed answer inflates past %1 bytes").arg(maxBytes);
            return result;
        }
        result.outcome = Outcome::Inflated;
        result.body = std::move(out);
        return result;
    }
    // Z_BUF_ERROR: with room to write, no progress could be made: the input ended before the stream did.
    result.error = status == Z_BUF_ERROR ? QStringLiteral("compressed answer cut short")
                                         : QStringLiteral("compressed answer that does not inflate");
    return result;
}
} // namespace

const QByteArray& AnswerInflater::acceptedCodings() {
    static const QByteArray kCodings = QByteArrayLiteral("gzip, deflate");
    return kCodings;
}

AnswerInflater::Coding AnswerInflater::codingOf(const QByteArray& contentEncoding) {
    const QByteArray coding = contentEncoding.trimmed().toLower();
    if (coding.isEmpty() || coding == "identity")
        return Coding::Identity;
    if (coding == "gzip" || coding == "x-gzip")
        return Coding::GZip;
    if (coding == "deflate")
        return Coding::Deflate;
    return Coding::Unknown;
}

AnswerInflater::Result AnswerInflater::inflate(const QByteArray& body, Coding coding, qsizetype maxBytes) {
    if (coding == Coding::Identity || coding == Coding::Unknown) {
        Result result;
        if (coding == Coding::Identity && body.size() <= maxBytes) {
            result.outcome = Result::Outcome::Inflated;
            result.body = body;
        } else {
            result.error = QStringLiteral("answer in a coding that was not asked for");
        }
        return result;
    }
    // "deflate" is meant to be a zlib stream, but some servers send the bare deflate stream: read either, as browsers
    // (and Qt) do. The gzip and zlib headers are told apart by zlib itself.
    bool headerRejected = false;
    Result result = inflateWith(body, MAX_WBITS + 32, maxBytes, &headerRejected);
    if (coding == Coding::Deflate && result.outcome == Result::Outcome::Broken && headerRejected)
        result = inflateWith(body, -MAX_WBITS, maxBytes, &headerRejected);
    return result;
}
