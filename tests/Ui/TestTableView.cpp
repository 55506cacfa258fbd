#include "support/ScreenDriver.h"
#include "Ui/RefreshControl.h"
#include "Ui/TableView.h"
#include "Ui/TableViewCell.h"
#include "Ui/TableViewDataSource.h"
#include "Ui/TableViewDelegate.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {
class CountingCell : public TableViewCell {
public:
    using TableViewCell::TableViewCell;
    int reuses = 0;
    void prepareForReuse() override { ++reuses; }
};

// Rows of text in sections; counts the cells it makes and the cells it is asked for.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    QList<QStringList> sections{{}};
    int made = 0;
    int asked = 0;
    QList<IndexPath> selected;
    QHash<IndexPath, int> heights;
    bool giveNoCell = false;
    QHash<int, QWidget*> headers;

    int numberOfSectionsInTableView(TableView*) override { return int(sections.size()); }
    int numberOfRowsInSection(TableView*, int section) override { return int(sections.value(section).size()); }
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
        return heights.value(indexPath, -1);
    }
    QWidget* viewForHeaderInSection(TableView*, int section) override { return headers.value(section); }
    void didSelectRowAtIndexPath(TableView*, const IndexPath& indexPath) override { selected.append(indexPath); }
};

QStringList numbered(int count) {
    QStringList rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows.append(QString::number(i));
    return rows;
}

QString textAt(TableView& table, const IndexPath& indexPath) {
    TableViewCell* cell = table.cellForRowAtIndexPath(indexPath);
    return cell ? cell->textLabel()->text() : QString();
}
} // namespace

class TestTableView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void manyRowsUseFewCells() {
        Rows rows;
        rows.sections = {numbered(10000)};
        TableView table;
        table.resize(320, 440);
        table.setDataSource(&rows);
        table.setDelegate(&rows);
        table.show();
        QCOMPARE(table.contentHeight(), 10000 * 44);
        QCOMPARE(table.indexPathsForVisibleRows().size(), 10);
        const int firstAsked = rows.asked;

