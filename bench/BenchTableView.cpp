// Scrolls tables of 100, 1,000 and 10,000 rows beside Qt's floor in the same run, and prints the cost of a scroll step
// with painting for both and their ratio. The floor is a QListView whose QStyledItemDelegate paints what the table's
// row shows: the same title and detail texts in the same fonts and colours, cut with "…" where too long, the same
// chevron (stroked once into a picture and copied, as the table's cells do: the same pixels) and the same separator,
// on the same white. A step moves the content 7 px and then paints:
//   "repaint": the whole viewport at once (QWidget::repaint), what a frame costs at worst;
//   "event loop": what the event loop paints of it (the strip that came into view), as when the user scrolls.
// Both views are laid out before anything is timed, and a pass that counts the rows each step painted runs first:
// a view that paints no rows fails the benchmark. Figures are the median of the runs (--runs N, at least 7) with the
// smallest and largest; table and floor take turns every few steps. Also printed: the build time and the cell widgets
// the table made.
// Run by hand: build-rel/bench/BenchTableView (offscreen unless QT_QPA_PLATFORM or a display says otherwise).
#include "Ui/TableView.h"
#include "Ui/TableViewCell.h"
#include "Ui/TableViewDataSource.h"

#include "FloorList.h"
#include "ScrollSteps.h"
#include "Series.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListView>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {
constexpr QSize kViewSize(320, 548 - 44);
constexpr int kRowHeight = 44;
constexpr int kSteps = 500;
constexpr int kCheckedSteps = 60;

QString titleOf(int row) {
    return QStringLiteral("充值卡 %1").arg(row);
}

QString detailOf(int row) {
    return QStringLiteral("面值 %1 元").arg(row % 500);
}

// The table's rows: subtitle cells with a disclosure chevron, as the client's menus and lists use them.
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

// The same rows for the list view, made when asked.
class ListRows : public QAbstractListModel {
public:
    explicit ListRows(int count) : m_count(count) {}
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_count; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole)
            return titleOf(index.row());
        if (role == Qt::UserRole)
            return detailOf(index.row());
        return {};
    }

private:
    int m_count;
};

// Paints a row as the table's subtitle cell does, with plain QPainter calls: white ground, the title (16 px) above
// the grey detail (12 px), each cut with "…" to the space left of the chevron, the chevron and the separator line
// from the left inset to the right edge. Counts the rows it painted.
class RowDelegate : public QStyledItemDelegate {
public:
    explicit RowDelegate(const QFont& font) : m_title(font), m_detail(font), m_chevron(chevronPicture()) {
        m_title.setPixelSize(16);
        m_detail.setPixelSize(12);
    }
    mutable qint64 painted = 0;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        ++painted;
        constexpr int kMargin = 15;
        constexpr int kAccessoryWidth = 20;
        const QRect row = option.rect;
        painter->fillRect(row, Qt::white);
        const int left = row.left() + kMargin;
        const int width = row.width() - 2 * kMargin - kAccessoryWidth - 8;
        const int middle = row.top() + row.height() / 2;
        drawLine(painter, QRect(left, middle - 22, width, 22), index.data(Qt::DisplayRole).toString(), m_title,
                 option.palette.color(QPalette::WindowText));
        drawLine(painter, QRect(left, middle, width, 18), index.data(Qt::UserRole).toString(), m_detail,
                 QColor(142, 142, 147));

        const int cx = row.right() + 1 - kMargin - kAccessoryWidth / 2;
        painter->drawImage(QPoint(cx - kChevronBox / 2, middle - kChevronBox / 2), m_chevron);
        painter->fillRect(QRect(left, row.bottom(), row.right() + 1 - left, 1), QColor(200, 199, 204));
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {kViewSize.width(), kRowHeight};
    }

private:
    static constexpr int kChevronBox = 20;

    // The chevron stroked once on the row's white, as the table's cells keep it, and copied into every row.
    static QImage chevronPicture() {
        QImage picture(kChevronBox, kChevronBox, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(199, 199, 204), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath path;
        const int c = kChevronBox / 2;
        path.moveTo(c - 3, c - 6);
        path.lineTo(c + 3, c);
        path.lineTo(c - 3, c + 6);
        painter.drawPath(path);
        return picture;
    }

    static void drawLine(QPainter* painter, const QRect& rect, const QString& text, const QFont& font,
                         const QColor& color) {
        painter->setFont(font);
        painter->setPen(color);
        painter->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          QFontMetrics(font).elidedText(text, Qt::ElideRight, rect.width()));
    }

    QFont m_title;
    QFont m_detail;
    QImage m_chevron;
};

using namespace ScrollSteps;

struct Figures {
    double buildMs = 0;
    int cells = 0;
    Series table[2];
    Series floor[2];
    Series ratio[2];
};

