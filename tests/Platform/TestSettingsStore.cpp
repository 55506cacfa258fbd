/*
 * Checks SettingsStore against what it leaves on disk. Each value is written, then read by a
 * second store opened on a byte copy of the file, so a pass shows the value reached the file and
 * survived the INI format, not a cache. Other tests cover removal and defaults, reopening by path,
 * the default path under XDG_CONFIG_HOME, and how resolvedPath maps links, dots and parts not yet
 * made to one real path. init gives each test an empty temporary folder, and the copies go there
 * too.
 */
#include "Platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestSettingsStore : public QObject {
    Q_OBJECT

private:
    // A store on a copy of the file: the copy's path is new to QSettings, so whatever it reads came from disk.
    std::unique_ptr<SettingsStore> fromDisk(const SettingsStore& store) {
        // The counter is bumped before use, so the first copy is copy-1.ini. init makes a new
        // folder but keeps the counter, so copy names never repeat, and QFile::copy does not
        // overwrite an existing file.
        const QString copy = m_dir->filePath(QStringLiteral("copy-%1.ini").arg(++m_copies));
        // A failed copy gives nullptr, which every caller checks with QVERIFY before reading.
        if (!QFile::copy(store.filePath(), copy))
            return nullptr;
        return std::make_unique<SettingsStore>(copy);
    }

    // init replaces this before each test, and dropping the old QTemporaryDir deletes its folder
    // with all copies.
    std::unique_ptr<QTemporaryDir> m_dir;
    int m_copies = 0;

