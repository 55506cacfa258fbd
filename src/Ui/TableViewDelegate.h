#pragma once

#include "Ui/IndexPath.h"

class QWidget;
class TableView;
class TableViewCell;

// Sizes and section views of a table, and what happens on a tap. Every member has a default; a height of -1 means
// "the table's own setting" (rowHeight, sectionHeaderHeight, sectionFooterHeight).
class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    virtual int heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
        Q_UNUSED(tableView)
        Q_UNUSED(indexPath)
        return -1;
    }
    virtual int heightForHeaderInSection(TableView* tableView, int section) {
        Q_UNUSED(tableView)
        Q_UNUSED(section)
        return -1;
    }
    virtual int heightForFooterInSection(TableView* tableView, int section) {
        Q_UNUSED(tableView)
        Q_UNUSED(section)
        return -1;
    }
    // Section views are asked once per reload and belong to the table from then on.
    virtual QWidget* viewForHeaderInSection(TableView* tableView, int section) {
        Q_UNUSED(tableView)
        Q_UNUSED(section)
        return nullptr;
    }
    virtual QWidget* viewForFooterInSection(TableView* tableView, int section) {
        Q_UNUSED(tableView)
        Q_UNUSED(section)
        return nullptr;
    }
    virtual void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
        Q_UNUSED(tableView)
        Q_UNUSED(indexPath)
    }
    // Just before a cell comes into view.
    virtual void willDisplayCell(TableView* tableView, TableViewCell* cell, const IndexPath& indexPath) {
        Q_UNUSED(tableView)
        Q_UNUSED(cell)
        Q_UNUSED(indexPath)
    }
};
