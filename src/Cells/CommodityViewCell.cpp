/*
 * Builds the product row from a layout builder registered under "CommodityViewCell" and places its
 * children by hand as the row resizes. create loads that layout and falls back to a bare cell
 * whose outlets stay null; it then places the children once, and resizeEvent places them again on
 * each size change. A tap on the buy button goes through BtnAction to the delegate with the
 * button's tag. showAttached switches between the closed look (line shown, arrow at 0) and the
 * open look (notch shown, arrow at kOpenAngle). prepareForReuse puts a reused cell back to closed
 * without animation.
 */
#include "Cells/CommodityViewCell.h"

#include "Cells/CommodityViewCelldelegate.h"
#include "Tools/Images.h"
#include "Tools/Nib.h"
#include "Tools/Theme.h"
#include "Ui/RotatableImageView.h"

#include <QLabel>
#include <QPushButton>

namespace {
const QString kNibName = QStringLiteral("CommodityViewCell");
// A quarter turn, the angle the arrow holds while the row is open; 0 is the closed, right-pointing
// arrow.
constexpr qreal kOpenAngle = 90;
constexpr int kInset = 8;
// The texts start right of the arrow: the arrow spans 8 to 20, so 26 leaves a 6-point gap.
constexpr int kTextLeft = 26;
constexpr int kBuyWidth = 62;
constexpr int kBuyHeight = 28;
constexpr int kBuyRight = 12;
constexpr QSize kArrowSize(12, 12);
constexpr QSize kNotchSize(16, 8);

QWidget* line(QWidget* parent, const QString& name) {
    auto* view = new QWidget(parent);
    view->setObjectName(name);
    Theme::setBackground(view, Theme::borderGrey());
    return view;
}

// The layout file "CommodityViewCell": the arrow at the left, the name above the price and the par value, the buy
// button at the right with the station's caption on it, the line under a closed row and the notch under an open one.
QList<QObject*> buildLayout(QObject* owner) {
    // The builder makes a fresh cell and never uses the loading owner.
    Q_UNUSED(owner)
    auto* cell = new CommodityViewCell;
    cell->ArrowImageView = new RotatableImageView(cell);
    cell->ArrowImageView->setObjectName(QStringLiteral("ArrowImageView"));
    cell->ArrowImageView->setImage(Images::named(QStringLiteral("CommodityViewCellArrow")));
    cell->TitleLab =
        Theme::label(cell, QStringLiteral("TitleLab"), QString(), Theme::kRowTitleSize, Theme::textColor());
    cell->Lab_1 = Theme::label(cell, QStringLiteral("Lab_1"), QString(), Theme::kSmallSize, Theme::priceRed());
    Theme::label(cell, QStringLiteral("parvalueCaption"), QStringLiteral("面值:"), Theme::kNoteSize, Theme::noteGrey());
    cell->Lab_3 = Theme::label(cell, QStringLiteral("Lab_3"), QString(), Theme::kNoteSize, Theme::noteGrey());
    cell->BuyBtn = Theme::filledButton(cell, QStringLiteral("BuyBtn"), QString(), Theme::brandBlue());
    cell->Lab_4 = Theme::label(cell->BuyBtn, QStringLiteral("Lab_4"), QString(), Theme::kSmallSize, Qt::white);
    cell->Lab_4->setAlignment(Qt::AlignCenter);
    // The caption is drawn on the button; the button takes the taps.
    cell->Lab_4->setAttribute(Qt::WA_TransparentForMouseEvents);
    cell->OffView = line(cell, QStringLiteral("OffView"));
    cell->OpenImage = new QLabel(cell);
    cell->OpenImage->setObjectName(QStringLiteral("OpenImage"));
    cell->OpenImage->setPixmap(Images::named(QStringLiteral("CommodityViewCellOpen")));
    cell->OpenImage->hide();
    // The lambda hands BuyBtn itself to BtnAction, so the tag that the list set on that button is
    // the one read.
    QObject::connect(cell->BuyBtn, &QPushButton::clicked, cell, [cell] { cell->BtnAction(cell->BuyBtn); });
    return {cell};
}

// Registers buildLayout under kNibName as a namespace-scope object, so loadObjectFromNib can find
// the builder by that name.
const NibRegistration kNib(kNibName, buildLayout);
} // namespace

