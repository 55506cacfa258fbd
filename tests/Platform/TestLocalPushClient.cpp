/*
 * Drives LocalPushClient, which serves a local socket, through device-token registration, channel
 * binding and incoming notifications. Every test builds its own client on the same socket name
 * inside one temporary directory, so each client has to take over a name used by the client before
 * it. Registration answers arrive later through signals and bind answers through a delegate, so
 * tests check that nothing has arrived right after a call and then wait. Notifications are written
 * as JSON text over plain socket connections and come back out as remoteNotificationReceived
 * signals carrying maps.
 */
#include "Platform/LocalPushClient.h"
#include "Platform/RuntimePath.h"
#include "Platform/SingleInstance.h"
#include "support/FakeDeviceId.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocalSocket>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
// Records each delegate call in two parallel lists, so a method name and its response share an
// index.
struct RecordingDelegate : PushClientDelegate {
    void onMethod(const QString& method, const QVariantMap& response) override {
        methods.append(method);
        responses.append(response);
    }
    QStringList methods;
    QList<QVariantMap> responses;
};
} // namespace

// Registered so QList<QVariantMap> can serve as a column type for QFETCH in the data-driven test.
Q_DECLARE_METATYPE(QList<QVariantMap>)

class TestLocalPushClient : public QObject {
    Q_OBJECT

private:
    // Created once for the whole run; every test reuses the same socket path inside it.
    QTemporaryDir m_dir;
    QString m_name;
    FakeDeviceId m_deviceId;

    // Sends bytes over one connection and closes it.
    static bool send(const QString& name, const QByteArray& bytes) {
        // Returns false if the connection or the disconnect does not happen within five seconds.
        // Waiting for UnconnectedState lets pending bytes be written before returning, so a
        // following send arrives on a later connection.
        QLocalSocket socket;
        socket.connectToServer(name);
        if (!QTest::qWaitFor([&] { return socket.state() == QLocalSocket::ConnectedState; }, 5000))
            return false;
        socket.write(bytes);
        socket.disconnectFromServer();
        return QTest::qWaitFor([&] { return socket.state() == QLocalSocket::UnconnectedState; }, 5000);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // The full path inside the temporary directory is used as the server name, so the socket
        // is created there.
        m_name = m_dir.filePath(QStringLiteral("push"));
    }

    void socketIsPrivateToItsSettingsFile() {
        // The path is only passed to serverPathFor and SingleInstance; no such file has to exist.
        const QString settings = QStringLiteral("/home/someone/.config/cardclient/cardclient.ini");
        const QString path = LocalPushClient::serverPathFor(settings);
        // Beside the single-instance socket, in the user's own runtime directory (not the shared temp directory),
        // named after the same key.
        const QFileInfo info(path);
        QCOMPARE(info.absolutePath(), RuntimePath::directory().path);
        const QFileInfo instance(SingleInstance(settings).serverPath());
        QCOMPARE(info.absolutePath(), instance.absolutePath());
        // Compares the part after the last hyphen in both names, which must match because both are
        // derived from the same settings path.
        QCOMPARE(info.fileName().section(u'-', -1), instance.completeBaseName().section(u'-', -1));
        QVERIFY(info.fileName().startsWith(QStringLiteral("cardclient-push-")));
        // The same settings path gives the same socket path each time, and any other settings path
        // gives a different one.
        QCOMPARE(LocalPushClient::serverPathFor(settings), path);
        QVERIFY(LocalPushClient::serverPathFor(settings + QStringLiteral(".other")) != path);
    }

