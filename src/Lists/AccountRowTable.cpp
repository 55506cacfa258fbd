/*
 * Builds the label and value table of the account screens. addTable creates the table over the
 * screen and keeps it the screen's size through a FillScreen filter. cellForRow reuses or creates
 * an AccountsViewCell, sets the row's label and lets the screen's callback fill in the value.
 */
#include "Lists/AccountRowTable.h"

#include "Cells/AccountsViewCell.h"
#include "Tools/tooles.h"

#include <QEvent>
#include <QLabel>

namespace AccountRowTable {

namespace {
// Keeps a table the size of the screen it lies on.
class FillScreen : public QObject {
public:
    // The filter is the table's child, so it goes away with the table; it watches the screen's
    // resize events.
    FillScreen(TableView* table, QWidget* screen) : QObject(table), m_table(table) { screen->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Uses the screen's rect, whose origin is 0,0, just as addTable does for the first size.
        if (event->type() == QEvent::Resize)
            m_table->setGeometry(static_cast<QWidget*>(watched)->rect());
        return QObject::eventFilter(watched, event);
    }

private:
    TableView* m_table;
};
} // namespace

TableView* addTable(QWidget* screen, TableView::Style style, TableViewDataSource* dataSource,
                    TableViewDelegate* delegate) {
    auto* table = new TableView(screen, style);
    table->setObjectName(QStringLiteral("tableView"));
    if (screen) {
        table->setGeometry(screen->rect());
        new FillScreen(table, screen);
    }
    table->setBackgroundColor(Qt::transparent);
    table->setDataSource(dataSource);
    table->setDelegate(delegate);
    tooles::SetTableHiddenMoreLine(table);
    return table;
}

TableViewCell* cellForRow(TableView* table, const IndexPath& indexPath, const QStringList& labels,
                          const FillValue& fillValue) {
    auto* cell =
        qobject_cast<AccountsViewCell*>(table->dequeueReusableCellWithIdentifier(AccountsViewCell::kReuseIdentifier));
    if (!cell) {
        cell = AccountsViewCell::init();
        cell->selectionStyle = TableViewCell::SelectionStyle::None;
    }
    // A cell without its labels, or a row outside labels, comes back unfilled, so fillValue only
    // ever sees rows that have a label.
    if (!cell->Lab_1 || !cell->Lab_2 || indexPath.row < 0 || indexPath.row >= labels.size())
        return cell;

    cell->setLabelText(labels.at(indexPath.row));
    if (fillValue)
        fillValue(cell, indexPath.row);
    return cell;
}

} // namespace AccountRowTable
