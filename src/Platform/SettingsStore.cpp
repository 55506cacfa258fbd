#include "Platform/SettingsStore.h"

#include "Platform/Logging.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>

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
    namespace fs = std::filesystem;
    std::error_code error;
    // ".." is left to the resolution: after a link it leads to the parent of the link's target.
    const fs::path absolute = fs::absolute(fs::path(QFile::encodeName(filePath).toStdString()), error);
    // A link that points nowhere counts as missing: its own name is kept, as for a file not made yet.
    const fs::path resolved = error ? fs::path() : fs::weakly_canonical(absolute, error);
    // A folder on the way that cannot be looked into: the path as it is spelled is all there is to know.
    if (error || resolved.empty())
        return QDir::cleanPath(QFileInfo(filePath).absoluteFilePath());
    return QDir::cleanPath(QFile::decodeName(QByteArray::fromStdString(resolved.native())));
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
