#include "Ui/TableView.h"

#include "Ui/Animator.h"
#include "Ui/RefreshControl.h"
#include "Ui/TableViewCell.h"
#include "Ui/TableViewDataSource.h"
#include "Ui/TableViewDelegate.h"

#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <vector>

namespace {
struct SectionLayout {
    int top = 0;
    int headerHeight = 0;
    int footerHeight = 0;
    // Tops of the rows in content coordinates, plus the end of the last row.
    std::vector<int> rowTops;
    QPointer<QWidget> headerView;
    QPointer<QWidget> footerView;

    int rowCount() const { return int(rowTops.size()) - 1; }
    int rowsEnd() const { return rowTops.back(); }
    int bottom() const { return rowsEnd() + footerHeight; }
};

// A drag shorter than this is a tap.
constexpr int kTapSlop = 8;
constexpr int kScrollAnimationMs = 250;
constexpr int kSeparatorInset = 15;

int preferredHeight(QWidget* view) {
    return view->testAttribute(Qt::WA_Resized) ? view->height() : view->sizeHint().height();
}
} // namespace

struct TableView::Private {
    TableViewDataSource* dataSource = nullptr;
    TableViewDelegate* delegate = nullptr;
    Style style = Style::Plain;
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

    std::vector<SectionLayout> sections;
    int tableHeaderHeight = 0;
    int contentHeight = 0;
    int offset = 0;
    int insetTop = 0;
    int insetBottom = 0;

    QHash<IndexPath, QPointer<TableViewCell>> visible;
    QHash<QString, QList<QPointer<TableViewCell>>> pool;
    QList<QPointer<QWidget>> shownSectionViews;
    std::optional<IndexPath> selected;
    bool inLayout = false;
    bool reloadPending = false;

    QPointer<RefreshControl> header;
    QPointer<RefreshControl> footer;

    bool pressed = false;
    bool dragging = false;
    QPoint pressPos;
    int pressOffset = 0;
    QPointer<QVariantAnimation> scrollAnimation;

    int sectionIndexAt(int y) const {
        auto it = std::upper_bound(sections.begin(), sections.end(), y,
                                   [](int value, const SectionLayout& s) { return value < s.top; });
        return int(it - sections.begin()) - 1;
    }
};

TableView::TableView(QWidget* parent, Style style) : QWidget(parent), d(new Private) {
    setObjectName(QStringLiteral("tableView"));
    d->style = style;
    if (style == Style::Grouped) {
        d->background = QColor(239, 239, 244);
        d->sectionHeaderHeight = 10;
        d->sectionFooterHeight = 10;
    }
    d->viewport = new QWidget(this);
    d->viewport->setObjectName(QStringLiteral("tableViewport"));
    d->viewport->setAutoFillBackground(true);
    setBackgroundColor(d->background);
    rebuildLayout();
}

TableView::~TableView() {
    delete d->scrollAnimation.data();
    delete d;
}

void TableView::setDataSource(TableViewDataSource* dataSource) {
    d->dataSource = dataSource;
    reloadData();
}

TableViewDataSource* TableView::dataSource() const {
    return d->dataSource;
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    d->delegate = delegate;
    reloadData();
}

TableViewDelegate* TableView::delegate() const {
    return d->delegate;
}

TableView::Style TableView::style() const {
    return d->style;
}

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

void TableView::setTableHeaderView(QWidget* view) {
    if (d->tableHeader != view) {
        delete d->tableHeader.data();
        d->tableHeader = view;
        if (view) {
            view->setParent(d->viewport);
            view->show();
        }
    }
    reloadData();
}

QWidget* TableView::tableHeaderView() const {
    return d->tableHeader;
}

void TableView::setTableFooterView(QWidget* view) {
    if (d->tableFooter != view) {
        delete d->tableFooter.data();
        d->tableFooter = view;
        if (view) {
            view->setParent(d->viewport);
            view->show();
        }
    }
    reloadData();
}

QWidget* TableView::tableFooterView() const {
    return d->tableFooter;
}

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

QWidget* TableView::viewport() const {
    return d->viewport;
}

int TableView::numberOfSections() const {
    return int(d->sections.size());
}

