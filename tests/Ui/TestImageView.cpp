/*
 * Qt Test cases for ImageView, driven by a FakeImageLoader that can hold its answers until
 * release(). The cases check that the placeholder shows while a load runs, is replaced on success
 * and kept on failure, and that imageLoaded fires once with the outcome as its first argument. A
 * newer request, or a picture set by hand, must win over an answer still on its way. A deleted
 * view must receive nothing.
 */
#include "Ui/ImageView.h"

#include "support/FakeImageLoader.h"

#include <QSignalSpy>
#include <QTest>

class TestImageView : public QObject {
    Q_OBJECT

private:
    static QImage filled(const QColor& colour) {
        // 20×10, unlike the 5×5 placeholder, so the size of the shown image tells which of the two
        // the view holds.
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
        FakeImageLoader loader;
        const QUrl url(QStringLiteral("http://127.0.0.1/banner.png"));
        loader.setImage(url, filled(Qt::red));
        // Holding keeps the answer back until release(), so the loading state can be seen.
        loader.hold = true;
        ImageView view(loader);
        QSignalSpy loaded(&view, &ImageView::imageLoaded);
        view.setImageWithURL(url, placeholder());
        QCOMPARE(view.image().size(), QSize(5, 5));
        QVERIFY(view.isLoading());
        // Exactly one request was made, and it was for this URL.
        QCOMPARE(loader.requestedUrls, QList<QUrl>({url}));
        loader.release();
        QTRY_COMPARE(loaded.count(), 1);
        // The first signal argument is the success flag.
        QCOMPARE(loaded.at(0).at(0).toBool(), true);
        QCOMPARE(view.image().size(), QSize(20, 10));
        QVERIFY(!view.isLoading());
    }

    void failureKeepsThePlaceholder() {
        FakeImageLoader loader;
        ImageView view(loader);
        QSignalSpy loaded(&view, &ImageView::imageLoaded);
        // The loader was given no image for this URL, and the case expects the load to fail.
        view.setImageWithURL(QUrl(QStringLiteral("http://127.0.0.1/missing.png")), placeholder());
        QTRY_COMPARE(loaded.count(), 1);
        QCOMPARE(loaded.at(0).at(0).toBool(), false);
        QCOMPARE(view.image().size(), QSize(5, 5));
    }

    void theNewerRequestWins() {
        FakeImageLoader loader;
        const QUrl first(QStringLiteral("http://127.0.0.1/1.png"));
        const QUrl second(QStringLiteral("http://127.0.0.1/2.png"));
        loader.setImage(first, filled(Qt::red));
        loader.setImage(second, filled(Qt::blue));
        loader.hold = true;
        ImageView view(loader);
        view.setImageWithURL(first, placeholder());
        // Two requests go out before any answer. The spy, made after both, must see one signal,
        // coming from the second request.
        view.setImageWithURL(second, placeholder());
        QSignalSpy loaded(&view, &ImageView::imageLoaded);
        loader.release();
        QTRY_COMPARE(loaded.count(), 1);
        // Blue belongs to the second URL, so the first answer was not applied.
        QCOMPARE(view.image().toImage().pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(view.imageURL(), second);

        // A picture set by hand is not overwritten by an answer still on its way.
        loader.hold = true;
        view.setImageWithURL(first, placeholder());
        // The green image, set by hand after the request, must stay once the held answer for the
        // first URL is released.
        view.setImage(QPixmap::fromImage(filled(Qt::green)));
        loader.release();
        // Its answer is a queued call: delivered now, it must change nothing.
        QCoreApplication::sendPostedEvents();
        // Still one signal: the stale answer emitted nothing.
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(view.image().toImage().pixelColor(0, 0), QColor(Qt::green));
    }

    void aClosedViewGetsNoAnswer() {
        FakeImageLoader loader;
        const QUrl url(QStringLiteral("http://127.0.0.1/banner.png"));
        loader.setImage(url, filled(Qt::red));
        loader.hold = true;
        auto* view = new ImageView(loader);
        // With this placeholder the view starts with a null image, as the next check requires.
        view->setImageWithURL(url, QStringLiteral("no-such-image"));
        QVERIFY(view->image().isNull());
        // Deleted while its request is still held, so the released answer has no view to reach.
        delete view;
        loader.release();
        // The answer is dropped: nothing is left to run (the sanitizer would catch a use after free).
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
};

QTEST_MAIN(TestImageView)
#include "TestImageView.moc"
