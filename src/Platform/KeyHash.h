#pragma once

#include <QString>

// The first 16 hex digits of the SHA-1 of key (UTF-8). With the settings file's real path as key it names what belongs
// to the client of that settings file: its sockets, its lock in the runtime directory, its secrets.
QString keyHash(const QString& key);
