/*
 * Checks the settings AppConfig gives. First it checks the default of each setting against the
 * shape that setting must have. Then it overrides each setting through its environment variable
 * and expects the getter to return the override only when it has that shape. Otherwise the getter
 * keeps the default and logs a warning that names the variable. kSettings ties each variable to
 * its getter, and the Setting enum indexes that table in the data rows, so the two must keep the
 * same order. Each test starts and ends with all five variables unset, and getters read after
 * qputenv must give the new value.
 */
#include "Platform/AppConfig.h"

#include <QRegularExpression>
#include <QTest>
#include <QUrl>

namespace {
using Getter = QString (*)();
// Overridable settings by environment variable. The Setting enum indexes this table by position,
// so a new entry needs its enum value at the same place.
const struct {
    const char* variable;
    Getter getter;
} kSettings[] = {
    {"CARDCLIENT_DIRECTORY_HOST", AppConfig::directoryHost},
    {"CARDCLIENT_STORE_LOOKUP_HOST", AppConfig::storeLookupHost},
    {"CARDCLIENT_STORE_APP_ID", AppConfig::storeAppId},
    {"CARDCLIENT_STORE_PAGE_URL", AppConfig::storePageUrl},
    {"CARDCLIENT_ANALYTICS_KEY", AppConfig::analyticsKey},
};
// Same order as kSettings: overrides() looks up kSettings[setting], so for example StoreAppId (2)
// picks CARDCLIENT_STORE_APP_ID.
enum Setting { DirectoryHost, StoreLookupHost, StoreAppId, StorePageUrl, AnalyticsKey };

// True when the pattern matches anywhere in text. The patterns here anchor with ^ and $ so that
// the whole value is tested.
bool matches(const QString& pattern, const QString& text) {
    return QRegularExpression(pattern).match(text).hasMatch();
}
} // namespace

