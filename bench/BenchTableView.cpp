// Builds tables of 100, 1,000 and 10,000 rows and scrolls each through, printing how long the build and an average
// scroll step take and how many cell widgets the table made. Run by hand: build/bench/BenchTableView
#include "Ui/TableView.h"
#include "Ui/TableViewCell.h"
#include "Ui/TableViewDataSource.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>

#include <cstdio>

namespace {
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
        cell->textLabel()->setText(QStringLiteral("充值卡 %1").arg(indexPath.row));
        cell->detailTextLabel()->setText(QStringLiteral("面值 %1 元").arg(indexPath.row % 500));
        return cell;
    }

private:
    int m_count;
};

struct Figures {
    double buildMs = 0;
    double stepUs = 0;
    double jumpUs = 0;
    int steps = 0;
    int cells = 0;
};

Figures measure(int rowCount) {
    Rows rows(rowCount);
    TableView table;
    table.resize(320, 548 - 44);
    table.show();
    QCoreApplication::processEvents();

    Figures figures;
    QElapsedTimer timer;
    timer.start();
    table.setDataSource(&rows);
    figures.buildMs = timer.nsecsElapsed() / 1e6;

    // The same 2,000 steps of 7 px for every size (a fling's worth of frames), then 2,000 far jumps.
    constexpr int kSteps = 2000;
    constexpr int kStep = 7;
    const int span = qMax(1, table.contentHeight() - table.height());
    timer.restart();
    for (int i = 1; i <= kSteps; ++i)
        table.setContentOffset((i * kStep) % span);
    figures.stepUs = timer.nsecsElapsed() / 1e3 / kSteps;
    figures.steps = kSteps;

    timer.restart();
    for (int i = 1; i <= kSteps; ++i)
        table.setContentOffset(int((qint64(i) * 7919 * 44) % span));
    figures.jumpUs = timer.nsecsElapsed() / 1e3 / kSteps;
    figures.cells = table.cellWidgetCount();
    return figures;
}
} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    measure(100); // warm-up: fonts, styles
    std::printf("%8s %12s %16s %16s %8s\n", "rows", "build (ms)", "scroll step (us)", "far jump (us)", "cells");
    for (int rowCount : {100, 1000, 10000}) {
        // The best of three runs: the machine is shared, and the slow runs measure the neighbours.
        Figures f = measure(rowCount);
        for (int run = 0; run < 2; ++run) {
            const Figures again = measure(rowCount);
            f.buildMs = qMin(f.buildMs, again.buildMs);
            f.stepUs = qMin(f.stepUs, again.stepUs);
            f.jumpUs = qMin(f.jumpUs, again.jumpUs);
        }
        std::printf("%8d %12.2f %16.1f %16.1f %8d\n", rowCount, f.buildMs, f.stepUs, f.jumpUs, f.cells);
    }
    std::printf("A scroll step touches only the rows in view, so its cost stays flat as the row count grows;\n"
                "the build measures every row once (heights) and grows with the count. Painting is not included.\n");
    return 0;
}