int TableView::numberOfRowsInSection(int section) const {
    if (section < 0 || section >= numberOfSections())
        return 0;
    return d->sections[size_t(section)].rowCount();
}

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
    return qMax(minOffset(), d->contentHeight + d->insetBottom - d->viewport->height());
}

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

    const int count = d->dataSource ? qMax(0, d->dataSource->numberOfSectionsInTableView(this)) : 0;
    std::vector<SectionLayout> sections(static_cast<size_t>(count));
    d->tableHeaderHeight = d->tableHeader ? preferredHeight(d->tableHeader) : 0;
    int y = d->tableHeaderHeight;
    for (int s = 0; s < count; ++s) {
        SectionLayout& section = sections[size_t(s)];
        section.top = y;

        QWidget* headerView = d->delegate ? d->delegate->viewForHeaderInSection(this, s) : nullptr;
        if (!headerView) {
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
                label->resize(label->sizeHint().width(), 22);
                headerView = label;
            }
        }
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
            int h = d->delegate ? d->delegate->heightForRowAtIndexPath(this, IndexPath{s, r}) : -1;
            y += h < 0 ? d->rowHeight : h;
        }
        section.rowTops[size_t(rows)] = y;

        QWidget* footerView = d->delegate ? d->delegate->viewForFooterInSection(this, s) : nullptr;
        int footerHeight = d->delegate ? d->delegate->heightForFooterInSection(this, s) : -1;
        if (footerHeight < 0)
            footerHeight = footerView ? preferredHeight(footerView) : d->sectionFooterHeight;
        section.footerHeight = footerHeight;
        section.footerView = footerView;
        y += footerHeight;

        for (QWidget* view : {headerView, footerView}) {
            if (!view)
                continue;
            oldSectionViews.remove(view);
            view->setParent(d->viewport);
            view->hide();
        }
    }
    if (d->tableFooter)
        y += preferredHeight(d->tableFooter);
    d->contentHeight = y;
    d->sections = std::move(sections);
    for (QWidget* view : std::as_const(oldSectionViews)) {
        view->hide();
        view->deleteLater();
    }
}

void TableView::reloadData() {
    if (d->inLayout) {
        d->reloadPending = true;
        return;
    }
    recycleAll();
    rebuildLayout();
    if (d->selected && !isValid(*d->selected))
        d->selected.reset();
    if (!d->dragging)
        d->offset = qBound(minOffset(), d->offset, maxOffset());
    layoutVisible();
}

void TableView::insertRowsAtIndexPaths(const QList<IndexPath>& indexPaths) {
    QList<IndexPath> sorted = indexPaths;
    std::sort(sorted.begin(), sorted.end());
    for (const IndexPath& inserted : std::as_const(sorted)) {
        if (d->selected && d->selected->section == inserted.section && inserted.row <= d->selected->row)
            ++d->selected->row;
    }
    reloadData();
}

void TableView::deleteRowsAtIndexPaths(const QList<IndexPath>& indexPaths) {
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
    reloadData();
}

void TableView::reloadRowsAtIndexPaths(const QList<IndexPath>& indexPaths) {
    Q_UNUSED(indexPaths)
    reloadData();
}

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

void TableView::recycle(TableViewCell* cell) {
    cell->hide();
    cell->setSelected(false);
    if (!cell->reuseIdentifier().isEmpty())
        d->pool[cell->reuseIdentifier()].append(cell);
}

void TableView::recycleAll() {
    const auto visible = std::exchange(d->visible, {});
    for (const QPointer<TableViewCell>& cell : visible) {
        if (cell)
            recycle(cell);
    }
}

void TableView::configureCell(TableViewCell* cell, const IndexPath& indexPath) {
    cell->setSelected(d->selected && *d->selected == indexPath);
    cell->setSeparator(d->separatorStyle == SeparatorStyle::SingleLine, d->separatorColor, kSeparatorInset);
}