// Measures at one row count; false (with a reason printed) when a view painted no rows.
bool measure(int rowCount, int runs, Figures& figures, bool quiet = false) {
    Rows rows(rowCount);
    TableView table;
    table.resize(kViewSize);
    table.show();

    ListRows listRows(rowCount);
    QListView list;
    RowDelegate delegate(list.font());
    showFloorList(list, &listRows, &delegate, kViewSize, kViewSize.width() + 20);
    if (!QTest::qWaitForWindowExposed(&table) || !QTest::qWaitForWindowExposed(&list)) {
        std::printf("error: the views were not shown\n");
        return false;
    }

    QElapsedTimer timer;
    timer.start();
    table.setDataSource(&rows);
    figures.buildMs = timer.nsecsElapsed() / 1e6;
    // The list lays its rows out on a timer of its own; done now, so that no step of it is an empty repaint.
    list.doItemsLayout();
    QCoreApplication::processEvents();

    PaintCounter<TableViewCell> cellPaints;
    QScrollBar* bar = list.verticalScrollBar();
    const Subject tableSubject{table.viewport(), qMax(1, table.contentHeight() - table.viewport()->height()),
                               [&table](int offset) { table.setContentOffset(offset); },
                               [&cellPaints] { return cellPaints.painted; }};
    const Subject listSubject{list.viewport(), qMax(1, bar->maximum()), [bar](int offset) { bar->setValue(offset); },
                              [&delegate] { return delegate.painted; }};
    if (tableSubject.span < kStep || listSubject.span < kStep) {
        std::printf("error: %d rows do not scroll (table span %d px, list span %d px)\n", rowCount, tableSubject.span,
                    listSubject.span);
        return false;
    }

    for (const Mode mode : {Mode::Repaint, Mode::EventLoop}) {
        const char* modeName = name(mode);
        qApp->installEventFilter(&cellPaints);
        const auto [tableFewest, tableMean] = checkPainting(tableSubject, mode, kCheckedSteps);
        qApp->removeEventFilter(&cellPaints);
        const auto [listFewest, listMean] = checkPainting(listSubject, mode, kCheckedSteps);
        if (listFewest == 0 || tableFewest == 0) {
            std::printf("error: %d rows, %s: a step painted no rows (table at least %lld, QListView at least %lld per "
                        "step)\n",
                        rowCount, modeName, tableFewest, listFewest);
            return false;
        }
        if (!quiet)
            std::printf("%d rows, rows painted per step, %s: table %.1f, QListView %.1f\n", rowCount, modeName,
                        tableMean, listMean);
    }

    for (int run = 0; run < runs; ++run) {
        for (const Mode mode : {Mode::Repaint, Mode::EventLoop}) {
            const auto [tableUs, listUs] = stepUs(tableSubject, listSubject, mode, kSteps);
            figures.table[int(mode)].add(tableUs);
            figures.floor[int(mode)].add(listUs);
            figures.ratio[int(mode)].add(tableUs / listUs);
        }
    }
    figures.cells = table.cellWidgetCount();
    return true;
}
} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int runs = runsFromArguments(argc, argv);
    QApplication app(argc, argv);
    Figures warmUp; // fonts, styles, glyph caches
    if (!measure(100, 1, warmUp, true))
        return 1;

    std::printf("platform %s; scroll step with painting, us per step, median (min-max) of %d runs of %d steps\n",
                qPrintable(QGuiApplication::platformName()), runs, kSteps);
    std::printf("floor: QListView whose QStyledItemDelegate paints the same texts, fonts, chevron and separator\n");
    double tableAt100[2] = {0, 0};
    double tableAt10000[2] = {0, 0};
    double ratioWorst[2] = {0, 0};
    for (const int rowCount : {100, 1000, 10000}) {
        Figures f;
        if (!measure(rowCount, runs, f))
            return 1;
        std::printf("%6d rows (build %.2f ms, %d cells)\n", rowCount, f.buildMs, f.cells);
        for (const Mode mode : {Mode::Repaint, Mode::EventLoop}) {
            const int m = int(mode);
            std::printf("  %-10s  table %-22s  QListView %-22s  ratio %s\n", name(mode), f.table[m].text().c_str(),
                        f.floor[m].text().c_str(), f.ratio[m].text(2).c_str());
            if (rowCount == 100)
                tableAt100[m] = f.table[m].median();
            tableAt10000[m] = f.table[m].median();
            ratioWorst[m] = std::max(ratioWorst[m], f.ratio[m].median());
        }
    }
    for (const Mode mode : {Mode::Repaint, Mode::EventLoop}) {
        const int m = int(mode);
        std::printf("%-10s: worst median ratio %.2f (goal <= 1.00: %s); table step at 10,000 rows / at 100: %.2f\n",
                    name(mode), ratioWorst[m], goalVerdict(ratioWorst[m] <= 1.0, !isSmokeRun(argc, argv)),
                    tableAt10000[m] / tableAt100[m]);
    }
    return 0;
}
