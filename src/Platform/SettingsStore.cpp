#include "Platform/SettingsStore.h"

#include "Platform/Logging.h"

#include <QDebug>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

SettingsStore::SettingsStore(const QString& filePath)
    : m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat)) {}

SettingsStore::~SettingsStore() = default;

namespace {
const QString kFileInConfig = QStringLiteral("/cardclient/cardclient.ini");
} // namespace

QString SettingsStore::defaultFilePath() {
    // The generic location, not the per-application one, so the path does not depend on the organisation name
    // the shell happens to set.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + kFileInConfig;
}

QString SettingsStore::homeFilePath() {
    return QDir::homePath() + QStringLiteral("/.config") + kFileInConfig;
}

bool SettingsStore::contains(const QString& key) const {
    return m_settings->contains(key);
}

QVariant SettingsStore::value(const QString& key, const QVariant& defaultValue) const {
    return m_settings->value(key, defaultValue);
}

void SettingsStore::setValue(const QString& key, const QVariant& value) {
    m_settings->setValue(key, value);
    writeThrough();
}

void SettingsStore::remove(const QString& key) {
    m_settings->remove(key);
    writeThrough();
}

QString SettingsStore::filePath() const {
    return m_settings->fileName();
}

void SettingsStore::writeThrough() {
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError)
        qCWarning(lcPlatform) << "Settings could not be written to disk";
}
