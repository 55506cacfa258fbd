/*
 * Checks the PayLoading overlay that PayLoading::init creates. Once shown, the overlay sits on the
 * top view controller and is centred in the whole window. It sits over a Backdrop that covers that
 * controller and takes every tap. Dismissing it removes the backdrop at once and the overlay soon
 * after. A fresh ScreenFixture per test, built in init and dropped in cleanup, gives each test its
 * own window, so no overlay or backdrop carries over. The second test shows that each overlay
 * brings its own backdrop, and that closing the screen beneath also takes away an overlay still up
 * on it.
 */
#include "Tools/PayLoading.h"

#include "Tools/Backdrop.h"
#include "Ui/NavigationController.h"
#include "Ui/Window.h"
#include "support/ScreenFixture.h"

#include <QPushButton>
#include <QTest>

#include <memory>

class TestPayLoading : public QObject {
    Q_OBJECT

private:
    // Rebuilt before every test function and data row, and destroyed after it, so each one starts
    // from a new window.
    std::unique_ptr<ScreenFixture> m_f;

private Q_SLOTS:
    void init() { m_f = std::make_unique<ScreenFixture>(); }
    void cleanup() { m_f.reset(); }

    // Expected centres: 320 / 2 = 160 across, and 568 / 2 = 284 or 480 / 2 = 240 down. The overlay
    // is centred in the whole window, not in the area below the navigation bar.
    void showsCentredOverItsOwnBackdrop_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("middle");
        QTest::newRow("tall phone") << QSize(320, 568) << 284;
        QTest::newRow("short phone") << QSize(320, 480) << 240;
    }

    void showsCentredOverItsOwnBackdrop() {
        QFETCH(QSize, screen);
        QFETCH(int, middle);
        QVERIFY(m_f->openWindow(screen));
        // A QPointer turns null when the overlay is deleted, which is how the end of the test
        // observes deletion.
        QPointer<PayLoading> overlay = PayLoading::init();
        QVERIFY(overlay->backView);
        QVERIFY(overlay->testAttribute(Qt::WA_TranslucentBackground));
        overlay->show();
        ViewController* top = m_f->window()->topViewController();
        QCOMPARE(overlay->parentWidget(), top);
        QCOMPARE(overlay->mapTo(m_f->window(), QPoint(overlay->width() / 2, overlay->height() / 2)),
                 QPoint(160, middle));
        QPointer<Backdrop> backdrop = overlay->backdrop();
        // The backdrop fills the controller the overlay is parented to, so taps anywhere on that
        // screen land on it.
        QCOMPARE(backdrop->geometry(), top->rect());
        QCOMPARE(backdrop->opacity(), 0.05);
        // The rounded box clips its content.
        QVERIFY(!overlay->backView->mask().isEmpty());
        QVERIFY(!overlay->backView->mask().contains(QPoint(0, 0)));
        // Nothing beneath is reachable, the navigation bar included.
        QCOMPARE(m_f->window()->childAt(QPoint(20, 40)), backdrop.data());

        // Dismissing deletes the backdrop at once. The overlay may still exist, hidden, until its
        // deferred deletion runs, so only the overlay is waited for with QTRY_VERIFY.
        overlay->dismiss();
        QVERIFY(!backdrop);
        QVERIFY(!overlay || !overlay->isVisible());
        QTRY_VERIFY(!overlay);
    }

    void eachOverlayBringsAndTakesItsOwnBackdrop() {
        QVERIFY(m_f->openWindow());
        auto* presented = new ViewController;
        m_f->hub()->presentViewController(presented, false);
        // The presented controller must finish its transition before it counts as the top
        // controller that a new overlay attaches to.
        QVERIFY(ScreenDriver::waitForTransitions());

        QPointer<PayLoading> first = PayLoading::init();
        first->show();
        QPointer<Backdrop> firstBackdrop = first->backdrop();
        QCOMPARE(first->parentWidget(), presented);
        first->dismiss();
        QVERIFY(!firstBackdrop);

        QPointer<PayLoading> second = PayLoading::init();
        second->show();
        QPointer<Backdrop> secondBackdrop = second->backdrop();
        QVERIFY(secondBackdrop);
        // Only one backdrop remains on the presented screen after the second show, because the
        // first overlay's dismiss took its own backdrop with it.
        QCOMPARE(presented->findChildren<Backdrop*>().size(), 1);
        // The top-most screen going away takes the overlay with it.
        presented->dismissViewController(false);
        QVERIFY(ScreenDriver::waitForTransitions());
        // The overlay goes only after the dismiss transition completes, so its deletion is awaited
        // rather than checked at once.
        QTRY_VERIFY(!second);
        QVERIFY(!secondBackdrop);
    }
};

QTEST_MAIN(TestPayLoading)
#include "TestPayLoading.moc"
