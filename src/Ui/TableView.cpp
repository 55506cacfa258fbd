/*
 * Lays out a vertically scrolling list of sections and rows, building widgets only for the rows in
 * view. rebuildLayout asks the data source and delegate for counts, heights and section views, and
 * stores each section's row tops in content coordinates. layoutVisible then binary-searches the
 * rows that meet the viewport at the current offset, takes or reuses a cell for each, and places
 * cells, section views, end views and refresh controls. Cells that leave go into a pool keyed by
 * reuse identifier. The offset changes only through moveTo, whether from the wheel, the keys,
 * QScroller or animations, and a hidden scroll bar is kept in step with it. Insertions and
 * deletions animate by blending each row's old place, kept in a RowChange, with its new one.
 */
#include "Ui/TableView.h"

#include "Ui/Animator.h"
#include "Ui/KineticScroll.h"
#include "Ui/RefreshControl.h"
#include "Ui/TableViewCell.h"
#include "Ui/TableViewDataSource.h"
#include "Ui/TableViewDelegate.h"
#include "Ui/TapRecognizer.h"
#include "Ui/WeakInterface.h"

#include <QGraphicsOpacityEffect>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QRegion>
#include <QScrollBar>
#include <QScroller>
#include <QSet>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <utility>
#include <vector>

namespace {
// Section geometry in content coordinates: the header starts at top, the rows run from top +
// headerHeight to rowsEnd, and the footer follows. Row r spans rowTops[r] to rowTops[r+1]. For
// example, top 0, a header of 10 and two rows of 44 give rowTops {10, 54, 98}, rowsEnd 98, and
// bottom 98 + footerHeight.
struct SectionLayout {
    int top = 0;
    int headerHeight = 0;
    int footerHeight = 0;
    // Tops of the rows in content coordinates, plus the end of the last row.
    std::vector<int> rowTops;
    QPointer<QWidget> headerView;
    QPointer<QWidget> footerView;

    // rebuildLayout always sizes rowTops to rows + 1, which both rowCount and rowsEnd rely on.
    int rowCount() const { return int(rowTops.size()) - 1; }
    int rowsEnd() const { return rowTops.back(); }
    int bottom() const { return rowsEnd() + footerHeight; }
};

constexpr int kScrollAnimationMs = 250;
constexpr int kRowAnimationMs = 300;
constexpr int kSeparatorInset = 15;
// A view someone has sized by hand (WA_Resized) keeps its height; any other view gets its size
// hint's height.
int preferredHeight(QWidget* view) {
    return view->testAttribute(Qt::WA_Resized) ? view->height() : view->sizeHint().height();
}

// Rows coming in or going out with an animation, and where everything stood before.
struct RowChange {
    // Tells how paths are read: as rows of the new layout for an insertion, or as rows of the old
    // layout for a deletion.
    bool inserted = false;
    TableView::RowAnimation animation = TableView::RowAnimation::None;
    // Sorted; new rows for an insertion, old rows for a deletion.
    QList<IndexPath> paths;
    // A copy of the layout taken before the change, so that every row's old top can be found while
    // the animation runs.
    std::vector<SectionLayout> before;
    int contentHeightBefore = 0;
    // Animation progress from 0 to 1. Every shift is the remaining distance scaled by 1 − t.
    double t = 0;
    // top and height are the deleted row's place in the old layout, in content coordinates.
    struct Ghost {
        QPointer<QLabel> picture;
        int top = 0;
        int height = 0;
    };
    // Pictures of the deleted rows that were in view.
    QList<Ghost> ghosts;
    // Inserted cells that fade in.
    QList<QPointer<TableViewCell>> fading;
    // QPointer, so that an animation already deleted reads as null when it is finished or torn
    // down.
    QPointer<QVariantAnimation> animationObject;
};
} // namespace

struct TableView::Private {
    // Held weakly: a data source or delegate that goes before the table need not detach itself.
    WeakInterface<TableViewDataSource> dataSource;
    WeakInterface<TableViewDelegate> delegate;
    Style style = Style::Plain;
    // Used for any row whose height the delegate gives as negative, or when there is no delegate.
    int rowHeight = 44;
    int sectionHeaderHeight = 0;
    int sectionFooterHeight = 0;
    QPointer<QWidget> tableHeader;
    QPointer<QWidget> tableFooter;
    SeparatorStyle separatorStyle = SeparatorStyle::SingleLine;
    QColor separatorColor = QColor(200, 199, 204);
    QColor background = Qt::white;
    bool allowsSelection = true;
    QWidget* viewport = nullptr;

    // One entry per section, in order, with tops increasing. The binary searches in sectionIndexAt
    // and layoutVisible depend on that order.
    std::vector<SectionLayout> sections;
    int tableHeaderHeight = 0;
    int contentHeight = 0;
    // Rows of all sections.
    int rowCount = 0;
    // The content y shown at the viewport's top. It is negative while pulled above the content or
    // while the header refreshes, and minOffset then is −insetTop.
    int offset = 0;
    // insetTop and insetBottom are the room kept for a refreshing header or footer control, each
    // either 0 or RefreshControl::kHeight.
    int insetTop = 0;
    int insetBottom = 0;

    // The cells now placed, keyed by row. A cell deleted elsewhere leaves a null entry, which
    // layoutVisible erases.
    QHash<IndexPath, QPointer<TableViewCell>> visible;
    // Cells waiting for reuse, grouped by reuse identifier. dequeueReusableCellWithIdentifier
    // takes from the end of a list.
    QHash<QString, QList<QPointer<TableViewCell>>> pool;
    // Cells that went back to the pool during a layout pass and stay shown until its end: a row that comes into view
    // in the same pass takes one as it is, instead of it being hidden and shown again (each of which makes the cell
    // and every widget in it send events and be painted once more).
    QList<QPointer<TableViewCell>> leaving;
    QList<QPointer<QWidget>> shownSectionViews;
    std::optional<IndexPath> selected;
    // Set for the length of a layoutVisible pass. A reload asked for meanwhile only sets
    // reloadPending, and the pass runs it at its end.
    bool inLayout = false;
    bool reloadPending = false;

    QPointer<RefreshControl> header;
    QPointer<RefreshControl> footer;

    // True only while a finger drags. The offset is then left unclamped so the overshoot stays
    // visible.
    bool dragging = false;
    TapRecognizer* taps = nullptr;
    QPointer<QVariantAnimation> scrollAnimation;
    KineticScroll* kinetic = nullptr;
    QScroller* scroller = nullptr;
    // The scroller's last event after a stop we asked for carries a stale position.
    bool ignoreScroller = false;
    // Set while the table itself moves the scroll bar.
    bool syncingBar = false;

    std::optional<RowChange> rowChange;

