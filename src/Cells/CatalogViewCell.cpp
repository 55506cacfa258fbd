/*
 * Builds the category row: a name label at a fixed frame and a star button at the right end.
 * dequeue reuses a list cell or makes one. showCategory fills the row, stores the row number as
 * the star's tag, and shows the star only when a collected state is given. A star click passes the
 * button itself to the delegate, so the delegate can read that tag.
 */
#include "Cells/CatalogViewCell.h"

#include "Cells/CatalogViewCellDelegate.h"
#include "Tools/Images.h"
#include "Tools/Nib.h"
#include "Tools/Theme.h"
#include "Ui/SelectableButton.h"
#include "Ui/StationText.h"
#include "Ui/TableView.h"

#include <QIcon>
#include <QLabel>

namespace {
const QString kNibName = QStringLiteral("CatalogViewCell");
// The star's tap area (44) is twice the size of its image (22).
constexpr int kStarSize = 44;
constexpr int kStarImageSize = 22;

// The layout file "CatalogViewCell": the name at the left, the star at the right end of the row.
QList<QObject*> buildLayout(QObject* owner) {
    Q_UNUSED(owner)
    auto* cell = new CatalogViewCell;
    cell->TitleLab =
        Theme::label(cell, QStringLiteral("TitleLab"), QString(), Theme::kRowTitleSize, Theme::textColor());
    cell->TitleLab->setGeometry(CatalogViewCell::kTitleFrame);
    cell->CollectBtn = new SelectableButton(cell);
    cell->CollectBtn->setObjectName(QStringLiteral("CollectBtn"));
    cell->CollectBtn->setStyleSheet(Theme::imageButtonStyle());
    // The plain star is the icon's Off state and the second star its On state.
    QIcon star;
    star.addPixmap(Images::named(QStringLiteral("CommodityViewStar_1")), QIcon::Normal, QIcon::Off);
    star.addPixmap(Images::named(QStringLiteral("CommodityViewStar_2")), QIcon::Normal, QIcon::On);
    cell->CollectBtn->setIcon(star);
    cell->CollectBtn->setIconSize(QSize(kStarImageSize, kStarImageSize));
    // The cell is the context, so the connection goes away with the cell. The sender is passed so
    // that the delegate can read the row tag.
    QObject::connect(cell->CollectBtn, &QPushButton::clicked, cell, [cell] { cell->BtnAction(cell->CollectBtn); });
    return {cell};
}

const NibRegistration kNib(kNibName, buildLayout);
} // namespace

CatalogViewCell::CatalogViewCell(QWidget* parent) : TableViewCell(kReuseIdentifier, parent) {
    setObjectName(kNibName);
    resize(320, kHeight);
}

CatalogViewCell* CatalogViewCell::create() {
    CatalogViewCell* cell = loadObjectFromNib<CatalogViewCell>(kNibName, nullptr);
    if (!cell)
        cell = new CatalogViewCell;
    // Transparent, so the list's own background shows through the row.
    cell->setBackgroundColor(Qt::transparent);
    cell->layoutOutlets();
    return cell;
}

void CatalogViewCell::BtnAction(QAbstractButton* sender) {
    // With no delegate set, a click does nothing.
    if (delegate)
        delegate->CollectBtndidSelectRowAtIndex(sender);
}

CatalogViewCell* CatalogViewCell::dequeue(TableView* tableView, CatalogViewCellDelegate* delegate) {
    auto* cell = qobject_cast<CatalogViewCell*>(tableView->dequeueReusableCellWithIdentifier(kReuseIdentifier));
    if (!cell) {
        cell = create();
        // The delegate is set only on a new cell; a reused cell keeps the delegate it was created
        // with.
        cell->delegate = delegate;
    }
    return cell;
}

void CatalogViewCell::showCategory(const QString& name, std::optional<bool> collected, int row) {
    // The name passes through bounded with kTitleShown, and the frame is set again each time in
    // case something moved the label.
    TitleLab->setText(StationText::bounded(name, kTitleShown));
    TitleLab->setGeometry(kTitleFrame);
    // A nullopt hides the star and leaves it unselected; true shows it selected, false shows it
    // plain.
    CollectBtn->setVisible(collected.has_value());
    CollectBtn->setSelected(collected.value_or(false));
    Theme::setTag(CollectBtn, row);
}

void CatalogViewCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    layoutOutlets();
}

void CatalogViewCell::layoutOutlets() {
    // The star keeps to the right end of the row, however wide the list.
    if (CollectBtn)
        CollectBtn->setGeometry(width() - kStarSize - 4, (height() - kStarSize) / 2, kStarSize, kStarSize);
}
