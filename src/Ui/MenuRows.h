#pragma once

#include "Ui/TableViewDataSource.h"
#include "Ui/TableViewDelegate.h"

#include <QList>

// A table of fixed rows in sections, as a menu or a settings screen shows: its data source and delegate count the
// sections and their rows from DataSource, one list of items a section; the screen gives the cells and the taps.
template <typename Item> class MenuRows : public TableViewDataSource, public TableViewDelegate {
public:
    QList<QList<Item>> DataSource;

    int numberOfSectionsInTableView(TableView* tableView) override {
        Q_UNUSED(tableView)
        return int(DataSource.size());
    }
    int numberOfRowsInSection(TableView* tableView, int section) override {
        Q_UNUSED(tableView)
        return int(DataSource.value(section).size());
    }
};