void TableView::layoutVisible() {
    if (d->inLayout)
        return;
    d->inLayout = true;
    const int w = d->viewport->width();
    const int top = d->offset;
    const int bottom = d->offset + d->viewport->height();

    // The rows that intersect the view, found by binary search: the cost does not depend on the row count.
    QList<IndexPath> needed;
    QList<int> shownSections;
    const int count = int(d->sections.size());
    for (int s = qMax(0, d->sectionIndexAt(top)); s < count && d->sections[size_t(s)].top < bottom; ++s) {
        const SectionLayout& section = d->sections[size_t(s)];
        if (section.bottom() <= top)
            continue;
        shownSections.append(s);
        const int rows = section.rowCount();
        auto first = std::upper_bound(section.rowTops.begin(), section.rowTops.begin() + rows, top);
        int r = qMax(0, int(first - section.rowTops.begin()) - 1);
        for (; r < rows && section.rowTops[size_t(r)] < bottom; ++r) {
            if (section.rowTops[size_t(r) + 1] > top)
                needed.append(IndexPath{s, r});
        }
    }

    const QSet<IndexPath> neededSet(needed.begin(), needed.end());
    for (auto it = d->visible.begin(); it != d->visible.end();) {
        if (!it.value()) {
            it = d->visible.erase(it);
        } else if (!neededSet.contains(it.key())) {
            recycle(it.value());
            it = d->visible.erase(it);
        } else {
            ++it;
        }
    }

    for (const IndexPath& indexPath : std::as_const(needed)) {
        TableViewCell* cell = d->visible.value(indexPath);
        if (!cell) {
            cell = d->dataSource ? d->dataSource->cellForRowAtIndexPath(this, indexPath) : nullptr;
            // A data source that gives no cell gets an empty row rather than a crash.
            if (!cell)
                cell = new TableViewCell;
            if (!cell->reuseIdentifier().isEmpty())
                d->pool[cell->reuseIdentifier()].removeAll(cell);
            if (cell->parentWidget() != d->viewport)
                cell->setParent(d->viewport);
            d->visible.insert(indexPath, cell);
            configureCell(cell, indexPath);
            if (d->delegate)
                d->delegate->willDisplayCell(this, cell, indexPath);
        }
        const SectionLayout& section = d->sections[size_t(indexPath.section)];
        const int rowTop = section.rowTops[size_t(indexPath.row)];
        cell->setGeometry(0, rowTop - d->offset, w, section.rowTops[size_t(indexPath.row) + 1] - rowTop);
        cell->show();
    }

    QList<QPointer<QWidget>> shownViews;
    for (int s : std::as_const(shownSections)) {
        const SectionLayout& section = d->sections[size_t(s)];
        if (section.headerView && section.headerHeight > 0) {
            section.headerView->setGeometry(0, section.top - d->offset, w, section.headerHeight);
            section.headerView->show();
            shownViews.append(section.headerView);
        }
        if (section.footerView && section.footerHeight > 0) {
            section.footerView->setGeometry(0, section.rowsEnd() - d->offset, w, section.footerHeight);
            section.footerView->show();
            shownViews.append(section.footerView);
        }
    }
    for (const QPointer<QWidget>& view : std::as_const(d->shownSectionViews)) {
        if (view && !shownViews.contains(view))
            view->hide();
    }
    d->shownSectionViews = shownViews;

    if (d->tableHeader)
        d->tableHeader->setGeometry(0, -d->offset, w, d->tableHeaderHeight);
    if (d->tableFooter) {
        const int h = preferredHeight(d->tableFooter);
        d->tableFooter->setGeometry(0, d->contentHeight - h - d->offset, w, h);
    }
    if (d->header) {
        d->header->setGeometry(0, -RefreshControl::kHeight - d->offset, w, RefreshControl::kHeight);
        d->header->raise();
    }
    if (d->footer) {
        d->footer->setGeometry(0, d->contentHeight - d->offset, w, RefreshControl::kHeight);
        d->footer->raise();
    }
    d->inLayout = false;
    if (d->reloadPending) {
        d->reloadPending = false;
        reloadData();
    }
}

TableViewCell* TableView::cellForRowAtIndexPath(const IndexPath& indexPath) const {
    return d->visible.value(indexPath);
}

QList<TableViewCell*> TableView::visibleCells() const {
    QList<TableViewCell*> cells;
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

QRect TableView::rectForRowAtIndexPath(const IndexPath& indexPath) const {
    if (!isValid(indexPath))
        return {};
    const SectionLayout& section = d->sections[size_t(indexPath.section)];
    const int top = section.rowTops[size_t(indexPath.row)];
    return QRect(0, top, d->viewport->width(), section.rowTops[size_t(indexPath.row) + 1] - top);
}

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
    scrollToRowAtIndexPath(indexPath, ScrollPosition::None, false);
    selectAndNotify(indexPath);
}

void TableView::moveTo(int offset) {
    if (offset == d->offset)
        return;
    d->offset = offset;
    layoutVisible();
    Q_EMIT didScroll(offset);
}

