/*
 * Qt Test cases for FirstPaint::before and FirstPaint::after, which tie work to a widget's first
 * paint. Canvas counts its paints, can log each one to a shared list, and fills itself with a set
 * colour, so the cases can check the order of logged entries and sample what was drawn.
 * Before-work runs once ahead of the first paint and its effect is painted. After-work runs once
 * after it. Nothing runs for a widget that is never painted, and after-work still pending when the
 * widget is destroyed does not run.
 */
#include "Ui/FirstPaint.h"

#include <QPainter>
#include <QTest>
#include <QWidget>

#include <memory>

namespace {
// Records its paints and paints in the colour it is given.
class Canvas : public QWidget {
public:
    QColor colour = Qt::white;
    // Incremented on each paint event; read to confirm that repaint() painted at once.
    int paints = 0;
    // Optional and not owned. When set, each paint appends "paint" so its place between "before"
    // and "after" can be checked.
    QStringList* log = nullptr;

protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        if (log)
            log->append(QStringLiteral("paint"));
        QPainter(this).fillRect(rect(), colour);
    }
};
} // namespace

class TestFirstPaint : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void workRunsOnceAroundTheFirstPaint() {
        QStringList log;
        Canvas canvas;
        canvas.log = &log;
        canvas.resize(40, 40);
        FirstPaint::before(&canvas, [&] {
            log.append(QStringLiteral("before"));
            // What the work sets is drawn by the paint it precedes.
            canvas.colour = Qt::red;
        });
        FirstPaint::after(&canvas, [&] { log.append(QStringLiteral("after")); });
        // Registering alone runs nothing; the work waits for the first paint.
        QVERIFY(log.isEmpty());

        canvas.show();
        // After-work may run some time after the paint, so this waits until a third entry appears.
        QTRY_COMPARE(log.value(2), QStringLiteral("after"));
        QCOMPARE(log.mid(0, 2), QStringList({QStringLiteral("before"), QStringLiteral("paint")}));
        QCOMPARE(canvas.grab().toImage().pixelColor(20, 20), QColor(Qt::red));

        // A second paint, followed by event processing, must not run either piece of work again.
        canvas.repaint();
        QCoreApplication::processEvents();
        QCOMPARE(log.count(QStringLiteral("before")), 1);
        QCOMPARE(log.count(QStringLiteral("after")), 1);
    }

    void undrawnWidgetRunsNothing() {
        bool ran = false;
        {
            Canvas canvas;
            FirstPaint::before(&canvas, [&] { ran = true; });
            FirstPaint::after(&canvas, [&] { ran = true; });
            // The canvas is never shown, so there is no paint to run the work, and after it is
            // destroyed nothing is left to run.
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        QVERIFY(!ran);
    }

    void workAfterAPaintIsDroppedWithTheWidget() {
        bool ran = false;
        auto canvas = std::make_unique<Canvas>();
        canvas->show();
        QVERIFY(QTest::qWaitForWindowExposed(canvas.get()));
        FirstPaint::after(canvas.get(), [&] { ran = true; });
        const int paints = canvas->paints;
        // repaint() paints at once, so the after-work is due before the canvas is destroyed.
        // Destroying it must then drop that work.
        canvas->repaint();
        QCOMPARE(canvas->paints, paints + 1);
        canvas.reset();
        QCoreApplication::processEvents();
        QVERIFY(!ran);
    }
};

QTEST_MAIN(TestFirstPaint)
#include "TestFirstPaint.moc"
