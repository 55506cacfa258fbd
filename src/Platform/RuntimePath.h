#pragma once

#include <QString>

namespace RuntimePath {
// "<runtime directory>/<name>-<16 hex digits of the key's SHA-1>": a place of the user's private runtime directory
// that belongs to what key names (the client of one settings file), so neither another user nor a client of another
// settings file can take it. Short, for the length limit of a socket's path. The directory is made when missing.
QString forKey(const QString& name, const QString& key);
} // namespace RuntimePath