void TableView::setContentOffset(int offset, bool animated) {
    delete d->scrollAnimation.data();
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

void TableView::settle() {
    // A scroll on its way keeps going, but never past the new bounds.
    const int heading = d->scrollAnimation ? d->scrollAnimation->endValue().toInt() : d->offset;
    const int target = qBound(minOffset(), heading, maxOffset());
    if (target != heading || target != d->offset)
        setContentOffset(target, true);
}

RefreshControl* TableView::addHeaderWithCallback(std::function<void()> callback) {
    removeHeader();
    d->header = new RefreshControl(this, RefreshControl::Kind::Header, std::move(callback));
    d->header->show();
    layoutVisible();
    return d->header;
}

RefreshControl* TableView::addFooterWithCallback(std::function<void()> callback) {
    removeFooter();
    d->footer = new RefreshControl(this, RefreshControl::Kind::Footer, std::move(callback));
    d->footer->show();
    layoutVisible();
    return d->footer;
}

void TableView::removeHeader() {
    if (!d->header)
        return;
    // Later: the header may be removed from inside its own callback.
    RefreshControl* header = d->header;
    d->header = nullptr;
    header->hide();
    header->deleteLater();
    refreshControlChanged(nullptr);
}

void TableView::removeFooter() {
    if (!d->footer)
        return;
    RefreshControl* footer = d->footer;
    d->footer = nullptr;
    footer->hide();
    footer->deleteLater();
    refreshControlChanged(nullptr);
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
    if (!d->header)
        return;
    if (hidden)
        d->header->endRefreshing();
    d->header->setHidden(hidden);
}

void TableView::setFooterHidden(bool hidden) {
    if (!d->footer)
        return;
    if (hidden)
        d->footer->endRefreshing();
    d->footer->setHidden(hidden);
}

void TableView::refreshControlChanged(RefreshControl* control) {
    const bool headerRefreshing = isHeaderRefreshing();
    const bool footerRefreshing = isFooterRefreshing();
    d->insetTop = headerRefreshing ? RefreshControl::kHeight : 0;
    d->insetBottom = footerRefreshing ? RefreshControl::kHeight : 0;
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

int TableView::cellWidgetCount() const {
    return int(d->viewport->findChildren<TableViewCell*>(Qt::FindDirectChildrenOnly).size());
}

void TableView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    d->viewport->setGeometry(rect());
    d->offset = qBound(minOffset(), d->offset, maxOffset());
    layoutVisible();
}

void TableView::wheelEvent(QWheelEvent* event) {
    const int delta = event->pixelDelta().isNull() ? event->angleDelta().y() / 2 : event->pixelDelta().y();
    delete d->scrollAnimation.data();
    moveTo(qBound(minOffset(), d->offset - delta, maxOffset()));
    event->accept();
}

void TableView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    delete d->scrollAnimation.data();
    d->pressed = true;
    d->dragging = false;
    d->pressPos = event->position().toPoint();
    d->pressOffset = d->offset;
    event->accept();
}

void TableView::mouseMoveEvent(QMouseEvent* event) {
    if (!d->pressed)
        return;
    const int dy = event->position().toPoint().y() - d->pressPos.y();
    if (!d->dragging && qAbs(dy) <= kTapSlop)
        return;
    d->dragging = true;
    int target = d->pressOffset - dy;
    // Past either end the content follows the finger at half speed.
    if (target < minOffset())
        target = minOffset() - (minOffset() - target) / 2;
    else if (target > maxOffset())
        target = maxOffset() + (target - maxOffset()) / 2;
    moveTo(target);
    if (d->header && !d->header->isHidden())
        d->header->setPulledFully(d->offset <= -RefreshControl::kHeight);
    if (d->footer && !d->footer->isHidden()) {
        const int naturalEnd = qMax(minOffset(), d->contentHeight - d->viewport->height());
        d->footer->setPulledFully(d->offset >= naturalEnd + RefreshControl::kHeight);
    }
    event->accept();
}

void TableView::mouseReleaseEvent(QMouseEvent* event) {
    if (!d->pressed || event->button() != Qt::LeftButton)
        return;
    d->pressed = false;
    event->accept();
    if (!d->dragging) {
        if (auto indexPath = indexPathForRowAtPoint(event->position().toPoint()))
            selectAndNotify(*indexPath);
        return;
    }
    d->dragging = false;
    QPointer<TableView> guard(this);
    if (d->header && d->header->state() == RefreshControl::State::Pulling)
        d->header->beginRefreshing();
    else if (d->footer && d->footer->state() == RefreshControl::State::Pulling)
        d->footer->beginRefreshing();
    if (guard)
        settle();
}