    // upper_bound finds the first section whose top lies below y; the one before it holds y. With
    // tops {0, 120, 300}, y 150 gives 1. Any y above the first top, or no sections at all, gives
    // -1.
    int sectionIndexAt(int y) const {
        auto it = std::upper_bound(sections.begin(), sections.end(), y,
                                   [](int value, const SectionLayout& s) { return value < s.top; });
        return int(it - sections.begin()) - 1;
    }

    // The row an unchanged row had before the change under way, or none for an inserted row.
    std::optional<int> rowBefore(const IndexPath& indexPath) const {
        int row = indexPath.row;
        // For an insertion, each new row above this one in its section lowers its old index by
        // one, and a row that is itself new has none. With rows 1 and 3 inserted, new row 4 was
        // old row 2.
        if (rowChange->inserted) {
            for (const IndexPath& inserted : rowChange->paths) {
                if (inserted.section != indexPath.section)
                    continue;
                if (inserted.row == indexPath.row)
                    return std::nullopt;
                if (inserted.row < indexPath.row)
                    --row;
            }
            return row;
        }
        // The deleted paths must be ascending, so the running row is compared with each one in
        // turn. Deleting old rows 1 and 3 maps new row 2 to 3 and then to 4.
        for (const IndexPath& deleted : rowChange->paths) {
            if (deleted.section == indexPath.section && deleted.row <= row)
                ++row;
        }
        return row;
    }

    // How far a row is from its place, part way through the change under way.
    int rowShift(const IndexPath& indexPath) const {
        // With no change under way, or for a section the old layout did not have, a row stands in
        // its place.
        if (!rowChange || size_t(indexPath.section) >= rowChange->before.size())
            return 0;
        const double left = 1.0 - rowChange->t;
        const SectionLayout& section = sections[size_t(indexPath.section)];
        const int top = section.rowTops[size_t(indexPath.row)];
        const std::optional<int> old = rowBefore(indexPath);
        if (!old) {
            // An inserted row sliding down from under the row above.
            if (rowChange->animation != TableView::RowAnimation::Top)
                return 0;
            // A new row starts one row height above its place and slides down. A row 44 high at t
            // 0.25 is shifted by −33.
            return qRound(-(section.rowTops[size_t(indexPath.row) + 1] - top) * left);
        }
        const SectionLayout& was = rowChange->before[size_t(indexPath.section)];
        if (*old < 0 || *old >= was.rowCount())
            return 0;
        // A row that moved from content y 100 to 144 is shifted by −22 at t 0.5, so it is drawn at
        // 122 on its way down.
        return qRound((was.rowTops[size_t(*old)] - top) * left);
    }

    int sectionShift(int s, bool footer) const {
        if (!rowChange || size_t(s) >= rowChange->before.size())
            return 0;
        const SectionLayout& was = rowChange->before[size_t(s)];
        const SectionLayout& now = sections[size_t(s)];
        // A footer follows the end of its section's rows, and a header follows the section's top.
        const int delta = footer ? was.rowsEnd() - now.rowsEnd() : was.top - now.top;
        return qRound(delta * (1.0 - rowChange->t));
    }

    int endShift() const {
        // The table footer and the footer control move from the old content end to the new one, in
        // the same way as the rows.
        return rowChange ? qRound((rowChange->contentHeightBefore - contentHeight) * (1.0 - rowChange->t)) : 0;
    }

    // The two ends of the table work alike: a view above the rows and one below them, a pull-to-refresh control at
    // the top and one at the bottom. These take the end's slot.
    void replaceEndView(QPointer<QWidget>& slot, QWidget* view) {
        // Setting the same view again does nothing. Any other call deletes the old view at once,
        // before the new one is adopted into the viewport.
        if (slot == view)
            return;
        delete slot.data();
        slot = view;
        if (view) {
            view->setParent(viewport);
            view->show();
        }
    }

    static RefreshControl* addRefreshControl(TableView* table, QPointer<RefreshControl>& slot,
                                             RefreshControl::Kind kind, std::function<void()> callback) {
        // A second control for the same end replaces the first. The layout pass then places the
        // new one.
        removeRefreshControl(table, slot);
        slot = new RefreshControl(table, kind, std::move(callback));
        slot->show();
        table->layoutVisible();
        return slot;
    }

    static void removeRefreshControl(TableView* table, QPointer<RefreshControl>& slot) {
        if (!slot)
            return;
        // Later: a control may be removed from inside its own callback.
        RefreshControl* control = slot;
        slot = nullptr;
        control->hide();
        control->deleteLater();
        // Passing nullptr matches neither control. The insets are recomputed, and unless a finger
        // is dragging the offset settles into the new bounds.
        table->refreshControlChanged(nullptr);
    }

    static void setRefreshControlHidden(RefreshControl* control, bool hidden) {
        if (!control)
            return;
        // A control being hidden stops refreshing first.
        if (hidden)
            control->endRefreshing();
        control->setHidden(hidden);
    }
};

