#pragma once

#include <QStringView>

#include <optional>

// A whole number written in ASCII digits alone (no sign, no blank, no other script's digits), minDigits to maxDigits
// of them; nothing for anything else. At most nine digits, so that every value fits. Read by hand: what calls it runs
// on the way to the first screen, where a regular expression would bring its library's pages in.
inline std::optional<int> asciiNumber(QStringView text, qsizetype minDigits, qsizetype maxDigits) {
    Q_ASSERT(maxDigits <= 9);
    if (text.size() < minDigits || text.size() > maxDigits)
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}
