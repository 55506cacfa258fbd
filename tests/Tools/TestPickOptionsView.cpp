/*
 * Exercises PickOptionsView, a picker that slides up over the window's content area with a wheel
 * list, a toolbar confirm button and an optional delete button. Each test opens a picker through
 * open(), which routes the delete callback into m_deletions and the row report into m_delegate;
 * init clears both. Tests act through the named buttons or through BtnAction, where 99 confirms
 * and 199 deletes. Confirming reports the wheel row with 0 as ForNumber, then sets isDismissing
 * and lets the picker delete itself, so tests track it with QPointer and wait for it to vanish.
 * Taps made while it is closing, or on its veil, must do nothing.
 */
#include "Tools/PickOptionsView.h"
#include "Ui/KineticScroll.h"
#include "Ui/Window.h"

#include <QImage>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {
// Stores each PickOptionsViewSelectRow call as a (row, ForNumber) pair in call order, so a test
// compares the whole history in one check, including that nothing was reported.
struct RecordingDelegate : QObject, PickOptionsViewdelegate {
    void PickOptionsViewSelectRow(int row, int ForNumber) override { calls.append({row, ForNumber}); }
    QList<std::pair<int, int>> calls;
};

// One call of the delete callback: the row removed and the list the picker says is left.
struct Deletion {
    int row;
    QStringList remaining;
};

using Rows = std::optional<QStringList>;
} // namespace

// Lets the optional list be a QTest data column. An empty optional means the picker gets no list
// at all, which is distinct from an empty list.
Q_DECLARE_METATYPE(Rows)

class TestPickOptionsView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void slidesUpOverTheWindow();
    void chosenRowStandsApartFromTheToolbar();
    void confirmReportsWheelRow_data();
    void confirmReportsWheelRow();
    void confirmOnEmptyListClosesWithoutReport_data();
    void confirmOnEmptyListClosesWithoutReport();
    void deleteRow_data();
    void deleteRow();
    void deleteButtonOnlyWhenAsked();
    void tapsWhileClosingAreIgnored();
    void deletedDelegateIsNotCalled();
    void veilSwallowsTaps();

private:
    // Opens a picker wired to this object's recorder and deletion list. The delete button appears
    // only when withDelete is true.
    PickOptionsView* open(const Rows& rows, bool withDelete = false);

    std::unique_ptr<Window> m_window;
    // Lives as long as the test object, and init clears its calls, so each test sees only its own
    // reports.
    RecordingDelegate m_delegate;
    QList<Deletion> m_deletions;
};

void TestPickOptionsView::init() {
    // A new shown window per test. Pickers place themselves in its content area, as
    // slidesUpOverTheWindow checks, so they need no parent here.
    m_window = std::make_unique<Window>();
    m_window->show();
    m_delegate.calls.clear();
    m_deletions.clear();
}

void TestPickOptionsView::cleanup() {
    m_window.reset();
}

PickOptionsView* TestPickOptionsView::open(const Rows& rows, bool withDelete) {
    // No parent is given and the pointer is never deleted by the tests: the picker attaches itself
    // when shown and removes itself after closing.
    auto* picker = new PickOptionsView(rows);
    picker->ShowDeleteBtn(withDelete);
    // Copies the row and the remaining list at call time, so later edits to the picker's list
    // cannot change what was recorded.
    picker->setDeleteBtnAction([this](int row, const QStringList& remaining) { m_deletions.append({row, remaining}); });
    picker->setDelegate(&m_delegate);
    picker->show();
    return picker;
}

// Layout for a content area of height H: the wheel is 216 high with its top at H - 216, and the
// 44-high toolbar sits right above it at H - 216 - 44 = H - 260.
void TestPickOptionsView::slidesUpOverTheWindow() {
    QPointer<PickOptionsView> picker = open(QStringList{"a", "b"});
    const QSize area = m_window->contentArea()->size();
    QCOMPARE(picker->parentWidget(), m_window->contentArea());
    QCOMPARE(picker->geometry(), QRect(QPoint(0, 0), area));
    // Starts below the bottom edge, ends with the wheel on it and the toolbar on top of the wheel.
    QCOMPARE(picker->toolBar()->y(), area.height());
    QTRY_COMPARE(picker->pickerView()->geometry(), QRect(0, area.height() - 216, area.width(), 216));
    QCOMPARE(picker->toolBar()->geometry(), QRect(0, area.height() - 260, area.width(), 44));
    QCOMPARE(picker->pickerView()->currentRow(), 0);
    QCOMPARE(picker->pickerView()->item(1)->text(), QStringLiteral("b"));
    // Confirms so the picker closes and deletes itself before cleanup destroys the window.
    picker->BtnAction(99);
    QTRY_VERIFY(!picker);
}

