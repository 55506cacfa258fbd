/*
 * SHA-1 of the key's UTF-8 bytes, cut to its first 16 hex digits.
 */
#include "Platform/KeyHash.h"

#include <QCryptographicHash>

QString keyHash(const QString& key) {
    return QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}
