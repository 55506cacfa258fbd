/*
 * Tests a cell-reusing table view, driven through QTest key and mouse events, a Finger helper for
 * paced drags, and ScreenDriver waits that block until transitions settle. Rows serves as both
 * data source and delegate: it hands out numbered text rows and counts how many cells it creates
 * and how many it is asked for. Each test builds its own table and Rows, shows the table, and
 * checks geometry, reuse, selection, scrolling and pull-to-refresh. Most geometry checks rely on a
 * 320-px-wide table whose rows default to 44 px, so a 440-px view holds exactly 10 rows.
 */
#include "support/Finger.h"
#include "support/ScreenDriver.h"
#include "Ui/Animator.h"
#include "Ui/RefreshControl.h"
#include "Ui/TableView.h"
#include "Ui/TableViewCell.h"
#include "Ui/TableViewDataSource.h"
#include "Ui/TableViewDelegate.h"

#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>

namespace {
// A cell that counts its prepareForReuse calls, so a test can tell a recycled cell from a fresh
// one.
class CountingCell : public TableViewCell {
public:
    using TableViewCell::TableViewCell;
    // Starts at zero for a newly made cell; each recycle through the reuse queue adds one.
    int reuses = 0;
    void prepareForReuse() override { ++reuses; }
};

// Rows of text in sections; counts the cells it makes and the cells it is asked for.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    // Starts as one empty section, so a table with no other setup has one section and no rows.
    QList<QStringList> sections{{}};
    // Counts cells created because the reuse queue had nothing to give.
    int made = 0;
    // Counts every call to cellForRowAtIndexPath, including the ones that return no cell.
    int asked = 0;
    // Receives each row the delegate reports as selected, in order, duplicates included.
    QList<IndexPath> selected;
    QHash<IndexPath, int> heights;
    // When set, cellForRowAtIndexPath counts the request but returns null, to test how the table
    // copes with a missing cell.
    bool giveNoCell = false;
    // Maps a section to its header widget; a section not in the map has no header, because value()
    // returns nullptr.
    QHash<int, QWidget*> headers;

    int numberOfSectionsInTableView(TableView*) override { return int(sections.size()); }
    // value() gives an empty list for an out-of-range section, so an unknown section reports zero
    // rows instead of failing.
    int numberOfRowsInSection(TableView*, int section) override { return int(sections.value(section).size()); }
    // Tries the reuse queue first and creates a CountingCell only when it is empty. Either way the
    // label is set to the row's text, so a recycled cell never shows its old row.
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& indexPath) override {
        ++asked;
        if (giveNoCell)
            return nullptr;
        TableViewCell* cell = table->dequeueReusableCellWithIdentifier(QStringLiteral("row"));
        if (!cell) {
            cell = new CountingCell(QStringLiteral("row"));
            ++made;
        }
        cell->textLabel()->setText(sections[indexPath.section][indexPath.row]);
        return cell;
    }
    int heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) override {
        // Returns -1 for any row not in the map; the tests expect such rows to get the default 44
        // px (10000 rows give 10000 * 44).
        return heights.value(indexPath, -1);
    }
    QWidget* viewForHeaderInSection(TableView*, int section) override { return headers.value(section); }
    void didSelectRowAtIndexPath(TableView*, const IndexPath& indexPath) override { selected.append(indexPath); }
};

// Produces the texts "0" up to count - 1, so each row's text matches its row number and a test can
// check a cell by its text.
QStringList numbered(int count) {
    QStringList rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows.append(QString::number(i));
    return rows;
}

// Returns an empty string when the row currently has no cell, for example when it is scrolled out
// of view.
QString textAt(TableView& table, const IndexPath& indexPath) {
    TableViewCell* cell = table.cellForRowAtIndexPath(indexPath);
    return cell ? cell->textLabel()->text() : QString();
}

// A finger on the table's rows; with a pace, one whose release flicks alike however busy the machine (Finger).
Finger fingerOn(TableView& table, int msPerStep = 0) {
    Finger finger(table.viewport());
    finger.setPace(msPerStep);
    return finger;
}

// Returns the first running child animation that lasts 300 ms. The row-animation test treats that
// animation as the one moving the rows, and returns null when none is running.
QVariantAnimation* runningRowAnimation(TableView& table) {
    for (auto* animation : table.findChildren<QVariantAnimation*>()) {
        if (animation->state() == QAbstractAnimation::Running && animation->duration() == 300)
            return animation;
    }
    return nullptr;
}
} // namespace

