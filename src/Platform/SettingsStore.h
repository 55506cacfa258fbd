#pragma once

#include <QString>
#include <QVariant>

#include <memory>

class QSettings;

// Small persistent key/value state (stations, saved user name, timestamps). Every write goes through to disk at
// once, so nothing is lost when the process ends abruptly.
// Lists, maps, date-times and the values inside lists and maps come back with their types; a plain scalar (bool,
// number) comes back from the file as text, as the INI format keeps it: read it with toBool() / toInt() and never
// compare it as a variant.
class SettingsStore {
public:
    // An INI file at filePath; created on first write.
    explicit SettingsStore(const QString& filePath);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The standard location under XDG_CONFIG_HOME.
    static QString defaultFilePath();
    // The real path of filePath: absolute, with every symbolic link on its way resolved, so that two names of one file
    // compare equal. Folders and a file not made yet keep their names under the deepest folder that exists. It is
    // the settings file's one identity: its client's lock, sockets and secrets are named after it.
    static QString resolvedPath(const QString& filePath);

    bool contains(const QString& key) const;
    QVariant value(const QString& key, const QVariant& defaultValue = {}) const;
    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);
    QString filePath() const;

private:
    void writeThrough();

    std::unique_ptr<QSettings> m_settings;
};
