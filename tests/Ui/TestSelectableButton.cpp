#include "Ui/SelectableButton.h"

#include <QSignalSpy>
#include <QTest>

// A tap reports and leaves the selected state to the code that owns the button.
class TestSelectableButton : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tapsDoNotChangeTheState() {
        SelectableButton button;
        button.resize(44, 44);
        QSignalSpy clicked(&button, &QAbstractButton::clicked);
        QSignalSpy toggled(&button, &QAbstractButton::toggled);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicked.size(), 1);
        QVERIFY(!button.isSelected());
        button.setSelected(true);
        QVERIFY(button.isSelected());
        QVERIFY(button.isChecked()); // the icon's On pixmap shows
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicked.size(), 2);
        QVERIFY(button.isSelected());
        QCOMPARE(toggled.size(), 1); // only the code's change
    }
};

QTEST_MAIN(TestSelectableButton)
#include "TestSelectableButton.moc"
