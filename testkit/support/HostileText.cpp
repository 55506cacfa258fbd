/*
 * Builds text by stepping code points from U+4E00 by 7919 modulo 20000; hugeCjk builds it once and
 * keeps it.
 */
#include "support/HostileText.h"

namespace HostileText {

QString cjk(qsizetype length) {
    QString text(length, Qt::Uninitialized);
    for (qsizetype i = 0; i < length; ++i)
        text[i] = QChar(char16_t(0x4e00 + (i * 7919) % 20000));
    return text;
}

const QString& hugeCjk() {
    static const QString kText = cjk(kHugeCjkLength);
    return kText;
}

} // namespace HostileText
