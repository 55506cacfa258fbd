#pragma once

#include "Ui/IndexPath.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QList>

#include <functional>
#include <optional>

class QRegion;
class RefreshControl;
class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;

// Sections of rows, each row a cell widget from the data source. Only the rows in view have cells; a cell that
// leaves the view is kept for reuse under its reuse identifier, so a long table costs no more per scroll step than
// a short one. Rows are measured once per reload (the delegate's heights), and found by binary search.
// The user drags the content with a finger (or the left mouse button) and flicks it on, as on a phone, scrolls with
// the wheel, or with the arrow, page and Home/End keys once the table has focus; a thin indicator shows where the
// view is while it moves. A tap selects a row. Pull-to-refresh header and footer are RefreshControls.
// The vertical scroll bar of the area holds the position and takes the keys; it is not shown (the indicator is).
class TableView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class Style { Plain, Grouped };
    enum class ScrollPosition { None, Top, Middle, Bottom };
    enum class SeparatorStyle { None, SingleLine };
    // How inserted rows come in and deleted rows go, while the rows below slide to their new places: at once (None,
    // nothing slides); fading where they are (Fade, and Automatic); sliding down from under the row above, or up
    // under it (Top).
    enum class RowAnimation { None, Fade, Top, Automatic };

    explicit TableView(QWidget* parent = nullptr, Style style = Style::Plain);
    ~TableView() override;

    // Neither is owned.
    void setDataSource(TableViewDataSource* dataSource);
    TableViewDataSource* dataSource() const;
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* delegate() const;
    Style style() const;

    void setRowHeight(int height);
    int rowHeight() const;
    void setSectionHeaderHeight(int height);
    int sectionHeaderHeight() const;
    void setSectionFooterHeight(int height);
    int sectionFooterHeight() const;
    // Views above the first section and below the last; owned by the table (a new one replaces and deletes the old).
    void setTableHeaderView(QWidget* view);
    QWidget* tableHeaderView() const;
    void setTableFooterView(QWidget* view);
    QWidget* tableFooterView() const;
    void setSeparatorStyle(SeparatorStyle style);
    SeparatorStyle separatorStyle() const;
    void setSeparatorColor(const QColor& color);
    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const;
    void setAllowsSelection(bool allows);
    bool allowsSelection() const;

    // Asks the data source again for everything; the scroll position is kept where possible.
    void reloadData();
    // The data source already holds the change; the table follows it and keeps the selection on its row. Inserted
    // paths count in the new rows, deleted ones in the old. Rows the change does not touch keep their cells (the
    // data source is not asked for them again), only moved; the cells of deleted rows go back for reuse.
    void insertRowsAtIndexPaths(const QList<IndexPath>& indexPaths, RowAnimation animation = RowAnimation::None);
    void deleteRowsAtIndexPaths(const QList<IndexPath>& indexPaths, RowAnimation animation = RowAnimation::None);
    void reloadRowsAtIndexPaths(const QList<IndexPath>& indexPaths);

    // A cell kept for reuse under this identifier (already prepared for reuse), or null.
    TableViewCell* dequeueReusableCellWithIdentifier(const QString& identifier);

    int numberOfSections() const;
    int numberOfRowsInSection(int section) const;
    // The cell now showing that row, or null when the row is out of view.
    TableViewCell* cellForRowAtIndexPath(const IndexPath& indexPath) const;
    QList<TableViewCell*> visibleCells() const;
    QList<IndexPath> indexPathsForVisibleRows() const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
    // The row under a point of the viewport.
    std::optional<IndexPath> indexPathForRowAtPoint(const QPoint& point) const;
    // The row's place in the content (0 is the top of the content).
    QRect rectForRowAtIndexPath(const IndexPath& indexPath) const;

    void selectRowAtIndexPath(const IndexPath& indexPath, bool animated, ScrollPosition position);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);
    std::optional<IndexPath> indexPathForSelectedRow() const;
    // As a user's tap on the row: scrolls it into view, selects it, tells the delegate and emits rowSelected.
    void tapRowAtIndexPath(const IndexPath& indexPath);

    int contentOffset() const;
    void setContentOffset(int offset, bool animated = false);
    int contentHeight() const;
    void scrollToRowAtIndexPath(const IndexPath& indexPath, ScrollPosition position, bool animated);
    // The thin bar that shows while the content moves under the user's hand, and fades out once it rests.
    QWidget* scrollIndicator() const;
    // True while the content moves under a drag or a flick.
    bool isScrolling() const;

    // Pull-to-refresh. The footer sits under the last row; a table without rows keeps it below the view, so that
    // its "pull up for more" shows only under rows, and a pull up still brings it in.
    RefreshControl* addHeaderWithCallback(std::function<void()> callback);
    RefreshControl* addFooterWithCallback(std::function<void()> callback);
    void removeHeader();
    void removeFooter();
    RefreshControl* header() const;
    RefreshControl* footer() const;
    void headerBeginRefreshing();
    void headerEndRefreshing();
    void footerBeginRefreshing();
    void footerEndRefreshing();
    bool isHeaderRefreshing() const;
    bool isFooterRefreshing() const;
    void setHeaderHidden(bool hidden);
    void setFooterHidden(bool hidden);

    // Cell widgets the table holds: in view and kept for reuse (for tests and the benchmark).
    int cellWidgetCount() const;
    // What the content takes of the viewport now, in the viewport's coordinates: the rows, section and table views
    // and the pull-to-refresh controls. Outside it the table shows only its background.
    QRegion contentRegion() const;

    // Used by RefreshControl when it starts or stops refreshing.
    void refreshControlChanged(RefreshControl* control);

Q_SIGNALS:
    void rowSelected(const IndexPath& indexPath);
    void didScroll(int contentOffset);
    // The content in view was laid out anew: after a reload, a change of rows, a scroll step or a resize.
    void contentLaidOut();

protected:
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Source { Program, User };

    void rebuildLayout();
    void layoutVisible();
    void recycleAll();
    // Back to the pool; hidden at once, or at the end of the layout pass under way (which may reuse it shown).
    void recycle(TableViewCell* cell, bool hideAfterLayout = false);
    void configureCell(TableViewCell* cell, const IndexPath& indexPath);
    int minOffset() const;
    int maxOffset() const;
    int footerTop() const;
    void moveTo(int offset, Source source = Source::Program);
    void stopMotion();
    void syncScrollRange();
    void settle();
    void selectAndNotify(const IndexPath& indexPath);
    bool isValid(const IndexPath& indexPath) const;
    void scrollerStateChanged(int state);
    void showIndicator();
    void layoutIndicator();
    void animateRows(const QList<IndexPath>& indexPaths, bool inserted, RowAnimation animation);
    void keepCellsAcross(const QList<IndexPath>& indexPaths, bool inserted);

    struct Private;
    Private* d;
};
