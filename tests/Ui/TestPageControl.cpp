/*
 * Drives a page-dot control with simulated clicks: a click right or left of the current dot moves
 * one page and emits currentPageChanged, while pages set from code are clamped and emit nothing.
 * With a thousand dots, the current one is found in the grabbed image before the test taps beside
 * it.
 */
#include "Ui/PageControl.h"

#include <QSignalSpy>
#include <QTest>

class TestPageControl : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tapsMoveOnePageWithinBounds() {
        PageControl control;
        control.resize(200, 37);
        control.setNumberOfPages(3);
        control.show();
        QSignalSpy changed(&control, &PageControl::currentPageChanged);
        // x=190 on the 200-wide control lies right of the dots, which asks for the next page.
        QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(190, 18));
        QCOMPARE(control.currentPage(), 1);
        // The second click reaches page 2, the last of three. The third finds no next page, so it
        // neither moves nor emits, and the spy holds 2.
        QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(190, 18));
        QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(190, 18));
        QCOMPARE(control.currentPage(), 2);
        QCOMPARE(changed.count(), 2);
        QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(5, 18));
        QCOMPARE(control.currentPage(), 1);
        QCOMPARE(changed.count(), 3);
        // Set from code: no signal.
        control.setCurrentPage(0);
        QCOMPARE(changed.count(), 3);
    }

    void currentDotStaysInViewAmongMany_data() {
        QTest::addColumn<int>("page");
        QTest::newRow("first") << 0;
        QTest::newRow("middle") << 500;
        QTest::newRow("last") << 999;
    }

    // More dots than fit: the row moves so that the current one shows, and a tap beside it still moves one page.
    void currentDotStaysInViewAmongMany() {
        QFETCH(int, page);
        PageControl control;
        control.resize(200, 37);
        control.setNumberOfPages(1000);
        control.setCurrentPage(page);
        control.show();
        QVERIFY(QTest::qWaitForWindowExposed(&control));
        const QImage drawn = control.grab().toImage();
        int current = -1;
        for (int x = 0; x < drawn.width() && current < 0; ++x) {
            // The current dot is taken to be drawn pure white and the others not, so the first
            // such pixel on row 18 is the current dot's left side.
            if (drawn.pixelColor(x, 18) == QColor(Qt::white))
                current = x;
        }
        QVERIFY(current >= 0);
        QSignalSpy changed(&control, &PageControl::currentPageChanged);
        // Ten pixels right of that left side asks for the next page. Page 999 has none, so its tap
        // goes six pixels left and asks for 998.
        const int beside = page == 999 ? current - 6 : current + 10;
        QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(beside, 18));
        QCOMPARE(control.currentPage(), page == 999 ? 998 : page + 1);
        QCOMPARE(changed.count(), 1);
    }

    void pageStaysInRangeAndSinglePageHides() {
        PageControl control;
        control.setHidesForSinglePage(true);
        control.setNumberOfPages(4);
        control.show();
        QVERIFY(control.isVisible());
        // 9 is past the last of 4 pages and is clamped to 3. Likewise, -2 below comes back as 0.
        control.setCurrentPage(9);
        QCOMPARE(control.currentPage(), 3);
        // Shrinking to one page pulls the current page down to 0 and, with hidesForSinglePage on,
        // hides the control.
        control.setNumberOfPages(1);
        QCOMPARE(control.currentPage(), 0);
        QVERIFY(!control.isVisible());
        control.setCurrentPage(-2);
        QCOMPARE(control.currentPage(), 0);
    }
};

QTEST_MAIN(TestPageControl)
#include "TestPageControl.moc"
