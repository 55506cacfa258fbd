#include "Ui/Switch.h"

#include <QSignalSpy>
#include <QTest>

class TestSwitch : public QObject {
    Q_OBJECT

private Q_SLOTS:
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
    }
};

QTEST_MAIN(TestSwitch)
#include "TestSwitch.moc"
