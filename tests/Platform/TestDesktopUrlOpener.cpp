/*
 * Checks that DesktopUrlOpener hands only http and https addresses with a host to the desktop and
 * refuses the rest with a warning. For the whole test case, UrlCatcher is registered as the
 * handler of every scheme tried. Each address that gets through is therefore recorded instead of
 * opened. init() clears that record before each test.
 */
#include "Platform/DesktopUrlOpener.h"

#include <QDesktopServices>
#include <QTest>

// Stands in for the browser, so the test opens nothing on the machine.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    // setUrlHandler names this slot as "open", so its name and QUrl signature must stay as they
    // are.
    void open(const QUrl& url) { urls.append(url); }
};

class TestDesktopUrlOpener : public QObject {
    Q_OBJECT

private:
    UrlCatcher m_catcher;

private Q_SLOTS:
    void initTestCase() {
        // Schemes that must be refused are caught too, so a refused address that still reached the
        // desktop would show up in urls.
        for (const char* scheme : {"http", "https", "file", "ftp", "mailto", "javascript", "tel"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_catcher, "open");
    }
    void cleanupTestCase() {
        for (const char* scheme : {"http", "https", "file", "ftp", "mailto", "javascript", "tel"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    void init() { m_catcher.urls.clear(); }

    void opensOnlyWebPages_data() {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<bool>("opened");
        QTest::newRow("http") << QUrl(QStringLiteral("http://store.example.com/app/id1")) << true;
        // The scheme is written in capitals, and the address is still expected to open.
        QTest::newRow("https") << QUrl(QStringLiteral("HTTPS://store.example.com/app/id1")) << true;
        QTest::newRow("file") << QUrl(QStringLiteral("file:///etc/passwd")) << false;
        QTest::newRow("ftp") << QUrl(QStringLiteral("ftp://store.example.com/")) << false;
        QTest::newRow("mailto") << QUrl(QStringLiteral("mailto:a@example.com")) << false;
        QTest::newRow("script") << QUrl(QStringLiteral("javascript:alert(1)")) << false;
        QTest::newRow("no host") << QUrl(QStringLiteral("http:///x")) << false;
        QTest::newRow("empty") << QUrl() << false;
    }
    void opensOnlyWebPages() {
        QFETCH(QUrl, url);
        QFETCH(bool, opened);
        if (!opened)
            QTest::ignoreMessage(QtWarningMsg, "Refused to open an address that is not a web page");
        DesktopUrlOpener opener;
        QCOMPARE(opener.openUrl(url), opened);
        // An accepted address must reach a handler exactly once and unchanged; a refused one must
        // reach none at all.
        QCOMPARE(m_catcher.urls, opened ? QList<QUrl>{url} : QList<QUrl>{});
    }
};

QTEST_MAIN(TestDesktopUrlOpener)
#include "TestDesktopUrlOpener.moc"
