/*
 * Builds the two-label security row: a layout builder registered under the cell's name gives it
 * its labels and a gray activity indicator. init falls back to a bare cell, so every layout step
 * checks each outlet. The outlets are placed again on every resize. Reuse empties the state text
 * and restores its colour.
 */
#include "Cells/AccountSecurityViewCell.h"

#include "Platform/Services.h"
#include "Tools/Nib.h"
#include "Tools/Theme.h"
#include "Ui/ActivityIndicatorView.h"

#include <QLabel>

namespace {
constexpr int kHeight = 44;
constexpr int kInset = 15;
// The state text takes a fixed 150-wide column at the right; the title gets the rest.
constexpr int kStateWidth = 150;
constexpr int kIndicatorSide = 20;

// The layout file "AccountSecurityViewCell": the cell with its title, state text and a stopped (hidden) activity
// indicator.
QList<QObject*> buildLayout(QObject* owner) {
    Q_UNUSED(owner)
    auto* cell = new AccountSecurityViewCell;

    cell->Lab_1 = Theme::label(cell, QStringLiteral("Lab_1"), QString(), Theme::kRowTitleSize);
    cell->Lab_2 = Theme::label(cell, QStringLiteral("Lab_2"), QString(), Theme::kBodySize,
                               AccountSecurityViewCell::defaultStateColor());
    cell->Lab_2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The indicator starts hidden and runs on the shared clock.
    cell->activityIndicatorView =
        new ActivityIndicatorView(Services::clock(), ActivityIndicatorView::Style::Gray, cell);
    return {cell};
}

// Registers buildLayout under the cell's name so init can load the cell by that name.
const NibRegistration kNib(QStringLiteral("AccountSecurityViewCell"), buildLayout);
} // namespace

AccountSecurityViewCell::AccountSecurityViewCell(QWidget* parent) : TableViewCell(kReuseIdentifier, parent) {
    setObjectName(QStringLiteral("AccountSecurityViewCell"));
    resize(320, kHeight);
}

AccountSecurityViewCell* AccountSecurityViewCell::init() {
    // Without a parent; the caller's list takes the cell over.
    AccountSecurityViewCell* cell = loadObjectFromNib<AccountSecurityViewCell>(kReuseIdentifier, nullptr);
    if (!cell)
        cell = new AccountSecurityViewCell;
    cell->setBackgroundColor(Qt::white);
    // Placed once here because a cell that is never resized would otherwise keep the builder's
    // default geometry.
    cell->layoutOutlets();
    return cell;
}

QColor AccountSecurityViewCell::defaultStateColor() {
    return Theme::noteGrey();
}

void AccountSecurityViewCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    // A reused row starts as the layout file has it: no state text, in the layout's colour.
    if (Lab_2) {
        Lab_2->clear();
        Theme::setTextColor(Lab_2, defaultStateColor());
    }
}

void AccountSecurityViewCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    layoutOutlets();
}

// At width 320 and height 44: right is 305, the title spans x 15 to 155 (width 140), the state
// text spans x 155 to 305, and the indicator sits at (285, 12), 20 by 20, over the right end of
// the state text.
void AccountSecurityViewCell::layoutOutlets() {
    const int right = width() - kInset;
    if (Lab_1)
        Lab_1->setGeometry(kInset, 0, right - kInset - kStateWidth, height());
    if (Lab_2)
        Lab_2->setGeometry(right - kStateWidth, 0, kStateWidth, height());
    if (activityIndicatorView)
        activityIndicatorView->setGeometry(right - kIndicatorSide, (height() - kIndicatorSide) / 2, kIndicatorSide,
                                           kIndicatorSide);
}