    void registrationsAnswerLater() {
        LocalPushClient client(m_deviceId, m_name);
        QSignalSpy settings(&client, &PushClient::userNotificationSettingsRegistered);
        QSignalSpy token(&client, &PushClient::deviceTokenReceived);
        // The 7 must come back as the signal's argument, checked below.
        client.registerUserNotificationSettings(7);
        client.registerForRemoteNotifications();
        // Zero counts right after the calls show that neither answer was delivered synchronously.
        QCOMPARE(settings.count(), 0);
        QCOMPARE(token.count(), 0);
        // Waits only for the token, then expects the settings answer already there, so settings
        // must be answered no later than the token.
        QTRY_COMPARE(token.count(), 1);
        QCOMPARE(settings.count(), 1);
        QCOMPARE(settings.at(0).at(0).toInt(), 7);
        const QByteArray first = token.at(0).at(0).toByteArray();
        QCOMPARE(first.size(), 32);

        // The token belongs to the device: the same device gets it again, another device another one.
        client.registerForRemoteNotifications();
        QTRY_COMPARE(token.count(), 2);
        QCOMPARE(token.at(1).at(0).toByteArray(), first);
        // A second device with another identifier on the same socket name; only the token is
        // expected to differ.
        FakeDeviceId otherDevice;
        otherDevice.setIdentifier(QStringLiteral("fedcba9876543210fedcba9876543210fedcba98"));
        LocalPushClient other(otherDevice, m_name);
        QSignalSpy otherToken(&other, &PushClient::deviceTokenReceived);
        other.registerForRemoteNotifications();
        QTRY_COMPARE(otherToken.count(), 1);
        QVERIFY(otherToken.at(0).at(0).toByteArray() != first);
    }

    void bindAnswersDelegate() {
        RecordingDelegate delegate;
        LocalPushClient client(m_deviceId, m_name);
        client.setup({}, &delegate);
        client.registerDeviceToken(QByteArrayLiteral("<0123 4567>"));
        client.bindChannel();
        // Still empty right after bindChannel, so the bind answer comes through the event loop.
        QVERIFY(delegate.methods.isEmpty());
        QTRY_COMPARE(delegate.methods.size(), 1);
        QCOMPARE(delegate.methods.at(0), QStringLiteral("bind"));
        const QVariantMap answer = delegate.responses.at(0);
        // An error_code of 0 marks success; bindWithoutTokenFails covers the nonzero case.
        QCOMPARE(answer.value(QStringLiteral("error_code")).toInt(), 0);
        // Saved as "user_id,channel_id" and sent as a login token: ids of digits only.
        static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
        QVERIFY(digits.match(answer.value(QStringLiteral("user_id")).toString()).hasMatch());
        QVERIFY(digits.match(answer.value(QStringLiteral("channel_id")).toString()).hasMatch());

        // Binding again at the next launch gives the same channel.
        client.bindChannel();
        QTRY_COMPARE(delegate.methods.size(), 2);
        // The whole map must match, so error_code, user_id and channel_id all stay the same from
        // one bind to the next.
        QCOMPARE(delegate.responses.at(1), answer);
    }

    void bindWithoutTokenFails() {
        RecordingDelegate delegate;
        LocalPushClient client(m_deviceId, m_name);
        client.setup({}, &delegate);
        // No registerDeviceToken call before binding, so the answer must carry an error code other
        // than 0.
        client.bindChannel();
        QTRY_COMPARE(delegate.methods.size(), 1);
        QCOMPARE(delegate.methods.at(0), QStringLiteral("bind"));
        QVERIFY(delegate.responses.at(0).value(QStringLiteral("error_code")).toInt() != 0);
    }