void TestPickOptionsView::chosenRowStandsApartFromTheToolbar() {
    QPointer<PickOptionsView> picker = open(QStringList{"a", "b"});
    QListWidget* wheel = picker->pickerView();
    QTRY_COMPARE(wheel->y(), m_window->contentArea()->height() - 216);
    // The wheel's viewport and the toolbar are grabbed separately, so each sample comes from one
    // widget's own drawing.
    const QImage wheelImage = wheel->viewport()->grab().toImage();
    const QColor toolBar = picker->toolBar()->grab().toImage().pixelColor(30, 5);
    const QRect chosen = wheel->visualItemRect(wheel->item(0));
    // Both rows are sampled at x 5, at the vertical centre of each row, so the only difference
    // between the samples is whether the row is the chosen one.
    const QColor band = wheelImage.pixelColor(5, chosen.center().y());
    const QColor other = wheelImage.pixelColor(5, wheel->visualItemRect(wheel->item(1)).center().y());
    // A light band, not the toolbar's blue, and not the plain rows' white either.
    QVERIFY2(band.lightness() > 200, qPrintable(band.name()));
    QVERIFY(band != toolBar);
    QVERIFY(band != other);
    QCOMPARE(other, QColor(Qt::white));
    QCOMPARE(toolBar, QColor(56, 144, 209));
    // Many rows are dragged through like the lists, never with a scroll bar.
    QVERIFY(KineticScroll::of(wheel));
    QCOMPARE(wheel->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

// -1 leaves the wheel alone; the expected row is then max(0, -1) = 0, the default current row. A
// value of 2 moves the wheel to the last of the three rows first.
void TestPickOptionsView::confirmReportsWheelRow_data() {
    QTest::addColumn<int>("wheelRow");
    QTest::newRow("wheel untouched") << -1;
    QTest::newRow("wheel on last row") << 2;
}

void TestPickOptionsView::confirmReportsWheelRow() {
    QFETCH(int, wheelRow);
    QPointer<PickOptionsView> picker = open(QStringList{"10", "20", "50"});
    if (wheelRow >= 0)
        picker->pickerView()->setCurrentRow(wheelRow);
    // One click reports once, and isDismissing is already true right after it, while the deletion
    // itself happens later.
    QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("confirmBtn")), Qt::LeftButton);
    QCOMPARE(m_delegate.calls, (QList<std::pair<int, int>>{{std::max(0, wheelRow), 0}}));
    QVERIFY(picker->isDismissing());
    QTRY_VERIFY(!picker);
}

// Both kinds of "nothing to pick": a list with no rows, and no list at all.
void TestPickOptionsView::confirmOnEmptyListClosesWithoutReport_data() {
    QTest::addColumn<Rows>("rows");
    QTest::newRow("empty list") << Rows(QStringList());
    QTest::newRow("no list") << Rows();
}

void TestPickOptionsView::confirmOnEmptyListClosesWithoutReport() {
    QFETCH(Rows, rows);
    QPointer<PickOptionsView> picker = open(rows, true);
    // Delete with no rows neither calls the callback nor starts closing.
    picker->BtnAction(199);
    QVERIFY(m_deletions.isEmpty());
    QVERIFY(!picker->isDismissing());
    // Confirm with no rows closes the picker without any delegate call, as there is no row to
    // report.
    picker->BtnAction(99);
    QVERIFY(m_delegate.calls.isEmpty());
    QTRY_VERIFY(!picker);
}

// selectAfter traced for three rows. Deleting row 2 leaves two rows, so the selection moves back
// to 1. Deleting row 1 keeps 1, which now shows C站. Deleting row 0 keeps 0, now showing B站.
// Removing the only row empties the list and closes the picker.
void TestPickOptionsView::deleteRow_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QStringList>("remaining");
    QTest::addColumn<int>("selectAfter");
    QTest::addColumn<bool>("closes");
    QTest::newRow("only row") << QStringList{"A站"} << 0 << QStringList() << 0 << true;
    QTest::newRow("last row") << QStringList{"A站", "B站", "C站"} << 2 << QStringList{"A站", "B站"} << 1 << false;
    QTest::newRow("middle row") << QStringList{"A站", "B站", "C站"} << 1 << QStringList{"A站", "C站"} << 1 << false;
    QTest::newRow("first row") << QStringList{"A站", "B站", "C站"} << 0 << QStringList{"B站", "C站"} << 0 << false;
}

