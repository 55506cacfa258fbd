#include "Request/StationCodec.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <algorithm>
#include <iconv.h>
#include <optional>

namespace {
// Runs iconv over the whole input; nullopt when the conversion is unavailable or the input does not convert.
std::optional<QByteArray> convert(const QByteArray& input, const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    // Four bytes per input byte covers both directions between UTF-8 and GB18030.
    QByteArray output(input.size() * 4 + 4, Qt::Uninitialized);
    QByteArray in = input;
    char* inPtr = in.data();
    size_t inLeft = static_cast<size_t>(in.size());
    char* outPtr = output.data();
    size_t outLeft = static_cast<size_t>(output.size());
    const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    const bool ok =
        rc != static_cast<size_t>(-1) && iconv(cd, nullptr, nullptr, &outPtr, &outLeft) != static_cast<size_t>(-1);
    iconv_close(cd);
    if (!ok)
        return std::nullopt;
    output.truncate(output.size() - static_cast<qsizetype>(outLeft));
    return output;
}
} // namespace

QString StationCodec::md5(const QString& text) {
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString StationCodec::gb18030RoundTrip(const QString& text) {
    // GB18030 encodes ASCII as itself, so ASCII text (every escaped query value) needs no converter at all.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return text;
    const std::optional<QByteArray> gb = convert(text.toUtf8(), "GB18030", "UTF-8");
    if (!gb)
        return text;
    const std::optional<QByteArray> utf8 = convert(*gb, "UTF-8", "GB18030");
    if (!utf8)
        return text;
    return QString::fromUtf8(*utf8);
}
