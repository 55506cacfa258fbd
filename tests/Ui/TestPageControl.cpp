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
        QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(190, 18));
        QCOMPARE(control.currentPage(), 1);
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

    void pageStaysInRangeAndSinglePageHides() {
        PageControl control;
        control.setHidesForSinglePage(true);
        control.setNumberOfPages(4);
        control.show();
        QVERIFY(control.isVisible());
        control.setCurrentPage(9);
        QCOMPARE(control.currentPage(), 3);
        control.setNumberOfPages(1);
        QCOMPARE(control.currentPage(), 0);
        QVERIFY(!control.isVisible());
        control.setCurrentPage(-2);
        QCOMPARE(control.currentPage(), 0);
    }
};

QTEST_MAIN(TestPageControl)
#include "TestPageControl.moc"
