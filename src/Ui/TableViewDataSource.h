#pragma once

#include "Ui/IndexPath.h"

#include <QString>

class TableView;
class TableViewCell;

// Tells a table what it shows. Cells come from cellForRowAtIndexPath, which should first ask the table for a cell
// to reuse (TableView::dequeueReusableCellWithIdentifier) and make a new one only when there is none.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView* tableView) {
        Q_UNUSED(tableView)
        return 1;
    }
    virtual int numberOfRowsInSection(TableView* tableView, int section) = 0;
    virtual TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) = 0;
    // A plain-text section header, used when the delegate gives no header view.
    virtual QString titleForHeaderInSection(TableView* tableView, int section) {
        Q_UNUSED(tableView)
        Q_UNUSED(section)
        return {};
    }
};
