#include "Cells/AccountSecurityViewCell.h"

#include "Ui/ActivityIndicatorView.h"
#include "Ui/TableView.h"
#include "Ui/TableViewDataSource.h"
#include "support/TestServices.h"

#include <QLabel>
#include <QTest>

#include <memory>

namespace {
// A list that uses the cell the way the settings and about lists do: it sets only the title.
class TitleOnlyList : public TableViewDataSource {
public:
    QStringList titles;
    int made = 0;

    int numberOfRowsInSection(TableView* tableView, int section) override {
        Q_UNUSED(tableView)
        Q_UNUSED(section)
        return int(titles.size());
    }
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override {
        auto* cell = qobject_cast<AccountSecurityViewCell*>(
            tableView->dequeueReusableCellWithIdentifier(QStringLiteral("AccountSecurityViewCell")));
        if (!cell) {
            cell = AccountSecurityViewCell::init();
            ++made;
        }
        cell->Lab_1->setText(titles.value(indexPath.row));
        return cell;
    }
};
} // namespace

// The two-label row as other lists rely on it: connected labels, white background, an empty state text, and no
// state text carried over when the cell is reused.
class TestAccountSecurityViewCell : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestServices> m_services;

private Q_SLOTS:
    void init() { m_services = std::make_unique<TestServices>(); }
    void cleanup() { m_services.reset(); }

    void initGivesAConnectedWhiteCell() {
        std::unique_ptr<AccountSecurityViewCell> cell(AccountSecurityViewCell::init());
        QVERIFY(cell->Lab_1);
        QVERIFY(cell->Lab_2);
        QVERIFY(cell->activityIndicatorView);
        QCOMPARE(cell->Lab_1->parent(), cell.get());
        QCOMPARE(cell->Lab_2->text(), QString());
        QCOMPARE(cell->Lab_2->textFormat(), Qt::PlainText);
        QVERIFY(cell->activityIndicatorView->isHidden());
        QVERIFY(!cell->activityIndicatorView->isAnimating());
        QCOMPARE(cell->backgroundColor(), QColor(Qt::white));
        QCOMPARE(cell->reuseIdentifier(), QStringLiteral("AccountSecurityViewCell"));
        // The state text sits to the right of the title.
        QVERIFY(cell->Lab_2->geometry().left() >= cell->Lab_1->geometry().right());
    }

    void reusedCellStartsWithoutState() {
        std::unique_ptr<AccountSecurityViewCell> cell(AccountSecurityViewCell::init());
        cell->Lab_2->setText(QStringLiteral("已启用"));
        QPalette palette = cell->Lab_2->palette();
        palette.setColor(QPalette::WindowText, Qt::green);
        cell->Lab_2->setPalette(palette);
        cell->prepareForReuse();
        QCOMPARE(cell->Lab_2->text(), QString());
        QCOMPARE(cell->Lab_2->palette().color(QPalette::WindowText), AccountSecurityViewCell::defaultStateColor());
    }

    void listsThatSetOnlyTheTitleReuseIt() {
        TitleOnlyList list;
        for (int i = 0; i < 40; ++i)
            list.titles.append(QStringLiteral("设置 %1").arg(i));
        TableView table(nullptr, TableView::Style::Grouped);
        table.resize(320, 200);
        table.setDataSource(&list);
        table.show();
        table.reloadData();
        QVERIFY(table.cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
        const int madeForFirstScreen = list.made;
        table.scrollToRowAtIndexPath(IndexPath::forRow(39, 0), TableView::ScrollPosition::Bottom, false);
        auto* last = qobject_cast<AccountSecurityViewCell*>(table.cellForRowAtIndexPath(IndexPath::forRow(39, 0)));
        QVERIFY(last);
        QCOMPARE(last->Lab_1->text(), QStringLiteral("设置 39"));
        QCOMPARE(last->Lab_2->text(), QString());
        // Cells leaving the view come back instead of new ones being made for every row.
        QVERIFY(list.made < 40);
        QVERIFY(list.made <= madeForFirstScreen + 2);
    }
};

QTEST_MAIN(TestAccountSecurityViewCell)
#include "TestAccountSecurityViewCell.moc"
