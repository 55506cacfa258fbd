#include "Ui/RotatableImageView.h"

#include "Ui/Animator.h"

#include <QImage>
#include <QPainter>
#include <QTest>

namespace {
// A bar along the top edge: turned a quarter clockwise, it runs down the right edge.
QPixmap topBar() {
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter(&image).fillRect(QRect(0, 0, 20, 4), Qt::red);
    return QPixmap::fromImage(image);
}
} // namespace

class TestRotatableImageView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void turnsAboutItsCentre() {
        RotatableImageView view;
        view.resize(20, 20);
        view.setImage(topBar());
        QCOMPARE(QColor(view.grab().toImage().pixel(10, 1)), QColor(Qt::red));
        view.setAngle(90);
        const QImage turned = view.grab().toImage();
        QCOMPARE(QColor(turned.pixel(18, 10)), QColor(Qt::red));
        QVERIFY(qAlpha(turned.pixel(10, 1)) == 0);
    }

    void turnsOverTime() {
        RotatableImageView view;
        view.turnTo(90, 300);
        QVERIFY(view.isTurning());
        QCOMPARE(view.angle(), 0.0);
        Animator::finishAll();
        QCOMPARE(view.angle(), 90.0);
        QVERIFY(!view.isTurning());

        // Set while turning: the turn stops where it is told, at once.
        view.turnTo(0, 300);
        view.setAngle(45);
        QVERIFY(!view.isTurning());
        QCOMPARE(Animator::runningCount(), 0);
        QCOMPARE(view.angle(), 45.0);
    }
};

QTEST_MAIN(TestRotatableImageView)
#include "TestRotatableImageView.moc"
