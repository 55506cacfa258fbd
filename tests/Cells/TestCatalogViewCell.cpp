#include "Cells/CatalogViewCell.h"

#include "Cells/CatalogViewCellDelegate.h"
#include "Tools/Theme.h"
#include "Ui/SelectableButton.h"

#include <QLabel>
#include <QTest>

#include <memory>

namespace {
class RecordingDelegate : public CatalogViewCellDelegate {
public:
    QList<QAbstractButton*> taps;
    void CollectBtndidSelectRowAtIndex(QAbstractButton* sender) override { taps.append(sender); }
};
} // namespace

// The category row: its star goes to the delegate, if any; what a row shows of a category.
class TestCatalogViewCell : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void starTapReachesTheDelegateOnly() {
        std::unique_ptr<CatalogViewCell> cell(CatalogViewCell::create());
        QVERIFY(cell->TitleLab && cell->CollectBtn);
        QCOMPARE(cell->reuseIdentifier(), QStringLiteral("CatalogViewCell"));
        cell->showCategory(QStringLiteral("点卡"), false, 3);
        cell->show();

        // Without a delegate a tap does nothing, not even to the star.
        QTest::mouseClick(cell->CollectBtn, Qt::LeftButton);
        QVERIFY(!cell->CollectBtn->isSelected());

        RecordingDelegate delegate;
        cell->delegate = &delegate;
        QTest::mouseClick(cell->CollectBtn, Qt::LeftButton);
        QCOMPARE(delegate.taps.size(), 1);
        QCOMPARE(delegate.taps.first(), cell->CollectBtn);
        QCOMPARE(Theme::tagOf(delegate.taps.first()), 3);
        // The screen changes the star once the station has agreed, not the tap.
        QVERIFY(!cell->CollectBtn->isSelected());
    }

    void showsWhatTheScreenSets() {
        std::unique_ptr<CatalogViewCell> cell(CatalogViewCell::create());
        cell->showCategory(QStringLiteral("<b>网游</b> %1"), true, 1);
        QCOMPARE(cell->TitleLab->text(), QStringLiteral("<b>网游</b> %1"));
        QCOMPARE(cell->TitleLab->textFormat(), Qt::PlainText);
        QVERIFY(!cell->CollectBtn->isHidden());
        QVERIFY(cell->CollectBtn->isSelected());

        // Drawn again for a row without a star (the root): nothing of the last row stays.
        cell->showCategory(QString(QStringLiteral("长")).repeated(100000));
        QVERIFY(cell->CollectBtn->isHidden());
        QVERIFY(!cell->CollectBtn->isSelected());
        QCOMPARE(cell->TitleLab->geometry(), QRect(15, 12, 244, 20));
        QVERIFY(cell->TitleLab->text().size() <= CatalogViewCell::kTitleShown);
    }
};

QTEST_MAIN(TestCatalogViewCell)
#include "TestCatalogViewCell.moc"
