#include "Ui/Switch.h"

#include "support/ManualClock.h"
#include "Ui/ToolkitClock.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

class TestSwitch : public QObject {
    Q_OBJECT

private:
    // The knob slides on it.
    ManualClock m_clock;

    // The middle of the knob as drawn: the centre of the widest white run across the switch's middle row.
    static int knobCentre(Switch& sw) {
        const QImage image = sw.grab().toImage();
        const int y = image.height() / 2;
        int best = 0;
        int bestCentre = -1;
        int run = 0;
        for (int x = 0; x <= image.width(); ++x) {
            const bool white = x < image.width() && image.pixelColor(x, y).lightness() > 245;
            if (white) {
                ++run;
                continue;
            }
            if (run > best) {
                best = run;
                bestCentre = x - run / 2;
            }
            run = 0;
        }
        return bestCentre;
    }

private Q_SLOTS:
    void initTestCase() { ToolkitClock::install(&m_clock); }
    void cleanupTestCase() { ToolkitClock::install(nullptr); }

    void onlyTapsAreReported() {
        Switch sw;
        sw.show();
        QSignalSpy changed(&sw, &Switch::valueChanged);
        QSignalSpy toggled(&sw, &QAbstractButton::toggled);
        sw.setOn(true);
        QVERIFY(sw.isOn());
        sw.setOn(false, true);
        QVERIFY(!sw.isOn());
        QCOMPARE(changed.count(), 0);
        QCOMPARE(toggled.count(), 0);

        QTest::mouseClick(&sw, Qt::LeftButton);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toBool(), true);
        QVERIFY(sw.isOn());
        sw.click();
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(1).at(0).toBool(), false);

        sw.setEnabled(false);
        QTest::mouseClick(&sw, Qt::LeftButton);
        QCOMPARE(changed.count(), 2);
        m_clock.advance(Switch::kSlideMs);
    }

    // Animated, the state changes at once and the knob slides over kSlideMs of the toolkit's clock; without the
    // flag it is at its end at once.
    void knobSlidesOnlyWhenAnimated_data() {
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("animated");
        QTest::newRow("on, animated") << true << true;
        QTest::newRow("off, animated") << false << true;
        QTest::newRow("on, at once") << true << false;
        QTest::newRow("off, at once") << false << false;
    }

    void knobSlidesOnlyWhenAnimated() {
        QFETCH(bool, on);
        QFETCH(bool, animated);
        Switch sw;
        sw.setOn(!on);
        sw.show();
        const qreal from = on ? 0 : 1;
        const qreal to = on ? 1 : 0;
        const int fromCentre = knobCentre(sw);
        QCOMPARE(sw.knobPosition(), from);

        sw.setOn(on, animated);
        QCOMPARE(sw.isOn(), on);
        QCOMPARE(sw.isMoving(), animated);
        QCOMPARE(sw.knobPosition(), animated ? from : to);

        m_clock.advance(Switch::kSlideMs / 2);
        const qreal middle = sw.knobPosition();
        const int middleCentre = knobCentre(sw);
        if (animated) {
            // On its way, and drawn where it is.
            QVERIFY2(middle > 0.2 && middle < 0.95, qPrintable(QString::number(middle)));
            const int expected = qRound(fromCentre + (on ? 1 : -1) * qAbs(middle - from) * 20);
            QVERIFY2(qAbs(middleCentre - expected) <= 2,
                     qPrintable(QStringLiteral("knob at %1, expected %2").arg(middleCentre).arg(expected)));
        } else {
            QCOMPARE(middle, to);
        }

        m_clock.advance(Switch::kSlideMs - Switch::kSlideMs / 2);
        QCOMPARE(sw.knobPosition(), to);
        QVERIFY(!sw.isMoving());
        QCOMPARE(knobCentre(sw), fromCentre + (on ? 20 : -20));
        // Nothing more falls due: the motion has ended.
        QCOMPARE(m_clock.pendingCount(), 0);
    }

    void tapSlidesAndAChangeMidwayTurnsBack() {
        Switch sw;
        sw.show();
        QTest::mouseClick(&sw, Qt::LeftButton);
        QVERIFY(sw.isOn());
        QVERIFY(sw.isMoving());
        m_clock.advance(Switch::kSlideMs / 2);
        const qreal midway = sw.knobPosition();
        QVERIFY(midway > 0 && midway < 1);
        // Back from where it is, not from the far end.
        sw.setOn(false, true);
        m_clock.advance(16);
        QVERIFY(sw.knobPosition() < midway);
        // Without the flag it stops where it belongs at once, and no frame of the slide moves it any more.
        sw.setOn(true, false);
        QCOMPARE(sw.knobPosition(), 1.0);
        QVERIFY(!sw.isMoving());
        m_clock.advance(Switch::kSlideMs);
        QCOMPARE(sw.knobPosition(), 1.0);
        // Animated to the state it already shows: nothing moves.
        sw.setOn(true, true);
        QVERIFY(!sw.isMoving());
    }
};

QTEST_MAIN(TestSwitch)
#include "TestSwitch.moc"
