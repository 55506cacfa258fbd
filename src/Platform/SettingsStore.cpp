#include "Platform/SettingsStore.h"

#include "Platform/Logging.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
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

QString SettingsStore::resolvedPath(const QString& filePath) {
    QString existing = QDir::cleanPath(QFileInfo(filePath).absoluteFilePath());
    QString rest;
    // A link that points nowhere counts as missing: its own name is kept, as for a file not made yet.
    while (!QFileInfo::exists(existing) && existing != QDir::rootPath()) {
        const int slash = existing.lastIndexOf(QLatin1Char('/'));
        rest.prepend(existing.mid(slash));
        existing = slash > 0 ? existing.left(slash) : QDir::rootPath();
    }
    return QDir::cleanPath(QFileInfo(existing).canonicalFilePath() + rest);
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
