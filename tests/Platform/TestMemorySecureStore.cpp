/*
 * Checks MemorySecureStore's contract: queued operations answer in the order they were made, each
 * answer reflects the operations before it, failure switches turn answers into failures without
 * touching stored data, and an answer for a destroyed context is skipped while its operation still
 * takes effect. setValue, value and contains work on the stored map directly and are used to set
 * up and inspect state.
 */
#include "support/MemorySecureStore.h"

#include <QTest>

#include <memory>

// The in-memory store stands in for the keychain in every screen test, so it must keep the same contract: answers
// come later, never inside the call, and are dropped with their context.
class TestMemorySecureStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void answersLaterAndKeepsValues() {
        MemorySecureStore store;
        QObject context;
        QList<QString> events;

        // Five operations are queued back to back; events records the order in which their answers
        // arrive.
        store.write(QStringLiteral("password"), QStringLiteral("s3cret"), &context,
                    [&](bool ok) { events.append(QStringLiteral("write %1").arg(ok)); });
        store.read(QStringLiteral("password"), &context, [&](const SecureStore::ReadResult& r) {
            events.append(r.status == SecureStore::Status::Ok ? QStringLiteral("read ") + r.value
                                                              : QStringLiteral("read failed"));
        });
        store.remove(QStringLiteral("password"), &context,
                     [&](bool ok) { events.append(QStringLiteral("remove %1").arg(ok)); });
        // A second remove of a key that is already gone still reports true, as the keychain store
        // does.
        store.remove(QStringLiteral("password"), &context,
                     [&](bool ok) { events.append(QStringLiteral("remove again %1").arg(ok)); });
        store.read(QStringLiteral("password"), &context, [&](const SecureStore::ReadResult& r) {
            events.append(r.status == SecureStore::Status::NotFound ? QStringLiteral("missing")
                                                                    : QStringLiteral("unexpected"));
        });
        // Still empty after all five calls, so none of them answered synchronously.
        QVERIFY(events.isEmpty());
        QTRY_COMPARE(events.size(), 5);
        // The answers come in call order and each sees the state its predecessors left: the first
        // read gets s3cret and the last finds nothing.
        QCOMPARE(events,
                 (QList<QString>{QStringLiteral("write 1"), QStringLiteral("read s3cret"), QStringLiteral("remove 1"),
                                 QStringLiteral("remove again 1"), QStringLiteral("missing")}));
    }

    void failuresChangeNothing() {
        MemorySecureStore store;
        store.setValue(QStringLiteral("GesturePwd"), QStringLiteral("0125"));
        // All three failure switches are turned on at once, so every operation below is expected
        // to fail.
        store.failWrites = store.failRemoves = store.failReads = true;
        QObject context;
        QList<bool> writes;
        SecureStore::Status readStatus = SecureStore::Status::Ok;
        store.write(QStringLiteral("GesturePwd"), QStringLiteral("3456"), &context,
                    [&](bool ok) { writes.append(ok); });
        store.write(QStringLiteral("password"), QStringLiteral("x"), &context, [&](bool ok) { writes.append(ok); });
        store.remove(QStringLiteral("GesturePwd"), &context, [&](bool ok) { writes.append(ok); });
        store.read(QStringLiteral("GesturePwd"), &context,
                   [&](const SecureStore::ReadResult& r) { readStatus = r.status; });
        QTRY_COMPARE(writes.size(), 3);
        QCOMPARE(writes, (QList<bool>{false, false, false}));
        // With failReads on, the read reports Error rather than the stored value or NotFound.
        QTRY_COMPARE(readStatus, SecureStore::Status::Error);
        // The old value survives the failed write and remove, and the failed write of a new key
        // adds nothing.
        QCOMPARE(store.value(QStringLiteral("GesturePwd")), QStringLiteral("0125"));
        QVERIFY(!store.contains(QStringLiteral("password")));
    }

    void droppedWithContext() {
        MemorySecureStore store;
        auto context = std::make_unique<QObject>();
        bool called = false;
        store.write(QStringLiteral("password"), QStringLiteral("x"), context.get(), [&](bool) { called = true; });
        context.reset();
        QObject other;
        bool otherCalled = false;
        // The read on a live context is the sync point: once it answers, the earlier write's
        // answer has already come due.
        store.read(QStringLiteral("password"), &other, [&](const SecureStore::ReadResult&) { otherCalled = true; });
        QTRY_VERIFY(otherCalled);
        QVERIFY(!called);
        QVERIFY(store.contains(QStringLiteral("password"))); // the write itself still happened
    }
};

QTEST_GUILESS_MAIN(TestMemorySecureStore)
#include "TestMemorySecureStore.moc"
