#pragma once

#include <QString>

namespace RuntimePath {
// The user's private runtime directory, where the client keeps its sockets: XDG_RUNTIME_DIR when it names a
// directory of this user with mode 0700, otherwise a directory of the client's own in the temporary directory,
// "cardclient-runtime-<uid>", made with mode 0700 when missing. An existing one is used only when it is such a
// directory (not a link, owned by the user, mode 0700): anyone may create names in /tmp, and a directory someone else
// made there could let them take the client's sockets over.
struct Directory {
    QString path;     // empty when there is none
    QString problem;  // why there is none
    QString passOver; // why XDG_RUNTIME_DIR, set, was not used (empty when it was, or is not set)
};
Directory directory();

// "<runtime directory>/<name>-<keyHash(key)>" (Platform/KeyHash): a place of the user's private runtime directory that
// belongs to what key names (the client of one settings file, by its real path), so neither another user nor a client
// of another settings file can take it. Short, for the length limit of a socket's path. Empty when there is no private
// runtime directory.
QString forKey(const QString& name, const QString& key);
// The same in a directory already looked up.
QString forKey(const Directory& directory, const QString& name, const QString& key);
} // namespace RuntimePath
