#include "Ui/KineticScroll.h"

#include "support/Finger.h"
#include "support/ScreenDriver.h"

#include <QLabel>
#include <QListWidget>
#include <QTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QTest>

#include <functional>
#include <memory>

namespace {
using AreaMaker = std::function<QAbstractScrollArea*()>;

QString longText() {
    QStringList lines;
    for (int i = 0; i < 120; ++i)
        lines.append(QStringLiteral("第 %1 行：本站将于凌晨进行系统升级，期间暂停交易。").arg(i));
    return lines.join(QLatin1Char('\n'));
}
} // namespace

Q_DECLARE_METATYPE(AreaMaker)

// Every view that scrolls is dragged like the lists, with their indicator and without a scroll bar.
class TestKineticScroll : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void dragsShowTheIndicatorNeverABar_data() {
        QTest::addColumn<AreaMaker>("make");
        QTest::newRow("scroll area") << AreaMaker([] {
            auto* area = new QScrollArea;
            auto* label = new QLabel(longText());
            label->resize(label->sizeHint());
            area->setWidget(label);
            return area;
        });
        QTest::newRow("text view") << AreaMaker([] {
            auto* text = new QTextEdit;
            text->setPlainText(longText());
            return text;
        });
        QTest::newRow("list") << AreaMaker([] {
            auto* list = new QListWidget;
            list->addItems(longText().split(QLatin1Char('\n')));
            return list;
        });
    }

    void dragsShowTheIndicatorNeverABar() {
        QFETCH(AreaMaker, make);
        std::unique_ptr<QAbstractScrollArea> area(make());
        KineticScroll* scroll = KineticScroll::install(area.get());
        QCOMPARE(KineticScroll::install(area.get()), scroll);
        QCOMPARE(KineticScroll::of(area.get()), scroll);
        QCOMPARE(area->viewport()->findChildren<KineticScroll*>().size(), 1);
        area->resize(320, 400);
        area->show();
        QVERIFY(QTest::qWaitForWindowExposed(area.get()));
        QScrollBar* bar = area->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QVERIFY(!bar->isVisible());
        QVERIFY(!area->horizontalScrollBar()->isVisible());
        QCOMPARE(area->viewport()->width(), area->contentsRect().width());
        QVERIFY(!scroll->indicator()->isVisible());

        // The content follows the finger, the indicator shows on the right edge while it moves...
        Finger finger(area->viewport());
        finger.press(QPoint(100, 350));
        finger.moveTo(QPoint(100, 100));
        // As far as the finger went (the content catches up at the pace of the screen), not a line or a row per
        // pixel.
        QTRY_VERIFY2(qAbs(bar->value() - 250) <= 30, qPrintable(QString::number(bar->value())));
        QVERIFY(scroll->isScrolling());
        QVERIFY(scroll->indicator()->isVisible());
        QVERIFY(scroll->indicator()->geometry().right() >= area->viewport()->width() - 6);
        QVERIFY(scroll->indicator()->width() <= 4);
        // ...and fades once the content rests (the flight itself is measured below, with a finger of known pace:
        // mouse events carry the machine's time, which load stretches).
        finger.release(QPoint(100, 60));
        QVERIFY(ScreenDriver::waitForTransitions());
        QVERIFY(!scroll->isScrolling());
        QTRY_VERIFY(!scroll->indicator()->isVisible());
        QVERIFY(!bar->isVisible());

        // Keys and the wheel move the hidden bar: the indicator shows too.
        const int before = bar->value();
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QVERIFY(bar->value() < before);
        QVERIFY(scroll->indicator()->isVisible());
    }

    void flickFliesOnByThePace_data() { dragsShowTheIndicatorNeverABar_data(); }

    // Let go while moving, the content flies on, the further the faster the finger went, and rests inside the
    // content. The finger's pace is the time stamps of its moves (the scroller's own input), so a loaded machine
    // neither lengthens nor shortens the flight.
    void flickFliesOnByThePace() {
        QFETCH(AreaMaker, make);
        std::unique_ptr<QAbstractScrollArea> area(make());
        KineticScroll* scroll = KineticScroll::install(area.get());
        area->resize(320, 400);
        area->show();
        QVERIFY(QTest::qWaitForWindowExposed(area.get()));
        QScrollBar* bar = area->verticalScrollBar();
        QScroller* scroller = scroll->scroller();
        // A finger moving up 20 points every msPerStep, eight times, and let go on the ninth step.
        auto flick = [&](qint64 msPerStep) {
            bar->setValue(0);
            qint64 at = 1000;
            QPointF finger(100, 300);
            scroller->handleInput(QScroller::InputPress, finger, at);
            for (int step = 0; step < 8; ++step) {
                finger.ry() -= 20;
                const int before = bar->value();
                scroller->handleInput(QScroller::InputMove, finger, at += msPerStep);
                // The content follows at the pace of the screen; the first step only starts the drag.
                if (step > 0 && !QTest::qWaitFor([&] { return bar->value() != before; }))
                    return -1;
            }
            const int released = bar->value();
            finger.ry() -= 20;
            scroller->handleInput(QScroller::InputRelease, finger, at + msPerStep);
            return released;
        };

        const int slowReleased = flick(60);
        QVERIFY2(slowReleased >= 100, qPrintable(QString::number(slowReleased)));
        QVERIFY(ScreenDriver::waitForTransitions());
        QVERIFY(!scroll->isScrolling());
        const int slowFlight = bar->value() - slowReleased;
        const int fastReleased = flick(20);
        QCOMPARE(fastReleased, slowReleased);
        QVERIFY(ScreenDriver::waitForTransitions());
        QVERIFY(!scroll->isScrolling());
        const int fastFlight = bar->value() - fastReleased;
        QVERIFY2(slowFlight > 0 && fastFlight > 4 * slowFlight,
                 qPrintable(QStringLiteral("%1 %2").arg(QString::number(slowFlight), QString::number(fastFlight))));
        QVERIFY(bar->value() <= bar->maximum());
    }

    // Content that fits moves not and shows no indicator.
    void contentThatFitsStaysPut() {
        QTextEdit text;
        text.setPlainText(QStringLiteral("请填写您的意见"));
        KineticScroll* scroll = KineticScroll::install(&text);
        text.resize(300, 160);
        text.show();
        QVERIFY(QTest::qWaitForWindowExposed(&text));
        QCOMPARE(text.verticalScrollBar()->maximum(), 0);
        Finger finger(text.viewport());
        finger.press(QPoint(100, 120));
        finger.moveTo(QPoint(100, 20));
        finger.release();
        QVERIFY(ScreenDriver::waitForTransitions());
        QCOMPARE(text.verticalScrollBar()->value(), 0);
        QVERIFY(!scroll->indicator()->isVisible());
    }
};

QTEST_MAIN(TestKineticScroll)
#include "TestKineticScroll.moc"
