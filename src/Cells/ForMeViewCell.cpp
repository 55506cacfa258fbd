/*
 * Builds the "我的" menu row from a layout builder registered as "ForMeViewCell", with fixed frames
 * for a 320-wide, 44-high row. init loads that layout and falls back to a bare cell with null
 * outlets; either way the cell is painted white. Nothing places the children again on resize.
 * prepareForReuse clears the value text, stops the spinner and deletes any badge views that sit
 * directly under the cell, so a reused row shows none of its last row's state.
 */
#include "Cells/ForMeViewCell.h"

#include "Platform/Services.h"
#include "Tools/Images.h"
#include "Tools/Nib.h"
#include "Tools/Theme.h"
#include "Ui/ActivityIndicatorView.h"
#include "Ui/BadgeView.h"

#include <QLabel>

namespace {
constexpr int kHeight = 44;
// The icon is 22 square and centred in the 44-high row: (44 - 22) / 2 = 11.
const QRect kIconFrame(15, 11, 22, 22);
// The title spans the whole row height at the left.
const QRect kTitleFrame(47, 0, 120, 44);
const QRect kValueFrame(130, 11, 160, 21);
const QRect kArrowFrame(300, 16, 8, 12);
const QRect kSpinnerFrame(270, 12, 20, 20);

// The layout file "ForMeViewCell".
QList<QObject*> buildLayout(QObject* owner) {
    Q_UNUSED(owner)
    auto* cell = new ForMeViewCell;
    cell->ImageV = new QLabel(cell);
    cell->ImageV->setObjectName(QStringLiteral("ImageV"));
    // Scaled contents make any icon fill the 22-point frame.
    cell->ImageV->setScaledContents(true);
    cell->ImageV->setGeometry(kIconFrame);

    cell->Title = Theme::label(cell, QStringLiteral("Title"), QString(), Theme::kRowTitleSize, Theme::textColor());
    cell->Title->setGeometry(kTitleFrame);

    cell->Lab_1 = Theme::label(cell, QStringLiteral("Lab_1"), QString(), Theme::kBodySize, Theme::noteGrey());
    cell->Lab_1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cell->Lab_1->setGeometry(kValueFrame);

    cell->jiantouimage = new QLabel(cell);
    cell->jiantouimage->setObjectName(QStringLiteral("jiantouimage"));
    cell->jiantouimage->setScaledContents(true);
    cell->jiantouimage->setPixmap(Images::named(QStringLiteral("ForMeArrow")));
    cell->jiantouimage->setGeometry(kArrowFrame);

    // Stopped, and so hidden, until the row waits for its value.
    cell->activityIndicatorView =
        new ActivityIndicatorView(Services::clock(), ActivityIndicatorView::Style::Gray, cell);
    cell->activityIndicatorView->setGeometry(kSpinnerFrame);
    return {cell};
}

const NibRegistration kNib(QStringLiteral("ForMeViewCell"), buildLayout);
} // namespace

ForMeViewCell::ForMeViewCell(QWidget* parent) : TableViewCell(kReuseIdentifier, parent) {
    setObjectName(QStringLiteral("ForMeViewCell"));
    resize(320, kHeight);
}

ForMeViewCell* ForMeViewCell::init() {
    // kReuseIdentifier is the same text as the registered name, so the builder registered below
    // the frames is the one found.
    ForMeViewCell* cell = loadObjectFromNib<ForMeViewCell>(kReuseIdentifier, nullptr);
    if (!cell)
        cell = new ForMeViewCell;
    cell->setBackgroundColor(Qt::white);
    return cell;
}

void ForMeViewCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    // Each outlet is checked because a bare cell from init has none.
    if (Lab_1)
        Lab_1->clear();
    if (activityIndicatorView)
        activityIndicatorView->stopAnimating();
    // Only badges that are direct children of the cell are deleted; a badge placed inside one of
    // its child views is left alone.
    qDeleteAll(findChildren<BadgeView*>(Qt::FindDirectChildrenOnly));
}
