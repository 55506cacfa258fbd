#include "Platform/RuntimePath.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

QString RuntimePath::forKey(const QString& name, const QString& key) {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QDir().mkpath(dir);
    const QString hash =
        QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
    return dir + QLatin1Char('/') + name + QLatin1Char('-') + hash;
}
