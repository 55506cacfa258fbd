/*
 * Shapes text for drawing: clips it to a length with an ellipsis, clips each line, flattens line
 * breaks into spaces, and wraps text in directional isolates.
 */
#include "Ui/StationText.h"

namespace StationText {

namespace {
bool isLineBreak(QChar c) {
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}
} // namespace

// Keeps maxLength - 1 units plus an ellipsis: "abcdef" with 4 gives "abc…". A cut right after a
// high surrogate steps back one, so no half pair remains.
QString bounded(const QString& text, qsizetype maxLength) {
    if (text.size() <= maxLength)
        return text;
    qsizetype keep = std::max<qsizetype>(maxLength - 1, 0);
    if (keep > 0 && text.at(keep - 1).isHighSurrogate())
        --keep;
    return text.left(keep) + QChar(0x2026);
}

QString boundedLines(const QString& text, qsizetype maxLength, qsizetype maxLineLength) {
    const QString whole = bounded(text, maxLength);
    QString drawn;
    drawn.reserve(whole.size());
    qsizetype start = 0;
    // Using <= makes a trailing newline give an empty last line, so "ab\n" stays "ab\n".
    while (start <= whole.size()) {
        qsizetype end = whole.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = whole.size();
        if (start > 0)
            drawn.append(QLatin1Char('\n'));
        drawn.append(bounded(whole.mid(start, end - start), maxLineLength));
        start = end + 1;
    }
    return drawn;
}

QString oneLine(const QString& text, qsizetype maxLength) {
    return joinedLines(bounded(text, maxLength));
}

// Returns the input itself when it has no break. Otherwise each break becomes one space, with CR
// LF counted once: "a\r\nb" gives "a b".
QString joinedLines(const QString& text) {
    qsizetype at = 0;
    while (at < text.size() && !isLineBreak(text.at(at)))
        ++at;
    if (at == text.size())
        return text;
    QString joined;
    joined.reserve(text.size());
    joined.append(QStringView(text).left(at));
    for (; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (!isLineBreak(c))
            joined.append(c);
        else if (!(c == QLatin1Char('\r') && at + 1 < text.size() && text.at(at + 1) == QLatin1Char('\n')))
            joined.append(QLatin1Char(' '));
    }
    return joined;
}

QString isolated(const QString& text, qsizetype maxLength) {
    // U+2068 FIRST STRONG ISOLATE and U+2069 POP DIRECTIONAL ISOLATE keep the text's direction
    // from affecting what surrounds it.
    return QChar(0x2068) + bounded(text, maxLength) + QChar(0x2069);
}

} // namespace StationText
