#include "Cells/MoneyDetailCell.h"

#include "Tools/Nib.h"
#include "Tools/Theme.h"

#include <QLabel>

namespace {
const QString kNibName = QStringLiteral("MoneyDetailCell");

// The layout file "MoneyDetailCell": the title at the top left and the status at the top right behind its icon;
// the kind below the title and the date below the status, both small and grey.
QList<QObject*> buildLayout(QObject* owner) {
    Q_UNUSED(owner)
    auto* cell = new MoneyDetailCell;
    cell->Lab_1 = Theme::label(cell, QStringLiteral("Lab_1"), QString(), Theme::kRowTitleSize, Theme::textColor());
    cell->Lab_2 = Theme::label(cell, QStringLiteral("Lab_2"), QString(), Theme::kSmallSize, Theme::textColor());
    cell->Lab_3 = Theme::label(cell, QStringLiteral("Lab_3"), QString(), Theme::kNoteSize, Theme::noteGrey());
    cell->Lab_4 = Theme::label(cell, QStringLiteral("Lab_4"), QString(), Theme::kNoteSize, Theme::noteGrey());
    cell->Lab_4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cell->IconImage = new QLabel(cell);
    cell->IconImage->setObjectName(QStringLiteral("IconImage"));
    cell->IconImage->setScaledContents(true);
    // Places on a 320-point row.
    cell->Lab_1->setGeometry(15, 7, 199, 20);
    cell->IconImage->setGeometry(222, 9, 16, 16);
    cell->Lab_2->setGeometry(242, 7, 63, 20);
    cell->Lab_3->setGeometry(15, 33, 140, 20);
    cell->Lab_4->setGeometry(155, 33, 150, 20);
    return {cell};
}

const NibRegistration kNib(kNibName, buildLayout);
} // namespace

MoneyDetailCell::MoneyDetailCell(QWidget* parent) : TableViewCell(kReuseIdentifier, parent) {
    setObjectName(kNibName);
    resize(320, kHeight);
}

MoneyDetailCell* MoneyDetailCell::create() {
    MoneyDetailCell* cell = loadOwnNib<MoneyDetailCell>(kNibName, buildLayout);
    cell->setBackgroundColor(Qt::white);
    return cell;
}
