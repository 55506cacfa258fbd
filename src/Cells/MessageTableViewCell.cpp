/*
 * Builds the message row from its own layout builder: a painted unread dot, the title, and the
 * date above the time at the right. create loads that layout through loadOwnNib, rounds the dot
 * and paints the cell white. The dot is a type local to this file, so create reaches its radius
 * through a dynamic_cast of the isReadView outlet. Places are fixed for a 320-wide, 60-high row,
 * and nothing places them again on resize.
 */
#include "Cells/MessageTableViewCell.h"

#include "Tools/Nib.h"
#include "Tools/Theme.h"

#include <QLabel>
#include <QPainter>

namespace {
const QString kNibName = QStringLiteral("MessageTableViewCell");
constexpr int kDotSize = 8;
const QColor kDotColour(0xff, 0x3b, 0x30);

// The unread dot: a filled circle, clipped to its corner radius.
class Dot : public QWidget {
public:
    using QWidget::QWidget;
    // Zero draws a plain square; create sets 4, half of kDotSize, which turns the 8 by 8 dot into
    // a full circle.
    qreal cornerRadius = 0;

protected:
    void paintEvent(QPaintEvent* event) override {
        Q_UNUSED(event)
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kDotColour);
        // The rounded shape fills the widget's whole rectangle, with no pen, so the dot has no
        // outline.
        painter.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    }
};

// The layout file "MessageTableViewCell": the dot at the left, the title beside it, the date above the time at the
// right.
QList<QObject*> buildLayout(QObject* owner) {
    Q_UNUSED(owner)
    auto* cell = new MessageTableViewCell;
    auto* dot = new Dot(cell);
    dot->setObjectName(QStringLiteral("isReadView"));
    // Centred vertically in the row: (60 - 8) / 2 = 26.
    dot->setGeometry(12, (MessageTableViewCell::kHeight - kDotSize) / 2, kDotSize, kDotSize);
    cell->isReadView = dot;
    cell->Lab_1 = Theme::label(cell, QStringLiteral("Lab_1"), QString(), Theme::kRowTitleSize, Theme::textColor());
    // The title starts at 28, right of the dot's edge at 12 + 8 = 20, and ends at 220, 5 points
    // before the date column at 225.
    cell->Lab_1->setGeometry(28, 0, 192, MessageTableViewCell::kHeight);
    cell->Lab_2 = Theme::label(cell, QStringLiteral("Lab_2"), QString(), Theme::kNoteSize, Theme::noteGrey());
    cell->Lab_2->setGeometry(225, 11, 80, 18);
    cell->Lab_3 = Theme::label(cell, QStringLiteral("Lab_3"), QString(), Theme::kNoteSize, Theme::noteGrey());
    // Date at 11 to 29 and time at 31 to 49 leave 11 points above and below in the 60-high row.
    cell->Lab_3->setGeometry(225, 31, 80, 18);
    for (QLabel* label : {cell->Lab_2, cell->Lab_3})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return {cell};
}

const NibRegistration kNib(kNibName, buildLayout);
} // namespace

MessageTableViewCell::MessageTableViewCell(QWidget* parent) : TableViewCell(kReuseIdentifier, parent) {
    setObjectName(kNibName);
    resize(320, kHeight);
}

MessageTableViewCell* MessageTableViewCell::create() {
    auto* cell = loadOwnNib<MessageTableViewCell>(kNibName, buildLayout);
    // For any isReadView that is not a Dot the cast yields null and the radius step is skipped.
    if (auto* dot = dynamic_cast<Dot*>(cell->isReadView))
        dot->cornerRadius = 4.0;
    cell->setBackgroundColor(Qt::white);
    return cell;
}
