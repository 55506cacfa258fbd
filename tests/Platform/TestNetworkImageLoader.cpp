/*
 * Tests NetworkImageLoader against a local HTTP server whose routes count their requests, serve a
 * small PNG with a cache lifetime, fail with 404 or non-image content, or redirect to a target
 * picked by the path. A second listener on another loopback address counts every connection it
 * gets, so any redirect followed to another host would show up there. init gives each test a fresh
 * disk cache directory and zeroed counters. The request count then measures caching: one request
 * for several loads means the later loads were served from memory or disk.
 */
#include "Platform/NetworkImageLoader.h"

#include <QBuffer>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

class TestNetworkImageLoader : public QObject {
    Q_OBJECT

private:
    QHttpServer m_server;
    quint16 m_port = 0;
    // Counts hits on all server routes together; init resets it before each test.
    int m_requests = 0;
    // Another host a redirect may point to: it counts the connections it gets.
    QTcpServer m_elsewhere;
    int m_elsewhereConnections = 0;
    QByteArray m_png;
    // Recreated for each test so no earlier test's cache can answer a request.
    std::unique_ptr<QTemporaryDir> m_cacheDir;

    QUrl url(const QString& path) const { return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path)); }

    // Loads and waits for the answer; nullopt when none came.
    std::optional<QImage> loadNow(ImageLoader& loader, const QUrl& address) {
        std::optional<QImage> result;
        bool inside = true;
        bool calledInside = false;
        QObject context;
        loader.load(address, &context, [&](const QImage& image) {
            calledInside = inside;
            result = image;
        });
        inside = false;
        // A callback that ran inside load also yields nullopt, so the caller's QVERIFY fails on a
        // synchronous answer as well as on a timeout.
        if (!QTest::qWaitFor([&] { return result.has_value(); }, 10000) || calledInside)
            return std::nullopt;
        return result;
    }

