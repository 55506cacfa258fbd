#include "Ui/StationText.h"

namespace StationText {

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

QString isolated(const QString& text, qsizetype maxLength) {
    return QChar(0x2068) + bounded(text, maxLength) + QChar(0x2069);
}

} // namespace StationText
