#include "Cells/OrderDetailsCell.h"

#include "Tools/Nib.h"
#include "Tools/Theme.h"

#include <QLabel>

namespace {
const QString kNibName = QStringLiteral("OrderDetailsCell");
constexpr int kHeight = 44;
constexpr int kInset = 15;
constexpr int kGap = 10;

// The layout file "OrderDetailsCell": two labels side by side, each half of the row, in a small font so that long
// card numbers and passwords fit. They can be selected, so that a customer can copy them out.
QList<QObject*> buildLayout(QObject* owner) {
    Q_UNUSED(owner)
    auto* cell = new OrderDetailsCell;
    cell->Lab_1 = Theme::label(cell, QStringLiteral("Lab_1"), QString(), Theme::kNoteSize, Theme::textColor());
    cell->Lab_2 = Theme::label(cell, QStringLiteral("Lab_2"), QString(), Theme::kNoteSize, Theme::textColor());
    for (QLabel* label : {cell->Lab_1, cell->Lab_2})
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return {cell};
}

const NibRegistration kNib(kNibName, buildLayout);
} // namespace

OrderDetailsCell::OrderDetailsCell(QWidget* parent) : TableViewCell(kReuseIdentifier, parent) {
    setObjectName(kNibName);
    resize(320, kHeight);
}

OrderDetailsCell* OrderDetailsCell::create() {
    OrderDetailsCell* cell = loadObjectFromNib<OrderDetailsCell>(kNibName, nullptr);
    if (!cell)
        cell = new OrderDetailsCell;
    cell->setBackgroundColor(defaultBackground());
    cell->layoutOutlets();
    return cell;
}

QColor OrderDetailsCell::defaultBackground() {
    return QColor(Qt::white);
}

void OrderDetailsCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    // The title row paints itself differently; a reused cell starts as the layout file has it.
    setBackgroundColor(defaultBackground());
}

void OrderDetailsCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    layoutOutlets();
}

void OrderDetailsCell::layoutOutlets() {
    // Half the row each: a 19-digit card number and a 19-character password both fit at this size.
    const int half = (width() - 2 * kInset - kGap) / 2;
    if (Lab_1)
        Lab_1->setGeometry(kInset, 0, half, height());
    if (Lab_2)
        Lab_2->setGeometry(kInset + half + kGap, 0, half, height());
}