private Q_SLOTS:
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void valuesSurviveOnDisk_data() {
        QTest::addColumn<QVariant>("value");
        const QVariantMap first{{QStringLiteral("PTName"), QStringLiteral("Vorla测试站点")},
                                {QStringLiteral("Domain"), QStringLiteral("127.0.0.1:8090")}};
        const QVariantMap second{{QStringLiteral("PTName"), QStringLiteral("卡站, \"二\" = %1")},
                                 {QStringLiteral("Domain"), QStringLiteral("www.example.com")}};
        // Holds characters that INI syntax uses (semicolon, equals, comma, quotes, newline) plus
        // non-ASCII text, all of which must come back unchanged.
        QTest::newRow("text") << QVariant(QStringLiteral("用户 name;=,\"x\"\n"));
        QTest::newRow("empty text") << QVariant(QString());
        QTest::newRow("true") << QVariant(true);
        QTest::newRow("false") << QVariant(false);
        QTest::newRow("integer") << QVariant(42);
        // The milliseconds must survive the round trip as well.
        QTest::newRow("date-time") << QVariant(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 123)));
        QTest::newRow("station") << QVariant(first);
        QTest::newRow("stations") << QVariant(QVariantList{first, second});
        // A one-element list is where INI writers commonly collapse the list into its element.
        QTest::newRow("one station") << QVariant(QVariantList{first});
    }
    void valuesSurviveOnDisk() {
        QFETCH(QVariant, value);
        SettingsStore store(m_dir->filePath(QStringLiteral("cardclient.ini")));
        store.setValue(QStringLiteral("key"), value);

        // Copied while the writing store is still alive: the write must already be on disk.
        const auto reopened = fromDisk(store);
        QVERIFY(reopened);
        QVERIFY(reopened->contains(QStringLiteral("key")));
        QVariant read = reopened->value(QStringLiteral("key"));
        // An INI file may give the value back in another type, for example text for a bool. It is
        // converted to the written type before comparing, and the test fails when no conversion
        // exists.
        QVERIFY(read.convert(value.metaType()));
        QCOMPARE(read, value);
    }

    void emptyListReadsAsEmptyList() {
        SettingsStore store(m_dir->filePath(QStringLiteral("cardclient.ini")));
        store.setValue(QStringLiteral("Site"),
                       QVariantList{QVariantMap{{QStringLiteral("Domain"), QStringLiteral("a")}}});
        // Overwriting a one-station list with an empty one must read back as empty, with no
        // leftover station from the earlier write.
        store.setValue(QStringLiteral("Site"), QVariantList{});
        const auto reopened = fromDisk(store);
        QVERIFY(reopened);
        QVERIFY(reopened->value(QStringLiteral("Site")).toList().isEmpty());
    }

    void removeAndDefaults() {
        SettingsStore store(m_dir->filePath(QStringLiteral("cardclient.ini")));
        QVERIFY(!store.contains(QStringLiteral("username")));
        QCOMPARE(store.value(QStringLiteral("username"), QStringLiteral("none")).toString(), QStringLiteral("none"));
        store.setValue(QStringLiteral("username"), QStringLiteral("alice"));
        store.setValue(QStringLiteral("isfirstenter"), true);
        // Removing one key must leave the other key written alongside it.
        store.remove(QStringLiteral("username"));
        QVERIFY(!store.contains(QStringLiteral("username")));

        const auto reopened = fromDisk(store);
        QVERIFY(reopened);
        QVERIFY(!reopened->contains(QStringLiteral("username")));
        QVERIFY(reopened->value(QStringLiteral("isfirstenter")).toBool());
    }

    void sameFileAfterRestart() {
        const QString path = m_dir->filePath(QStringLiteral("cardclient.ini"));
        {
            SettingsStore store(path);
            // The block ends this store before a new one opens on the same path. The comma value
            // must read back as one string and not split into a list.
            store.setValue(QStringLiteral("DeviceToken"), QStringLiteral("123,456"));
        }
        SettingsStore store(path);
        QCOMPARE(store.filePath(), path);
        QCOMPARE(store.value(QStringLiteral("DeviceToken")).toString(), QStringLiteral("123,456"));
    }

    void defaultFileUnderConfigHome() {
        const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_dir->path().toUtf8());
        const QString path = SettingsStore::defaultFilePath();
        // Restored before the QCOMPARE, because a failing QCOMPARE returns at once and would leave
        // the variable changed for later tests.
        qputenv("XDG_CONFIG_HOME", saved);
        QCOMPARE(path, m_dir->filePath(QStringLiteral("cardclient/cardclient.ini")));

        // The directory does not exist yet; the first write creates it.
        SettingsStore store(path);
        store.setValue(QStringLiteral("isfirstenter"), true);
        QVERIFY(QFile::exists(path));
    }

    // Every name of one file resolves to the same path, made or not; a name that leads nowhere real keeps its own.
    void resolvedPath_data() {
        QTest::addColumn<QString>("path");     // under the temporary folder
        QTest::addColumn<QString>("resolved"); // under the temporary folder's real path
        QTest::newRow("the file") << "real/cardclient.ini"
                                  << "real/cardclient.ini";
        QTest::newRow("through a link to its folder") << "link/cardclient.ini"
                                                      << "real/cardclient.ini";
        QTest::newRow("a link to the file") << "real/alias.ini"
                                            << "real/cardclient.ini";
        QTest::newRow("not made yet, under a link") << "link/new/cardclient.ini"
                                                    << "real/new/cardclient.ini";
        QTest::newRow("dots on the way") << "link/../link/./cardclient.ini"
                                         << "real/cardclient.ini";
        // As the system opens it: the parent of the folder the link leads to.
        QTest::newRow("up from a link") << "inner/../cardclient.ini"
                                        << "real/cardclient.ini";
        QTest::newRow("a link that leads nowhere") << "real/dangling/cardclient.ini"
                                                   << "real/dangling/cardclient.ini";
        QTest::newRow("through a file") << "link/cardclient.ini/sub/x.ini"
                                        << "real/cardclient.ini/sub/x.ini";
    }
    void resolvedPath() {
        QFETCH(QString, path);
        QFETCH(QString, resolved);
        // Layout: real/ holds cardclient.ini and inner/. link points to real, inner points to
        // real/inner, alias.ini is a relative link to cardclient.ini, and dangling points to a
        // missing path.
        QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("real/inner"))));
        QFile file(m_dir->filePath(QStringLiteral("real/cardclient.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("real")), m_dir->filePath(QStringLiteral("link"))));
        QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("real/inner")), m_dir->filePath(QStringLiteral("inner"))));
        // The relative target is taken against the link's own folder, real/.
        QVERIFY(QFile::link(QStringLiteral("cardclient.ini"), m_dir->filePath(QStringLiteral("real/alias.ini"))));
        QVERIFY(
            QFile::link(m_dir->filePath(QStringLiteral("missing")), m_dir->filePath(QStringLiteral("real/dangling"))));
        // The temporary folder may itself lie under a link, so expected paths are built from its
        // canonical path.
        const QString realDir = QFileInfo(m_dir->path()).canonicalFilePath();

        // Worked case: inner/../cardclient.ini goes through inner to real/inner, and .. then leads
        // to real. Removing the dots by text alone would give <tmp>/cardclient.ini instead.
        QCOMPARE(SettingsStore::resolvedPath(m_dir->filePath(path)), realDir + QLatin1Char('/') + resolved);
        // Relative to the working folder, as a path given by hand may be.
        const QString saved = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir->path()));
        const QString relative = SettingsStore::resolvedPath(path);
        // The working folder is restored before comparing, for the same early-return reason as
        // above.
        QVERIFY(QDir::setCurrent(saved));
        QCOMPARE(relative, realDir + QLatin1Char('/') + resolved);
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "TestSettingsStore.moc"
