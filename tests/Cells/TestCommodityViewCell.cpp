/*
 * Tests the product row inside a window from a ScreenFixture that is made fresh for each test.
 * shownCell parents a new cell to the fixture's hub at the row's full height, so the hub owns it
 * and no test deletes it. It returns null when the window cannot open, which each test checks
 * first.
 */
#include "Cells/CommodityViewCell.h"

#include "Cells/CommodityViewCelldelegate.h"
#include "Tools/Theme.h"
#include "Ui/Animator.h"
#include "Ui/RotatableImageView.h"
#include "support/ScreenFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {
// Records each tag the cell reports for a buy tap, in order.
class Buys : public CommodityViewCelldelegate {
public:
    QList<int> tags;
    void CommodityViewCellBtnActionWithTag(int tag) override { tags.append(tag); }
};
} // namespace

// A product row: its open and closed looks, and its buy button, which a tap on the station's caption reaches.
class TestCommodityViewCell : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScreenFixture> m_f;

    CommodityViewCell* shownCell() {
        if (!m_f->openWindow())
            return nullptr;
        CommodityViewCell* cell = CommodityViewCell::create();
        cell->setParent(m_f->hub());
        cell->setGeometry(0, 0, 320, CommodityViewCell::kHeight);
        cell->show();
        return cell;
    }

private Q_SLOTS:
    void init() { m_f = std::make_unique<ScreenFixture>(); }
    void cleanup() { m_f.reset(); }

    void openAndClosedLooks() {
        CommodityViewCell* cell = shownCell();
        QVERIFY(cell);
        QCOMPARE(cell->backgroundColor().alpha(), 0);
        QVERIFY(cell->OffView->isVisible());
        QVERIFY(!cell->OpenImage->isVisible());
        QCOMPARE(cell->ArrowImageView->angle(), 0.0);

        cell->showAttached(true, false);
        QVERIFY(!cell->OffView->isVisible());
        QVERIFY(cell->OpenImage->isVisible());
        QCOMPARE(cell->ArrowImageView->angle(), 90.0);

        // A tap turns the arrow from where it pointed.
        cell->showAttached(false, true);
        // An animated change starts turning from the current 90 degrees instead of jumping to the
        // end.
        QVERIFY(cell->ArrowImageView->isTurning());
        QCOMPARE(cell->ArrowImageView->angle(), 90.0);
        // Finishing the animations lands the arrow at the closed angle of 0.
        Animator::finishAll();
        QCOMPARE(cell->ArrowImageView->angle(), 0.0);
        cell->showAttached(true, true);
        QVERIFY(cell->ArrowImageView->isTurning());
        // Reused halfway, the cell starts closed and still.
        cell->prepareForReuse();
        QVERIFY(!cell->ArrowImageView->isTurning());
        QCOMPARE(cell->ArrowImageView->angle(), 0.0);
        QVERIFY(cell->OffView->isVisible());
        QCOMPARE(Animator::runningCount(), 0);
    }

    void buyCaptionPassesTheTap() {
        CommodityViewCell* cell = shownCell();
        QVERIFY(cell);
        Buys buys;
        cell->delegate = &buys;
        Theme::setTag(cell->BuyBtn, 7);
        cell->Lab_4->setText(QStringLiteral("立即购买"));
        const QPoint onCaption = cell->Lab_4->mapTo(m_f->window(), cell->Lab_4->rect().center());
        // The click goes to the window at the caption's position, so whatever sits at that point
        // receives it; the delegate must still see the button's tag 7.
        QTest::mouseClick(m_f->window()->windowHandle(), Qt::LeftButton, {}, onCaption);
        QTRY_COMPARE(buys.tags, QList<int>{7});
        QVERIFY(cell->BuyBtn->geometry().right() < cell->width());
        QVERIFY(cell->TitleLab->geometry().right() < cell->BuyBtn->geometry().left());
    }
};

QTEST_MAIN(TestCommodityViewCell)
#include "TestCommodityViewCell.moc"
