#include "Platform/NetworkImageLoader.h"

#include <QBuffer>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

class TestNetworkImageLoader : public QObject {
    Q_OBJECT

private:
    QHttpServer m_server;
    quint16 m_port = 0;
    int m_requests = 0;
    QByteArray m_png;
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
        if (!QTest::qWaitFor([&] { return result.has_value(); }, 10000) || calledInside)
            return std::nullopt;
        return result;
    }

private Q_SLOTS:
    void initTestCase() {
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(QColor(0x12, 0x34, 0x56));
        QBuffer buffer(&m_png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&buffer, "PNG"));

        m_server.route(QStringLiteral("/banner.png"), [this] {
            ++m_requests;
            QHttpServerResponse response(QByteArrayLiteral("image/png"), m_png);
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
        m_port = m_server.listen(QHostAddress::LocalHost);
        QVERIFY(m_port != 0);
    }

    void init() {
        m_requests = 0;
        m_cacheDir = std::make_unique<QTemporaryDir>();
    }

    void loadsOnceThenFromMemory() {
        NetworkImageLoader loader(m_cacheDir->path());
        // Two views asking at once share one download.
        int answers = 0;
        QObject context;
        for (int i = 0; i < 2; ++i)
            loader.load(url(QStringLiteral("/banner.png")), &context, [&](const QImage& image) {
                QCOMPARE(image.size(), QSize(4, 3));
                ++answers;
            });
        QTRY_COMPARE(answers, 2);
        QCOMPARE(m_requests, 1);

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
        QTest::newRow("closed port") << QString();
    }
    void failuresGiveNullAndAreNotKept() {
        QFETCH(QString, path);
        NetworkImageLoader loader(m_cacheDir->path());
        const QUrl address = path.isEmpty() ? QUrl(QStringLiteral("http://127.0.0.1:1/banner.png")) : url(path);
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
        QTest::newRow("no host") << QUrl(QStringLiteral("http:///banner.png"));
        QTest::newRow("empty") << QUrl();
    }
    void onlyWebAddresses() {
        QFETCH(QUrl, address);
        NetworkImageLoader loader(m_cacheDir->path());
        const auto image = loadNow(loader, address);
        QVERIFY(image);
        QVERIFY(image->isNull());
        QCOMPARE(m_requests, 0);
    }

    void droppedWithContext() {
        NetworkImageLoader loader(m_cacheDir->path());
        auto context = std::make_unique<QObject>();
        bool called = false;
        loader.load(url(QStringLiteral("/banner.png")), context.get(), [&](const QImage&) { called = true; });
        context.reset();
        // The same address again: its answer comes with the first download's.
        QVERIFY(loadNow(loader, url(QStringLiteral("/banner.png"))));
        QCOMPARE(m_requests, 1);
        QVERIFY(!called);
    }
};

QTEST_MAIN(TestNetworkImageLoader)
#include "TestNetworkImageLoader.moc"
