/*
 * Data-driven QtTest cases pin down StationQuery's three jobs: percent-escaping single values,
 * building both the signature text and the wire query from added name/value pairs, and assembling
 * an http address from a host, a path and already-encoded query bytes. The escape rows fix which
 * characters pass through unchanged and how all others become UTF-8 percent triplets. The host
 * rows fix which host strings count as plain, and each verdict is also required to match whether
 * url() yields an address. The url cases check that the query bytes reach the encoded address
 * untouched and that one call leaves nothing behind for the next.
 */
#include "Request/StationQuery.h"

#include <QTest>

class TestStationQuery : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs a value with its expected bytes; letters, digits and -._~ stay as they are,
    // while & = + # % ; blanks and controls become uppercase %XX triplets.
    void escape_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("escaped");
        QTest::newRow("ordinary") << QStringLiteral("AZaz09-._~") << QByteArray("AZaz09-._~");
        // To escape() the text "(null)" is ordinary and passes through; the absent case is made by
        // add() with std::nullopt, as signatureAndQuery shows.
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
        // Control characters are escaped byte by byte: tab 0x09 gives %09, CR and LF give %0D%0A,
        // and DEL gives %7F.
        QTest::newRow("controls") << QStringLiteral("a\tb\r\n\x7f") << QByteArray("a%09b%0D%0A%7F");
        QTest::newRow("nul") << QString(QChar(0)) << QByteArray("%00");
        QTest::newRow("quotes and brackets")
            << QStringLiteral("\"<>[]{}|\\^`") << QByteArray("%22%3C%3E%5B%5D%7B%7D%7C%5C%5E%60");
        // Non-ASCII text is escaped from its UTF-8 bytes, three triplets per character here, so 充
        // alone becomes %E5%85%85.
        QTest::newRow("chinese") << QStringLiteral("充值") << QByteArray("%E5%85%85%E5%80%BC");
        QTest::newRow("accent") << QStringLiteral("é") << QByteArray("%C3%A9");
        // A character outside the BMP is a surrogate pair in QString but four UTF-8 bytes, so it
        // yields four triplets rather than two escaped halves.
        QTest::newRow("outside the BMP") << QStringLiteral("😀") << QByteArray("%F0%9F%98%80");
        // Builds all 128 code points from 0x00 to 0x7F, NUL included, so the expected bytes below
        // fix the verdict for every ASCII character at once; among the kept ones are ! $ ' ( ) * ,
        // / : ? @.
        QString ascii;
        for (char16_t c = 0; c < 0x80; ++c)
            ascii += QChar(c);
        QTest::newRow("every ASCII character")
            << ascii
            << QByteArray("%00%01%02%03%04%05%06%07%08%09%0A%0B%0C%0D%0E%0F%10%11%12%13%14%15%16%17%18%19%1A%1B%1C"
                          "%1D%1E%1F%20!%22%23$%25%26'()*%2B,-./0123456789:%3B%3C%3D%3E?@ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                          "%5B%5C%5D%5E_%60abcdefghijklmnopqrstuvwxyz%7B%7C%7D~%7F");
        QTest::newRow("ASCII then chinese") << QStringLiteral("a&b 充") << QByteArray("a%26b%20%E5%85%85");
    }

    void escape() {
        QFETCH(QString, value);
        QFETCH(QByteArray, escaped);
        QCOMPARE(StationQuery::escape(value), escaped);
    }

    // The items are added out of sorted order and mix upper and lower case, a name that begins a
    // longer name, an absent value and an empty string.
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
        // With no key the key item still closes the text, holding the same (null) marker that an
        // absent value gets.
        QCOMPARE(query.signatureText(std::nullopt),
                 QStringLiteral("B=2&Complain=c&d&ComplainTitle=t t&a=(null)&b=1&e=&key=(null)"));
        // Wire order as added, values escaped.
        QCOMPARE(query.encoded(), QByteArray("b=1&B=2&ComplainTitle=t%20t&Complain=c%26d&a=(null)&e="));
    }

    // Plain hosts here are ASCII names of letters, digits, dots, dashes and underscores not
    // starting with a dot or dash, or a bracketed IPv6 literal with no zone, each optionally
    // followed by one port from 1 to 65535 in ASCII digits; a path, user, query, fragment, blank,
    // scheme, empty port or over-long text is refused.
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
        QTest::newRow("leading dash") << QStringLiteral("-example.com") << false;
        QTest::newRow("leading underscore") << QStringLiteral("_example.com") << true;
        QTest::newRow("highest port") << QStringLiteral("example.com:65535") << true;
        // Six port digits are refused even though the number they spell is 80.
        QTest::newRow("six port digits") << QStringLiteral("example.com:000080") << false;
        QTest::newRow("full-width port") << QStringLiteral("example.com:\uFF18\uFF10") << false;
        QTest::newRow("ipv6 without port") << QStringLiteral("[::1]") << true;
        QTest::newRow("ipv6 unclosed") << QStringLiteral("[::1") << false;
        QTest::newRow("ipv6 empty") << QStringLiteral("[]:80") << false;
        QTest::newRow("ipv6 with a name after") << QStringLiteral("[::1]x") << false;
        QTest::newRow("ipv6 with a zone") << QStringLiteral("[fe80::1%eth0]") << false;
        QTest::newRow("too long") << QString(261, u'a') << false;
    }

    // Both checks use the same row, so url() has to return nullopt for exactly the hosts
    // isPlainHost rejects.
    void plainHosts() {
        QFETCH(QString, host);
        QFETCH(bool, plain);
        QCOMPARE(StationQuery::isPlainHost(host), plain);
        QCOMPARE(StationQuery::url(host, QStringLiteral("/p"), "a=1").has_value(), plain);
    }

    // Query bytes that are already escaped, along with marks that a query may hold as they are,
    // must come through neither escaped again nor decoded.
    void urlKeepsTheQueryBytes_data() {
        QTest::addColumn<QByteArray>("query");
        QTest::newRow("escaped items") << QByteArray(
            "MethodName=x&KeyWord=C%2B%2B%20%E5%85%85&CustomerID=(null)&T=8:30-12:30&E=");
        QTest::newRow("every character kept as it is") << QByteArray("a=()!*',:@/?$-._~&b=%25%26%3D");
        QTest::newRow("empty") << QByteArray();
    }

    void urlKeepsTheQueryBytes() {
        QFETCH(QByteArray, query);
        const std::optional<QUrl> url =
            StationQuery::url(QStringLiteral("127.0.0.1:8080"), QStringLiteral("/p/q.aspx"), query);
        QVERIFY(url);
        QCOMPARE(url->toEncoded(), "http://127.0.0.1:8080/p/q.aspx?" + query);
    }

    // What escaped items never hold is read as part of the whole address and checked in full, as written.
    void queryNotMadeOfEscapedItems_data() {
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<QByteArray>("address"); // empty: no address
        // [], + and ; never come out of escape(), yet here they are accepted and kept verbatim in
        // the address.
        QTest::newRow("brackets, plus, semicolon")
            << QByteArray("x=[]&y=a+b;c") << QByteArray("http://127.0.0.1:8080/p?x=[]&y=a+b;c");
        // The '#' starts a fragment of the whole address, which still builds and encodes back
        // exactly as written.
        QTest::newRow("fragment mark") << QByteArray("a=1#b") << QByteArray("http://127.0.0.1:8080/p?a=1#b");
        // A raw blank, or a % not followed by two hex digits, makes url() return nullopt, which
        // the empty expected address stands for.
        QTest::newRow("blank") << QByteArray("x=a b") << QByteArray();
        QTest::newRow("broken escape") << QByteArray("x=%zz") << QByteArray();
        QTest::newRow("cut escape") << QByteArray("x=%2") << QByteArray();
    }

    void queryNotMadeOfEscapedItems() {
        QFETCH(QByteArray, query);
        QFETCH(QByteArray, address);
        const std::optional<QUrl> url =
            StationQuery::url(QStringLiteral("127.0.0.1:8080"), QStringLiteral("/p"), query);
        QCOMPARE(url ? url->toEncoded() : QByteArray(), address);
    }

    // One call after another to different hosts and paths, plain or not: each address is the call's own.
    void urlFollowsTheHostAndPath() {
        // The refused host in the middle must not leave state behind: the last call to host a
        // gives the first address with only the query changed.
        const QString a = QStringLiteral("127.0.0.1:8080");
        const QString b = QStringLiteral("shop.example.com");
        const QString p = QStringLiteral("/p");
        QCOMPARE(StationQuery::url(a, p, "x=1")->toEncoded(), QByteArray("http://127.0.0.1:8080/p?x=1"));
        QCOMPARE(StationQuery::url(b, p, "x=2")->toEncoded(), QByteArray("http://shop.example.com/p?x=2"));
        QCOMPARE(StationQuery::url(b, QStringLiteral("/q"), "x=3")->toEncoded(),
                 QByteArray("http://shop.example.com/q?x=3"));
        QVERIFY(!StationQuery::url(QStringLiteral("user@example.com"), p, "x=4"));
        QCOMPARE(StationQuery::url(a, p, "x=5")->toEncoded(), QByteArray("http://127.0.0.1:8080/p?x=5"));
    }
};

QTEST_GUILESS_MAIN(TestStationQuery)
#include "TestStationQuery.moc"
