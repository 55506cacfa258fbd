#pragma once

#include "Ui/TableView.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <functional>

class AccountsViewCell;
class QWidget;
class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;

// The label and value table of the account screens (the account data, the account funds): one section of
// AccountsViewCell rows that cannot be chosen, each labelled from a fixed row list, the values filled in by the
// screen. The screen stays the table's data source and delegate, keeps the labels as its DataSource and hands the
// table's questions on:
//
//   tableView = AccountRowTable::addTable(this, TableView::Style::Plain, this, this);
//   DataSource = AccountRowTable::labels(kRows); // kRows: a std::array of rows with a `label`
//   tableView->reloadData();
//
//   TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& indexPath) override {
//       return AccountRowTable::cellForRow(table, indexPath, DataSource, [](AccountsViewCell* cell, int row) {
//           Theme::setStationText(cell->Lab_2, ... kRows[row] ...);
//       });
//   }
namespace AccountRowTable {

// A clear table of that style over the whole of screen, drawing nothing below its last row, answered by dataSource
// and delegate; it keeps the size of the screen's view.
TableView* addTable(QWidget* screen, TableView::Style style, TableViewDataSource* dataSource,
                    TableViewDelegate* delegate);

// The labels of a row list, in its order.
template <typename Row, std::size_t N> QStringList labels(const std::array<Row, N>& rows) {
    QStringList labels;
    for (const Row& row : rows)
        labels.append(QString::fromUtf16(row.label));
    return labels;
}

// Sets the value of a row (one of the labels) on its cell.
using FillValue = std::function<void(AccountsViewCell* cell, int row)>;

// The cell of a row: a reused or new AccountsViewCell that cannot be chosen, with the row's label and fillValue's
// value. A row beyond the labels, or a cell without its labels, comes back as it is.
TableViewCell* cellForRow(TableView* table, const IndexPath& indexPath, const QStringList& labels,
                          const FillValue& fillValue);

} // namespace AccountRowTable
