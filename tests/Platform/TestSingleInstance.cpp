#include "Platform/SingleInstance.h"

#include "Platform/LocalPushClient.h"
#include "Platform/SettingsStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// How long a start of the client may take: a sanitizer build on a machine running two suites beside it took over 20 s.
constexpr int kClientStartMs = 60000;
using Claim = SingleInstance::Claim;
constexpr QFileDevice::Permissions kOwnerOnly =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// How a place is set up before a test: a private directory, others that must not be used, or nothing.
enum class Place { Missing, PrivateDir, OpenDir, File, UnreadableFile, LinkToPrivateDir, OtherUsersDir };

// Makes what place says at path; false when this user cannot (another user's directory needs root).
bool make(Place place, const QString& path) {
    switch (place) {
    case Place::Missing:
        return true;
    case Place::PrivateDir:
    case Place::OpenDir:
    case Place::OtherUsersDir:
        if (!QDir().mkpath(path))
            return false;
        if (!QFile::setPermissions(path, place == Place::OpenDir
                                             ? kOwnerOnly | QFileDevice::ReadOther | QFileDevice::ExeOther |
                                                   QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                             : kOwnerOnly))
            return false;
        if (place == Place::OtherUsersDir)
            return ::geteuid() == 0 && ::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0;
        return true;
    case Place::File:
    case Place::UnreadableFile: {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        // Root reads any file: the unreadable one needs another user.
        return place == Place::File || (file.setPermissions({}) && ::geteuid() != 0);
    }
    case Place::LinkToPrivateDir:
        return make(Place::PrivateDir, path + QStringLiteral(".target")) &&
               QFile::link(path + QStringLiteral(".target"), path);
    }
    return false;
}

