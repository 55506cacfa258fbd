#pragma once

#include <QString>

// The text transformations the station protocol rests on, kept with the station client so that it depends on no
// screen utility: the MD5 of a signature and the station's GB18030 pass.
class StationCodec {
public:
    StationCodec() = delete;

    // Lower-case hexadecimal MD5 over the text's UTF-8 bytes.
    static QString md5(const QString& text);
    // The text through GB18030 and back. Text that does not convert (a lone surrogate, say) comes back unchanged.
    static QString gb18030RoundTrip(const QString& text);
};
