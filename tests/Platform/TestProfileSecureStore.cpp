#include "Platform/ProfileSecureStore.h"

#include "Platform/KeyHash.h"
#include "Platform/SettingsStore.h"
#include "Platform/StoreKeys.h"
#include "support/MemorySecureStore.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace {
const QString kOtherSettings = QStringLiteral("/tmp/trial/cardclient/cardclient.ini");

std::optional<SecureStore::ReadResult> readNow(SecureStore& store, const QString& key, QObject* context) {
    std::optional<SecureStore::ReadResult> result;
    store.read(key, context, [&](const SecureStore::ReadResult& r) { result = r; });
    if (!QTest::qWaitFor([&] { return result.has_value(); }, 5000))
        return std::nullopt;
    return result;
}

std::optional<bool> changeNow(SecureStore& store, const QString& key, const std::optional<QString>& value,
                              QObject* context) {
    std::optional<bool> ok;
    if (value)
        store.write(key, *value, context, [&](bool r) { ok = r; });
    else
        store.remove(key, context, [&](bool r) { ok = r; });
    if (!QTest::qWaitFor([&] { return ok.has_value(); }, 5000))
        return std::nullopt;
    return ok;
}

// Both secrets the client keeps.
void addKeys() {
    QTest::addColumn<QString>("key");
    QTest::newRow("password") << StoreKeys::kPassword;
    QTest::newRow("gesture pattern") << StoreKeys::kGesturePwd;
}

// Where an earlier version kept a secret: under the bare name, or under the name of the settings path as this start
// spells it (through a link).
enum class Earlier { Bare, Spelled };

void addEarlier() {
    QTest::addColumn<Earlier>("earlier");
    QTest::newRow("bare name") << Earlier::Bare;
    QTest::newRow("this spelling's name") << Earlier::Spelled;
}
} // namespace

Q_DECLARE_METATYPE(Earlier)

class TestProfileSecureStore : public QObject {
    Q_OBJECT

private:
    MemorySecureStore m_memory;
    QObject m_context;
    // XDG_CONFIG_HOME is a link to real/ in here: the default settings file has a spelling and a real path.
    QTemporaryDir m_configDir;
    QByteArray m_savedConfigHome;
    QString m_spelled;
    QString m_real;

    // The store of the default settings file, as the client makes it at start.
    std::unique_ptr<ProfileSecureStore> home() {
        return std::make_unique<ProfileSecureStore>(m_memory, m_real, m_spelled);
    }

