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

QString isolated(const QString& text, qsizetype maxLength) {
    return QChar(0x2068) + bounded(text, maxLength) + QChar(0x2069);
}

} // namespace StationText