private Q_SLOTS:
    void initTestCase() {
        // A 4 by 3 image in one colour lets tests check both the size and a pixel of the decoded
        // result.
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(QColor(0x12, 0x34, 0x56));
        QBuffer buffer(&m_png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&buffer, "PNG"));

        m_server.route(QStringLiteral("/banner.png"), [this] {
            ++m_requests;
            QHttpServerResponse response(QByteArrayLiteral("image/png"), m_png);
            // A one-hour lifetime makes the response cacheable, which diskCacheOutlivesLoader
            // depends on.
            response.setHeader(QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("max-age=3600"));
            return response;
        });
        m_server.route(QStringLiteral("/missing.png"), [this] {
            ++m_requests;
            return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
        });
        m_server.route(QStringLiteral("/page.html"), [this] {
            ++m_requests;
            return QHttpServerResponse(QByteArrayLiteral("text/html"), QByteArrayLiteral("<html>not a picture</html>"));
        });
        QVERIFY(m_elsewhere.listen(QHostAddress(QStringLiteral("127.0.0.2")), 0));
        connect(&m_elsewhere, &QTcpServer::newConnection, this, [this] {
            // Drains every pending connection, counting each one and closing it without an answer.
            while (QTcpSocket* socket = m_elsewhere.nextPendingConnection()) {
                ++m_elsewhereConnections;
                socket->deleteLater();
            }
        });
        m_server.route(QStringLiteral("/moved/<arg>"), [this](const QString& where) {
            ++m_requests;
            const QString port = QString::number(m_port);
            const QString elsewhere = QString::number(m_elsewhere.serverPort());
            // here is a relative path, same-host and host-by-name point back at this server by
            // address and by name, other-host points at the counting listener, and file uses a
            // non-web scheme. An unknown key gives an empty Location.
            const QHash<QString, QString> targets{
                {QStringLiteral("here"), QStringLiteral("/banner.png")},
                {QStringLiteral("same-host"), QStringLiteral("http://127.0.0.1:%1/banner.png").arg(port)},
                {QStringLiteral("other-host"), QStringLiteral("http://127.0.0.2:%1/banner.png").arg(elsewhere)},
                {QStringLiteral("host-by-name"), QStringLiteral("http://localhost:%1/banner.png").arg(port)},
                {QStringLiteral("file"), QStringLiteral("file:///etc/hostname")},
            };
            QHttpServerResponse response(QHttpServerResponse::StatusCode::Found);
            response.setHeader(QByteArrayLiteral("Location"), targets.value(where).toUtf8());
            return response;
        });
        // listen returns the bound port, or 0 on failure, which the next check catches.
        m_port = m_server.listen(QHostAddress::LocalHost);
        QVERIFY(m_port != 0);
    }

    void init() {
        m_requests = 0;
        m_elsewhereConnections = 0;
        m_cacheDir = std::make_unique<QTemporaryDir>();
    }

    void loadsOnceThenFromMemory() {
        NetworkImageLoader loader(m_cacheDir->path());
        // Two views asking at once share one download.
        int answers = 0;
        QObject context;
        // Both loads are issued before the event loop runs, so they are pending at the same time.
        for (int i = 0; i < 2; ++i)
            loader.load(url(QStringLiteral("/banner.png")), &context, [&](const QImage& image) {
                QCOMPARE(image.size(), QSize(4, 3));
                ++answers;
            });
        QTRY_COMPARE(answers, 2);
        // One request for two answers shows the second load joined the first download.
        QCOMPARE(m_requests, 1);

        // A third load after both finished still leaves the count at 1, so it was served from
        // memory.
        const auto again = loadNow(loader, url(QStringLiteral("/banner.png")));
        QVERIFY(again);
        QCOMPARE(again->pixelColor(0, 0), QColor(0x12, 0x34, 0x56));
        QCOMPARE(m_requests, 1);
    }

    void diskCacheOutlivesLoader() {
        {
            NetworkImageLoader loader(m_cacheDir->path());
            const auto first = loadNow(loader, url(QStringLiteral("/banner.png")));
            QVERIFY(first && !first->isNull());
        }
        NetworkImageLoader restarted(m_cacheDir->path());
        const auto image = loadNow(restarted, url(QStringLiteral("/banner.png")));
        QVERIFY(image);
        QCOMPARE(image->size(), QSize(4, 3));
        QCOMPARE(m_requests, 1);
    }

    void failuresGiveNullAndAreNotKept_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("not found") << QStringLiteral("/missing.png");
        QTest::newRow("not a picture") << QStringLiteral("/page.html");
        // An empty path selects port 1 on loopback, where nothing listens; the test server is
        // never contacted there, so its count stays 0.
        QTest::newRow("closed port") << QString();
    }
    void failuresGiveNullAndAreNotKept() {
        QFETCH(QString, path);
        NetworkImageLoader loader(m_cacheDir->path());
        const QUrl address = path.isEmpty() ? QUrl(QStringLiteral("http://127.0.0.1:1/banner.png")) : url(path);
        // The second attempt must reach the server again, with 2 requests expected on attempt 2,
        // so the failure was not cached.
        for (int attempt = 1; attempt <= 2; ++attempt) {
            const auto image = loadNow(loader, address);
            QVERIFY(image);
            QVERIFY(image->isNull());
            QCOMPARE(m_requests, path.isEmpty() ? 0 : attempt);
        }
    }

    void onlyWebAddresses_data() {
        QTest::addColumn<QUrl>("address");
        QTest::newRow("file") << QUrl(QStringLiteral("file:///etc/hostname"));
        QTest::newRow("ftp") << QUrl(QStringLiteral("ftp://127.0.0.1/banner.png"));
        QTest::newRow("data") << QUrl(QStringLiteral("data:image/png;base64,iVBORw0KGgo="));
        QTest::newRow("qrc") << QUrl(QStringLiteral("qrc:/images/banner.png"));
        QTest::newRow("relative") << QUrl(QStringLiteral("banner.png"));
        // http scheme with an empty host: a web scheme alone is not enough.
        QTest::newRow("no host") << QUrl(QStringLiteral("http:///banner.png"));
        QTest::newRow("empty") << QUrl();
    }
    void onlyWebAddresses() {
        QFETCH(QUrl, address);
        NetworkImageLoader loader(m_cacheDir->path());
        const auto image = loadNow(loader, address);
        QVERIFY(image);
        QVERIFY(image->isNull());
        // Zero requests show these addresses are turned away before any request is made.
        QCOMPARE(m_requests, 0);
    }

    void redirectsStayOnTheHost_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("followed");
        QTest::newRow("a path on the same host") << "here" << true;
        QTest::newRow("the same host in full") << "same-host" << true;
        QTest::newRow("another host") << "other-host" << false;
        // localhost reaches the same machine but is refused, so hosts are compared as written,
        // case aside, not by what they resolve to.
        QTest::newRow("the same machine by another name") << "host-by-name" << false;
        QTest::newRow("a local file") << "file" << false;
    }
    void redirectsStayOnTheHost() {
        QFETCH(QString, where);
        QFETCH(bool, followed);
        NetworkImageLoader loader(m_cacheDir->path());
        const auto image = loadNow(loader, url(QStringLiteral("/moved/") + where));
        QVERIFY(image);
        QCOMPARE(image->isNull(), !followed);
        // A followed redirect costs two requests, the redirect and the image; a refused one costs
        // only the redirect.
        QCOMPARE(m_requests, followed ? 2 : 1);
        // Zero connections on the other listener in every row show that no request to another host
        // is started.
        QCOMPARE(m_elsewhereConnections, 0);
    }

    void followsOnlyToWebSchemesOfTheSameHost_data() {
        QTest::addColumn<QUrl>("from");
        QTest::addColumn<QUrl>("to");
        QTest::addColumn<bool>("follows");
        const QUrl http(QStringLiteral("http://img.example.com/a.png"));
        const QUrl https(QStringLiteral("https://img.example.com/a.png"));
        // Moving up from http to https and changing the port are both accepted, while https down
        // to http is refused.
        QTest::newRow("http to https") << http << QUrl(QStringLiteral("https://img.example.com/b.png")) << true;
        QTest::newRow("another port") << http << QUrl(QStringLiteral("http://img.example.com:8080/b.png")) << true;
        QTest::newRow("host in capitals") << http << QUrl(QStringLiteral("http://IMG.example.com/b.png")) << true;
        QTest::newRow("https down to http") << https << QUrl(QStringLiteral("http://img.example.com/b.png")) << false;
        // A subdomain is refused, so the host must match exactly and not by suffix.
        QTest::newRow("a subdomain") << http << QUrl(QStringLiteral("http://x.img.example.com/b.png")) << false;
        QTest::newRow("another host") << http << QUrl(QStringLiteral("http://127.0.0.2/b.png")) << false;
        QTest::newRow("ftp") << http << QUrl(QStringLiteral("ftp://img.example.com/b.png")) << false;
    }
    void followsOnlyToWebSchemesOfTheSameHost() {
        QFETCH(QUrl, from);
        QFETCH(QUrl, to);
        QFETCH(bool, follows);
        // mayFollow is checked directly with no network involved, so these hosts are never
        // contacted.
        QCOMPARE(NetworkImageLoader::mayFollow(from, to), follows);
    }

    void droppedWithContext() {
        NetworkImageLoader loader(m_cacheDir->path());
        auto context = std::make_unique<QObject>();
        bool called = false;
        loader.load(url(QStringLiteral("/banner.png")), context.get(), [&](const QImage&) { called = true; });
        context.reset();
        // The same address again: its answer comes with the first download's.
        QVERIFY(loadNow(loader, url(QStringLiteral("/banner.png"))));
        // One request shows the second load joined the pending download, and called staying false
        // shows the dropped caller was skipped even though the download finished.
        QCOMPARE(m_requests, 1);
        QVERIFY(!called);
    }
};

QTEST_MAIN(TestNetworkImageLoader)
#include "TestNetworkImageLoader.moc"