    void notificationsFromSocket_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QList<QVariantMap>>("expected");
        // The expected maps keep JSON types: the quoted MessageID stays a string and the bare 7 in
        // the second object stays a number.
        const QVariantMap first{
            {QStringLiteral("aps"), QVariantMap{{QStringLiteral("alert"), QStringLiteral("新消息")}}},
            {QStringLiteral("MessageID"), QStringLiteral("42")}};
        const QVariantMap second{{QStringLiteral("MessageID"), 7}};
        const QByteArray firstJson = R"({"aps":{"alert":"新消息"},"MessageID":"42"})";
        QTest::newRow("line") << QByteArray(firstJson + '\n') << QList<QVariantMap>{first};
        QTest::newRow("no newline") << firstJson << QList<QVariantMap>{first};
        QTest::newRow("two lines, CRLF") << QByteArray(firstJson + "\r\n{\"MessageID\":7}\r\n")
                                         << QList<QVariantMap>{first, second};
        QTest::newRow("last line without newline")
            << QByteArray(firstJson + "\n{\"MessageID\":7}") << QList<QVariantMap>{first, second};
        // One object spread over several lines must still give a single notification, so splitting
        // at each newline alone would not pass this row.
        QTest::newRow("pretty-printed") << QByteArray(
                                               "{\n  \"aps\": {\"alert\": \"新消息\"},\n  \"MessageID\": \"42\"\n}\n")
                                        << QList<QVariantMap>{first};
        // A bad line followed by a good one: only the bad line is dropped, and parsing goes on
        // after it.
        QTest::newRow("malformed line skipped")
            << QByteArray("{oops\n" + firstJson + "\n") << QList<QVariantMap>{first};
        // The explicit length of 7 keeps the embedded zero byte; without it the literal would end
        // at its first byte.
        QTest::newRow("garbage") << QByteArray("\x00\xff{{{\n]]", 7) << QList<QVariantMap>{};
        QTest::newRow("array") << QByteArray("[1,2]\n") << QList<QVariantMap>{};
        QTest::newRow("empty") << QByteArray() << QList<QVariantMap>{};
        // A single object ten bytes over the limit yields no notification at all, not a truncated
        // one.
        QTest::newRow("oversized") << QByteArray("{\"a\":\"" + QByteArray(LocalPushClient::kMaxMessageBytes + 10, 'x') +
                                                 "\"}")
                                   << QList<QVariantMap>{};
    }
    void notificationsFromSocket() {
        QFETCH(QByteArray, input);
        QFETCH(QList<QVariantMap>, expected);
        LocalPushClient client(m_deviceId, m_name);
        // A null delegate is allowed; notifications reach the test only through the signal.
        client.setup({}, nullptr);
        QVERIFY(client.isListening());
        QSignalSpy received(&client, &PushClient::remoteNotificationReceived);
        QVERIFY(send(m_name, input));
        // A second, well-formed notification afterwards proves the connection before it is over and the server
        // still serves.
        const QVariantMap marker{{QStringLiteral("MessageID"), QStringLiteral("marker")}};
        QVERIFY(send(m_name, "{\"MessageID\":\"marker\"}\n"));
        // Waits for the expected count plus one, since the marker arrives on its own connection
        // after the input.
        QTRY_COMPARE(received.count(), expected.size() + 1);
        for (qsizetype i = 0; i < expected.size(); ++i)
            QCOMPARE(received.at(i).at(0).toMap(), expected.at(i));
        // The marker coming last shows that all of the first connection's content was handled
        // before the second connection's.
        QCOMPARE(received.last().at(0).toMap(), marker);
    }

    void staleSocketReplaced() {
        // What a crashed client leaves behind at the socket's path.
        const QString path = m_name;
        // A regular file now occupies the exact path the client is about to listen on.
        QFile stale(path);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        LocalPushClient client(m_deviceId, m_name);
        client.setup({}, nullptr);
        QVERIFY(client.isListening());
        // serverPath is still the requested name, so the client listens at that path rather than
        // at some other one.
        QCOMPARE(client.serverPath(), path);
        QSignalSpy received(&client, &PushClient::remoteNotificationReceived);
        QVERIFY(send(m_name, "{\"MessageID\":\"1\"}"));
        QTRY_COMPARE(received.count(), 1);
    }

    void destroyedWithOpenConnection() {
        auto client = std::make_unique<LocalPushClient>(m_deviceId, m_name);
        client->setup({}, nullptr);
        QSignalSpy received(client.get(), &PushClient::remoteNotificationReceived);
        QLocalSocket socket;
        socket.connectToServer(m_name);
        QTRY_COMPARE(socket.state(), QLocalSocket::ConnectedState);
        // An unfinished JSON object, so the client is holding a partial buffer when it is
        // destroyed.
        socket.write("{\"MessageID\":");
        socket.flush();
        // Lets the client accept the connection and read the partial bytes before it is destroyed.
        QCoreApplication::processEvents();
        client.reset();
        // The peer reaching UnconnectedState shows the client closes open connections when it is
        // destroyed.
        QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
    }
};

QTEST_GUILESS_MAIN(TestLocalPushClient)
#include "TestLocalPushClient.moc"