TableView::TableView(QWidget* parent, Style style) : QAbstractScrollArea(parent), d(new Private) {
    setObjectName(QStringLiteral("tableView"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // The scroll bar keeps the position and takes the keys; the phone-style indicator shows instead of it.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->style = style;
    // Grouped tables get a grey ground and 10 px of default room above and below each section.
    if (style == Style::Grouped) {
        d->background = QColor(239, 239, 244);
        d->sectionHeaderHeight = 10;
        d->sectionFooterHeight = 10;
    }
    // The scroll area's viewport is the parent of every cell, section view, end view and refresh
    // control.
    d->viewport = QAbstractScrollArea::viewport();
    d->viewport->setObjectName(QStringLiteral("tableViewport"));
    d->viewport->setAutoFillBackground(true);
    d->viewport->setBackgroundRole(QPalette::Window);
    setBackgroundColor(d->background);

    // QScroller comes from KineticScroll on the viewport. Its prepare and scroll events reach
    // viewportEvent, and its state changes reach scrollerStateChanged.
    d->kinetic = new KineticScroll(d->viewport, KineticScroll::Bounce::Always);
    d->taps = new TapRecognizer(this);
    d->scroller = d->kinetic->scroller();
    connect(d->scroller, &QScroller::stateChanged, this,
            [this](QScroller::State state) { scrollerStateChanged(int(state)); });
    // Without a data source the layout has no sections and contentHeight 0, so the bounds are set
    // up from the start.
    rebuildLayout();
    syncScrollRange();
}

TableView::~TableView() {
    // Signals from the scroller during teardown no longer reach this table, whose d is about to
    // go.
    d->scroller->disconnect(this);
    // The animations are children whose handlers read d, so they are deleted while d still exists.
    if (d->rowChange)
        delete d->rowChange->animationObject.data();
    delete d->scrollAnimation.data();
    delete d;
    d = nullptr;
}

// Any change to what feeds the layout (source, delegate, heights, end views) is followed by a full
// reload.
void TableView::setDataSource(TableViewDataSource* dataSource) {
    d->dataSource = dataSource;
    reloadData();
}

TableViewDataSource* TableView::dataSource() const {
    return d->dataSource.get();
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    d->delegate = delegate;
    reloadData();
}

TableViewDelegate* TableView::delegate() const {
    return d->delegate.get();
}

TableView::Style TableView::style() const {
    return d->style;
}

// Negative heights are clamped to 0.
void TableView::setRowHeight(int height) {
    d->rowHeight = qMax(0, height);
    reloadData();
}

int TableView::rowHeight() const {
    return d->rowHeight;
}

void TableView::setSectionHeaderHeight(int height) {
    d->sectionHeaderHeight = qMax(0, height);
    reloadData();
}

int TableView::sectionHeaderHeight() const {
    return d->sectionHeaderHeight;
}

void TableView::setSectionFooterHeight(int height) {
    d->sectionFooterHeight = qMax(0, height);
    reloadData();
}

int TableView::sectionFooterHeight() const {
    return d->sectionFooterHeight;
}

// The header's height moves every row below it, so the layout is rebuilt.
void TableView::setTableHeaderView(QWidget* view) {
    d->replaceEndView(d->tableHeader, view);
    reloadData();
}

QWidget* TableView::tableHeaderView() const {
    return d->tableHeader;
}

void TableView::setTableFooterView(QWidget* view) {
    d->replaceEndView(d->tableFooter, view);
    reloadData();
}

QWidget* TableView::tableFooterView() const {
    return d->tableFooter;
}

// Only the cells in view are updated here. Cells taken later get the style through configureCell.
void TableView::setSeparatorStyle(SeparatorStyle style) {
    d->separatorStyle = style;
    for (const QPointer<TableViewCell>& cell : std::as_const(d->visible)) {
        if (cell)
            configureCell(cell, d->visible.key(cell));
    }
}

TableView::SeparatorStyle TableView::separatorStyle() const {
    return d->separatorStyle;
}

void TableView::setSeparatorColor(const QColor& color) {
    d->separatorColor = color;
    setSeparatorStyle(d->separatorStyle);
}

void TableView::setBackgroundColor(const QColor& color) {
    d->background = color;
    QPalette palette = d->viewport->palette();
    palette.setColor(QPalette::Window, color);
    d->viewport->setPalette(palette);
}

QColor TableView::backgroundColor() const {
    return d->background;
}

void TableView::setAllowsSelection(bool allows) {
    d->allowsSelection = allows;
}

bool TableView::allowsSelection() const {
    return d->allowsSelection;
}

QWidget* TableView::scrollIndicator() const {
    return d->kinetic->indicator();
}

bool TableView::isScrolling() const {
    return d->kinetic->isScrolling();
}

int TableView::numberOfSections() const {
    return int(d->sections.size());
}

int TableView::numberOfRowsInSection(int section) const {
    if (section < 0 || section >= numberOfSections())
        return 0;
    return d->sections[size_t(section)].rowCount();
}

// numberOfRowsInSection gives 0 for a section out of range, so any row in such a section is
// invalid.
bool TableView::isValid(const IndexPath& indexPath) const {
    return indexPath.row >= 0 && indexPath.row < numberOfRowsInSection(indexPath.section);
}

int TableView::contentOffset() const {
    return d->offset;
}

int TableView::contentHeight() const {
    return d->contentHeight;
}

int TableView::minOffset() const {
    return -d->insetTop;
}

int TableView::maxOffset() const {
    // With a refreshing footer the end lies kHeight below footerTop. The qMax keeps short content
    // from scrolling: content 300 in a 500 px view gives max(0, −200) = 0.
    const int end = d->insetBottom > 0 ? footerTop() + d->insetBottom : d->contentHeight;
    return qMax(minOffset(), end - d->viewport->height());
}

int TableView::footerTop() const {
    // Under the last row; with no row at all it waits below the view, so that only a pull up brings it in.
    return d->rowCount > 0 ? d->contentHeight : qMax(d->contentHeight, d->viewport->height());
}

// Rebuilds every section from the data source and delegate, starting below the table header. It
// fills contentHeight, rowCount and sections, and drops section views that were not handed back.
void TableView::rebuildLayout() {
    // Section views from the last reload that the delegate does not hand back go away.
    QSet<QWidget*> oldSectionViews;
    for (const SectionLayout& section : d->sections) {
        if (section.headerView)
            oldSectionViews.insert(section.headerView);
        if (section.footerView)
            oldSectionViews.insert(section.footerView);
    }
    d->shownSectionViews.clear();

    // A negative section count becomes 0. With no data source the count is 0, so the loop below
    // never dereferences a missing data source.
    const int count = d->dataSource ? qMax(0, d->dataSource->numberOfSectionsInTableView(this)) : 0;
    std::vector<SectionLayout> sections(static_cast<size_t>(count));
    d->tableHeaderHeight = d->tableHeader ? preferredHeight(d->tableHeader) : 0;
    int y = d->tableHeaderHeight;
    for (int s = 0; s < count; ++s) {
        SectionLayout& section = sections[size_t(s)];
        section.top = y;

        QWidget* headerView = d->delegate ? d->delegate->viewForHeaderInSection(this, s) : nullptr;
        if (!headerView) {
            // The data source's title is the fallback only when the delegate gives no view. An
            // empty title gives no header view at all.
            const QString title = d->dataSource->titleForHeaderInSection(this, s);
            if (!title.isEmpty()) {
                auto* label = new QLabel(title);
                label->setObjectName(QStringLiteral("sectionTitle"));
                label->setTextFormat(Qt::PlainText);
                label->setContentsMargins(kSeparatorInset, 0, kSeparatorInset, 0);
                label->setAutoFillBackground(true);
                QPalette palette = label->palette();
                palette.setColor(QPalette::Window, QColor(247, 247, 247));
                label->setPalette(palette);
                // resize sets WA_Resized, so preferredHeight takes this label's height of 22.
                label->resize(label->sizeHint().width(), 22);
                headerView = label;
            }
        }
        // A non-negative height from the delegate wins. Otherwise the view's preferred height is
        // used, or, with no view, the default section height.
        int headerHeight = d->delegate ? d->delegate->heightForHeaderInSection(this, s) : -1;
        if (headerHeight < 0)
            headerHeight = headerView ? preferredHeight(headerView) : d->sectionHeaderHeight;
        section.headerHeight = headerHeight;
        section.headerView = headerView;
        y += headerHeight;

        const int rows = qMax(0, d->dataSource->numberOfRowsInSection(this, s));
        section.rowTops.resize(size_t(rows) + 1);
        for (int r = 0; r < rows; ++r) {
            section.rowTops[size_t(r)] = y;
            // A negative row height from the delegate, or no delegate, means the default
            // rowHeight.
            int h = d->delegate ? d->delegate->heightForRowAtIndexPath(this, IndexPath{s, r}) : -1;
            y += h < 0 ? d->rowHeight : h;
        }
        // The closing entry marks the end of the last row, and the footer starts there.
        section.rowTops[size_t(rows)] = y;

        QWidget* footerView = d->delegate ? d->delegate->viewForFooterInSection(this, s) : nullptr;
        int footerHeight = d->delegate ? d->delegate->heightForFooterInSection(this, s) : -1;
        if (footerHeight < 0)
            footerHeight = footerView ? preferredHeight(footerView) : d->sectionFooterHeight;
        section.footerHeight = footerHeight;
        section.footerView = footerView;
        y += footerHeight;

        // Views handed back are kept, reparented into the viewport and hidden. layoutVisible shows
        // those that fall in view.
        for (QWidget* view : {headerView, footerView}) {
            if (!view)
                continue;
            oldSectionViews.remove(view);
            view->setParent(d->viewport);
            view->hide();
        }
    }
    // The table footer adds to the content height but is not part of any section.
    if (d->tableFooter)
        y += preferredHeight(d->tableFooter);
    d->contentHeight = y;
    d->rowCount = 0;
    for (const SectionLayout& section : sections)
        d->rowCount += section.rowCount();
    d->sections = std::move(sections);
    // Views not handed back are hidden at once and deleted later.
    for (QWidget* view : std::as_const(oldSectionViews)) {
        view->hide();
        view->deleteLater();
    }
}

void TableView::reloadData() {
    // A reload asked for from inside a layout pass, for example by a delegate callback, runs at
    // the end of that pass.
    if (d->inLayout) {
        d->reloadPending = true;
        return;
    }
    // Rows moving into place from an earlier change arrive first.
    if (d->rowChange)
        Animator::finish(d->rowChange->animationObject);
    // The cells stay on screen until the coming layout pass ends, so rows that reappear take the
    // same cells without a hide and show.
    recycleAll();
    rebuildLayout();
    // A selected row that no longer exists is forgotten.
    if (d->selected && !isValid(*d->selected))
        d->selected.reset();
    // During a drag the offset is left alone, so the finger keeps its overshoot.
    if (!d->dragging)
        d->offset = qBound(minOffset(), d->offset, maxOffset());
    syncScrollRange();
    layoutVisible();
}

// The paths are sorted ascending, so the selected row moves past each inserted row in turn.
// Selected 2 with rows 0 and 5 inserted becomes 3.
void TableView::insertRowsAtIndexPaths(const QList<IndexPath>& indexPaths, RowAnimation animation) {
    QList<IndexPath> sorted = indexPaths;
    std::sort(sorted.begin(), sorted.end());
    for (const IndexPath& inserted : std::as_const(sorted)) {
        if (d->selected && d->selected->section == inserted.section && inserted.row <= d->selected->row)
            ++d->selected->row;
    }
    animateRows(sorted, true, animation);
}

// Descending order compares each deletion with the selected row as it stands before any lower
// deletion shifts it. With selected 3 and rows 2 and 3 deleted, 3 is met first and the selection
// is cleared.
void TableView::deleteRowsAtIndexPaths(const QList<IndexPath>& indexPaths, RowAnimation animation) {
    QList<IndexPath> sorted = indexPaths;
    std::sort(sorted.begin(), sorted.end(), std::greater<IndexPath>());
    for (const IndexPath& deleted : std::as_const(sorted)) {
        if (!d->selected || d->selected->section != deleted.section)
            continue;
        if (deleted.row == d->selected->row)
            d->selected.reset();
        else if (deleted.row < d->selected->row)
            --d->selected->row;
    }
    // animateRows, rowBefore and keepCellsAcross expect the paths in ascending order.
    std::reverse(sorted.begin(), sorted.end());
    animateRows(sorted, false, animation);
}

void TableView::animateRows(const QList<IndexPath>& indexPaths, bool inserted, RowAnimation animation) {
    // An earlier change is finished first, so that the layout captured below is a settled one.
    if (d->rowChange)
        Animator::finish(d->rowChange->animationObject);
    // Asked for while the rows are being laid out: everything is asked again once that is done.
    if (d->inLayout) {
        reloadData();
        return;
    }
    // An invisible table, or one with nothing to move, just jumps to the new layout.
    const bool animated = animation != RowAnimation::None && isVisible() && !indexPaths.isEmpty();
    RowChange change;
    change.inserted = inserted;
    change.animation = animation;
    change.paths = indexPaths;
    change.before = d->sections;
    change.contentHeightBefore = d->contentHeight;
    if (animated && !inserted) {
        // What the user saw of the deleted rows goes on as pictures, below the rows that close the gap.
        for (const IndexPath& indexPath : indexPaths) {
            TableViewCell* cell = d->visible.value(indexPath);
            if (!cell)
                continue;
            auto* picture = new QLabel(d->viewport);
            picture->setObjectName(QStringLiteral("deletedRow"));
            picture->setAttribute(Qt::WA_TransparentForMouseEvents);
            // The picture is grabbed before the layout changes, and placed where the cell stood.
            picture->setPixmap(cell->grab());
            picture->setGeometry(cell->geometry());
            picture->show();
            // With RowAnimation::Top the picture slides up; with any other animation it fades out.
            if (animation != RowAnimation::Top)
                picture->setGraphicsEffect(new QGraphicsOpacityEffect(picture));
            // The rect is still from the old layout, because rebuildLayout has not run yet.
            const QRect row = rectForRowAtIndexPath(indexPath);
            change.ghosts.append({picture, row.top(), row.height()});
        }
    }

    // Cells move to their new rows before the layout is rebuilt, so the pass below finds them
    // under their new paths.
    keepCellsAcross(indexPaths, inserted);
    rebuildLayout();
    if (d->selected && !isValid(*d->selected))
        d->selected.reset();
    if (!d->dragging)
        d->offset = qBound(minOffset(), d->offset, maxOffset());
    syncScrollRange();
    // The change is kept only when animated. The layout pass then places rows part way between
    // their old and new places, starting at t 0.
    if (animated)
        d->rowChange = std::move(change);
    layoutVisible();
    if (!animated)
        return;

    auto* slide = new QVariantAnimation(this);
    slide->setStartValue(0.0);
    slide->setEndValue(1.0);
    slide->setDuration(kRowAnimationMs);
    slide->setEasingCurve(QEasingCurve::InOutQuad);
    // Each animation frame sets t and lays out again, which moves rows, ghosts and fades.
    connect(slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        if (!d->rowChange)
            return;
        d->rowChange->t = value.toDouble();
        layoutVisible();
    });
    // At the end the ghosts are deleted, the fade effects removed, and a last pass puts everything
    // exactly in place.
    connect(slide, &QAbstractAnimation::finished, this, [this] {
        if (!d->rowChange)
            return;
        for (const RowChange::Ghost& ghost : std::as_const(d->rowChange->ghosts))
            delete ghost.picture.data();
        for (const QPointer<TableViewCell>& cell : std::as_const(d->rowChange->fading)) {
            if (cell)
                cell->setGraphicsEffect(nullptr);
        }
        d->rowChange.reset();
        layoutVisible();
    });
    d->rowChange->animationObject = slide;
    Animator::start(slide);
}

void TableView::keepCellsAcross(const QList<IndexPath>& indexPaths, bool inserted) {
    // The rows that an insertion or a deletion does not touch keep their cells, moved to their new rows: a cell may
    // hold what its row fetched or is fetching. Only the cells of deleted rows go back for reuse.
    QList<IndexPath> changes = indexPaths;
    // The paths are sorted by row alone; the section is checked in the loop. For an insertion the
    // ascending order matters: old row 2 with new rows 0 and 3 goes to 3, then to 4.
    std::sort(changes.begin(), changes.end(), [](const IndexPath& a, const IndexPath& b) { return a.row < b.row; });
    QHash<IndexPath, QPointer<TableViewCell>> kept;
    for (auto it = d->visible.cbegin(); it != d->visible.cend(); ++it) {
        TableViewCell* cell = it.value();
        if (!cell)
            continue;
        IndexPath moved = it.key();
        bool deleted = false;
        for (const IndexPath& changed : std::as_const(changes)) {
            if (changed.section != moved.section)
                continue;
            if (inserted) {
                // New rows, in order: each one at or above the row pushes it down.
                if (changed.row <= moved.row)
                    ++moved.row;
            } else if (changed.row == it.key().row) {
                // Deletions are compared with the cell's original row, so their order does not
                // change the result.
                deleted = true;
            } else if (changed.row < it.key().row) {
                --moved.row;
            }
        }
        if (deleted)
            recycle(cell);
        else
            kept.insert(moved, cell);
    }
    // Cells whose new rows fall out of view are kept here; the next layout pass recycles them.
    d->visible = kept;
}

void TableView::reloadRowsAtIndexPaths(const QList<IndexPath>& indexPaths) {
    // A full reload rebuilds and lays out every row, including the ones asked for.
    Q_UNUSED(indexPaths)
    reloadData();
}

// Returns null when the identifier has no pool or every pooled cell has been deleted; the data
// source then makes a new cell. Entries that have become null are discarded along the way.
TableViewCell* TableView::dequeueReusableCellWithIdentifier(const QString& identifier) {
    auto it = d->pool.find(identifier);
    if (it == d->pool.end())
        return nullptr;
    while (!it->isEmpty()) {
        QPointer<TableViewCell> cell = it->takeLast();
        if (cell) {
            cell->prepareForReuse();
            return cell;
        }
    }
    return nullptr;
}

void TableView::recycle(TableViewCell* cell, bool hideAfterLayout) {
    // With hideAfterLayout the cell stays shown until the current layout pass ends, where it is
    // hidden unless a row has taken it again.
    if (hideAfterLayout)
        d->leaving.append(cell);
    else
        cell->hide();
    cell->setSelected(false);
    // A cell that was fading in loses its effect, so it reappears elsewhere fully opaque.
    if (d->rowChange && d->rowChange->fading.contains(cell)) {
        d->rowChange->fading.removeAll(cell);
        cell->setGraphicsEffect(nullptr);
    }
    // Cells without a reuse identifier are not pooled. They stay hidden children of the viewport.
    if (!cell->reuseIdentifier().isEmpty())
        d->pool[cell->reuseIdentifier()].append(cell);
}

void TableView::recycleAll() {
    // visible is emptied first, so every row is asked for again on the next layout.
    const auto visible = std::exchange(d->visible, {});
    for (const QPointer<TableViewCell>& cell : visible) {
        if (cell)
            recycle(cell, true);
    }
}

void TableView::configureCell(TableViewCell* cell, const IndexPath& indexPath) {
    cell->setSelected(d->selected && *d->selected == indexPath);
    cell->setSeparator(d->separatorStyle == SeparatorStyle::SingleLine, d->separatorColor, kSeparatorInset);
}

// Places everything for the current offset: it finds the rows in view, recycles cells for rows
// that left, takes cells for rows that came in, positions section views, ghosts, end views and
// refresh controls, and emits contentLaidOut.
void TableView::layoutVisible() {
    // The guard keeps callbacks made from inside a pass from starting another one.
    if (d->inLayout)
        return;
    d->inLayout = true;
    const int w = d->viewport->width();
    const int top = d->offset;
    const int bottom = d->offset + d->viewport->height();
    // While rows move into place, rows up to the change's height away may be in view.
    const int reach = d->rowChange ? qAbs(d->rowChange->contentHeightBefore - d->contentHeight) : 0;

    // The rows that intersect the view, found by binary search: the cost does not depend on the row count.
    QList<IndexPath> needed;
    QList<int> shownSections;
    const int count = int(d->sections.size());
    // The search starts at the section holding top − reach, or at 0 when that is above every
    // section. It stops at the first section starting below bottom + reach.
    for (int s = qMax(0, d->sectionIndexAt(top - reach)); s < count && d->sections[size_t(s)].top < bottom + reach;
         ++s) {
        const SectionLayout& section = d->sections[size_t(s)];
        // Sections that end above the view are skipped.
        if (section.bottom() <= top - reach)
            continue;
        shownSections.append(s);
        const int rows = section.rowCount();
        // With rowTops {10, 54, 98, 142} and a top of 60, upper_bound lands on 98, so the first
        // row searched is row 1 (54 to 98).
        auto first = std::upper_bound(section.rowTops.begin(), section.rowTops.begin() + rows, top - reach);
        int r = qMax(0, int(first - section.rowTops.begin()) - 1);
        for (; r < rows && section.rowTops[size_t(r)] < bottom + reach; ++r) {
            const IndexPath indexPath{s, r};
            const int shift = reach ? d->rowShift(indexPath) : 0;
            // Rows within reach are kept only if their shifted place actually meets the view.
            if (section.rowTops[size_t(r) + 1] + shift > top && section.rowTops[size_t(r)] + shift < bottom)
                needed.append(indexPath);
        }
    }

    const QSet<IndexPath> neededSet(needed.begin(), needed.end());
    // Null entries are erased. Rows that are no longer needed go to the pool but stay shown until
    // the pass ends.
    for (auto it = d->visible.begin(); it != d->visible.end();) {
        if (!it.value()) {
            it = d->visible.erase(it);
        } else if (!neededSet.contains(it.key())) {
            recycle(it.value(), true);
            it = d->visible.erase(it);
        } else {
            ++it;
        }
    }

    bool madeCells = false;
    for (const IndexPath& indexPath : std::as_const(needed)) {
        TableViewCell* cell = d->visible.value(indexPath);
        if (!cell) {
            madeCells = true;
            // The data source normally hands back a dequeued cell or a new one.
            cell = d->dataSource ? d->dataSource->cellForRowAtIndexPath(this, indexPath) : nullptr;
            // A data source that gives no cell gets an empty row rather than a crash.
            if (!cell)
                cell = new TableViewCell;
            // A cell taken some other way is removed from the pool, so it cannot be handed out
            // twice.
            if (!cell->reuseIdentifier().isEmpty())
                d->pool[cell->reuseIdentifier()].removeAll(cell);
            if (cell->parentWidget() != d->viewport)
                cell->setParent(d->viewport);
            // A cell that left and came back in the same pass is not hidden at the end.
            d->leaving.removeOne(cell);
            d->visible.insert(indexPath, cell);
            configureCell(cell, indexPath);
            // A row new in this change is drawn beneath the rows that move away from over it.
            // Unless the animation is Top, it also fades in.
            if (d->rowChange && d->rowChange->inserted && !d->rowBefore(indexPath)) {
                // A new row comes in below its neighbours: the rows below slide away from over it.
                cell->lower();
                if (d->rowChange->animation != RowAnimation::Top) {
                    cell->setGraphicsEffect(new QGraphicsOpacityEffect(cell));
                    d->rowChange->fading.append(cell);
                }
            }
            // willDisplayCell is called only for cells placed in this pass, not for cells already
            // shown.
            if (d->delegate)
                d->delegate->willDisplayCell(this, cell, indexPath);
        }
        const SectionLayout& section = d->sections[size_t(indexPath.section)];
        const int rowTop = section.rowTops[size_t(indexPath.row)];
        const int shift = reach ? d->rowShift(indexPath) : 0;
        // Content coordinates become viewport coordinates by subtracting the offset. The
        // animation's shift is added on top.
        cell->setGeometry(0, rowTop - d->offset + shift, w, section.rowTops[size_t(indexPath.row) + 1] - rowTop);
        if (auto* fade = qobject_cast<QGraphicsOpacityEffect*>(cell->graphicsEffect());
            fade && d->rowChange && d->rowChange->fading.contains(cell))
            fade->setOpacity(d->rowChange->t);
        // Only a cell that was hidden: show() asks the platform for the window state even when nothing changes.
        if (cell->isHidden())
            cell->show();
    }
    // Cells still waiting to leave at the end of the pass are hidden now.
    for (const QPointer<TableViewCell>& cell : std::exchange(d->leaving, {})) {
        if (cell)
            cell->hide();
    }

    // Section views of the sections in view are placed, with the same shift as their rows. Views
    // shown last time but not now are hidden.
    QList<QPointer<QWidget>> shownViews;
    for (int s : std::as_const(shownSections)) {
        const SectionLayout& section = d->sections[size_t(s)];
        if (section.headerView && section.headerHeight > 0) {
            section.headerView->setGeometry(0, section.top - d->offset + d->sectionShift(s, false), w,
                                            section.headerHeight);
            section.headerView->show();
            shownViews.append(section.headerView);
        }
        if (section.footerView && section.footerHeight > 0) {
            section.footerView->setGeometry(0, section.rowsEnd() - d->offset + d->sectionShift(s, true), w,
                                            section.footerHeight);
            section.footerView->show();
            shownViews.append(section.footerView);
        }
    }
    for (const QPointer<QWidget>& view : std::as_const(d->shownSectionViews)) {
        if (view && !shownViews.contains(view))
            view->hide();
    }
    d->shownSectionViews = shownViews;

    if (d->rowChange) {
        const double t = d->rowChange->t;
        for (const RowChange::Ghost& ghost : std::as_const(d->rowChange->ghosts)) {
            if (!ghost.picture)
                continue;
            // A deleted row slides up under the row above, or fades where it was.
            const int lift = d->rowChange->animation == RowAnimation::Top ? qRound(ghost.height * t) : 0;
            // Each ghost stays at its old place, lifted by up to its own height with Top, and is
            // kept below the live cells.
            ghost.picture->move(0, ghost.top - d->offset - lift);
            ghost.picture->lower();
            if (auto* fade = qobject_cast<QGraphicsOpacityEffect*>(ghost.picture->graphicsEffect()))
                fade->setOpacity(1.0 - t);
        }
    }

    const int endShift = d->endShift();
    // The table header sits at content y 0, above the first section.
    if (d->tableHeader)
        d->tableHeader->setGeometry(0, -d->offset, w, d->tableHeaderHeight);
    if (d->tableFooter) {
        const int h = preferredHeight(d->tableFooter);
        d->tableFooter->setGeometry(0, d->contentHeight - h - d->offset + endShift, w, h);
    }
    // The header control sits just above the content, so it shows only when the offset goes
    // negative.
    if (d->header)
        d->header->setGeometry(0, -RefreshControl::kHeight - d->offset, w, RefreshControl::kHeight);
    if (d->footer)
        d->footer->setGeometry(0, footerTop() - d->offset + endShift, w, RefreshControl::kHeight);
    // New cells come in on top: the refresh controls and the indicator go back above them.
    if (madeCells) {
        for (QWidget* above : {static_cast<QWidget*>(d->header.data()), static_cast<QWidget*>(d->footer.data()),
                               d->kinetic->indicator()}) {
            if (above)
                above->raise();
        }
    }
    d->inLayout = false;
    // Emitted before any pending reload runs, which then lays out again.
    Q_EMIT contentLaidOut();
    if (d->reloadPending) {
        d->reloadPending = false;
        reloadData();
    }
}

// Only rows in view have cells; any other row gives null.
TableViewCell* TableView::cellForRowAtIndexPath(const IndexPath& indexPath) const {
    return d->visible.value(indexPath);
}

QList<TableViewCell*> TableView::visibleCells() const {
    QList<TableViewCell*> cells;
    // Sorted by row, top to bottom.
    for (const IndexPath& indexPath : indexPathsForVisibleRows())
        cells.append(d->visible.value(indexPath));
    return cells;
}

QList<IndexPath> TableView::indexPathsForVisibleRows() const {
    QList<IndexPath> paths;
    for (auto it = d->visible.cbegin(); it != d->visible.cend(); ++it) {
        if (it.value())
            paths.append(it.key());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const {
    for (auto it = d->visible.cbegin(); it != d->visible.cend(); ++it) {
        if (it.value() == cell)
            return it.key();
    }
    return std::nullopt;
}

// The point is in viewport coordinates. With offset 100 and y 20, the row at content y 120 is
// searched for. A point in a header, a footer, the table header or below the rows gives none.
std::optional<IndexPath> TableView::indexPathForRowAtPoint(const QPoint& point) const {
    const int y = point.y() + d->offset;
    const int s = d->sectionIndexAt(y);
    if (s < 0)
        return std::nullopt;
    const SectionLayout& section = d->sections[size_t(s)];
    const int rows = section.rowCount();
    auto it = std::upper_bound(section.rowTops.begin(), section.rowTops.begin() + rows, y);
    const int r = int(it - section.rowTops.begin()) - 1;
    if (r < 0 || r >= rows || y >= section.rowTops[size_t(r) + 1])
        return std::nullopt;
    return IndexPath{s, r};
}

// The rect is in content coordinates, not viewport coordinates; an invalid row gives an empty
// rect.
QRect TableView::rectForRowAtIndexPath(const IndexPath& indexPath) const {
    if (!isValid(indexPath))
        return {};
    const SectionLayout& section = d->sections[size_t(indexPath.section)];
    const int top = section.rowTops[size_t(indexPath.row)];
    return QRect(0, top, d->viewport->width(), section.rowTops[size_t(indexPath.row) + 1] - top);
}

// The old selection is cleared first, and the table scrolls before the new cell is marked, so a
// row brought into view by the scroll is marked too.
void TableView::selectRowAtIndexPath(const IndexPath& indexPath, bool animated, ScrollPosition position) {
    if (!isValid(indexPath))
        return;
    if (d->selected) {
        if (TableViewCell* old = d->visible.value(*d->selected))
            old->setSelected(false, animated);
    }
    d->selected = indexPath;
    if (position != ScrollPosition::None)
        scrollToRowAtIndexPath(indexPath, position, animated);
    if (TableViewCell* cell = d->visible.value(indexPath))
        cell->setSelected(true, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated) {
    if (!d->selected || *d->selected != indexPath)
        return;
    d->selected.reset();
    if (TableViewCell* cell = d->visible.value(indexPath))
        cell->setSelected(false, animated);
}

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
    return d->selected;
}

// The delegate's callback may delete the table. The guard keeps the signal from being emitted on a
// deleted object.
void TableView::selectAndNotify(const IndexPath& indexPath) {
    if (!d->allowsSelection || !isValid(indexPath))
        return;
    selectRowAtIndexPath(indexPath, false, ScrollPosition::None);
    QPointer<TableView> guard(this);
    if (d->delegate)
        d->delegate->didSelectRowAtIndexPath(this, indexPath);
    if (guard)
        Q_EMIT rowSelected(indexPath);
}

void TableView::tapRowAtIndexPath(const IndexPath& indexPath) {
    if (!isValid(indexPath))
        return;
    // ScrollPosition::None scrolls only as far as needed to show the whole row.
    scrollToRowAtIndexPath(indexPath, ScrollPosition::None, false);
    selectAndNotify(indexPath);
}

void TableView::moveTo(int offset, Source source) {
    // An unchanged offset still flashes the indicator when the user moved it.
    if (offset == d->offset) {
        if (source == Source::User)
            showIndicator();
        return;
    }
    // The delta is positive when the content moves down, i.e. when the offset decreases.
    const int delta = d->offset - offset;
    d->offset = offset;
    // What is already drawn moves with its widgets (children added by others too, as they belong to the
    // content); only the strip that comes into view is painted anew.
    d->viewport->scroll(0, delta);
    {
        // syncingBar keeps scrollContentsBy from taking the bar's change for the user's.
        const bool wasSyncing = std::exchange(d->syncingBar, true);
        // The bar is clamped, but the offset itself may lie outside the bounds during an
        // overshoot.
        verticalScrollBar()->setValue(qBound(minOffset(), offset, maxOffset()));
        d->syncingBar = wasSyncing;
    }
    layoutVisible();
    if (source == Source::User)
        showIndicator();
    else
        layoutIndicator();
    Q_EMIT didScroll(offset);
}

// Stops any scroll animation and any scroller motion. The scroller's last event after its stop is
// ignored.
void TableView::stopMotion() {
    delete d->scrollAnimation.data();
    if (d->scroller->state() != QScroller::Inactive) {
        const bool wasIgnoring = std::exchange(d->ignoreScroller, true);
        d->scroller->stop();
        d->ignoreScroller = wasIgnoring;
    }
}

// The bar and the indicator are brought to the current bounds.
void TableView::syncScrollRange() {
    QScrollBar* bar = verticalScrollBar();
    const bool wasSyncing = std::exchange(d->syncingBar, true);
    bar->setRange(minOffset(), maxOffset());
    bar->setPageStep(qMax(1, d->viewport->height()));
    bar->setSingleStep(qMax(1, d->rowHeight));
    bar->setValue(qBound(minOffset(), d->offset, maxOffset()));
    d->syncingBar = wasSyncing;
    layoutIndicator();
    // A drag or flick under way keeps going inside the new bounds.
    if (d->scroller->state() != QScroller::Inactive)
        d->scroller->resendPrepareEvent();
}

// The target is clamped to the bounds. Without animation, when hidden, or when already there, the
// table moves at once.
void TableView::setContentOffset(int offset, bool animated) {
    stopMotion();
    const int target = qBound(minOffset(), offset, maxOffset());
    if (!animated || !isVisible() || target == d->offset) {
        moveTo(target);
        return;
    }
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(d->offset);
    animation->setEndValue(target);
    animation->setDuration(kScrollAnimationMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { moveTo(value.toInt()); });
    d->scrollAnimation = animation;
    Animator::start(animation);
}

// With None, a row at 500 to 544, offset 0 and a 400 px view gives a target of 144, just enough to
// show the row's bottom.
void TableView::scrollToRowAtIndexPath(const IndexPath& indexPath, ScrollPosition position, bool animated) {
    if (!isValid(indexPath))
        return;
    const QRect row = rectForRowAtIndexPath(indexPath);
    const int height = d->viewport->height();
    int target = d->offset;
    switch (position) {
    case ScrollPosition::Top:
        target = row.top();
        break;
    case ScrollPosition::Middle:
        target = row.center().y() - height / 2;
        break;
    case ScrollPosition::Bottom:
        target = row.bottom() + 1 - height;
        break;
    case ScrollPosition::None:
        if (row.top() < d->offset)
            target = row.top();
        else if (row.bottom() + 1 > d->offset + height)
            target = row.bottom() + 1 - height;
        break;
    }
    setContentOffset(target, animated);
}

// Brings the offset back inside the bounds after they change, for example when a refresh ends.
void TableView::settle() {
    // A flick on its way ends inside the new bounds by itself.
    if (d->scroller->state() == QScroller::Scrolling)
        return;
    // A scroll on its way keeps going, but never past the new bounds.
    const int heading = d->scrollAnimation ? d->scrollAnimation->endValue().toInt() : d->offset;
    const int target = qBound(minOffset(), heading, maxOffset());
    // Nothing moves when both the target and the current offset already lie inside the bounds.
    if (target != heading || target != d->offset)
        setContentOffset(target, true);
}

RefreshControl* TableView::addHeaderWithCallback(std::function<void()> callback) {
    return Private::addRefreshControl(this, d->header, RefreshControl::Kind::Header, std::move(callback));
}

RefreshControl* TableView::addFooterWithCallback(std::function<void()> callback) {
    return Private::addRefreshControl(this, d->footer, RefreshControl::Kind::Footer, std::move(callback));
}

void TableView::removeHeader() {
    Private::removeRefreshControl(this, d->header);
}

void TableView::removeFooter() {
    Private::removeRefreshControl(this, d->footer);
}

RefreshControl* TableView::header() const {
    return d->header;
}
RefreshControl* TableView::footer() const {
    return d->footer;
}

void TableView::headerBeginRefreshing() {
    if (d->header)
        d->header->beginRefreshing();
}

void TableView::headerEndRefreshing() {
    if (d->header)
        d->header->endRefreshing();
}

void TableView::footerBeginRefreshing() {
    if (d->footer)
        d->footer->beginRefreshing();
}

void TableView::footerEndRefreshing() {
    if (d->footer)
        d->footer->endRefreshing();
}

bool TableView::isHeaderRefreshing() const {
    return d->header && d->header->isRefreshing();
}
bool TableView::isFooterRefreshing() const {
    return d->footer && d->footer->isRefreshing();
}

void TableView::setHeaderHidden(bool hidden) {
    Private::setRefreshControlHidden(d->header, hidden);
}

void TableView::setFooterHidden(bool hidden) {
    Private::setRefreshControlHidden(d->footer, hidden);
}

// The insets follow which controls are refreshing. A control that starts refreshing is scrolled
// into view; in any other case the offset settles. During a drag only the bounds change.
void TableView::refreshControlChanged(RefreshControl* control) {
    const bool headerRefreshing = isHeaderRefreshing();
    const bool footerRefreshing = isFooterRefreshing();
    d->insetTop = headerRefreshing ? RefreshControl::kHeight : 0;
    d->insetBottom = footerRefreshing ? RefreshControl::kHeight : 0;
    syncScrollRange();
    if (d->dragging)
        return;
    // A refresh that starts shows its control; one that ends gives its room back.
    if (control && control == d->header && headerRefreshing)
        setContentOffset(-RefreshControl::kHeight, true);
    else if (control && control == d->footer && footerRefreshing)
        setContentOffset(maxOffset(), true);
    else
        settle();
}

// Covers the content and any shown refresh controls, clipped to the viewport. During a change the
// content's extent follows endShift.
QRegion TableView::contentRegion() const {
    QRegion region(0, -d->offset, d->viewport->width(), qMax(0, d->contentHeight + d->endShift()));
    for (const RefreshControl* control : {d->header.data(), d->footer.data()}) {
        if (control && !control->isHidden())
            region += control->geometry();
    }
    return region & d->viewport->rect();
}

// Counts every cell under the viewport, pooled and hidden ones included.
int TableView::cellWidgetCount() const {
    return int(d->viewport->findChildren<TableViewCell*>(Qt::FindDirectChildrenOnly).size());
}

// The offset is clamped to the new bounds before anything is placed.
void TableView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    d->offset = qBound(minOffset(), d->offset, maxOffset());
    syncScrollRange();
    layoutVisible();
    layoutIndicator();
}

// Serves QScroller's prepare and scroll events itself. All other events go to the scroll area.
bool TableView::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::ScrollPrepare: {
        // A finger comes down: it takes the content from wherever it is, even mid-animation.
        auto* prepare = static_cast<QScrollPrepareEvent*>(event);
        delete d->scrollAnimation.data();
        prepare->setViewportSize(QSizeF(d->viewport->size()));
        // Only vertical motion is allowed, from minOffset to maxOffset.
        prepare->setContentPosRange(QRectF(0, minOffset(), 0, maxOffset() - minOffset()));
        prepare->setContentPos(QPointF(0, d->offset));
        prepare->accept();
        return true;
    }
    case QEvent::Scroll: {
        auto* scroll = static_cast<QScrollEvent*>(event);
        if (!d->ignoreScroller) {
            // The position past either end (the overshoot) is shown as it is: that is the pull of a refresh.
            moveTo(qRound(scroll->contentPos().y() + scroll->overshootDistance().y()), Source::User);
            if (d->dragging) {
                if (d->header && !d->header->isHidden())
                    d->header->setPulledFully(d->offset <= -RefreshControl::kHeight);
                if (d->footer && !d->footer->isHidden()) {
                    // naturalEnd is where the content ends without any inset. The footer counts as
                    // fully pulled only kHeight beyond that point.
                    const int naturalEnd = qMax(minOffset(), footerTop() - d->viewport->height());
                    d->footer->setPulledFully(d->offset >= naturalEnd + RefreshControl::kHeight);
                }
            }
        }
        scroll->accept();
        return true;
    }
    default:
        return QAbstractScrollArea::viewportEvent(event);
    }
}

