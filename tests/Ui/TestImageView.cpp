#include "support/TestServices.h"
#include "Ui/ImageView.h"

#include <QSignalSpy>
#include <QTest>

class TestImageView : public QObject {
    Q_OBJECT

private:
    static QImage filled(const QColor& colour) {
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }
    static QPixmap placeholder() {
        QPixmap pixmap(5, 5);
        pixmap.fill(Qt::gray);
        return pixmap;
    }

private Q_SLOTS:
    void placeholderUntilThePictureArrives() {
        TestServices services;
        const QUrl url(QStringLiteral("http://127.0.0.1/banner.png"));
        services.imageLoader().setImage(url, filled(Qt::red));
        services.imageLoader().hold = true;
        ImageView view;
        QSignalSpy loaded(&view, &ImageView::imageLoaded);
        view.setImageWithURL(url, placeholder());
        QCOMPARE(view.image().size(), QSize(5, 5));
        QVERIFY(view.isLoading());
        QCOMPARE(services.imageLoader().requestedUrls, QList<QUrl>({url}));
        services.imageLoader().release();
        QTRY_COMPARE(loaded.count(), 1);
        QCOMPARE(loaded.at(0).at(0).toBool(), true);
        QCOMPARE(view.image().size(), QSize(20, 10));
        QVERIFY(!view.isLoading());
    }

    void failureKeepsThePlaceholder() {
        TestServices services;
        ImageView view;
        QSignalSpy loaded(&view, &ImageView::imageLoaded);
        view.setImageWithURL(QUrl(QStringLiteral("http://127.0.0.1/missing.png")), placeholder());
        QTRY_COMPARE(loaded.count(), 1);
        QCOMPARE(loaded.at(0).at(0).toBool(), false);
        QCOMPARE(view.image().size(), QSize(5, 5));
    }

    void theNewerRequestWins() {
        TestServices services;
        const QUrl first(QStringLiteral("http://127.0.0.1/1.png"));
        const QUrl second(QStringLiteral("http://127.0.0.1/2.png"));
        services.imageLoader().setImage(first, filled(Qt::red));
        services.imageLoader().setImage(second, filled(Qt::blue));
        services.imageLoader().hold = true;
        ImageView view;
        view.setImageWithURL(first, placeholder());
        view.setImageWithURL(second, placeholder());
        QSignalSpy loaded(&view, &ImageView::imageLoaded);
        services.imageLoader().release();
        QTRY_COMPARE(loaded.count(), 1);
        QCOMPARE(view.image().toImage().pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(view.imageURL(), second);

        // A picture set by hand is not overwritten by an answer still on its way.
        services.imageLoader().hold = true;
        view.setImageWithURL(first, placeholder());
        view.setImage(QPixmap::fromImage(filled(Qt::green)));
        services.imageLoader().release();
        QVERIFY(!loaded.wait(200));
        QCOMPARE(view.image().toImage().pixelColor(0, 0), QColor(Qt::green));
    }

    void aClosedViewGetsNoAnswer() {
        TestServices services;
        const QUrl url(QStringLiteral("http://127.0.0.1/banner.png"));
        services.imageLoader().setImage(url, filled(Qt::red));
        services.imageLoader().hold = true;
        auto* view = new ImageView;
        view->setImageWithURL(url, QStringLiteral("no-such-image"));
        QVERIFY(view->image().isNull());
        delete view;
        services.imageLoader().release();
        // The answer is dropped: nothing is left to run (the sanitizer would catch a use after free).
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
};

QTEST_MAIN(TestImageView)
#include "TestImageView.moc"