    QString earlierKey(const QString& key, Earlier earlier) const {
        return earlier == Earlier::Bare ? key : ProfileSecureStore::storedKey(key, m_spelled);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_configDir.isValid());
        QVERIFY(QDir().mkpath(m_configDir.filePath(QStringLiteral("real"))));
        QVERIFY(
            QFile::link(m_configDir.filePath(QStringLiteral("real")), m_configDir.filePath(QStringLiteral("link"))));
        m_savedConfigHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_configDir.filePath(QStringLiteral("link"))));
        m_spelled = SettingsStore::defaultFilePath();
        m_real = SettingsStore::resolvedPath(m_spelled);
        QVERIFY(m_spelled != m_real);
    }

    void cleanupTestCase() { qputenv("XDG_CONFIG_HOME", m_savedConfigHome); }

    void init() {
        m_memory.clear();
        m_memory.operations.clear();
        m_memory.failWrites = m_memory.failRemoves = false;
    }

    // Two settings files keep their secrets apart: what one writes the other neither reads nor removes.
    void eachSettingsFileKeepsItsOwn_data() { addKeys(); }
    void eachSettingsFileKeepsItsOwn() {
        QFETCH(QString, key);
        const auto home = this->home();
        ProfileSecureStore trial(m_memory, kOtherSettings);
        QCOMPARE(trial.storedKey(key), key + QStringLiteral("-") + keyHash(kOtherSettings));
        QCOMPARE(home->storedKey(key), key + QStringLiteral("-") + keyHash(m_real));
        QVERIFY(home->storedKey(key) != trial.storedKey(key));

        QCOMPARE(changeNow(*home, key, QStringLiteral("home secret"), &m_context), std::optional<bool>(true));
        QCOMPARE(readNow(trial, key, &m_context)->status, SecureStore::Status::NotFound);
        QCOMPARE(changeNow(trial, key, QStringLiteral("trial secret"), &m_context), std::optional<bool>(true));
        QCOMPARE(readNow(*home, key, &m_context)->value, QStringLiteral("home secret"));

        QCOMPARE(changeNow(trial, key, std::nullopt, &m_context), std::optional<bool>(true));
        QCOMPARE(readNow(trial, key, &m_context)->status, SecureStore::Status::NotFound);
        QCOMPARE(readNow(*home, key, &m_context)->value, QStringLiteral("home secret"));
        QCOMPARE(m_memory.values().keys(), QStringList{home->storedKey(key)});
    }

    // One settings file reached through a link and through its real path is one client: what a start through one
    // name writes, a start through the other reads, from one entry, and removes.
    void oneFileUnderTwoNamesKeepsOneEntry_data() { addKeys(); }
    void oneFileUnderTwoNamesKeepsOneEntry() {
        QFETCH(QString, key);
        const QString throughReal = m_configDir.filePath(QStringLiteral("real/cardclient/cardclient.ini"));
        ProfileSecureStore viaLink(m_memory, SettingsStore::resolvedPath(m_spelled), m_spelled);
        ProfileSecureStore viaReal(m_memory, SettingsStore::resolvedPath(throughReal), throughReal);
        QCOMPARE(viaLink.storedKey(key), viaReal.storedKey(key));

        QCOMPARE(changeNow(viaLink, key, QStringLiteral("secret"), &m_context), std::optional<bool>(true));
        QCOMPARE(readNow(viaReal, key, &m_context)->value, QStringLiteral("secret"));
        QCOMPARE(m_memory.values().keys(), QStringList{viaReal.storedKey(key)});
        QCOMPARE(changeNow(viaReal, key, std::nullopt, &m_context), std::optional<bool>(true));
        QCOMPARE(readNow(viaLink, key, &m_context)->status, SecureStore::Status::NotFound);
        QVERIFY(m_memory.values().isEmpty());
    }

    // An install of an earlier version keeps its saved login and pattern: the entry under an earlier name is read for
    // the settings file the client uses by default and moved to that file's own name.
    void anEarlierEntryIsReadAndMoved_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<Earlier>("earlier");
        for (const QString& key : {StoreKeys::kPassword, StoreKeys::kGesturePwd}) {
            QTest::addRow("%s, bare name", qPrintable(key)) << key << Earlier::Bare;
            QTest::addRow("%s, this spelling's name", qPrintable(key)) << key << Earlier::Spelled;
        }
    }
    void anEarlierEntryIsReadAndMoved() {
        QFETCH(QString, key);
        QFETCH(Earlier, earlier);
        const QString old = earlierKey(key, earlier);
        m_memory.setValue(old, QStringLiteral("saved before"));
        const auto home = this->home();
        QVERIFY(home->takesOverBareKeys());

        const auto read = readNow(*home, key, &m_context);
        QCOMPARE(read->status, SecureStore::Status::Ok);
        QCOMPARE(read->value, QStringLiteral("saved before"));
        QTRY_VERIFY(!m_memory.contains(old));
        QCOMPARE(m_memory.values().keys(), QStringList{home->storedKey(key)});
        QCOMPARE(m_memory.value(home->storedKey(key)), QStringLiteral("saved before"));
        // Removed only once the new entry was stored.
        const QStringList ops = m_memory.operations;
        QVERIFY(ops.indexOf(QStringLiteral("write:") + home->storedKey(key)) <
                ops.indexOf(QStringLiteral("remove:") + old));

        // From now on only the own entry is asked for.
        m_memory.operations.clear();
        QCOMPARE(readNow(*home, key, &m_context)->value, QStringLiteral("saved before"));
        QCOMPARE(m_memory.operations, QStringList{QStringLiteral("read:") + home->storedKey(key)});
    }

    // The entry under this spelling's name was written by a later version than the bare one: it is the one read, and
    // the move takes both along.
    void theNewerEarlierEntryWins() {
        m_memory.setValue(earlierKey(StoreKeys::kPassword, Earlier::Bare), QStringLiteral("older"));
        m_memory.setValue(earlierKey(StoreKeys::kPassword, Earlier::Spelled), QStringLiteral("newer"));
        const auto home = this->home();
        QCOMPARE(readNow(*home, StoreKeys::kPassword, &m_context)->value, QStringLiteral("newer"));
        QTRY_COMPARE(m_memory.values().keys(), QStringList{home->storedKey(StoreKeys::kPassword)});
        QCOMPARE(m_memory.value(home->storedKey(StoreKeys::kPassword)), QStringLiteral("newer"));
    }

    // Where XDG_CONFIG_HOME puts the settings, and whichever name of the folder (a link, or the folder a link points
    // to) the settings file goes by, the default settings file takes both earlier entries over; another file does not.
    void theDefaultSettingsFileTakesOverUnderAnyName_data() {
        QTest::addColumn<QString>("configHome"); // XDG_CONFIG_HOME, under a temporary folder
        QTest::addColumn<QString>("settings");   // the settings file the store is for, under the same folder
        QTest::addColumn<bool>("takesOver");
        QTest::newRow("XDG_CONFIG_HOME") << "config"
                                         << "config/cardclient/cardclient.ini" << true;
        QTest::newRow("XDG_CONFIG_HOME a link, settings through its target")
            << "link"
            << "real/cardclient/cardclient.ini" << true;
        QTest::newRow("settings through a link to XDG_CONFIG_HOME") << "real"
                                                                    << "link/cardclient/cardclient.ini" << true;
        QTest::newRow("client folder a link, settings through its target") << "real"
                                                                           << "elsewhere/cardclient.ini" << true;
        QTest::newRow("XDG_CONFIG_HOME not made yet, under a link") << "link/new"
                                                                    << "real/new/cardclient/cardclient.ini" << true;
        QTest::newRow("another folder") << "real"
                                        << "other/cardclient/cardclient.ini" << false;
    }
    void theDefaultSettingsFileTakesOverUnderAnyName() {
        QFETCH(QString, configHome);
        QFETCH(QString, settings);
        QFETCH(bool, takesOver);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // real/ holds the settings; link -> real; real/cardclient -> elsewhere, where the file is.
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("real"))));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("elsewhere"))));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("config/cardclient"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("real")), dir.filePath(QStringLiteral("link"))));
        QVERIFY(
            QFile::link(dir.filePath(QStringLiteral("elsewhere")), dir.filePath(QStringLiteral("real/cardclient"))));
        QFile file(dir.filePath(QStringLiteral("elsewhere/cardclient.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QByteArray savedConfigHome = qgetenv("XDG_CONFIG_HOME");
        const auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", savedConfigHome); });
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(configHome)));
        QVERIFY(SettingsStore::defaultFilePath().startsWith(dir.filePath(configHome) + QLatin1Char('/')));

        m_memory.setValue(StoreKeys::kPassword, QStringLiteral("saved password"));
        m_memory.setValue(StoreKeys::kGesturePwd, QStringLiteral("1478"));
        const QString realPath = SettingsStore::resolvedPath(dir.filePath(settings));
        ProfileSecureStore store(m_memory, realPath, dir.filePath(settings));
        QCOMPARE(store.takesOverBareKeys(), takesOver);
        for (const QString& key : {StoreKeys::kPassword, StoreKeys::kGesturePwd}) {
            const QString saved = m_memory.value(key);
            const auto read = readNow(store, key, &m_context);
            QCOMPARE(read->status, takesOver ? SecureStore::Status::Ok : SecureStore::Status::NotFound);
            if (!takesOver) {
                QCOMPARE(m_memory.value(key), saved);
                continue;
            }
            QCOMPARE(read->value, saved);
            QTRY_VERIFY(!m_memory.contains(key));
            QCOMPARE(m_memory.value(store.storedKey(key)), saved);
            QCOMPARE(store.storedKey(key), ProfileSecureStore::storedKey(key, realPath));
        }
    }

    // Another settings file (a trial run beside the real install) never reads nor moves the earlier entry.
    void anotherSettingsFileLeavesTheEarlierEntry() {
        m_memory.setValue(StoreKeys::kPassword, QStringLiteral("saved before"));
        ProfileSecureStore trial(m_memory, kOtherSettings);
        QVERIFY(!trial.takesOverBareKeys());
        QCOMPARE(readNow(trial, StoreKeys::kPassword, &m_context)->status, SecureStore::Status::NotFound);
        QCOMPARE(changeNow(trial, StoreKeys::kPassword, QStringLiteral("x"), &m_context), std::optional<bool>(true));
        QCOMPARE(changeNow(trial, StoreKeys::kPassword, std::nullopt, &m_context), std::optional<bool>(true));
        QTest::qWait(0);
        QCOMPARE(m_memory.value(StoreKeys::kPassword), QStringLiteral("saved before"));
        QVERIFY(!m_memory.operations.contains(QStringLiteral("read:") + StoreKeys::kPassword));
    }

    // A move that cannot be stored loses nothing: the earlier entry stays and is read again next time.
    void aFailedMoveKeepsTheEarlierEntry_data() { addEarlier(); }
    void aFailedMoveKeepsTheEarlierEntry() {
        QFETCH(Earlier, earlier);
        const QString old = earlierKey(StoreKeys::kPassword, earlier);
        m_memory.setValue(old, QStringLiteral("saved before"));
        m_memory.failWrites = true;
        const auto home = this->home();
        QCOMPARE(readNow(*home, StoreKeys::kPassword, &m_context)->value, QStringLiteral("saved before"));
        QTRY_VERIFY(m_memory.operations.contains(QStringLiteral("write:") + home->storedKey(StoreKeys::kPassword)));
        QTest::qWait(0);
        QCOMPARE(m_memory.values().keys(), QStringList{old});

        m_memory.failWrites = false;
        QCOMPARE(readNow(*home, StoreKeys::kPassword, &m_context)->value, QStringLiteral("saved before"));
        QTRY_VERIFY(!m_memory.contains(old));
    }

    // Writing or removing a key takes the earlier entries with it: a logout or a switched-off pattern never comes
    // back from one of them.
    void writeAndRemoveTakeTheEarlierEntryAlong_data() {
        QTest::addColumn<bool>("write");
        QTest::addColumn<Earlier>("earlier");
        QTest::newRow("write, bare name") << true << Earlier::Bare;
        QTest::newRow("write, this spelling's name") << true << Earlier::Spelled;
        QTest::newRow("remove, bare name") << false << Earlier::Bare;
        QTest::newRow("remove, this spelling's name") << false << Earlier::Spelled;
    }
    void writeAndRemoveTakeTheEarlierEntryAlong() {
        QFETCH(bool, write);
        QFETCH(Earlier, earlier);
        const QString old = earlierKey(StoreKeys::kGesturePwd, earlier);
        m_memory.setValue(old, QStringLiteral("0124"));
        const auto home = this->home();
        const std::optional<QString> value = write ? std::optional<QString>(QStringLiteral("3456")) : std::nullopt;
        QCOMPARE(changeNow(*home, StoreKeys::kGesturePwd, value, &m_context), std::optional<bool>(true));
        QTRY_VERIFY(!m_memory.contains(old));
        const auto read = readNow(*home, StoreKeys::kGesturePwd, &m_context);
        QCOMPARE(read->status, write ? SecureStore::Status::Ok : SecureStore::Status::NotFound);
        QCOMPARE(read->value, write ? QStringLiteral("3456") : QString());
    }

    // A logout forgets the password under every name this start can know: its own, this spelling's, the bare one.
    void aRemovalLeavesNoEntryUnderAnyName() {
        const auto home = this->home();
        for (const QString& name :
             {home->storedKey(StoreKeys::kPassword), earlierKey(StoreKeys::kPassword, Earlier::Spelled),
              earlierKey(StoreKeys::kPassword, Earlier::Bare)})
            m_memory.setValue(name, QStringLiteral("saved"));
        QCOMPARE(changeNow(*home, StoreKeys::kPassword, std::nullopt, &m_context), std::optional<bool>(true));
        QVERIFY(m_memory.values().isEmpty());
    }

    // A removal that leaves an earlier entry behind is no removal: it would be read again in its place.
    void aRemovalThatLeavesTheEarlierEntryFails_data() { addEarlier(); }
    void aRemovalThatLeavesTheEarlierEntryFails() {
        QFETCH(Earlier, earlier);
        m_memory.setValue(earlierKey(StoreKeys::kPassword, earlier), QStringLiteral("saved before"));
        const auto home = this->home();
        m_memory.failRemoves = true;
        QCOMPARE(changeNow(*home, StoreKeys::kPassword, std::nullopt, &m_context), std::optional<bool>(false));
    }

    // A write made while an earlier entry is on its way to be moved is not undone by the move.
    void aWriteDuringTheMoveWins_data() { addEarlier(); }
    void aWriteDuringTheMoveWins() {
        QFETCH(Earlier, earlier);
        const QString old = earlierKey(StoreKeys::kGesturePwd, earlier);
        m_memory.setValue(old, QStringLiteral("old"));
        const auto home = this->home();
        std::optional<SecureStore::ReadResult> read;
        home->read(StoreKeys::kGesturePwd, &m_context, [&](const SecureStore::ReadResult& r) { read = r; });
        QCOMPARE(changeNow(*home, StoreKeys::kGesturePwd, QStringLiteral("new"), &m_context),
                 std::optional<bool>(true));
        QTRY_VERIFY(read.has_value());
        QTRY_VERIFY(!m_memory.contains(old));
        QTest::qWait(0);
        QCOMPARE(m_memory.value(home->storedKey(StoreKeys::kGesturePwd)), QStringLiteral("new"));
        QCOMPARE(readNow(*home, StoreKeys::kGesturePwd, &m_context)->value, QStringLiteral("new"));
    }

    // As every store: answers come later, never inside the call, and not after their context or the store has gone.
    void answersAreDroppedWithTheirContextOrTheStore() {
        m_memory.setValue(StoreKeys::kPassword, QStringLiteral("saved before"));
        auto home = this->home();
        auto context = std::make_unique<QObject>();
        int answers = 0;
        home->read(StoreKeys::kPassword, context.get(), [&](const SecureStore::ReadResult&) { ++answers; });
        home->write(StoreKeys::kGesturePwd, QStringLiteral("1"), &m_context, [&](bool) { ++answers; });
        QCOMPARE(answers, 0);
        context.reset();
        QTRY_COMPARE(answers, 1);
        // The move went on without the caller.
        QTRY_VERIFY(!m_memory.contains(StoreKeys::kPassword));

        home->read(StoreKeys::kGesturePwd, &m_context, [&](const SecureStore::ReadResult&) { ++answers; });
        home.reset();
        QTest::qWait(0);
        QTest::qWait(0);
        QCOMPARE(answers, 1);
    }
};

QTEST_GUILESS_MAIN(TestProfileSecureStore)
#include "TestProfileSecureStore.moc"
