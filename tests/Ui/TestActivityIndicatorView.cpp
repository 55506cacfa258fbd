#include "Ui/ActivityIndicatorView.h"

#include "support/ManualClock.h"

#include <QImage>
#include <QSet>
#include <QTest>

// The phone's spinner: it turns one spoke per step on its clock while it is shown and animating, not otherwise, and
// what it draws turns with it.
class TestActivityIndicatorView : public QObject {
    Q_OBJECT

private:
    static constexpr int kStep = ActivityIndicatorView::kStepMs;

    static QImage picture(ActivityIndicatorView& view) {
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }

private Q_SLOTS:
    void turnsWhileShownAndAnimating() {
        ManualClock clock;
        QWidget host;
        host.resize(100, 100);
        auto* view = new ActivityIndicatorView(clock, ActivityIndicatorView::Style::Gray, &host);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // Stopped: hidden, and the clock moves nothing.
        QVERIFY(view->isHidden());
        QCOMPARE(view->size(), QSize(20, 20));
        clock.advance(10 * kStep);
        QCOMPARE(view->step(), 0);

        view->startAnimating();
        QVERIFY(view->isVisible());
        QVERIFY(view->isAnimating());
        clock.advance(kStep - 1);
        QCOMPARE(view->step(), 0);
        clock.advance(1);
        QCOMPARE(view->step(), 1);
        clock.advance(11 * kStep);
        QCOMPARE(view->step(), 0); // once round
        // Starting again while it turns does not make it turn faster.
        view->startAnimating();
        clock.advance(kStep);
        QCOMPARE(view->step(), 1);

        // Hidden with its window (its row scrolled away, its screen covered): no steps, and it takes up again.
        host.hide();
        clock.advance(5 * kStep);
        QCOMPARE(view->step(), 1);
        QCOMPARE(clock.pendingCount(), 0);
        host.show();
        clock.advance(kStep);
        QCOMPARE(view->step(), 2);

        // Stopped: hidden, and a step already scheduled is dropped, also after a quick start again.
        view->stopAnimating();
        QVERIFY(view->isHidden());
        clock.advance(5 * kStep);
        QCOMPARE(view->step(), 2);
        view->startAnimating();
        view->stopAnimating();
        view->startAnimating();
        clock.advance(kStep);
        QCOMPARE(view->step(), 3);
    }

    void keptShownWhenStoppedIfAsked() {
        ManualClock clock;
        QWidget host;
        auto* view = new ActivityIndicatorView(clock, ActivityIndicatorView::Style::White, &host);
        view->setHidesWhenStopped(false);
        view->show();
        host.show();
        QVERIFY(view->isVisible());
        clock.advance(3 * kStep);
        QCOMPARE(view->step(), 0);
        view->setHidesWhenStopped(true);
        QVERIFY(view->isHidden());
    }

    // Spokes round the centre, fading behind the brightest one, which moves with each step: not a still square.
    void drawsTurningSpokes() {
        ManualClock clock;
        QWidget host;
        auto* view = new ActivityIndicatorView(clock, ActivityIndicatorView::Style::Gray, &host);
        host.show();
        view->startAnimating();
        const QImage first = picture(*view);
        // The centre and the corners stay clear; the spokes leave marks of several shades.
        QCOMPARE(first.pixelColor(10, 10), QColor(Qt::white));
        QCOMPARE(first.pixelColor(0, 0), QColor(Qt::white));
        QSet<QRgb> shades;
        for (int y = 0; y < first.height(); ++y) {
            for (int x = 0; x < first.width(); ++x)
                shades.insert(first.pixel(x, y));
        }
        QVERIFY(shades.size() > 6);
        clock.advance(kStep);
        QVERIFY(picture(*view) != first);
        clock.advance(11 * kStep);
        QCOMPARE(picture(*view), first);
    }
};

QTEST_MAIN(TestActivityIndicatorView)
#include "TestActivityIndicatorView.moc"