        for (int offset = 0; offset <= table.contentHeight(); offset += 37)
            table.setContentOffset(offset);
        QCOMPARE(table.contentOffset(), 10000 * 44 - 440);
        QCOMPARE(textAt(table, IndexPath{0, 9999}), QStringLiteral("9999"));
        // Cells exist only for the rows in view (one more while a row is cut at both edges)...
        QVERIFY2(rows.made <= 12, qPrintable(QString::number(rows.made)));
        QVERIFY(table.cellWidgetCount() <= 12);
        // ...and each row was asked for once on its way through.
        QVERIFY(rows.asked - firstAsked <= 10000);
        QVERIFY(rows.asked - firstAsked >= 9990);
    }

    void reusedCellsArePreparedAndShowTheirNewRow() {
        Rows rows;
        rows.sections = {numbered(100)};
        TableView table;
        table.resize(320, 440);
        table.setDataSource(&rows);
        table.show();
        auto* first = static_cast<CountingCell*>(table.cellForRowAtIndexPath(IndexPath{0, 0}));
        table.setContentOffset(44 * 50);
        QCOMPARE(table.cellForRowAtIndexPath(IndexPath{0, 0}), nullptr);
        QCOMPARE(table.indexPathsForVisibleRows().first(), (IndexPath{0, 50}));
        QCOMPARE(textAt(table, IndexPath{0, 50}), QStringLiteral("50"));
        QVERIFY(first->reuses > 0);
        QVERIFY(table.indexPathForCell(first).has_value());
        QCOMPARE(first->textLabel()->text(), QString::number(table.indexPathForCell(first)->row));
        QCOMPARE(first->y() + table.contentOffset(), table.rectForRowAtIndexPath(*table.indexPathForCell(first)).y());
    }

    void heightsSectionsAndHitTesting() {
        Rows rows;
        rows.sections = {numbered(3), numbered(2)};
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
        QCOMPARE(table.contentHeight(), 356);
        QCOMPARE(header->geometry(), QRect(0, 238, 320, 30));
        QVERIFY(header->isVisible());
        QCOMPARE(table.indexPathForRowAtPoint(QPoint(10, 100)), std::optional<IndexPath>(IndexPath{0, 1}));
        QCOMPARE(table.indexPathForRowAtPoint(QPoint(10, 20)), std::nullopt);
        QCOMPARE(table.indexPathForRowAtPoint(QPoint(10, 250)), std::nullopt);
        QCOMPARE(table.indexPathForRowAtPoint(QPoint(10, 355)), std::optional<IndexPath>(IndexPath{1, 1}));
        QCOMPARE(table.indexPathForRowAtPoint(QPoint(10, 400)), std::nullopt);
        // Short content does not scroll.
        table.setContentOffset(500);
        QCOMPARE(table.contentOffset(), 0);
    }

    void insertAndDeleteKeepTheSelectionOnItsRow() {
        Rows rows;
        rows.sections = {numbered(5)};
        TableView table;
        table.resize(320, 480);
        table.setDataSource(&rows);
        table.show();
        table.selectRowAtIndexPath(IndexPath{0, 3}, false, TableView::ScrollPosition::None);
        QVERIFY(table.cellForRowAtIndexPath(IndexPath{0, 3})->isSelected());

        rows.sections[0].insert(1, QStringLiteral("new"));
        table.insertRowsAtIndexPaths({IndexPath{0, 1}});
        QCOMPARE(table.numberOfRowsInSection(0), 6);
        QCOMPARE(textAt(table, IndexPath{0, 1}), QStringLiteral("new"));
        QCOMPARE(textAt(table, IndexPath{0, 5}), QStringLiteral("4"));
        QCOMPARE(table.indexPathForSelectedRow(), std::optional<IndexPath>(IndexPath{0, 4}));
        QVERIFY(table.cellForRowAtIndexPath(IndexPath{0, 4})->isSelected());
        QVERIFY(!table.cellForRowAtIndexPath(IndexPath{0, 3})->isSelected());

        rows.sections[0].removeAt(0);
        table.deleteRowsAtIndexPaths({IndexPath{0, 0}});
        QCOMPARE(table.indexPathForSelectedRow(), std::optional<IndexPath>(IndexPath{0, 3}));
        QCOMPARE(textAt(table, IndexPath{0, 3}), QStringLiteral("3"));

        rows.sections[0].removeAt(3);
        table.deleteRowsAtIndexPaths({IndexPath{0, 3}});
        QCOMPARE(table.indexPathForSelectedRow(), std::nullopt);
        QCOMPARE(table.numberOfRowsInSection(0), 4);
        QCOMPARE(table.visibleCells().size(), 4);
        QCOMPARE(table.cellWidgetCount(), 6);
        for (TableViewCell* cell : table.visibleCells())
            QVERIFY(!cell->isSelected());
    }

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
        for (int row = 29; row >= 5; --row)
            gone.append(IndexPath{0, row});
        rows.sections[0] = numbered(5);
        table.deleteRowsAtIndexPaths(gone);
        QCOMPARE(table.contentOffset(), 0);
        QCOMPARE(table.visibleCells().size(), 5);
    }

    void tapsSelectDragsDoNot() {
        Rows rows;
        rows.sections = {numbered(50)};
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

        // A drag scrolls and selects nothing.
        QWidget* viewport = table.viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(100, 300));
        QTest::mouseMove(viewport, QPoint(100, 250));
        QTest::mouseMove(viewport, QPoint(100, 100));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(100, 100));
        QCOMPARE(table.contentOffset(), 200);
        QCOMPARE(selected.count(), 1);

        table.tapRowAtIndexPath(IndexPath{0, 40});
        QCOMPARE(rows.selected.last(), (IndexPath{0, 40}));
        QVERIFY(table.cellForRowAtIndexPath(IndexPath{0, 40}));
        table.tapRowAtIndexPath(IndexPath{0, 50});
        QCOMPARE(selected.count(), 2);

        table.setAllowsSelection(false);
        table.tapRowAtIndexPath(IndexPath{0, 41});
        QCOMPARE(selected.count(), 2);
    }

    void missingCellsAndEmptyTablesDoNotCrash() {
        Rows rows;
        rows.sections = {numbered(3)};
        rows.giveNoCell = true;
        TableView table;
        table.resize(320, 480);
        table.setDataSource(&rows);
        table.show();
        QCOMPARE(table.visibleCells().size(), 3);
        rows.sections.clear();
        table.reloadData();
        QCOMPARE(table.numberOfSections(), 0);
        QCOMPARE(table.visibleCells().size(), 0);
        QCOMPARE(table.indexPathForRowAtPoint(QPoint(1, 1)), std::nullopt);
        table.tapRowAtIndexPath(IndexPath{0, 0});
        table.setDataSource(nullptr);
        QCOMPARE(table.contentHeight(), 0);
    }

    void pullToRefreshHeader() {
        Rows rows;
        rows.sections = {numbered(20)};
        TableView table;
        table.resize(320, 440);
        table.setDataSource(&rows);
        table.show();
        int refreshes = 0;
        RefreshControl* header = table.addHeaderWithCallback([&refreshes] { ++refreshes; });
        QCOMPARE(header->text(), QStringLiteral("下拉可以刷新"));

        // Not far enough: springs back without refreshing.
        QWidget* viewport = table.viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(viewport, QPoint(100, 150));
        QTest::mouseMove(viewport, QPoint(100, 180));
        QVERIFY(table.contentOffset() < 0);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(100, 180));
        QVERIFY(ScreenDriver::waitForTransitions());
        QCOMPARE(refreshes, 0);
        QCOMPARE(table.contentOffset(), 0);

        // Far enough: the text says so, and letting go refreshes with the header kept in view.
        QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(viewport, QPoint(100, 150));
        QTest::mouseMove(viewport, QPoint(100, 240));
        QCOMPARE(header->text(), QStringLiteral("松开立即刷新"));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(100, 240));
        QCOMPARE(refreshes, 1);
        QVERIFY(table.isHeaderRefreshing());
        QVERIFY(ScreenDriver::waitForTransitions());
        QCOMPARE(table.contentOffset(), -RefreshControl::kHeight);
        QVERIFY(header->isVisible());
        QCOMPARE(header->geometry(), QRect(0, 0, 320, RefreshControl::kHeight));

        table.headerBeginRefreshing();
        QCOMPARE(refreshes, 1);
        table.headerEndRefreshing();
        QVERIFY(ScreenDriver::waitForTransitions());
        QCOMPARE(table.contentOffset(), 0);
        QCOMPARE(header->text(), QStringLiteral("下拉可以刷新"));

        QPointer<RefreshControl> guard(header);
        table.removeHeader();
        QTRY_VERIFY(guard.isNull());
        table.headerBeginRefreshing();
        QCOMPARE(refreshes, 1);
    }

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
        const int end = 20 * 44 - 440;
        table.setContentOffset(end);
        QWidget* viewport = table.viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(100, 300));
        QTest::mouseMove(viewport, QPoint(100, 250));
        QTest::mouseMove(viewport, QPoint(100, 150));
        QCOMPARE(table.footer()->text(), QStringLiteral("松开立即加载更多数据"));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(100, 150));
        QCOMPARE(loads, 1);
        QVERIFY(ScreenDriver::waitForTransitions());
        QCOMPARE(table.contentOffset(), end + RefreshControl::kHeight);

        // The next page arrives: more rows, the footer ends and sits below them.
        rows.sections[0].append(numbered(10));
        table.reloadData();
        table.footerEndRefreshing();
        QVERIFY(ScreenDriver::waitForTransitions());
        QCOMPARE(table.contentOffset(), end + RefreshControl::kHeight);
        QCOMPARE(table.footer()->geometry().top(), 30 * 44 - table.contentOffset());

        table.footerBeginRefreshing();
        QCOMPARE(loads, 2);
        QCOMPARE(table.footer(), nullptr);
        QVERIFY(ScreenDriver::waitForTransitions());
        QCOMPARE(table.contentOffset(), 30 * 44 - 440);
    }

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
        QCOMPARE(table.rectForRowAtIndexPath(IndexPath{0, 0}).top(), 22);
        table.reloadData();
        QTRY_COMPARE(table.viewport()->findChildren<QLabel*>(QStringLiteral("sectionTitle")).size(), 2);
    }
};

QTEST_MAIN(TestTableView)
#include "TestTableView.moc"