class TestTableView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // 10000 rows of 44 px scrolled through a 440-px view: the rows must be backed by a small pool
    // of cells, not one widget per row.
    void manyRowsUseFewCells() {
        Rows rows;
        rows.sections = {numbered(10000)};
        TableView table;
        table.resize(320, 440);
        table.setDataSource(&rows);
        table.setDelegate(&rows);
        table.show();
        // Every row uses the default height, so the content is 10000 * 44 = 440000 px tall, and
        // 440 / 44 = 10 rows are in view at offset 0.
        QCOMPARE(table.contentHeight(), 10000 * 44);
        QCOMPARE(table.indexPathsForVisibleRows().size(), 10);
        // The first 10 rows were already requested when the table was shown, so only requests made
        // during the scroll are counted from here on.
        const int firstAsked = rows.asked;

        // Steps of 37 px never line up with the 44-px rows, so most frames cut a row at both
        // edges. The last step passes the end and must be clamped.
        for (int offset = 0; offset <= table.contentHeight(); offset += 37)
            table.setContentOffset(offset);
        // The offset is clamped to content height minus view height: 440000 - 440.
        QCOMPARE(table.contentOffset(), 10000 * 44 - 440);
        QCOMPARE(textAt(table, IndexPath{0, 9999}), QStringLiteral("9999"));
        // Cells exist only for the rows in view (one more while a row is cut at both edges)...
        QVERIFY2(rows.made <= 12, qPrintable(QString::number(rows.made)));
        QVERIFY(table.cellWidgetCount() <= 12);
        // ...and each row was asked for once on its way through.
        QVERIFY(rows.asked - firstAsked <= 10000);
        // Rows 10 to 9999 (9990 rows) must each be requested once; the upper limit of 10000 allows
        // no more than a few extra requests.
        QVERIFY(rows.asked - firstAsked >= 9990);
    }

    // Scrolls 50 rows down, so every cell from the first screen leaves view and comes back as a
    // cell for a new row.
    void reusedCellsArePreparedAndShowTheirNewRow() {
        Rows rows;
        rows.sections = {numbered(100)};
        TableView table;
        table.resize(320, 440);
        table.setDataSource(&rows);
        table.show();
        // The cast is valid because Rows creates only CountingCells.
        auto* first = static_cast<CountingCell*>(table.cellForRowAtIndexPath(IndexPath{0, 0}));
        table.setContentOffset(44 * 50);
        // Row 0 is out of view and therefore has no cell, even though its old cell widget still
        // exists.
        QCOMPARE(table.cellForRowAtIndexPath(IndexPath{0, 0}), nullptr);
        QCOMPARE(table.indexPathsForVisibleRows().first(), (IndexPath{0, 50}));
        QCOMPARE(textAt(table, IndexPath{0, 50}), QStringLiteral("50"));
        // The cell that showed row 0 went through prepareForReuse at least once and now backs a
        // row in view.
        QVERIFY(first->reuses > 0);
        QVERIFY(table.indexPathForCell(first).has_value());
        QCOMPARE(first->textLabel()->text(), QString::number(table.indexPathForCell(first)->row));
        // A cell's y is in viewport coordinates; adding the content offset gives its content
        // position, which must equal the row's rect.
        QCOMPARE(first->y() + table.contentOffset(), table.rectForRowAtIndexPath(*table.indexPathForCell(first)).y());
    }

    // Each case sets the data for one scroll or reload, after which the visible cells must match
    // the visible rows exactly.
    void onlyTheRowsInViewAreShown_data() {
        QTest::addColumn<int>("rowsAfter");
        QTest::addColumn<int>("offset");
        // Steps and jumps reuse the cells of rows that left for rows that came in, in the same pass or later; a
        // reload to fewer rows leaves cells over.
        QTest::newRow("a step down") << 100 << 7;
        // 44 * 60 + 5 = 2645 is below the largest offset (4400 - 440 = 3960) and not a multiple of
        // 44, so 11 rows are cut into view.
        QTest::newRow("a jump far down") << 100 << 44 * 60 + 5;
        // -1 marks the case that scrolls to the end and then back to 0.
        QTest::newRow("back to the top from the end") << 100 << -1;
        QTest::newRow("reloaded with fewer rows") << 3 << 0;
        QTest::newRow("reloaded with none") << 0 << 0;
    }

    void onlyTheRowsInViewAreShown() {
        QFETCH(int, rowsAfter);
        QFETCH(int, offset);
        Rows rows;
        rows.sections = {numbered(100)};
        TableView table;
        table.resize(320, 440);
        table.setDataSource(&rows);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        // Scrolling to the content height is clamped to the end, so the following jump to 0
        // crosses the whole table.
        if (offset < 0)
            table.setContentOffset(table.contentHeight());
        table.setContentOffset(offset < 0 ? 0 : offset);
        if (rowsAfter != 100) {
            rows.sections = {numbered(rowsAfter)};
            table.reloadData();
        }

        const QList<TableViewCell*> inView = table.visibleCells();
        QCOMPARE(inView.size(), table.indexPathsForVisibleRows().size());
        // A view that does not start on a row boundary shows 11 rows instead of 10. For example,
        // offset 7 gives 7 % 44 != 0, so 11. With 3 rows the count is min(3, 10) = 3, and with
        // none it is 0.
        QCOMPARE(inView.size(), rowsAfter ? qMin(rowsAfter, 10 + (table.contentOffset() % 44 ? 1 : 0)) : 0);
        for (const IndexPath& indexPath : table.indexPathsForVisibleRows()) {
            TableViewCell* cell = table.cellForRowAtIndexPath(indexPath);
            QVERIFY(cell->isVisible());
            QCOMPARE(cell->textLabel()->text(), QString::number(indexPath.row));
            // Geometry is checked in content coordinates: the viewport rect shifted down by the
            // offset must equal the row's rect.
            QCOMPARE(cell->geometry().translated(0, table.contentOffset()), table.rectForRowAtIndexPath(indexPath));
        }
        // The cells kept for reuse are hidden, wherever they were left.
        for (auto* cell : table.viewport()->findChildren<TableViewCell*>()) {
            // Cells that are not in view may still be viewport children; they must be hidden so
            // they are not drawn or hit.
            if (!inView.contains(cell))
                QVERIFY2(cell->isHidden(), qPrintable(cell->textLabel()->text()));
        }
        // The same ceiling of 12 cells as in the large scroll test, whether cells were recycled or
        // left over after a reload.
        QVERIFY(table.cellWidgetCount() <= 12);
    }

    // Mixes a 50-px table header, a 100-px row and a 30-px section header, then checks the row
    // rects, the content height and which points hit a row.
    void heightsSectionsAndHitTesting() {
        Rows rows;
        rows.sections = {numbered(3), numbered(2)};
        // Only row 1 of section 0 is taller; every other row falls back to 44 px because
        // heightForRowAtIndexPath returns -1 for it.
        rows.heights.insert(IndexPath{0, 1}, 100);
        auto* header = new QLabel(QStringLiteral("第二组"));
        header->resize(320, 30);
        rows.headers.insert(1, header);
        TableView table;
        table.resize(320, 480);
        auto* top = new QWidget;
        top->resize(320, 50);
        table.setTableHeaderView(top);
        table.setDataSource(&rows);
        table.setDelegate(&rows);
        table.show();
        // 50 (table header) + 44 + 100 + 44, then the 30-px header of section 1, then 2 x 44.
        QCOMPARE(table.rectForRowAtIndexPath(IndexPath{0, 2}), QRect(0, 194, 320, 44));
        QCOMPARE(table.rectForRowAtIndexPath(IndexPath{1, 0}), QRect(0, 268, 320, 44));
        // The last row of section 1 spans 312 to 356, so the content is 356 px tall.
        QCOMPARE(table.contentHeight(), 356);
        // The section header fills the gap between row 2 of section 0, which ends at 238, and the
        // first row of section 1 at 268.
        QCOMPARE(header->geometry(), QRect(0, 238, 320, 30));
        QVERIFY(header->isVisible());
        // At offset 0, y 100 lies inside the tall row (94 to 194).
        QCOMPARE(table.indexPathForRowAtPoint(QPoint(10, 100)), std::optional<IndexPath>(IndexPath{0, 1}));
        // y 20 is inside the table header and y 250 inside the section header; neither area is a
        // row, so there is no index path.
        QCOMPARE(table.indexPathForRowAtPoint(QPoint(10, 20)), std::nullopt);
        QCOMPARE(table.indexPathForRowAtPoint(QPoint(10, 250)), std::nullopt);
        // y 355 is the last pixel of the last row (312 to 356); y 400 is past the content.
        QCOMPARE(table.indexPathForRowAtPoint(QPoint(10, 355)), std::optional<IndexPath>(IndexPath{1, 1}));
        QCOMPARE(table.indexPathForRowAtPoint(QPoint(10, 400)), std::nullopt);
        // Short content does not scroll.
        table.setContentOffset(500);
        // 356 px of content fits in the 480-px view, so any offset is clamped to 0.
        QCOMPARE(table.contentOffset(), 0);
    }

    // Inserts above the selected row, deletes above it, then deletes the selected row itself. The
    // selection must follow its row and clear when that row is gone, and cells must not be
    // rebuilt.
    void insertAndDeleteKeepTheSelectionOnItsRow() {
        Rows rows;
        rows.sections = {numbered(5)};
        TableView table;
        table.resize(320, 480);
        table.setDataSource(&rows);
        table.show();
        table.selectRowAtIndexPath(IndexPath{0, 3}, false, TableView::ScrollPosition::None);
        QVERIFY(table.cellForRowAtIndexPath(IndexPath{0, 3})->isSelected());
        // The rows a change does not touch keep their cells, moved with them; only a new row is asked for.
        const QList<TableViewCell*> cells = table.visibleCells();
        int asked = rows.asked;

        rows.sections[0].insert(1, QStringLiteral("new"));
        table.insertRowsAtIndexPaths({IndexPath{0, 1}});
        QCOMPARE(table.numberOfRowsInSection(0), 6);
        QCOMPARE(textAt(table, IndexPath{0, 1}), QStringLiteral("new"));
        QCOMPARE(textAt(table, IndexPath{0, 5}), QStringLiteral("4"));
        // Inserting at index 1 moves the selected row from 3 to 4.
        QCOMPARE(table.indexPathForSelectedRow(), std::optional<IndexPath>(IndexPath{0, 4}));
        QVERIFY(table.cellForRowAtIndexPath(IndexPath{0, 4})->isSelected());
        QVERIFY(!table.cellForRowAtIndexPath(IndexPath{0, 3})->isSelected());
        // Exactly one new request, for the inserted row; the five existing rows keep their cells.
        QCOMPARE(rows.asked, asked + 1);
        // The old cells keep their order, with the new row's cell placed second.
        QCOMPARE(table.visibleCells(), (QList<TableViewCell*>{cells[0], table.cellForRowAtIndexPath(IndexPath{0, 1}),
                                                              cells[1], cells[2], cells[3], cells[4]}));

        asked = rows.asked;
        rows.sections[0].removeAt(0);
        table.deleteRowsAtIndexPaths({IndexPath{0, 0}});
        QCOMPARE(table.indexPathForSelectedRow(), std::optional<IndexPath>(IndexPath{0, 3}));
        QCOMPARE(textAt(table, IndexPath{0, 3}), QStringLiteral("3"));
        QCOMPARE(rows.asked, asked);
        // After the row 0 delete, row 4 is the original row "4" again, still shown by the cell it
        // started with.
        QCOMPARE(table.cellForRowAtIndexPath(IndexPath{0, 4}), cells[4]);

        rows.sections[0].removeAt(3);
        table.deleteRowsAtIndexPaths({IndexPath{0, 3}});
        // The selected row (now at index 3) was deleted, so nothing is selected.
        QCOMPARE(table.indexPathForSelectedRow(), std::nullopt);
        QCOMPARE(table.numberOfRowsInSection(0), 4);
        QCOMPARE(table.visibleCells().size(), 4);
        // Six cells were created (five plus the inserted one). The two from deleted rows are kept
        // for reuse rather than destroyed.
        QCOMPARE(table.cellWidgetCount(), 6);
        for (TableViewCell* cell : table.visibleCells())
            QVERIFY(!cell->isSelected());
    }

    // With 30 rows scrolled to the end (offset 30 * 44 - 440 = 880), deleting rows 5 to 29 leaves
    // 220 px of content, less than the 440-px view, so the offset must drop to 0.
    void deletingTheLastRowsPullsTheOffsetBack() {
        Rows rows;
        rows.sections = {numbered(30)};
        TableView table;
        table.resize(320, 440);
        table.setDataSource(&rows);
        table.show();
        table.setContentOffset(30 * 44);
        QCOMPARE(table.contentOffset(), 30 * 44 - 440);
        QList<IndexPath> gone;
        // The paths are listed from the bottom up; the test expects the result not to depend on
        // list order.
        for (int row = 29; row >= 5; --row)
            gone.append(IndexPath{0, row});
        // The data source is changed before the delete call, so the table reads the new row count
        // when it updates.
        rows.sections[0] = numbered(5);
        table.deleteRowsAtIndexPaths(gone);
        QCOMPARE(table.contentOffset(), 0);
        QCOMPARE(table.visibleCells().size(), 5);
    }

    void tapsSelectDragsDoNot() {
        Rows rows;
        // Far more rows than either flight below can cross: a flick that reached the end would still be bouncing
        // back when the tap comes, and a tap on a bounce drags it on instead of stopping it.
        rows.sections = {numbered(1000)};
        TableView table;
        table.resize(320, 440);
        table.setDataSource(&rows);
        table.setDelegate(&rows);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QSignalSpy selected(&table, &TableView::rowSelected);

        // A tap on a row's label reaches the table through the cell.
        QWidget* label = table.cellForRowAtIndexPath(IndexPath{0, 2})->textLabel();
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(rows.selected, QList<IndexPath>({IndexPath{0, 2}}));
        QCOMPARE(selected.count(), 1);
        QCOMPARE(table.indexPathForSelectedRow(), std::optional<IndexPath>(IndexPath{0, 2}));

        // A drag scrolls (the content follows the finger) and selects nothing, even where it ends on a row. Whether
        // the mouse's release flies on depends on its pace, which load stretches: the content rests either way at
        // least as far as the finger took it.
        Finger finger = fingerOn(table);
        finger.press(QPoint(100, 300));
        finger.moveTo(QPoint(100, 100));
        // A 200-px drag moves the content about 200 px; the 12-px margin allows for the distance
        // the finger moves before a drag starts.
        QVERIFY2(qAbs(table.contentOffset() - 200) <= 12, qPrintable(QString::number(table.contentOffset())));
        finger.release(QPoint(100, 60));
        QVERIFY(ScreenDriver::waitForTransitions());
        QVERIFY(!table.isScrolling());
        // 200 - 12 = 188 is the least distance the drag alone can have scrolled, whether or not
        // the release flicked.
        QVERIFY(table.contentOffset() >= 188);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(rows.selected.size(), 1);

        // A tap on flying rows stops them where they are and selects nothing either.
        Finger flick = fingerOn(table, 10);
        flick.press(QPoint(100, 400));
        flick.moveTo(QPoint(100, 200));
        flick.release(QPoint(100, 160));
        QVERIFY(table.isScrolling());
        const int flying = table.contentOffset();
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, QPoint(100, 200));
        // The tap stops the fling immediately; it does not wait for the next transition frame.
        QVERIFY(!table.isScrolling());
        QVERIFY(ScreenDriver::waitForTransitions());
        // The content moves downward during the flick, so the point where it stopped cannot be
        // above the offset read before the tap.
        QVERIFY2(table.contentOffset() >= flying, qPrintable(QString::number(table.contentOffset())));
        QCOMPARE(selected.count(), 1);
        QCOMPARE(rows.selected.size(), 1);

        // tapRowAtIndexPath targets a row that is far off screen; the check after it expects the
        // row to have a cell once the tap is done.
        table.tapRowAtIndexPath(IndexPath{0, 40});
        QCOMPARE(rows.selected.last(), (IndexPath{0, 40}));
        QVERIFY(table.cellForRowAtIndexPath(IndexPath{0, 40}));
        // Row 1000 is one past the last row, so the tap selects nothing and the signal count stays
        // at 2.
        table.tapRowAtIndexPath(IndexPath{0, 1000});
        QCOMPARE(selected.count(), 2);

        table.setAllowsSelection(false);
        table.tapRowAtIndexPath(IndexPath{0, 41});
        QCOMPARE(selected.count(), 2);
    }

    // A 200-px drag followed by a release at the 16-ms pace must keep scrolling as a running
    // transition, then stop inside the content range with the scroll bar matching.
    void kineticDragRunsOnAndRests() {
        Rows rows;
        rows.sections = {numbered(200)};
        TableView table;
        table.resize(320, 440);
        table.setDataSource(&rows);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        // A finger of known pace: the mouse's pace is the machine's, and a loaded one makes its release no flick.
        Finger finger = fingerOn(table, 16);
        finger.press(QPoint(100, 400));
        finger.moveTo(QPoint(100, 200));
        // The table already counts as scrolling while the finger is down and moving.
        QVERIFY(table.isScrolling());
        // Letting go while moving: the content flies on by itself, a running transition until it rests.
        finger.release(QPoint(100, 160));
        const int released = table.contentOffset();
        QVERIFY(table.isScrolling());
        QVERIFY(Animator::runningCount() > 0);
        QVERIFY(ScreenDriver::waitForTransitions());
        QVERIFY(!table.isScrolling());
        QVERIFY2(table.contentOffset() > released, qPrintable(QString::number(table.contentOffset())));
        // The fling may reach the end but not pass it: 200 * 44 - 440 = 8360.
        QVERIFY(table.contentOffset() <= 200 * 44 - 440);
        QCOMPARE(table.verticalScrollBar()->value(), table.contentOffset());
    }

    // Each key is checked against the offset it should produce, including keys that would go past
    // either end and must stay clamped.
    void keyboardScrollsWhenFocused() {
        Rows rows;
        rows.sections = {numbered(100)};
        TableView table;
        table.resize(320, 440);
        table.setDataSource(&rows);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        table.setFocus();
        QVERIFY(table.hasFocus());
        // 100 * 44 - 440 = 3960 = 90 * 44, so every expected offset is a whole number of rows and
        // offset / 44 is the first visible row.
        const int end = 100 * 44 - 440;

        struct Step {
            Qt::Key key;
            int offset;
        };
        // Arrows move one 44-px row and page keys move the 440-px view height. Down at the end and
        // Up at the top leave the offset unchanged.
        const QList<Step> steps{{Qt::Key_Down, 44},           {Qt::Key_Down, 88}, {Qt::Key_Up, 44},
                                {Qt::Key_PageDown, 44 + 440}, {Qt::Key_End, end}, {Qt::Key_Down, end},
                                {Qt::Key_PageUp, end - 440},  {Qt::Key_Home, 0},  {Qt::Key_Up, 0}};
        for (const Step& step : steps) {
            QTest::keyClick(&table, step.key);
            QCOMPARE(table.contentOffset(), step.offset);
            QCOMPARE(table.indexPathsForVisibleRows().first().row, step.offset / 44);
        }
        // The scroll indicator showed while the keys moved the rows, and fades once they rest.
        QVERIFY(table.scrollIndicator()->isVisible());
        // QTRY waits for the indicator to hide on its own, since it fades some time after the last
        // key.
        QTRY_VERIFY(!table.scrollIndicator()->isVisible());
    }

    // Checks that the hidden scroll bar mirrors the offset range and that the thin overlay
    // indicator appears only for scrolls started by the user or the scroll bar.
    void scrollIndicatorShowsWhereTheViewIs() {
        Rows rows;
        rows.sections = {numbered(100)};
        TableView table;
        table.resize(320, 440);
        table.setDataSource(&rows);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QWidget* indicator = table.scrollIndicator();
        QScrollBar* bar = table.verticalScrollBar();
        QCOMPARE(bar->minimum(), 0);
        // The scroll bar range runs from 0 to the largest offset, and its page step is the view
        // height.
        QCOMPARE(bar->maximum(), 100 * 44 - 440);
        QCOMPARE(bar->pageStep(), 440);
        // Placing the rows from code does not show it; the scroll bar moved by its owner does.
        table.setContentOffset(100);
        QCOMPARE(bar->value(), 100);
        QVERIFY(!indicator->isVisible());
        // Setting the bar's value scrolls the rows as if the user had moved it, so this change
        // does show the indicator.
        bar->setValue(0);
        QCOMPARE(table.contentOffset(), 0);
        QVERIFY(indicator->isVisible());
        // Thin, on the right edge over the rows, at the top for the top and at the bottom for the end.
        const QRect atTop = indicator->geometry();
        QVERIFY(atTop.width() <= 4);
        QVERIFY(atTop.right() < 320 && atTop.right() >= 314);
        QVERIFY(atTop.top() >= 0 && atTop.top() <= 4);
        // The indicator's length must lie within these bounds and, as checked below, stay the same
        // at the top and at the end.
        QVERIFY(atTop.height() >= 36 && atTop.height() < 100);
        QCOMPARE(table.viewport()->width(), 320);
        bar->setValue(bar->maximum());
        QVERIFY(indicator->geometry().bottom() >= 440 - 5 && indicator->geometry().bottom() < 440);
        QCOMPARE(indicator->height(), atTop.height());
        // After the move to the end, the indicator must fade on its own.
        QTRY_VERIFY(!indicator->isVisible());

        // A drag shows it for as long as the finger is down.
        Finger finger = fingerOn(table);
        finger.press(QPoint(100, 100));
        finger.moveTo(QPoint(100, 300));
        QVERIFY(indicator->isVisible());
        finger.release(QPoint(100, 300));
        QVERIFY(ScreenDriver::waitForTransitions());
        // Once the drag and any fling have settled, the indicator fades.
        QTRY_VERIFY(!indicator->isVisible());

        // Rows that fit show no indicator.
        rows.sections = {numbered(3)};
        table.reloadData();
        // Three rows fit in the view, so the bar has no range, and PageDown neither scrolls nor
        // shows the indicator.
        QCOMPARE(bar->maximum(), 0);
        table.setFocus();
        QTest::keyClick(&table, Qt::Key_PageDown);
        QCOMPARE(table.contentOffset(), 0);
        QVERIFY(!indicator->isVisible());
    }

    // Covers insert and delete with several animation kinds; every case must slide the row below,
    // midway, to a point between its old and new position.
    void rowAnimations_data() {
        QTest::addColumn<bool>("insert");
        QTest::addColumn<TableView::RowAnimation>("animation");
        QTest::newRow("insert automatic") << true << TableView::RowAnimation::Automatic;
        QTest::newRow("insert top") << true << TableView::RowAnimation::Top;
        QTest::newRow("delete top") << false << TableView::RowAnimation::Top;
        QTest::newRow("delete fade") << false << TableView::RowAnimation::Fade;
    }

    void rowAnimations() {
        // A detail row opens below a tapped row, or closes: the rows below slide to their new places, and never
        // does a row show where another one is.
        QFETCH(bool, insert);
        QFETCH(TableView::RowAnimation, animation);
        Rows rows;
        rows.sections = {numbered(20)};
        // The delete cases start with the detail row already at index 3, so the same delete brings
        // both setups back to 20 plain rows.
        if (!insert)
            rows.sections[0].insert(3, QStringLiteral("detail"));
        // heights is keyed by index path, not by text, so the 80-px height belongs to whatever row
        // is at index 3.
        rows.heights.insert(IndexPath{0, 3}, 80);
        TableView table;
        table.resize(320, 440);
        table.setDataSource(&rows);
        table.setDelegate(&rows);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        // The row just below the detail row: index 3 before an insert, index 4 before a delete.
        TableViewCell* below = table.cellForRowAtIndexPath(IndexPath{0, insert ? 3 : 4});
        const int before = below->y();

        if (insert) {
            rows.sections[0].insert(3, QStringLiteral("detail"));
            table.insertRowsAtIndexPaths({IndexPath{0, 3}}, animation);
        } else {
            rows.sections[0].removeAt(3);
            // The height entry is cleared so that the row that moves into index 3 gets the default
            // 44 px; otherwise it would inherit the deleted row's 80 px.
            rows.heights.clear();
            table.deleteRowsAtIndexPaths({IndexPath{0, 3}}, animation);
        }
        // The row below moves by the detail row's full 80-px height: down for an insert, up for a
        // delete.
        const int after = before + (insert ? 80 : -80);
        QCOMPARE(table.numberOfRowsInSection(0), insert ? 21 : 20);

        QVariantAnimation* running = runningRowAnimation(table);
        QVERIFY(running);
        // Jumping the animation to half its duration fixes a moment in mid-slide, independent of
        // machine speed.
        running->setCurrentTime(running->duration() / 2);
        TableViewCell* moving = table.cellForRowAtIndexPath(IndexPath{0, insert ? 4 : 3});
        QVERIFY(moving);
        QVERIFY2(moving->y() > qMin(before, after) && moving->y() < qMax(before, after),
                 qPrintable(QString::number(moving->y())));
        if (insert) {
            TableViewCell* detail = table.cellForRowAtIndexPath(IndexPath{0, 3});
            QCOMPARE(detail->textLabel()->text(), QStringLiteral("detail"));
            // The new row comes in below its neighbours.
            const QObjectList order = table.viewport()->children();
            // A lower index among the viewport's children means the detail cell is stacked beneath
            // the row sliding over it.
            QVERIFY(order.indexOf(detail) < order.indexOf(moving));
        } else {
            // The deleted row is shown during the animation by a separate widget named
            // "deletedRow", since its cell may already be reused.
            QWidget* picture = table.viewport()->findChild<QWidget*>(QStringLiteral("deletedRow"));
            QVERIFY(picture && picture->isVisible());
            if (animation == TableView::RowAnimation::Top)
                QVERIFY(picture->y() < before - 80);
        }

        QVERIFY(ScreenDriver::waitForTransitions());
        QCOMPARE(moving->y(), after);
        // When the animation finishes, the deleted-row picture is gone and every cell has dropped
        // its effect and sits at its row's rect.
        QCOMPARE(table.viewport()->findChild<QWidget*>(QStringLiteral("deletedRow")), nullptr);
        for (TableViewCell* cell : table.visibleCells()) {
            QCOMPARE(cell->graphicsEffect(), nullptr);
            QCOMPARE(cell->y() + table.contentOffset(), table.rectForRowAtIndexPath(*table.indexPathForCell(cell)).y());
        }
    }

    // A data source that returns no cells, an empty table, a tap on a row that does not exist and
    // removing the data source must all finish without crashing.
    void missingCellsAndEmptyTablesDoNotCrash() {
        Rows rows;
        rows.sections = {numbered(3)};
        rows.giveNoCell = true;
        TableView table;
        table.resize(320, 480);
        table.setDataSource(&rows);
        table.show();
        // The table still counts three visible cells even though the data source supplied none.
        QCOMPARE(table.visibleCells().size(), 3);
        rows.sections.clear();
        table.reloadData();
        QCOMPARE(table.numberOfSections(), 0);
        QCOMPARE(table.visibleCells().size(), 0);
        QCOMPARE(table.indexPathForRowAtPoint(QPoint(1, 1)), std::nullopt);
        table.tapRowAtIndexPath(IndexPath{0, 0});
        // With no data source the table has no rows, so its content height is 0.
        table.setDataSource(nullptr);
        QCOMPARE(table.contentHeight(), 0);
    }

    // Deleting a QObject data source and delegate before the table must clear the table's pointers
    // to them, so later reloads and taps do not touch freed memory.
    void dataSourceAndDelegateGoingFirstAreNotAsked() {
        // A QObject data source and delegate (a row list owned by its screen) deleted before the table.
        struct ObjectRows : QObject, Rows {};
        auto* rows = new ObjectRows;
        rows->sections = {numbered(5)};
        TableView table;
        table.resize(320, 480);
        table.setDataSource(rows);
        table.setDelegate(rows);
        table.show();
        QCOMPARE(table.visibleCells().size(), 5);
        delete rows;
        QCOMPARE(table.dataSource(), nullptr);
        QCOMPARE(table.delegate(), nullptr);
        table.reloadData();
        QCOMPARE(table.numberOfSections(), 0);
        table.tapRowAtIndexPath(IndexPath{0, 0});
    }

    // Walks the header refresh control through a short pull that springs back, a pull past the
    // threshold that refreshes, the end of the refresh, and removal.
    void pullToRefreshHeader() {
        Rows rows;
        rows.sections = {numbered(20)};
        TableView table;
        table.resize(320, 440);
        table.setDataSource(&rows);
        table.show();
        int refreshes = 0;
        RefreshControl* header = table.addHeaderWithCallback([&refreshes] { ++refreshes; });
        // The resting text; the test compares the control's text against it after each step.
        QCOMPARE(header->text(), QStringLiteral("下拉可以刷新"));

        // Not far enough: springs back without refreshing. Past the top the content follows at half speed.
        Finger finger = fingerOn(table);
        finger.press(QPoint(100, 100));
        finger.moveTo(QPoint(100, 180));
        QVERIFY(table.contentOffset() < 0);
        // An 80-px drag past the top moves the content half as far, about 40 px, which the test
        // expects to be short of kHeight.
        QVERIFY2(table.contentOffset() > -RefreshControl::kHeight, qPrintable(QString::number(table.contentOffset())));
        QCOMPARE(header->text(), QStringLiteral("下拉可以刷新"));
        finger.release();
        QVERIFY(ScreenDriver::waitForTransitions());
        QCOMPARE(refreshes, 0);
        QCOMPARE(table.contentOffset(), 0);

        // Far enough: the text says so, and letting go refreshes with the header kept in view.
        finger.press(QPoint(100, 100));
        finger.moveTo(QPoint(100, 260));
        // A 160-px drag moves the content about 80 px past the top, which is expected to pass the
        // threshold and switch to the release text.
        QCOMPARE(header->text(), QStringLiteral("松开立即刷新"));
        finger.release();
        // The callback runs once, right at release, before any transition completes.
        QCOMPARE(refreshes, 1);
        QVERIFY(table.isHeaderRefreshing());
        QVERIFY(ScreenDriver::waitForTransitions());
        // During the refresh the offset stays at -kHeight, which keeps the whole header visible
        // above the rows.
        QCOMPARE(table.contentOffset(), -RefreshControl::kHeight);
        QVERIFY(header->isVisible());
        QCOMPARE(header->geometry(), QRect(0, 0, 320, RefreshControl::kHeight));

        table.headerBeginRefreshing();
        // Starting a refresh while one is already running does not call the callback again.
        QCOMPARE(refreshes, 1);
        table.headerEndRefreshing();
        QVERIFY(ScreenDriver::waitForTransitions());
        QCOMPARE(table.contentOffset(), 0);
        QCOMPARE(header->text(), QStringLiteral("下拉可以刷新"));

        QPointer<RefreshControl> guard(header);
        table.removeHeader();
        // QTRY waits until the control has been deleted, which may happen after removeHeader
        // returns. After that, beginRefreshing has nothing to act on.
        QTRY_VERIFY(guard.isNull());
        table.headerBeginRefreshing();
        QCOMPARE(refreshes, 1);
    }

    // The footer loads more at the end of the rows: a pull past the end loads, new rows arrive,
    // the refresh ends, and a callback may remove its own footer.
    void pullToRefreshFooter() {
        Rows rows;
        rows.sections = {numbered(20)};
        TableView table;
        table.resize(320, 440);
        table.setDataSource(&rows);
        table.show();
        int loads = 0;
        table.addFooterWithCallback([&] {
            ++loads;
            // A footer callback that removes its own footer is fine.
            if (loads == 2)
                table.removeFooter();
        });
        // 20 * 44 - 440 = 440 is the largest offset for 20 rows.
        const int end = 20 * 44 - 440;
        table.setContentOffset(end);
        Finger finger = fingerOn(table);
        finger.press(QPoint(100, 300));
        finger.moveTo(QPoint(100, 140));
        QCOMPARE(table.footer()->text(), QStringLiteral("松开立即加载更多数据"));
        finger.release();
        QCOMPARE(loads, 1);
        QVERIFY(ScreenDriver::waitForTransitions());
        // While loading, the offset goes kHeight past the usual end so the footer stays in view
        // below the last row.
        QCOMPARE(table.contentOffset(), end + RefreshControl::kHeight);

        // The next page arrives: more rows, the footer ends and sits below them.
        rows.sections[0].append(numbered(10));
        table.reloadData();
        // Rows are reloaded before the refresh ends, so the footer's final position is computed
        // from the new content height.
        table.footerEndRefreshing();
        QVERIFY(ScreenDriver::waitForTransitions());
        QCOMPARE(table.contentOffset(), end + RefreshControl::kHeight);
        // The footer's top sits at the content bottom (30 * 44) shifted into viewport coordinates
        // by the offset.
        QCOMPARE(table.footer()->geometry().top(), 30 * 44 - table.contentOffset());

        table.footerBeginRefreshing();
        // The second callback removes the footer, so footer() is null and the offset settles at
        // the end of the 30 rows.
        QCOMPARE(loads, 2);
        QCOMPARE(table.footer(), nullptr);
        QVERIFY(ScreenDriver::waitForTransitions());
        QCOMPARE(table.contentOffset(), 30 * 44 - 440);
    }

    // The footer's "pull up" shows under rows only: an empty table keeps it below the view, where a pull up still
    // brings it in and loads.
    void footerWaitsBelowAnEmptyTable() {
        Rows rows;
        TableView table;
        table.resize(320, 440);
        table.setDataSource(&rows);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        int loads = 0;
        RefreshControl* footer = table.addFooterWithCallback([&loads] { ++loads; });
        const QRect view = table.viewport()->rect();
        // With no rows the footer waits entirely below the visible area.
        QVERIFY(!view.intersects(footer->geometry()));

        Finger finger = fingerOn(table);
        finger.press(QPoint(100, 300));
        finger.moveTo(QPoint(100, 100));
        // A 200-px pull up brings it into view even though there is no content to scroll.
        QVERIFY(view.intersects(footer->geometry()));
        QCOMPARE(footer->text(), QStringLiteral("松开立即加载更多数据"));
        finger.release();
        QCOMPARE(loads, 1);
        QVERIFY(ScreenDriver::waitForTransitions());
        // The loading footer stays entirely within the view, showing the loading text.
        QVERIFY(view.contains(footer->geometry()));
        QCOMPARE(footer->text(), QStringLiteral("正在加载数据..."));

        // A page of rows arrives: the footer sits under them, in view.
        rows.sections[0] = numbered(3);
        table.reloadData();
        table.footerEndRefreshing();
        QVERIFY(ScreenDriver::waitForTransitions());
        QCOMPARE(table.contentOffset(), 0);
        // Three rows end at 3 * 44 = 132, and the footer sits right below them at offset 0.
        QCOMPARE(footer->geometry(), QRect(0, 3 * 44, 320, RefreshControl::kHeight));

        rows.sections[0].clear();
        table.reloadData();
        // Once the rows are cleared, the footer returns below the view.
        QVERIFY(!view.intersects(footer->geometry()));
    }

    // A hidden footer ignores beginRefreshing, and hiding it during a refresh ends that refresh.
    void hiddenFooterDoesNotRefresh() {
        Rows rows;
        rows.sections = {numbered(20)};
        TableView table;
        table.resize(320, 440);
        table.setDataSource(&rows);
        table.show();
        int loads = 0;
        table.addFooterWithCallback([&loads] { ++loads; });
        table.setFooterHidden(true);
        table.footerBeginRefreshing();
        QCOMPARE(loads, 0);
        table.setFooterHidden(false);
        table.footerBeginRefreshing();
        QCOMPARE(loads, 1);
        table.setFooterHidden(true);
        QVERIFY(!table.isFooterRefreshing());
    }

    // Section titles come from titleForHeaderInSection, and markup in them must be shown as
    // literal text, not rendered.
    void sectionTitlesArePlainText() {
        struct Titled : Rows {
            QString titleForHeaderInSection(TableView*, int section) override {
                return QStringLiteral("<b>%1</b>").arg(section);
            }
        } rows;
        rows.sections = {numbered(2), numbered(2)};
        TableView table;
        table.resize(320, 480);
        table.setDataSource(&rows);
        table.show();
        const QList<QLabel*> titles = table.viewport()->findChildren<QLabel*>(QStringLiteral("sectionTitle"));
        QCOMPARE(titles.size(), 2);
        QCOMPARE(titles.first()->textFormat(), Qt::PlainText);
        // The first row starts below section 0's title, which the test expects to be 22 px tall.
        QCOMPARE(table.rectForRowAtIndexPath(IndexPath{0, 0}).top(), 22);
        table.reloadData();
        // QTRY waits until only two titles remain after the reload, allowing titles from before
        // the reload to go away some time after it.
        QTRY_COMPARE(table.viewport()->findChildren<QLabel*>(QStringLiteral("sectionTitle")).size(), 2);
    }
};

QTEST_MAIN(TestTableView)
#include "TestTableView.moc"