CommodityViewCell::CommodityViewCell(QWidget* parent) : TableViewCell(kReuseIdentifier, parent) {
    setObjectName(kNibName);
    // A starting size of 320 by kHeight, so the layout that create places first is for a 320-wide
    // row.
    resize(320, kHeight);
}

CommodityViewCell* CommodityViewCell::create() {
    // With no builder result the cell has null outlets; layoutOutlets then returns at once and
    // showAttached skips each missing view.
    CommodityViewCell* cell = loadObjectFromNib<CommodityViewCell>(kNibName, nullptr);
    if (!cell)
        cell = new CommodityViewCell;
    cell->setBackgroundColor(Qt::transparent);
    cell->layoutOutlets();
    return cell;
}

void CommodityViewCell::BtnAction(QAbstractButton* sender) {
    if (delegate)
        delegate->CommodityViewCellBtnActionWithTag(Theme::tagOf(sender));
}

void CommodityViewCell::showAttached(bool attached, bool animated) {
    if (OffView)
        OffView->setVisible(!attached);
    if (OpenImage)
        OpenImage->setVisible(attached);
    if (!ArrowImageView)
        return;
    // Example: attached gives 90 and the arrow points down; not attached gives 0 and it points
    // right.
    const qreal angle = attached ? kOpenAngle : 0;
    if (animated) {
        // The row was just drawn in its new state: the arrow starts from where it pointed before the tap.
        ArrowImageView->setAngle(attached ? 0 : kOpenAngle);
        // The turn runs for kTurnMs, 300 ms, from the angle set just above.
        ArrowImageView->turnTo(angle, kTurnMs);
    } else {
        ArrowImageView->setAngle(angle);
    }
}

void CommodityViewCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    // A turn still running belongs to the row this cell showed before.
    showAttached(false, false);
}

void CommodityViewCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    layoutOutlets();
}

void CommodityViewCell::layoutOutlets() {
    // Only TitleLab is checked: the builder sets every outlet and a bare cell has none.
    if (!TitleLab)
        return;
    const int w = width();
    const int h = height();
    // At w = 320 the button starts at 320 - 12 - 62 = 246, and the text width is 246 - 8 - 26 =
    // 212.
    const int buyLeft = w - kBuyRight - kBuyWidth;
    const int textWidth = qMax(0, buyLeft - kInset - kTextLeft);
    // Centred vertically: at h = 50 the arrow's top is (50 - 12) / 2 = 19.
    ArrowImageView->setGeometry(kInset, (h - kArrowSize.height()) / 2, kArrowSize.width(), kArrowSize.height());
    TitleLab->setGeometry(kTextLeft, 7, textWidth, 19);
    Lab_1->setGeometry(kTextLeft, 28, 84, 16);
    // The caption has no outlet, so it is found by object name; renaming it in the builder leaves
    // it unplaced.
    if (auto* caption = findChild<QLabel*>(QStringLiteral("parvalueCaption")))
        caption->setGeometry(kTextLeft + 88, 28, 30, 16);
    // The par value fills what is left after the caption: at the 212-point text width that is 212
    // - 118 = 94.
    Lab_3->setGeometry(kTextLeft + 118, 28, qMax(0, textWidth - 118), 16);
    BuyBtn->setGeometry(buyLeft, (h - kBuyHeight) / 2, kBuyWidth, kBuyHeight);
    // These coordinates are inside the button, since the caption is the button's child: 2 points
    // in from each side, full height.
    Lab_4->setGeometry(2, 0, kBuyWidth - 4, kBuyHeight);
    OffView->setGeometry(0, h - 1, w, 1);
    // The notch is centred under the arrow: 8 + 6 - 8 = 6, and it sits on the bottom edge, 50 - 8
    // = 42 at h = 50.
    OpenImage->setGeometry(kInset + kArrowSize.width() / 2 - kNotchSize.width() / 2, h - kNotchSize.height(),
                           kNotchSize.width(), kNotchSize.height());
}
