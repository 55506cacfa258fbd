/*
 * Builds the label and value row: the registered layout builder adds a caption label and a
 * word-wrapping, right-aligned value. The label column widens for a long label, and the value
 * fills the rest of the row unless a row gives it its own frame. That frame, together with each
 * value property a row may change, is reset on reuse so that rows never inherit one another's
 * layout.
 */
#include "Cells/AccountsViewCell.h"

#include "Tools/Nib.h"
#include "Tools/Theme.h"

#include <QLabel>

namespace {
constexpr int kHeight = 44;
constexpr int kInset = 15;
// The minimum width of the label column.
constexpr int kLabelWidth = 125;

// The layout file "AccountsViewCell": the label on the left, the value right-aligned after it.
QList<QObject*> buildLayout(QObject* owner) {
    Q_UNUSED(owner)
    auto* cell = new AccountsViewCell;
    cell->Lab_1 = Theme::label(cell, QStringLiteral("Lab_1"), QString(), Theme::kRowTitleSize, Theme::captionColor());
    cell->Lab_2 =
        Theme::label(cell, QStringLiteral("Lab_2"), QString(), Theme::kBodySize, AccountsViewCell::defaultValueColor());
    cell->Lab_2->setAlignment(AccountsViewCell::defaultValueAlignment());
    // A long value (an address) takes a second line rather than losing its start.
    cell->Lab_2->setWordWrap(true);
    return {cell};
}

const NibRegistration kNib(QStringLiteral("AccountsViewCell"), buildLayout);
} // namespace

AccountsViewCell::AccountsViewCell(QWidget* parent) : TableViewCell(kReuseIdentifier, parent) {
    setObjectName(QStringLiteral("AccountsViewCell"));
    resize(320, kHeight);
}

AccountsViewCell* AccountsViewCell::init() {
    // Without a parent; a null result falls back to a bare cell whose label pointers stay null.
    AccountsViewCell* cell = loadObjectFromNib<AccountsViewCell>(kReuseIdentifier, nullptr);
    if (!cell)
        cell = new AccountsViewCell;
    cell->setBackgroundColor(Qt::white);
    cell->layoutOutlets();
    return cell;
}

QColor AccountsViewCell::defaultValueColor() {
    return Theme::textColor();
}

Qt::Alignment AccountsViewCell::defaultValueAlignment() {
    return Qt::AlignRight | Qt::AlignVCenter;
}

void AccountsViewCell::setLabelText(const QString& text) {
    // Without a label outlet (bare cell) nothing happens. Otherwise layout runs again, because the
    // new text may widen the column.
    if (!Lab_1)
        return;
    Lab_1->setText(text);
    layoutOutlets();
}

void AccountsViewCell::setValueFrame(const QRect& frame) {
    // Kept until prepareForReuse clears it; resizes do not undo it.
    m_valueFrame = frame;
    layoutOutlets();
}

void AccountsViewCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    // A row may have coloured, moved or wrapped its value: a reused cell starts as the layout file has it.
    m_valueFrame.reset();
    if (Lab_2) {
        Lab_2->clear();
        Theme::setTextColor(Lab_2, defaultValueColor());
        Lab_2->setAlignment(defaultValueAlignment());
        Lab_2->setWordWrap(true);
        // The font is reset to the body size the layout builder uses, in case a row changed it.
        Lab_2->setFont(Theme::font(Theme::kBodySize));
    }
    if (Lab_1)
        Lab_1->clear();
    // Re-run because both the label width and the value frame may have changed.
    layoutOutlets();
}

void AccountsViewCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    layoutOutlets();
}

void AccountsViewCell::layoutOutlets() {
    // A hint of 90 keeps the column at 125; a hint of 160 widens it to 160.
    const int labelWidth = Lab_1 ? qMax(kLabelWidth, Lab_1->sizeHint().width()) : kLabelWidth;
    if (Lab_1)
        Lab_1->setGeometry(kInset, 0, labelWidth, height());
    if (Lab_2) {
        const int left = kInset + labelWidth;
        // At width 320 with a 125 column, the value spans x 140 to 305 (width 165); with a 160
        // column it spans x 175 to 305 (width 130).
        Lab_2->setGeometry(m_valueFrame.value_or(QRect(left, 0, width() - kInset - left, height())));
    }
}
