// Scrolls tables of 100, 1,000 and 10,000 rows beside a QListView of the same rows in the same run, and prints the
// cost of a scroll step with painting for both and their ratio. A step moves the content 7 px and then paints:
//   "repaint": the whole viewport at once (QWidget::repaint), what a frame costs at worst;
//   "event loop": what the event loop paints of it (the dirty region), as when the user scrolls.
// Each step is checked to have painted. Also printed: the build time and the cell widgets the table made.
// Run by hand: build/bench/BenchTableView (offscreen unless QT_QPA_PLATFORM or a display says otherwise).
#include "Ui/TableView.h"
#include "Ui/TableViewCell.h"
#include "Ui/TableViewDataSource.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {
QString titleOf(int row) {
    return QStringLiteral("充值卡 %1").arg(row);
}

QString detailOf(int row) {
    return QStringLiteral("面值 %1 元").arg(row % 500);
}

class Rows : public TableViewDataSource {
public:
    explicit Rows(int count) : m_count(count) {}
    int numberOfRowsInSection(TableView*, int) override { return m_count; }
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& indexPath) override {
        TableViewCell* cell = table->dequeueReusableCellWithIdentifier(QStringLiteral("row"));
        if (!cell) {
            cell = new TableViewCell(TableViewCell::Style::Subtitle, QStringLiteral("row"));
            cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
        }
        cell->textLabel()->setText(titleOf(indexPath.row));
        cell->detailTextLabel()->setText(detailOf(indexPath.row));
        return cell;
    }

private:
    int m_count;
};

// The same rows for the list view: two lines of text, 44 px high, made when asked.
class ListRows : public QAbstractListModel {
public:
    explicit ListRows(int count) : m_count(count) {}
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_count; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole)
            return QString(titleOf(index.row()) + QLatin1Char('\n') + detailOf(index.row()));
        if (role == Qt::SizeHintRole)
            return QSize(320, 44);
        return {};
    }

private:
    int m_count;
};

// Counts the paint events a widget receives, to make sure each measured step painted.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

constexpr QSize kViewSize(320, 548 - 44);
constexpr int kSteps = 1000;
constexpr int kStep = 7;

struct Step {
    double repaintUs = 0;
    double eventLoopUs = 0;
};

// Moves the content kSteps times by kStep px (wrapping at the end) and paints after each move.
Step measureSteps(QWidget* viewport, int span, const std::function<void(int)>& scrollTo) {
    PaintCounter counter;
    viewport->installEventFilter(&counter);
    Step step;
    QElapsedTimer timer;
    timer.start();
    for (int i = 1; i <= kSteps; ++i) {
        scrollTo((i * kStep) % span);
        viewport->repaint();
    }
    step.repaintUs = timer.nsecsElapsed() / 1e3 / kSteps;
    if (counter.paints < kSteps)
        std::printf("warning: %d paints for %d repaint steps\n", counter.paints, kSteps);

    counter.paints = 0;
    timer.restart();
    for (int i = 1; i <= kSteps; ++i) {
        scrollTo((i * kStep) % span);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    step.eventLoopUs = timer.nsecsElapsed() / 1e3 / kSteps;
    if (counter.paints < kSteps)
        std::printf("warning: %d paints for %d event-loop steps\n", counter.paints, kSteps);
    viewport->removeEventFilter(&counter);
    return step;
}

struct Figures {
    double buildMs = 0;
    Step table;
    Step list;
    int cells = 0;
};

Figures measure(int rowCount) {
    Figures figures;
    {
        Rows rows(rowCount);
        TableView table;
        table.resize(kViewSize);
        table.show();
        if (!QTest::qWaitForWindowExposed(&table))
            std::printf("warning: table not exposed\n");
        QElapsedTimer timer;
        timer.start();
        table.setDataSource(&rows);
        figures.buildMs = timer.nsecsElapsed() / 1e6;
        QCoreApplication::processEvents();
        const int span = qMax(1, table.contentHeight() - table.viewport()->height());
        figures.table = measureSteps(table.viewport(), span, [&table](int offset) { table.setContentOffset(offset); });
        figures.cells = table.cellWidgetCount();
    }
    {
        ListRows rows(rowCount);
        QListView list;
        list.setModel(&rows);
        list.setUniformItemSizes(true);
        list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list.setFrameShape(QFrame::NoFrame);
        list.resize(kViewSize);
        list.show();
        if (!QTest::qWaitForWindowExposed(&list))
            std::printf("warning: list not exposed\n");
        QCoreApplication::processEvents();
        QScrollBar* bar = list.verticalScrollBar();
        const int span = qMax(1, bar->maximum());
        figures.list = measureSteps(list.viewport(), span, [bar](int offset) { bar->setValue(offset); });
    }
    return figures;
}

Step best(const Step& a, const Step& b) {
    return {std::min(a.repaintUs, b.repaintUs), std::min(a.eventLoopUs, b.eventLoopUs)};
}
} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    measure(100); // warm-up: fonts, styles
    std::printf("platform %s; scroll step with painting in us per step (ratio = TableView / QListView)\n",
                qPrintable(QGuiApplication::platformName()));
    std::printf("%7s %10s | %9s %9s %6s | %9s %9s %6s | %5s\n", "rows", "build ms", "repaint", "QListView", "ratio",
                "evt loop", "QListView", "ratio", "cells");
    for (int rowCount : {100, 1000, 10000}) {
        // The best of three runs: the machine is shared, and the slow runs measure the neighbours.
        Figures f = measure(rowCount);
        for (int run = 0; run < 2; ++run) {
            const Figures again = measure(rowCount);
            f.buildMs = std::min(f.buildMs, again.buildMs);
            f.table = best(f.table, again.table);
            f.list = best(f.list, again.list);
        }
        std::printf("%7d %10.2f | %9.1f %9.1f %6.2f | %9.1f %9.1f %6.2f | %5d\n", rowCount, f.buildMs,
                    f.table.repaintUs, f.list.repaintUs, f.table.repaintUs / f.list.repaintUs, f.table.eventLoopUs,
                    f.list.eventLoopUs, f.table.eventLoopUs / f.list.eventLoopUs, f.cells);
    }
    std::printf("Goal: each ratio at most 1.5, and flat as the row count grows (only the rows in view are touched).\n");
    return 0;
}
