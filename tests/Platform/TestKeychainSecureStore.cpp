/*
 * Exercises the keychain-backed store end to end: a value under a service name can be written,
 * read back, overwritten and removed, entries of different keys and service names stay apart, and
 * an answer whose context object is gone is not delivered. The two helpers turn each asynchronous
 * call into a blocking one by spinning the event loop until the callback fires. Both helpers also
 * record in a shared flag whether the callback ran before the call returned; init clears that flag
 * and cleanup fails the test function if it was set.
 */
#include "Platform/KeychainSecureStore.h"

#include <QTest>

#include <memory>
#include <optional>

// Runs against a real, private gnome-keyring (tests/support/with-keyring.sh under dbus-run-session).
class TestKeychainSecureStore : public QObject {
    Q_OBJECT

private:
    // Returns nullopt when no answer arrives within ten seconds, so the caller's QVERIFY on the
    // result tells a hang apart from a wrong answer.
    std::optional<SecureStore::ReadResult> readNow(SecureStore& store, const QString& key) {
        std::optional<SecureStore::ReadResult> result;
        // True only while store.read is still on the stack, so a callback that sees it true ran
        // synchronously.
        bool inside = true;
        store.read(key, &m_context, [&](const SecureStore::ReadResult& r) {
            // Or-ing keeps the flag set across several calls in one test function until init
            // clears it for the next one.
            m_calledInside |= inside;
            result = r;
        });
        inside = false;
        if (!QTest::qWaitFor([&] { return result.has_value(); }, 10000))
            return std::nullopt;
        return result;
    }

    // A value of nullopt routes to remove, so one helper covers both kinds of change; the result
    // is the store's success flag, or nullopt on timeout.
    std::optional<bool> writeNow(SecureStore& store, const QString& key, const std::optional<QString>& value) {
        std::optional<bool> ok;
        bool inside = true;
        auto done = [&](bool r) {
            m_calledInside |= inside;
            ok = r;
        };
        if (value)
            store.write(key, *value, &m_context, done);
        else
            store.remove(key, &m_context, done);
        inside = false;
        if (!QTest::qWaitFor([&] { return ok.has_value(); }, 10000))
            return std::nullopt;
        return ok;
    }

    // One context shared by every helper call; it lives as long as the test object, so no helper's
    // answer is dropped.
    QObject m_context;
    bool m_calledInside = false;

private Q_SLOTS:
    void init() { m_calledInside = false; }
    void cleanup() { QVERIFY2(!m_calledInside, "a callback ran inside the call"); }

    void writeReadOverwriteRemove() {
        KeychainSecureStore store(QStringLiteral("cardclient-test"));
        const QString key = QStringLiteral("password");

        auto read = readNow(store, key);
        QVERIFY(read);
        QCOMPARE(read->status, SecureStore::Status::NotFound);

        // Non-ASCII text, a space and a literal %1 check that the value comes back exactly as
        // written.
        QCOMPARE(writeNow(store, key, QStringLiteral("密码 p@ss%1")), std::optional<bool>(true));
        read = readNow(store, key);
        QVERIFY(read);
        QCOMPARE(read->status, SecureStore::Status::Ok);
        QCOMPARE(read->value, QStringLiteral("密码 p@ss%1"));

        QCOMPARE(writeNow(store, key, QStringLiteral("second")), std::optional<bool>(true));
        read = readNow(store, key);
        QVERIFY(read);
        QCOMPARE(read->value, QStringLiteral("second"));

        // nullopt goes through remove; the read afterwards must report NotFound with an empty
        // value, not an error.
        QCOMPARE(writeNow(store, key, std::nullopt), std::optional<bool>(true));
        read = readNow(store, key);
        QVERIFY(read);
        QCOMPARE(read->status, SecureStore::Status::NotFound);
        QVERIFY(read->value.isEmpty());

        // Removing what is not there is success.
        QCOMPARE(writeNow(store, key, std::nullopt), std::optional<bool>(true));
    }

    void keysAndServicesAreSeparate() {
        KeychainSecureStore store(QStringLiteral("cardclient-test"));
        KeychainSecureStore other(QStringLiteral("cardclient-other"));
        QCOMPARE(writeNow(store, QStringLiteral("GesturePwd"), QStringLiteral("01258")), std::optional<bool>(true));
        QCOMPARE(writeNow(store, QStringLiteral("password"), QStringLiteral("pw")), std::optional<bool>(true));

        // The same key under another service name reports NotFound, so the service name is part of
        // the lookup.
        auto read = readNow(other, QStringLiteral("GesturePwd"));
        QVERIFY(read);
        QCOMPARE(read->status, SecureStore::Status::NotFound);
        read = readNow(store, QStringLiteral("GesturePwd"));
        QVERIFY(read);
        QCOMPARE(read->value, QStringLiteral("01258"));

        // Removing one key must leave the other key of the same service in place.
        QCOMPARE(writeNow(store, QStringLiteral("GesturePwd"), std::nullopt), std::optional<bool>(true));
        read = readNow(store, QStringLiteral("password"));
        QVERIFY(read);
        QCOMPARE(read->value, QStringLiteral("pw"));
    }

    void answerDroppedWithContext() {
        KeychainSecureStore store(QStringLiteral("cardclient-test"));
        auto context = std::make_unique<QObject>();
        bool called = false;
        store.write(QStringLiteral("dropped"), QStringLiteral("x"), context.get(), [&](bool) { called = true; });
        context.reset();
        // A later operation's answer comes after the dropped one would have.
        auto read = readNow(store, QStringLiteral("dropped"));
        QVERIFY(read);
        // Status Ok shows the write itself went through even though its answer was discarded along
        // with the context.
        QCOMPARE(read->status, SecureStore::Status::Ok);
        QVERIFY(!called);
    }
};

QTEST_GUILESS_MAIN(TestKeychainSecureStore)
#include "TestKeychainSecureStore.moc"
