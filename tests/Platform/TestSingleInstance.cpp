#include "Platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace {
const QString kKey = QStringLiteral("/home/someone/.config/cardclient/cardclient.ini");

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

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_runtime.isValid());
        QFile::setPermissions(m_runtime.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }

    void laterStartBringsTheFirstForward() {
        SingleInstance first(kKey);
        QVERIFY(first.claim());
        QSignalSpy forward(&first, &SingleInstance::activationRequested);

        SingleInstance second(kKey);
        QVERIFY(!second.claim());
        Outcome outcome;
        second.activateRunning(outcome.recorder());
        QVERIFY(!outcome.delivered); // never from within the call
        QTRY_COMPARE(outcome.delivered, std::optional<bool>(true));
        QCOMPARE(forward.count(), 1);

        // Another settings file is another client.
        SingleInstance other(kKey + QStringLiteral(".other"));
        QVERIFY(other.claim());
    }

    void theClaimEndsWithTheClient() {
        auto first = std::make_unique<SingleInstance>(kKey);
        QVERIFY(first->claim());
        first.reset();
        SingleInstance next(kKey);
        QVERIFY(next.claim());
    }

    void leftoversOfACrashAreTakenOver() {
        SingleInstance probe(kKey);
        // The lock file of a process that has ended, and its socket file.
        QProcess ended;
        QSignalSpy endedSpy(&ended, &QProcess::finished);
        ended.start(QStringLiteral("true"));
        const qint64 endedPid = ended.processId();
        QVERIFY(endedPid > 0);
        QVERIFY(endedSpy.wait());
        // A lock file as Qt writes it, with the ended process as its owner.
        QByteArray content;
        {
            const QString templatePath = probe.lockFilePath() + QStringLiteral(".template");
            QLockFile written(templatePath);
            QVERIFY(written.tryLock(0));
            QFile file(templatePath);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QList<QByteArray> fields = file.readAll().split('\n');
            fields[0] = QByteArray::number(endedPid);
            content = fields.join('\n');
        }
        QFile lock(probe.lockFilePath());
        QVERIFY(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
        lock.write(content);
        lock.close();
        QVERIFY(QFile::exists(probe.lockFilePath()));
        QFile socket(probe.serverPath());
        QVERIFY(socket.open(QIODevice::WriteOnly));
        socket.close();

        SingleInstance restarted(kKey);
        QVERIFY(restarted.claim());
        QSignalSpy forward(&restarted, &SingleInstance::activationRequested);
        SingleInstance later(kKey);
        Outcome outcome;
        later.activateRunning(outcome.recorder());
        QTRY_COMPARE(outcome.delivered, std::optional<bool>(true));
        QCOMPARE(forward.count(), 1);
    }

    void aClientThatDoesNotAnswerIsGivenUp() {
        SingleInstance probe(kKey);
        // Held by a live process (this one) that does not listen.
        QLockFile held(probe.lockFilePath());
        QVERIFY(held.tryLock(0));
        SingleInstance later(kKey);
        QVERIFY(!later.claim());
        Outcome outcome;
        later.activateRunning(outcome.recorder(), 300);
        QTRY_COMPARE(outcome.delivered, std::optional<bool>(false));
    }

    void aLaterStartOfTheClientLeavesTheFirstRunning() {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Everything the client keeps, and its sockets, in a directory of this test.
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "TMPDIR"}) {
            const QString dir = home.filePath(QString::fromLatin1(name));
            QVERIFY(QDir().mkpath(dir));
            environment.insert(QString::fromLatin1(name), dir);
        }
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The lines read below are the start-up area's, quiet unless turned on.
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("cardclient.shell.info=true"));
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        // The push socket of this settings file, in the private runtime directory.
        const QByteArray settingsPath =
            home.filePath(QStringLiteral("XDG_CONFIG_HOME/cardclient/cardclient.ini")).toUtf8();
        const QString pushSocket = m_runtime.filePath(
            QStringLiteral("cardclient-push-") +
            QString::fromLatin1(QCryptographicHash::hash(settingsPath, QCryptographicHash::Sha1).toHex().left(16)));

        QProcess first;
        first.setProcessEnvironment(environment);
        first.setProcessChannelMode(QProcess::MergedChannels);
        first.start(QStringLiteral(CARDCLIENT_EXECUTABLE), {});
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pushSocket), 20000);

        QProcess second;
        second.setProcessEnvironment(environment);
        second.setProcessChannelMode(QProcess::MergedChannels);
        QSignalSpy secondEnded(&second, &QProcess::finished);
        second.start(QStringLiteral(CARDCLIENT_EXECUTABLE), {});
        QVERIFY(secondEnded.wait(20000));
        const QByteArray secondOutput = second.readAll();
        QVERIFY2(second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0, secondOutput.constData());
        QVERIFY2(secondOutput.contains("already running"), secondOutput.constData());

        // The first keeps running, was asked to come forward, and still hears notifications.
        QByteArray firstOutput;
        QTRY_VERIFY((firstOutput += first.readAll()).contains("bringing the window to the front"));
        QCOMPARE(first.state(), QProcess::Running);
        QLocalSocket push;
        push.connectToServer(pushSocket);
        QTRY_COMPARE(push.state(), QLocalSocket::ConnectedState);
        push.abort();

        QSignalSpy firstEnded(&first, &QProcess::finished);
        first.terminate();
        QVERIFY(firstEnded.wait(20000));
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "TestSingleInstance.moc"