// Only the step from dragging to any other state matters: the finger has let go.
void TableView::scrollerStateChanged(int state) {
    const bool wasDragging = d->dragging;
    d->dragging = state == QScroller::Dragging;
    if (!wasDragging || d->dragging)
        return;
    // The finger has let go: a control pulled fully into view starts refreshing.
    QPointer<TableView> guard(this);
    if (d->header && d->header->state() == RefreshControl::State::Pulling)
        d->header->beginRefreshing();
    else if (d->footer && d->footer->state() == RefreshControl::State::Pulling)
        d->footer->beginRefreshing();
    if (!guard)
        return;
    // Any control still in Pulling after that is reset.
    if (d->header && d->header->state() == RefreshControl::State::Pulling)
        d->header->setPulledFully(false);
    if (d->footer && d->footer->state() == RefreshControl::State::Pulling)
        d->footer->setPulledFully(false);
    // A flick still under way ends inside the bounds by itself, so only a scroller at rest
    // settles.
    if (state == QScroller::Inactive)
        settle();
}

// Reached when the bar's value changes. The table's own changes are filtered out by syncingBar.
void TableView::scrollContentsBy(int dx, int dy) {
    Q_UNUSED(dx)
    Q_UNUSED(dy)
    if (d->syncingBar)
        return;
    // The scroll bar moved for a key or for its owner's code: the table follows at once.
    stopMotion();
    moveTo(verticalScrollBar()->value(), Source::User);
}