class TestAppConfig : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test: with every variable unset, each getter gives its default.
    void init() {
        for (const auto& setting : kSettings)
            qunsetenv(setting.variable);
    }
    // Unsets them again after each test, so no override reaches later tests in the same process.
    void cleanup() { init(); }

    // A host is lower-case letters, digits, dots and hyphens with an optional numeric port, so
    // "a.b:80" passes while "A.b" or "a/b" fails.
    void defaultsHaveTheirShape() {
        QVERIFY(matches(QStringLiteral("^[a-z0-9.-]+(:[0-9]+)?$"), AppConfig::directoryHost()));
        QVERIFY(matches(QStringLiteral("^[a-z0-9.-]+(:[0-9]+)?$"), AppConfig::storeLookupHost()));
        QVERIFY(!AppConfig::storeAppId().isEmpty());
        // The key must be exactly 24 lower-case hexadecimal digits.
        QVERIFY(matches(QStringLiteral("^[0-9a-f]{24}$"), AppConfig::analyticsKey()));
        // CARDCLIENT_VERSION is a macro from the build, and the bundle version must equal it.
        QCOMPARE(AppConfig::bundleVersion(), QStringLiteral(CARDCLIENT_VERSION));

        // The default store page must be an http or https address that carries the default app id.
        const QUrl page(AppConfig::storePageUrl());
        QVERIFY(page.isValid());
        QVERIFY(page.scheme() == QLatin1String("http") || page.scheme() == QLatin1String("https"));
        QVERIFY(page.toString().contains(AppConfig::storeAppId()));
    }

    // Each row gives a setting, the value put in its variable and whether the getter should return
    // it. A false row expects the default instead.
    void overrides_data() {
        QTest::addColumn<int>("setting");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("host") << int(DirectoryHost) << QStringLiteral("dir.example.com") << true;
        QTest::newRow("host:port") << int(DirectoryHost) << QStringLiteral("10.0.0.5:8080") << true;
        QTest::newRow("host with scheme") << int(DirectoryHost) << QStringLiteral("http://dir.example.com") << false;
        QTest::newRow("host with path") << int(DirectoryHost) << QStringLiteral("dir.example.com/x?a=1") << false;
        QTest::newRow("host with user") << int(StoreLookupHost) << QStringLiteral("me@lookup.example.com") << false;
        // A trailing line break must fail, so the check must cover the whole value and not only a
        // leading part.
        QTest::newRow("host with trailing line break")
            << int(DirectoryHost) << QStringLiteral("dir.example.com\n") << false;
        // 70000 is above 65535, the largest TCP port, so digits alone do not make a valid port.
        QTest::newRow("port out of range")
            << int(StoreLookupHost) << QStringLiteral("lookup.example.com:70000") << false;
        QTest::newRow("lookup host") << int(StoreLookupHost) << QStringLiteral("lookup.example.com:81") << true;
        QTest::newRow("app id") << int(StoreAppId) << QStringLiteral("987654321") << true;
        QTest::newRow("app id with blank") << int(StoreAppId) << QStringLiteral("98 76") << false;
        QTest::newRow("page") << int(StorePageUrl) << QStringLiteral("https://store.example.com/app/id1?x=1") << true;
        QTest::newRow("page as file") << int(StorePageUrl) << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("page as script") << int(StorePageUrl) << QStringLiteral("javascript:alert(1)") << false;
        QTest::newRow("key") << int(AnalyticsKey) << QStringLiteral("0123456789abcdef01234567") << true;
        QTest::newRow("key upper case") << int(AnalyticsKey) << QStringLiteral("0123456789ABCDEF01234567") << false;
        QTest::newRow("key too short") << int(AnalyticsKey) << QStringLiteral("0123456789abcdef0123456") << false;
    }
    // The fallback is read before the variable is set, so it is what the getter gives with nothing
    // set.
    void overrides() {
        QFETCH(int, setting);
        QFETCH(QString, value);
        QFETCH(bool, accepted);
        const auto& entry = kSettings[setting];
        const QString fallback = entry.getter();
        qputenv(entry.variable, value.toUtf8());
        // ignoreMessage fails the test if the expected warning never comes, so a rejected value
        // must log exactly this text.
        if (!accepted) {
            // The log names the variable, never its value.
            QTest::ignoreMessage(
                QtWarningMsg,
                qPrintable(QStringLiteral("%1 is not valid and is ignored").arg(QLatin1String(entry.variable))));
        }
        QCOMPARE(entry.getter(), accepted ? value : fallback);
    }

    // An empty variable counts as unset: no warning is expected, and the default comes back.
    void emptyOverrideMeansDefault() {
        const QString fallback = AppConfig::directoryHost();
        qputenv("CARDCLIENT_DIRECTORY_HOST", "");
        QCOMPARE(AppConfig::directoryHost(), fallback);
    }

    // Without store settings of its own, the lookup and the review page are on the station directory in use (the
    // sample station serves both there).
    void storeFollowsTheDirectoryHost() {
        qputenv("CARDCLIENT_DIRECTORY_HOST", "127.0.0.1:8235");
        QCOMPARE(AppConfig::storeLookupHost(), QStringLiteral("127.0.0.1:8235"));
        const QUrl page(AppConfig::storePageUrl());
        QCOMPARE(page.host(), QStringLiteral("127.0.0.1"));
        QCOMPARE(page.port(), 8235);
        // Once the lookup host has its own variable, it wins over the directory host.
        qputenv("CARDCLIENT_STORE_LOOKUP_HOST", "store.example.com");
        QCOMPARE(AppConfig::storeLookupHost(), QStringLiteral("store.example.com"));
    }

    // The page address is built from the lookup host and the app id, each taken from its own
    // variable.
    void pageFollowsStoreSettings() {
        qputenv("CARDCLIENT_STORE_APP_ID", "555000111");
        qputenv("CARDCLIENT_STORE_LOOKUP_HOST", "store.example.com");
        const QUrl page(AppConfig::storePageUrl());
        QCOMPARE(page.host(), QStringLiteral("store.example.com"));
        QVERIFY(page.toString().contains(QStringLiteral("555000111")));
    }
};

QTEST_GUILESS_MAIN(TestAppConfig)
#include "TestAppConfig.moc"
