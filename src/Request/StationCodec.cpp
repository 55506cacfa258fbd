#include "Request/StationCodec.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

QString StationCodec::md5(const QString& text) {
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString StationCodec::gb18030RoundTrip(const QString& text) {
    // GB18030 encodes ASCII as itself, so ASCII text (every escaped query value) needs no converter at all.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return text;
    QStringEncoder encoder("GB18030");
    QStringDecoder decoder("GB18030");
    if (!encoder.isValid() || !decoder.isValid())
        return text;
    const QByteArray gb = encoder.encode(text);
    if (encoder.hasError())
        return text;
    const QString back = decoder.decode(gb);
    return decoder.hasError() ? text : back;
}
