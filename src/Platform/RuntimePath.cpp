#include "Platform/RuntimePath.h"

#include "Platform/KeyHash.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Why dir cannot hold the client's private files, or nothing when it can. The link itself is looked at, not what it
// points to: whoever owns a link in a shared directory can turn it elsewhere at any time.
QString whyNotPrivate(const QString& dir) {
    const QByteArray native = QFile::encodeName(dir);
    struct stat status = {};
    if (::lstat(native.constData(), &status) != 0)
        return QStringLiteral("%1: %2").arg(dir, qt_error_string(errno));
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("%1 is a symbolic link").arg(dir);
    if (!S_ISDIR(status.st_mode))
        return QStringLiteral("%1 is not a directory").arg(dir);
    if (status.st_uid != ::geteuid())
        return QStringLiteral("%1 belongs to another user (uid %2)").arg(dir, QString::number(status.st_uid));
    if ((status.st_mode & 0777) != 0700)
        return QStringLiteral("%1 has mode 0%2 instead of 0700").arg(dir, QString::number(status.st_mode & 0777, 8));
    if (::access(native.constData(), W_OK | X_OK) != 0)
        return QStringLiteral("%1: %2").arg(dir, qt_error_string(errno));
    return {};
}

QString ownDirectoryPath() {
    return QDir::tempPath() + QStringLiteral("/cardclient-runtime-") + QString::number(::geteuid());
}
} // namespace

RuntimePath::Directory RuntimePath::directory() {
    Directory result;
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty()) {
        const QString clean = QDir::cleanPath(xdg);
        result.passOver =
            QDir::isAbsolutePath(clean) ? whyNotPrivate(clean) : QStringLiteral("%1 is not an absolute path").arg(xdg);
        if (result.passOver.isEmpty()) {
            result.path = clean;
            return result;
        }
    }
    const QString own = ownDirectoryPath();
    const QByteArray native = QFile::encodeName(own);
    // Made here, it is ours: the mode is set whatever the umask took away.
    if (::mkdir(native.constData(), 0700) == 0)
        ::chmod(native.constData(), 0700);
    else if (errno != EEXIST)
        result.problem = QStringLiteral("cannot make %1: %2").arg(own, qt_error_string(errno));
    if (result.problem.isEmpty())
        result.problem = whyNotPrivate(own);
    if (result.problem.isEmpty())
        result.path = own;
    return result;
}

QString RuntimePath::forKey(const QString& name, const QString& key) {
    return forKey(directory(), name, key);
}

QString RuntimePath::forKey(const Directory& directory, const QString& name, const QString& key) {
    if (directory.path.isEmpty())
        return {};
    return directory.path + QLatin1Char('/') + name + QLatin1Char('-') + keyHash(key);
}
