/*
 * Settles the desktop's device identifier once, at construction: a salted SHA-1 of a non-empty
 * machine id, else a well-formed identifier already kept in the settings, else a new random one
 * that is stored for later starts.
 */
#include "Platform/SystemDeviceId.h"

#include "Platform/SettingsStore.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <algorithm>

namespace {
const QByteArray kSalt = QByteArrayLiteral("cardclient device identifier v1");

// Forty lower-case hexadecimal digits. Checked at start-up, so by hand rather than with a regular expression.
bool isIdentifier(const QString& text) {
    return text.size() == 40 && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
           });
}
} // namespace

SystemDeviceId::SystemDeviceId(SettingsStore& settings, const QByteArray& machineId) {
    if (!machineId.isEmpty()) {
        m_identifier = QString::fromLatin1(
            QCryptographicHash::hash(QByteArray(machineId + kSalt), QCryptographicHash::Sha1).toHex());
        return;
    }
    const QString kept = settings.value(kSettingsKey).toString();
    // Only forty lower-case hex digits pass, the shape both other branches make; anything else
    // kept there is replaced by a new random one.
    if (isIdentifier(kept)) {
        m_identifier = kept;
        return;
    }
    quint32 words[5];
    QRandomGenerator::system()->fillRange(words);
    m_identifier = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
    settings.setValue(kSettingsKey, m_identifier);
}
