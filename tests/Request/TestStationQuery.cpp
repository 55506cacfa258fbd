#include "Request/StationQuery.h"

#include <QTest>

class TestStationQuery : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void escape_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("escaped");
        QTest::newRow("ordinary") << QStringLiteral("AZaz09-._~") << QByteArray("AZaz09-._~");
        QTest::newRow("absent marker") << QStringLiteral("(null)") << QByteArray("(null)");
        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("times and periods")
            << QStringLiteral("2015-01-01T08:30,14:30/17:30") << QByteArray("2015-01-01T08:30,14:30/17:30");
        QTest::newRow("item separator") << QStringLiteral("a&b") << QByteArray("a%26b");
        QTest::newRow("name separator") << QStringLiteral("a=b") << QByteArray("a%3Db");
        QTest::newRow("plus") << QStringLiteral("C++") << QByteArray("C%2B%2B");
        QTest::newRow("fragment") << QStringLiteral("a#b") << QByteArray("a%23b");
        QTest::newRow("percent") << QStringLiteral("100%") << QByteArray("100%25");
        QTest::newRow("old separator") << QStringLiteral("a;b") << QByteArray("a%3Bb");
        QTest::newRow("blank") << QStringLiteral("a b") << QByteArray("a%20b");
        QTest::newRow("controls") << QStringLiteral("a\tb\r\n\x7f") << QByteArray("a%09b%0D%0A%7F");
        QTest::newRow("nul") << QString(QChar(0)) << QByteArray("%00");
        QTest::newRow("quotes and brackets")
            << QStringLiteral("\"<>[]{}|\\^`") << QByteArray("%22%3C%3E%5B%5D%7B%7D%7C%5C%5E%60");
        QTest::newRow("chinese") << QStringLiteral("充值") << QByteArray("%E5%85%85%E5%80%BC");
        QTest::newRow("accent") << QStringLiteral("é") << QByteArray("%C3%A9");
        QTest::newRow("outside the BMP") << QStringLiteral("😀") << QByteArray("%F0%9F%98%80");
    }

    void escape() {
        QFETCH(QString, value);
        QFETCH(QByteArray, escaped);
        QCOMPARE(StationQuery::escape(value), escaped);
    }

    void signatureAndQuery() {
        StationQuery query;
        query.add("b", QStringLiteral("1"))
            .add("B", QStringLiteral("2"))
            .add("ComplainTitle", QStringLiteral("t t"))
            .add("Complain", QStringLiteral("c&d"))
            .add("a", std::nullopt)
            .add("e", QString());
        // Sorted by character codes: upper case first, a name before the longer names it begins; raw values.
        QCOMPARE(query.signatureText(QStringLiteral("K")),
                 QStringLiteral("B=2&Complain=c&d&ComplainTitle=t t&a=(null)&b=1&e=&key=K"));
        QCOMPARE(query.signatureText(std::nullopt),
                 QStringLiteral("B=2&Complain=c&d&ComplainTitle=t t&a=(null)&b=1&e=&key=(null)"));
        // Wire order as added, values escaped.
        QCOMPARE(query.encoded(), QByteArray("b=1&B=2&ComplainTitle=t%20t&Complain=c%26d&a=(null)&e="));
    }

    void plainHosts_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("plain");
        QTest::newRow("name") << QStringLiteral("shop.example.com") << true;
        QTest::newRow("single label") << QStringLiteral("localhost") << true;
        QTest::newRow("address and port") << QStringLiteral("127.0.0.1:8080") << true;
        QTest::newRow("dash and underscore") << QStringLiteral("a-b.c_d") << true;
        QTest::newRow("ipv6") << QStringLiteral("[::1]:80") << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("absent marker") << QStringLiteral("(null)") << false;
        QTest::newRow("path") << QStringLiteral("example.com/x") << false;
        QTest::newRow("user") << QStringLiteral("user@example.com") << false;
        QTest::newRow("query") << QStringLiteral("example.com?x=1") << false;
        QTest::newRow("fragment") << QStringLiteral("example.com#x") << false;
        QTest::newRow("blank") << QStringLiteral("exa mple.com") << false;
        QTest::newRow("trailing newline") << QStringLiteral("example.com\n") << false;
        QTest::newRow("scheme") << QStringLiteral("http://example.com") << false;
        QTest::newRow("empty port") << QStringLiteral("example.com:") << false;
        QTest::newRow("port zero") << QStringLiteral("example.com:0") << false;
        QTest::newRow("port too large") << QStringLiteral("example.com:65536") << false;
        QTest::newRow("two ports") << QStringLiteral("example.com:80:80") << false;
        QTest::newRow("non-ascii") << QStringLiteral("充值.com") << false;
        QTest::newRow("leading dot") << QStringLiteral(".example.com") << false;
    }

    void plainHosts() {
        QFETCH(QString, host);
        QFETCH(bool, plain);
        QCOMPARE(StationQuery::isPlainHost(host), plain);
        QCOMPARE(StationQuery::url(host, QStringLiteral("/p"), "a=1").has_value(), plain);
    }

    void urlKeepsTheQueryBytes() {
        const QByteArray query = "MethodName=x&KeyWord=C%2B%2B%20%E5%85%85&CustomerID=(null)&T=8:30-12:30&E=";
        const std::optional<QUrl> url =
            StationQuery::url(QStringLiteral("127.0.0.1:8080"), QStringLiteral("/p/q.aspx"), query);
        QVERIFY(url);
        QCOMPARE(url->toEncoded(), "http://127.0.0.1:8080/p/q.aspx?" + query);
    }
};

QTEST_GUILESS_MAIN(TestStationQuery)
#include "TestStationQuery.moc"