void TableView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Home:
        // Home and End go through the bar, which lands on minOffset and maxOffset.
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
        event->accept();
        return;
    case Qt::Key_End:
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        event->accept();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Nothing scrolls sideways; the keys go to whoever wants them.
        event->ignore();
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void TableView::wheelEvent(QWheelEvent* event) {
    // Devices that report pixels scroll by those pixels. A wheel notch of 120 in angle scrolls 60
    // px.
    const int delta = event->pixelDelta().isNull() ? event->angleDelta().y() / 2 : event->pixelDelta().y();
    stopMotion();
    moveTo(qBound(minOffset(), d->offset - delta, maxOffset()), Source::User);
    event->accept();
}

void TableView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // The left press is accepted, so its release comes back here to be checked as a tap.
    event->accept();
}

void TableView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // A drag (the scroller's) selects nothing.
    if (!d->taps->isTap(event))
        return;
    if (auto indexPath = indexPathForRowAtPoint(event->position().toPoint()))
        selectAndNotify(*indexPath);
}

// The indicator is placed first, then flashed.
void TableView::showIndicator() {
    layoutIndicator();
    d->kinetic->flashIndicator();
}

void TableView::layoutIndicator() {
    d->kinetic->setPosition(d->offset, minOffset(), maxOffset());
}