void TestPickOptionsView::deleteRow() {
    QFETCH(QStringList, rows);
    QFETCH(int, selected);
    QFETCH(QStringList, remaining);
    QFETCH(int, selectAfter);
    QFETCH(bool, closes);
    // Kept to prove that deleting edits only the picker's own copy, never the caller's list.
    const QStringList ownersList = rows;
    QPointer<PickOptionsView> picker = open(rows, true);
    picker->pickerView()->setCurrentRow(selected);
    QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("deleteBtn")), Qt::LeftButton);

    QCOMPARE(m_deletions.size(), 1);
    QCOMPARE(m_deletions.first().row, selected);
    QCOMPARE(m_deletions.first().remaining, remaining);
    // The callback's list, the picker's data source and the wheel's row count must all agree after
    // a delete.
    QCOMPARE(picker->dataSource(), remaining);
    QCOMPARE(rows, ownersList);
    QCOMPARE(picker->isDismissing(), closes);
    QCOMPARE(picker->pickerView()->count(), remaining.size());
    if (closes) {
        QVERIFY(m_delegate.calls.isEmpty());
        QTRY_VERIFY(!picker);
        return;
    }
    // Both the selectRow field and the wheel's current row move to the same place, so the next
    // confirm reports what the user sees.
    QCOMPARE(picker->selectRow, selectAfter);
    QCOMPARE(picker->pickerView()->currentRow(), selectAfter);
    // What is confirmed now is the row the wheel shows.
    picker->BtnAction(99);
    QCOMPARE(m_delegate.calls, (QList<std::pair<int, int>>{{selectAfter, 0}}));
    QTRY_VERIFY(!picker);
}

void TestPickOptionsView::deleteButtonOnlyWhenAsked() {
    // Raw pointers suffice here because neither picker is checked after its BtnAction(99) closes
    // it.
    PickOptionsView* plain = open(QStringList{"30", "50"});
    QVERIFY(!plain->findChild<QPushButton*>(QStringLiteral("deleteBtn")));
    QCOMPARE(plain->toolBar()->findChildren<QPushButton*>().size(), 1);
    plain->BtnAction(99);

    PickOptionsView* withDelete = open(QStringList{"A站"}, true);
    auto* deleteBtn = withDelete->findChild<QPushButton*>(QStringLiteral("deleteBtn"));
    QVERIFY(deleteBtn);
    // With a delete button the toolbar holds two buttons; the delete one sits at the toolbar's
    // left at (7, 7), 46 by 30.
    QCOMPARE(deleteBtn->geometry(), QRect(7, 7, 46, 30));
    QCOMPARE(deleteBtn->text(), QStringLiteral("删除"));
    withDelete->BtnAction(99);
}

void TestPickOptionsView::tapsWhileClosingAreIgnored() {
    QPointer<PickOptionsView> picker = open(QStringList{"A站", "B站"}, true);
    auto* confirm = picker->findChild<QPushButton*>(QStringLiteral("confirmBtn"));
    auto* remove = picker->findChild<QPushButton*>(QStringLiteral("deleteBtn"));
    // The first confirm reports row 0 and starts closing. Every later click, wheel move and
    // BtnAction must be ignored, leaving one report, no deletion and the list untouched.
    QTest::mouseClick(confirm, Qt::LeftButton);
    QCOMPARE(m_delegate.calls.size(), 1);

    QTest::mouseClick(confirm, Qt::LeftButton);
    QTest::mouseClick(remove, Qt::LeftButton);
    picker->pickerView()->setCurrentRow(1);
    picker->BtnAction(99);
    picker->BtnAction(199);
    QCOMPARE(m_delegate.calls, (QList<std::pair<int, int>>{{0, 0}}));
    QVERIFY(m_deletions.isEmpty());
    QCOMPARE(picker->dataSource(), (QStringList{"A站", "B站"}));
    QTRY_VERIFY(!picker);
}

// The delegate is destroyed before the confirm. The picker must still close, without reaching the
// freed object.
void TestPickOptionsView::deletedDelegateIsNotCalled() {
    auto owner = std::make_unique<RecordingDelegate>();
    QPointer<PickOptionsView> picker = new PickOptionsView(QStringList{"A站"});
    picker->setDelegate(owner.get());
    picker->show();
    owner.reset();
    picker->BtnAction(99);
    QTRY_VERIFY(!picker);
}

void TestPickOptionsView::veilSwallowsTaps() {
    // A button placed under where the picker's veil will lie, inside the content area at (0, 0,
    // 100, 40).
    auto* beneath = new QPushButton(QStringLiteral("beneath"), m_window->contentArea());
    beneath->setGeometry(0, 0, 100, 40);
    beneath->show();
    QSignalSpy clicked(beneath, &QPushButton::clicked);
    QPointer<PickOptionsView> picker = open(QStringList{"A站"});
    // (50, 20) is inside both the veil and the button beneath. The veil takes the click: the
    // button gets no signal, nothing is reported and the picker stays open.
    QTest::mouseClick(picker.data(), Qt::LeftButton, {}, QPoint(50, 20));
    QCOMPARE(clicked.count(), 0);
    QVERIFY(m_delegate.calls.isEmpty());
    QVERIFY(!picker->isDismissing());
    picker->BtnAction(99);
    QTRY_VERIFY(!picker);
}

QTEST_MAIN(TestPickOptionsView)
#include "TestPickOptionsView.moc"