uint modeOf(const QString& path) {
    struct stat status = {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return status.st_mode & 0777;
}

// Stand-ins for a place where the lock file beside the settings file, at lockPath, cannot be had: opening it for
// writing (or making it) fails with writeError, opening it for reading with readError, locking it with lockError; 0
// leaves the call to the system. Everything else goes to the system.
SingleInstance::FileCalls standIns(const QString& lockPath, int writeError, int readError, int lockError) {
    const QByteArray path = QFile::encodeName(lockPath);
    const SingleInstance::FileCalls system = SingleInstance::systemCalls();
    // The descriptors now open on the lock file.
    const auto lockFds = std::make_shared<QSet<int>>();
    return {[=](const char* name, int flags, mode_t mode) {
                if (path != name) {
                    const int fd = system.open(name, flags, mode);
                    lockFds->remove(fd);
                    return fd;
                }
                const bool writing = (flags & O_ACCMODE) != O_RDONLY || (flags & O_CREAT) != 0;
                if (const int error = writing ? writeError : readError) {
                    errno = error;
                    return -1;
                }
                const int fd = system.open(name, flags, mode);
                if (fd >= 0)
                    lockFds->insert(fd);
                return fd;
            },
            [=](int fd, int operation) {
                if (lockError != 0 && lockFds->contains(fd)) {
                    errno = lockError;
                    return -1;
                }
                return system.lock(fd, operation);
            }};
}

// The answer a later start gets, once it has one.
struct Outcome {
    std::optional<bool> delivered;
    std::function<void(bool)> recorder() {
        return [this](bool value) { delivered = value; };
    }
};
} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_runtime;
    QString m_systemTemp;
    // A temporary directory of each test's own, where the client's own runtime directory goes.
    std::unique_ptr<QTemporaryDir> m_temp;

    // The settings file of the clients of a test, by its real path.
    QString key() const {
        return SettingsStore::resolvedPath(m_temp->filePath(QStringLiteral("config/cardclient/cardclient.ini")));
    }

    QString ownRuntimeDir() const {
        return m_temp->filePath(QStringLiteral("cardclient-runtime-") + QString::number(::geteuid()));
    }

    // Everything the client keeps, and its sockets, in home; XDG_RUNTIME_DIR unset when runtime is empty.
    QProcessEnvironment clientEnvironment(const QTemporaryDir& home, const QString& runtime) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "TMPDIR"}) {
            const QString dir = home.filePath(QString::fromLatin1(name));
            QDir().mkpath(dir);
            environment.insert(QString::fromLatin1(name), dir);
        }
        if (runtime.isEmpty())
            environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        else
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The lines read below are the start-up area's, quiet unless turned on.
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("cardclient.shell.info=true"));
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        return environment;
    }

    // The settings file of the client whose XDG directories are in home.
    static QString settingsIn(const QTemporaryDir& home) {
        return home.filePath(QStringLiteral("XDG_CONFIG_HOME/cardclient/cardclient.ini"));
    }

    // The settings file of the client started in environment.
    static QString settingsIn(const QProcessEnvironment& environment) {
        return environment.value(QStringLiteral("XDG_CONFIG_HOME")) + QStringLiteral("/cardclient/cardclient.ini");
    }

    // What names the sockets of the client of the settings file at settingsPath: the hash of its real path.
    static QString hashOf(const QString& settingsPath) {
        const QByteArray realPath = SettingsStore::resolvedPath(settingsPath).toUtf8();
        return QString::fromLatin1(QCryptographicHash::hash(realPath, QCryptographicHash::Sha1).toHex().left(16));
    }
    static QString hashOfSettings(const QTemporaryDir& home) { return hashOf(settingsIn(home)); }

    // A start of the client in the given environment, its output merged.
    static void startClient(QProcess& client, const QProcessEnvironment& environment) {
        client.setProcessEnvironment(environment);
        client.setProcessChannelMode(QProcess::MergedChannels);
        client.start(QStringLiteral(CARDCLIENT_EXECUTABLE), {});
    }

    // A start of the client run to its end: its exit code (-1 when it crashed or did not end in time) and its output.
    struct Ended {
        int code = -1;
        QByteArray output;
    };
    static Ended runToEnd(const QProcessEnvironment& environment) {
        QProcess client;
        QSignalSpy ended(&client, &QProcess::finished);
        startClient(client, environment);
        const bool inTime = ended.wait(kClientStartMs);
        const bool normal = inTime && client.exitStatus() == QProcess::NormalExit;
        return {normal ? client.exitCode() : -1, client.readAll()};
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_runtime.isValid());
        QFile::setPermissions(m_runtime.path(), kOwnerOnly);
        m_systemTemp = QDir::tempPath();
    }

    void init() {
        m_temp = std::make_unique<QTemporaryDir>(m_systemTemp + QStringLiteral("/TestSingleInstance-XXXXXX"));
        QVERIFY(m_temp->isValid());
        qputenv("TMPDIR", QFile::encodeName(m_temp->path()));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }

    void cleanup() {
        qputenv("TMPDIR", QFile::encodeName(m_systemTemp));
        m_temp.reset();
    }

    void laterStartBringsTheFirstForward() {
        SingleInstance first(key());
        QCOMPARE(first.claim(), Claim::Claimed);
        QSignalSpy forward(&first, &SingleInstance::activationRequested);

        SingleInstance second(key());
        QCOMPARE(second.claim(), Claim::HeldByAnother);
        Outcome outcome;
        second.activateRunning(outcome.recorder());
        QVERIFY(!outcome.delivered); // never from within the call
        QTRY_COMPARE(outcome.delivered, std::optional<bool>(true));
        QCOMPARE(forward.count(), 1);

        // Another settings file is another client.
        SingleInstance other(key() + QStringLiteral(".other"));
        QCOMPARE(other.claim(), Claim::Claimed);
    }

    void theClaimEndsWithTheClient() {
        auto first = std::make_unique<SingleInstance>(key());
        QCOMPARE(first->claim(), Claim::Claimed);
        first.reset();
        SingleInstance next(key());
        QCOMPARE(next.claim(), Claim::Claimed);
    }

    // A client that crashed leaves its lock file and its sockets behind, and nothing of them stands in the way.
    void leftoversOfACrashAreTakenOver() {
        QTemporaryDir home(m_systemTemp + QStringLiteral("/TestSingleInstance-XXXXXX"));
        QVERIFY(home.isValid());
        const QString settings = SettingsStore::resolvedPath(settingsIn(home));
        QProcess crashed;
        startClient(crashed, clientEnvironment(home, m_runtime.path()));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(LocalPushClient::serverPathFor(settings)), kClientStartMs);
        QSignalSpy ended(&crashed, &QProcess::finished);
        crashed.kill();
        QVERIFY(ended.wait(kClientStartMs));
        SingleInstance restarted(settings);
        QVERIFY(QFile::exists(restarted.lockFilePath()));
        QVERIFY(QFile::exists(restarted.serverPath()));

        QCOMPARE(restarted.claim(), Claim::Claimed);
        QSignalSpy forward(&restarted, &SingleInstance::activationRequested);
        SingleInstance later(settings);
        QCOMPARE(later.claim(), Claim::HeldByAnother);
        Outcome outcome;
        later.activateRunning(outcome.recorder());
        QTRY_COMPARE(outcome.delivered, std::optional<bool>(true));
        QCOMPARE(forward.count(), 1);
    }

    void aClientThatDoesNotAnswerIsGivenUp() {
        SingleInstance probe(key());
        // Held by a live process (this one) that does not listen.
        QVERIFY(QDir().mkpath(QFileInfo(probe.lockFilePath()).absolutePath()));
        QFile held(probe.lockFilePath());
        QVERIFY(held.open(QIODevice::ReadWrite));
        QCOMPARE(::flock(held.handle(), LOCK_EX | LOCK_NB), 0);
        SingleInstance later(key());
        QCOMPARE(later.claim(), Claim::HeldByAnother);
        Outcome outcome;
        later.activateRunning(outcome.recorder(), 300);
        QTRY_COMPARE(outcome.delivered, std::optional<bool>(false));
    }

    // Anything at the lock's path but a lock file is no client running: the claim fails and says what is there, and
    // where.
    void somethingElseAtTheLockPathIsToldAsSuch_data() {
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("told");
        QTest::newRow("a directory") << int(Place::PrivateDir) << QStringLiteral("is a directory");
        QTest::newRow("a symbolic link") << int(Place::LinkToPrivateDir) << QStringLiteral("is a symbolic link");
    }

    void somethingElseAtTheLockPathIsToldAsSuch() {
        QFETCH(int, place);
        QFETCH(QString, told);
        SingleInstance instance(key());
        QVERIFY(QDir().mkpath(QFileInfo(instance.lockFilePath()).absolutePath()));
        if (!make(Place(place), instance.lockFilePath()))
            QSKIP("this user cannot set the case up");
        QCOMPARE(instance.claim(), Claim::Failed);
        QVERIFY2(instance.errorString().contains(told) && instance.errorString().contains(instance.lockFilePath()),
                 qPrintable(instance.errorString()));
        // Nothing of the way a later start reaches a running client.
        QVERIFY(!QFile::exists(instance.serverPath()));
    }

    // A lock needs no write access: an existing lock file this user may only read is locked as it is, and a later
    // start finds it held, whether or not it could write the file.
    void aReadOnlyLockFileIsLockedAsItIs_data() {
        QTest::addColumn<bool>("standIn");
        QTest::newRow("on a read-only file system (stand-in)") << true;
        QTest::newRow("in a folder this user may not write") << false;
    }

    void aReadOnlyLockFileIsLockedAsItIs() {
        QFETCH(bool, standIn);
        const QString folder = QFileInfo(key()).absolutePath();
        QVERIFY(QDir().mkpath(folder));
        auto first = std::make_unique<SingleInstance>(key());
        QFile made(first->lockFilePath());
        QVERIFY(made.open(QIODevice::WriteOnly));
        made.close();
        const auto restore = qScopeGuard([&] { QFile::setPermissions(folder, kOwnerOnly); });
        if (!standIn) {
            if (::geteuid() == 0)
                QSKIP("root may write any file");
            QVERIFY(QFile::setPermissions(first->lockFilePath(), QFileDevice::ReadOwner));
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        const SingleInstance::FileCalls calls =
            standIn ? standIns(first->lockFilePath(), EROFS, 0, 0) : SingleInstance::systemCalls();
        first->setFileCalls(calls);
        QCOMPARE(first->claim(), Claim::Claimed);
        QVERIFY(first->holdsLockFile());
        QFile probe(first->lockFilePath());
        QVERIFY(probe.open(QIODevice::ReadOnly));
        QCOMPARE(::flock(probe.handle(), LOCK_EX | LOCK_NB), -1);

        SingleInstance second(key());
        second.setFileCalls(calls);
        QCOMPARE(second.claim(), Claim::HeldByAnother);
        first.reset();
        QCOMPARE(second.claim(), Claim::Claimed);
        QVERIFY(second.holdsLockFile());
    }

    // Where the lock file beside the settings file cannot be made or locked at all, the profile opens all the same:
    // the lock is the one in the runtime directory, with a warning. Starts find each other whichever of them could
    // have had the lock file.
    void aLockFileThatCannotBeHadGivesWayToTheRuntimeLock_data() {
        QTest::addColumn<int>("writeError"); // of the stand-ins; all 0: no stand-ins
        QTest::addColumn<int>("readError");
        QTest::addColumn<int>("lockError");
        QTest::addColumn<int>("place"); // what is at the lock's path beforehand
        QTest::addColumn<bool>("folderThroughFile");
        QTest::addColumn<QString>("told");
        QTest::newRow("read-only file system, no lock file (stand-in)")
            << EROFS << 0 << 0 << int(Place::Missing) << false << QStringLiteral("Read-only file system");
        QTest::newRow("no permission (stand-in)")
            << EACCES << EACCES << 0 << int(Place::File) << false << QStringLiteral("no permission");
        QTest::newRow("no locks on the file system (stand-in)")
            << 0 << 0 << ENOLCK << int(Place::Missing) << false << QStringLiteral("cannot lock");
        QTest::newRow("an unreadable lock file")
            << 0 << 0 << 0 << int(Place::UnreadableFile) << false << QStringLiteral("no permission");
        QTest::newRow("the folder runs through a file")
            << 0 << 0 << 0 << int(Place::Missing) << true << QStringLiteral("cannot make the folder");
    }

    void aLockFileThatCannotBeHadGivesWayToTheRuntimeLock() {
        QFETCH(int, writeError);
        QFETCH(int, readError);
        QFETCH(int, lockError);
        QFETCH(int, place);
        QFETCH(bool, folderThroughFile);
        QFETCH(QString, told);
        QString settings = key();
        if (folderThroughFile) {
            QVERIFY(make(Place::File, m_temp->filePath(QStringLiteral("file"))));
            settings = SettingsStore::resolvedPath(m_temp->filePath(QStringLiteral("file/cardclient/cardclient.ini")));
        } else {
            QVERIFY(QDir().mkpath(QFileInfo(settings).absolutePath()));
        }
        auto first = std::make_unique<SingleInstance>(settings);
        if (!make(Place(place), first->lockFilePath()))
            QSKIP("this user cannot set the case up");
        const bool standIn = writeError != 0 || readError != 0 || lockError != 0;
        const SingleInstance::FileCalls calls =
            standIn ? standIns(first->lockFilePath(), writeError, readError, lockError) : SingleInstance::systemCalls();
        first->setFileCalls(calls);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QRegularExpression::escape(told) + QStringLiteral(".*; locking ") +
                                                QRegularExpression::escape(first->runtimeLockPath()) +
                                                QStringLiteral(" instead")));
        QCOMPARE(first->claim(), Claim::Claimed);
        QVERIFY(!first->holdsLockFile());
        QCOMPARE(QFileInfo(first->runtimeLockPath()).absolutePath(), m_runtime.path());
        QSignalSpy forward(first.get(), &SingleInstance::activationRequested);

        // A later start in the same place finds it and brings it forward.
        SingleInstance second(settings);
        second.setFileCalls(calls);
        QCOMPARE(second.claim(), Claim::HeldByAnother);
        Outcome outcome;
        second.activateRunning(outcome.recorder());
        QTRY_COMPARE(outcome.delivered, std::optional<bool>(true));
        QCOMPARE(forward.count(), 1);
        // So does one that could have the lock file.
        SingleInstance writer(settings);
        QCOMPARE(writer.claim(), Claim::HeldByAnother);

        // And the other way round: a start that cannot have the lock file finds one that has it.
        first.reset();
        if (place == int(Place::UnreadableFile))
            QVERIFY(QFile::remove(writer.lockFilePath()));
        if (folderThroughFile)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("; locking .* instead")));
        QCOMPARE(writer.claim(), Claim::Claimed);
        QCOMPARE(writer.holdsLockFile(), !folderThroughFile);
        QCOMPARE(second.claim(), Claim::HeldByAnother);
    }

    // Only when neither lock can be had does a start fail, and it says why for both.
    void withNeitherLockTheStartSaysWhy() {
        QVERIFY(QDir().mkpath(QFileInfo(key()).absolutePath()));
        SingleInstance instance(key());
        instance.setFileCalls(standIns(instance.lockFilePath(), EROFS, 0, 0));
        QVERIFY(QDir().mkpath(instance.runtimeLockPath()));
        const auto cleanUp = qScopeGuard([&] { QDir(instance.runtimeLockPath()).removeRecursively(); });
        QCOMPARE(instance.claim(), Claim::Failed);
        const QString error = instance.errorString();
        QVERIFY2(error.contains(instance.lockFilePath() + QStringLiteral(": Read-only file system")) &&
                     error.contains(instance.runtimeLockPath() + QStringLiteral(" is a directory")),
                 qPrintable(error));
        QVERIFY(!QFile::exists(instance.serverPath()));
    }

    // The sockets go to XDG_RUNTIME_DIR only when it is a private directory of this user, else to
    // a private directory of the client's own; either way a later start hands over to the first.
    void runtimeDirectory_data() {
        QTest::addColumn<QString>("variable"); // "-" for unset, "*" for a place of this test
        QTest::addColumn<int>("place");
        QTest::addColumn<bool>("used");
        QTest::newRow("private") << QStringLiteral("*") << int(Place::PrivateDir) << true;
        QTest::newRow("unset") << QStringLiteral("-") << int(Place::Missing) << false;
        QTest::newRow("relative") << QStringLiteral("run/user") << int(Place::Missing) << false;
        QTest::newRow("missing") << QStringLiteral("*") << int(Place::Missing) << false;
        QTest::newRow("a file") << QStringLiteral("*") << int(Place::File) << false;
        QTest::newRow("open to others") << QStringLiteral("*") << int(Place::OpenDir) << false;
        QTest::newRow("a symbolic link") << QStringLiteral("*") << int(Place::LinkToPrivateDir) << false;
        QTest::newRow("another user's") << QStringLiteral("*") << int(Place::OtherUsersDir) << false;
    }

    void runtimeDirectory() {
        QFETCH(QString, variable);
        QFETCH(int, place);
        QFETCH(bool, used);
        const QString path = variable == QLatin1String("*") ? m_temp->filePath(QStringLiteral("xdg")) : variable;
        if (variable == QLatin1String("-"))
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(path));
        if (!make(Place(place), path))
            QSKIP("this user cannot set the case up");
        const uint modeBefore = modeOf(path);
        const QString expected = used ? path : ownRuntimeDir();

        SingleInstance first(key());
        QCOMPARE(first.claim(), Claim::Claimed);
        QCOMPARE(QFileInfo(first.serverPath()).absolutePath(), expected);
        QCOMPARE(QFileInfo(LocalPushClient::serverPathFor(key())).absolutePath(), expected);
        QCOMPARE(modeOf(expected), 0700u);
        QCOMPARE(QFileInfo(expected).ownerId(), ::geteuid());
        // What the variable names is left as it was: not made, not changed.
        if (!used)
            QCOMPARE(modeOf(path), modeBefore);

        QSignalSpy forward(&first, &SingleInstance::activationRequested);
        SingleInstance second(key());
        QCOMPARE(second.claim(), Claim::HeldByAnother);
        Outcome outcome;
        second.activateRunning(outcome.recorder());
        QTRY_COMPARE(outcome.delivered, std::optional<bool>(true));
        QCOMPARE(forward.count(), 1);
    }

    // The client's own directory is used only as it makes it: a directory of this user that nobody else can enter.
    // Anything else in its place (made by someone else in a shared /tmp, say) is refused and left as it is.
    void anUnsafeOwnDirectoryIsRefused_data() {
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("told");
        QTest::newRow("open to others") << int(Place::OpenDir) << QStringLiteral("has mode 0755 instead of 0700");
        QTest::newRow("a file") << int(Place::File) << QStringLiteral("is not a directory");
        QTest::newRow("a symbolic link") << int(Place::LinkToPrivateDir) << QStringLiteral("is a symbolic link");
        QTest::newRow("another user's") << int(Place::OtherUsersDir) << QStringLiteral("belongs to another user");
    }

    void anUnsafeOwnDirectoryIsRefused() {
        QFETCH(int, place);
        QFETCH(QString, told);
        qunsetenv("XDG_RUNTIME_DIR");
        if (!make(Place(place), ownRuntimeDir()))
            QSKIP("this user cannot set the case up");
        const uint mode = modeOf(ownRuntimeDir());

        SingleInstance instance(key());
        QCOMPARE(instance.claim(), Claim::Failed);
        const QString error = instance.errorString();
        QVERIFY2(error.contains(QStringLiteral("no private runtime directory")) && error.contains(ownRuntimeDir()) &&
                     error.contains(told),
                 qPrintable(error));
        QVERIFY(LocalPushClient::serverPathFor(key()).isEmpty());
        QCOMPARE(modeOf(ownRuntimeDir()), mode);
        QVERIFY(QDir(ownRuntimeDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    }

    void aLaterStartOfTheClientLeavesTheFirstRunning_data() {
        QTest::addColumn<bool>("runtimeSet");
        QTest::addColumn<bool>("laterThroughLink"); // the later start's XDG_CONFIG_HOME a link to the first's
        QTest::addColumn<bool>("noLockFile");       // the settings' folder runs through a file: no lock file there
        QTest::newRow("in XDG_RUNTIME_DIR") << true << false << false;
        QTest::newRow("XDG_RUNTIME_DIR unset") << false << false << false;
        QTest::newRow("the later start through a link") << true << true << false;
        QTest::newRow("no lock file can be made") << true << false << true;
        QTest::newRow("no lock file, XDG_RUNTIME_DIR unset") << false << false << true;
    }

    void aLaterStartOfTheClientLeavesTheFirstRunning() {
        QFETCH(bool, runtimeSet);
        QFETCH(bool, laterThroughLink);
        QFETCH(bool, noLockFile);
        QTemporaryDir home(m_systemTemp + QStringLiteral("/TestSingleInstance-XXXXXX"));
        QVERIFY(home.isValid());
        QProcessEnvironment environment = clientEnvironment(home, runtimeSet ? m_runtime.path() : QString());
        if (noLockFile) {
            QVERIFY(make(Place::File, home.filePath(QStringLiteral("file"))));
            environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("file/config")));
        }
        QProcessEnvironment laterEnvironment = environment;
        if (laterThroughLink) {
            QVERIFY(QFile::link(environment.value(QStringLiteral("XDG_CONFIG_HOME")),
                                home.filePath(QStringLiteral("config-link"))));
            laterEnvironment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config-link")));
        }
        // The push socket of this settings file, in the private runtime directory.
        const QString runtime =
            runtimeSet
                ? m_runtime.path()
                : home.filePath(QStringLiteral("TMPDIR/cardclient-runtime-%1").arg(QString::number(::geteuid())));
        const QString pushSocket = runtime + QStringLiteral("/cardclient-push-") + hashOf(settingsIn(environment));

        QProcess first;
        startClient(first, environment);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pushSocket), kClientStartMs);

        const Ended second = runToEnd(laterEnvironment);
        const QByteArray& secondOutput = second.output;
        QVERIFY2(second.code == 0, secondOutput.constData());
        QVERIFY2(secondOutput.contains("already running"), secondOutput.constData());

        // The first keeps running, was asked to come forward, and still hears notifications.
        QByteArray firstOutput;
        QTRY_VERIFY((firstOutput += first.readAll()).contains("bringing the window to the front"));
        QCOMPARE(first.state(), QProcess::Running);
        QLocalSocket push;
        push.connectToServer(pushSocket);
        QTRY_COMPARE(push.state(), QLocalSocket::ConnectedState);
        push.abort();
        // It told which lock it holds in place of the lock file.
        const QByteArray runtimeLock =
            QFile::encodeName(runtime + QStringLiteral("/cardclient-") + hashOf(settingsIn(environment))) + ".lock";
        QVERIFY2(firstOutput.contains(QByteArray("locking " + runtimeLock + " instead")) == noLockFile,
                 firstOutput.constData());

        QSignalSpy firstEnded(&first, &QProcess::finished);
        first.terminate();
        QVERIFY(firstEnded.wait(kClientStartMs));
    }

    // A profile whose settings cannot be written, and where not even root can make a lock file beside them (their
    // folder runs through a file), opens and shows its first screen.
    void aProfileWithoutALockFileShowsItsFirstScreen() {
        QTemporaryDir home(m_systemTemp + QStringLiteral("/TestSingleInstance-XXXXXX"));
        QVERIFY(home.isValid());
        QProcessEnvironment environment = clientEnvironment(home, m_runtime.path());
        QVERIFY(make(Place::File, home.filePath(QStringLiteral("file"))));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("file/config")));
        environment.insert(QStringLiteral("CARDCLIENT_STARTUP_PROBE"), QStringLiteral("first"));

        const Ended client = runToEnd(environment);
        const QByteArray& output = client.output;
        QVERIFY2(client.code == 0, output.constData());
        QVERIFY2(output.contains("screen=WelcomePageViewController "), output.constData());
        QVERIFY2(output.contains("; locking "), output.constData());
    }

    // The lock is the settings file's, whatever runtime directory a start has and whichever name of the settings'
    // folder it uses: a start through a link has the same lock and socket, and a start that cannot reach the running
    // client (its socket is in another runtime directory) still finds the lock held.
    void theLockBelongsToTheSettingsFileAlone() {
        const QString folder = QFileInfo(key()).absolutePath();
        QVERIFY(QDir().mkpath(folder));
        const QString link = m_temp->filePath(QStringLiteral("link"));
        QVERIFY(QFile::link(folder, link));
        auto first = std::make_unique<SingleInstance>(key());
        QCOMPARE(first->claim(), Claim::Claimed);
        QCOMPARE(QFileInfo(first->lockFilePath()).canonicalPath(), QFileInfo(folder).canonicalFilePath());
        QSignalSpy forward(first.get(), &SingleInstance::activationRequested);

        SingleInstance throughLink(SettingsStore::resolvedPath(link + QStringLiteral("/cardclient.ini")));
        QCOMPARE(throughLink.lockFilePath(), first->lockFilePath());
        QCOMPARE(throughLink.runtimeLockPath(), first->runtimeLockPath());
        QCOMPARE(throughLink.serverPath(), first->serverPath());
        QCOMPARE(LocalPushClient::serverPathFor(SettingsStore::resolvedPath(link + QStringLiteral("/cardclient.ini"))),
                 LocalPushClient::serverPathFor(key()));
        QCOMPARE(throughLink.claim(), Claim::HeldByAnother);
        Outcome forwarded;
        throughLink.activateRunning(forwarded.recorder());
        QTRY_COMPARE(forwarded.delivered, std::optional<bool>(true));
        QCOMPARE(forward.count(), 1);
        qunsetenv("XDG_RUNTIME_DIR");
        SingleInstance elsewhere(key());
        QCOMPARE(QFileInfo(elsewhere.serverPath()).absolutePath(), ownRuntimeDir());
        QCOMPARE(elsewhere.claim(), Claim::HeldByAnother);
        QCOMPARE(elsewhere.lockFilePath(), first->lockFilePath());
        Outcome outcome;
        elsewhere.activateRunning(outcome.recorder(), 300);
        QTRY_COMPARE(outcome.delivered, std::optional<bool>(false));

        first.reset();
        QCOMPARE(elsewhere.claim(), Claim::Claimed);
    }

    // Two real starts on one settings file, one with XDG_RUNTIME_DIR and one without: the later one cannot bring the
    // first forward, says that the client already runs with this settings file and ends; the first runs on.
    void aStartInAnotherRuntimeDirectoryEnds_data() {
        QTest::addColumn<bool>("firstHasRuntime");
        QTest::newRow("first in XDG_RUNTIME_DIR") << true;
        QTest::newRow("first without XDG_RUNTIME_DIR") << false;
    }

    void aStartInAnotherRuntimeDirectoryEnds() {
        QFETCH(bool, firstHasRuntime);
        QTemporaryDir home(m_systemTemp + QStringLiteral("/TestSingleInstance-XXXXXX"));
        QVERIFY(home.isValid());
        const QString ownRuntime =
            home.filePath(QStringLiteral("TMPDIR/cardclient-runtime-%1").arg(QString::number(::geteuid())));
        const QString firstRuntime = firstHasRuntime ? m_runtime.path() : ownRuntime;
        const QString pushSocket = firstRuntime + QStringLiteral("/cardclient-push-") + hashOfSettings(home);

        QProcess first;
        startClient(first, clientEnvironment(home, firstHasRuntime ? m_runtime.path() : QString()));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pushSocket), kClientStartMs);

        const Ended second = runToEnd(clientEnvironment(home, firstHasRuntime ? QString() : m_runtime.path()));
        const QByteArray& secondOutput = second.output;
        QVERIFY2(second.code == 1, secondOutput.constData());
        QVERIFY2(secondOutput.contains(QByteArray(QByteArray("already running with the settings file ") +
                                                  QFile::encodeName(settingsIn(home)))),
                 secondOutput.constData());
        // It took nothing of the first's: no sockets of its own.
        const QString secondRuntime = firstHasRuntime ? ownRuntime : m_runtime.path();
        QVERIFY(!QFile::exists(secondRuntime + QStringLiteral("/cardclient-push-") + hashOfSettings(home)));

        QCOMPARE(first.state(), QProcess::Running);
        QLocalSocket push;
        push.connectToServer(pushSocket);
        QTRY_COMPARE(push.state(), QLocalSocket::ConnectedState);
        push.abort();
        QSignalSpy firstEnded(&first, &QProcess::finished);
        first.terminate();
        QVERIFY(firstEnded.wait(kClientStartMs));
    }

    // A start that finds a directory where its lock file goes says so and leaves; it does not claim that another
    // client runs.
    void aStartThatCannotTakeItsLockSaysWhy() {
        QTemporaryDir home(m_systemTemp + QStringLiteral("/TestSingleInstance-XXXXXX"));
        QVERIFY(home.isValid());
        const QString runtime = home.filePath(QStringLiteral("runtime"));
        QVERIFY(make(Place::PrivateDir, runtime));
        const QString lockPath = QFileInfo(home.path()).canonicalFilePath() +
                                 QStringLiteral("/XDG_CONFIG_HOME/cardclient/cardclient.ini.instance.lock");
        QVERIFY(QDir().mkpath(lockPath));

        const Ended client = runToEnd(clientEnvironment(home, runtime));
        const QByteArray& output = client.output;
        QVERIFY2(client.code == 1, output.constData());
        QVERIFY2(output.contains("cannot start") &&
                     output.contains(QByteArray(QFile::encodeName(lockPath) + " is a directory")),
                 output.constData());
        QVERIFY2(!output.contains("already running"), output.constData());
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "TestSingleInstance.moc"
