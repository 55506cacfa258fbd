#include "Platform/SystemDeviceId.h"

#include "Platform/SettingsStore.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {
const QByteArray kSalt = QByteArrayLiteral("cardclient device identifier v1");

bool isIdentifier(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{40}$"));
    return pattern.match(text).hasMatch();
}
} // namespace

SystemDeviceId::SystemDeviceId(SettingsStore& settings, const QByteArray& machineId) {
    if (!machineId.isEmpty()) {
        m_identifier = QString::fromLatin1(
            QCryptographicHash::hash(QByteArray(machineId + kSalt), QCryptographicHash::Sha1).toHex());
        return;
    }
    const QString kept = settings.value(kSettingsKey).toString();
    if (isIdentifier(kept)) {
        m_identifier = kept;
        return;
    }
    quint32 words[5];
    QRandomGenerator::system()->fillRange(words);
    m_identifier = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
    settings.setValue(kSettingsKey, m_identifier);
}
