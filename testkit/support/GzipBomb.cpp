/*
 * Deflates head and then spaces through one zlib stream in gzip format, copying the output from a
 * reused 1 MiB buffer into out. halfGigabyte builds its body on the first call and returns that
 * stored copy after.
 */
#include "support/GzipBomb.h"

#include <zlib.h>

#include <algorithm>

QByteArray GzipBomb::make(const QByteArray& head, qint64 inflatedBytes) {
    z_stream stream{};
    // 16 over the window bits: a gzip header and trailer around the deflate stream.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, MAX_WBITS + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray out;
    QByteArray buffer(1024 * 1024, Qt::Uninitialized);
    // Repeats deflate while it fills the whole buffer, because a full buffer may leave output
    // still waiting.
    auto pump = [&](const char* data, qsizetype size, int flush) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        stream.avail_in = uInt(size);
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
            stream.avail_out = uInt(buffer.size());
            deflate(&stream, flush);
            out.append(buffer.constData(), buffer.size() - qsizetype(stream.avail_out));
        } while (stream.avail_out == 0);
    };
    pump(head.constData(), head.size(), Z_NO_FLUSH);
    const QByteArray blanks(1024 * 1024, ' ');
    // With the 35-byte head of halfGigabyte, this loop pumps 512 blocks, the last one 35 bytes
    // short of 1 MiB.
    for (qint64 left = inflatedBytes - head.size(); left > 0; left -= blanks.size())
        pump(blanks.constData(), qsizetype(std::min<qint64>(left, blanks.size())), Z_NO_FLUSH);
    pump(nullptr, 0, Z_FINISH);
    deflateEnd(&stream);
    return out;
}

const QByteArray& GzipBomb::halfGigabyte() {
    static const QByteArray kBomb = make(R"({"Status":{"Code":"success","Msg":")");
    return kBomb;
}
