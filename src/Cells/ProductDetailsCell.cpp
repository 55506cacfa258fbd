/*
 * Shows a product's details: supplier, stock state, a wrapped introduction and a favourite star.
 * SetProductInfoWithProductID records the product id and asks the server for the product; the
 * answer is shown, and productInfoArrived emitted, only while shows() still matches that id and
 * the cell is visible. The request handler is tied to m_infoRequests through latestOnly, and
 * prepareForReuse calls supersede on it. CollectionBtnAction adds or removes the favourite by the
 * star's current state. On success it updates the star if the row still shows that product and
 * emits collectChanged in either case. layoutOutlets and placeIntroduction place the children by
 * hand on each resize.
 */
#include "Cells/ProductDetailsCell.h"

#include "DataModel/DataModel.h"
#include "Request/Answer.h"
#include "Request/Request.h"
#include "Tools/AnswerHandler.h"
#include "Tools/Images.h"
#include "Tools/Nib.h"
#include "Tools/Theme.h"
#include "Tools/tooles.h"
#include "Ui/SelectableButton.h"
#include "Ui/StationText.h"

#include <QFontMetrics>
#include <QIcon>
#include <QLabel>

namespace {
const QString kNibName = QStringLiteral("ProductDetailsCell");
constexpr int kInset = 15;
// The star takes a 44-point square at the right edge, 4 points in: at w = 320 it starts at 272.
constexpr int kStarSize = 44;
// The introduction starts below the two value lines, the lower of which ends at 28 + 18 = 46.
constexpr int kIntroductionTop = 50;
// A row shows three lines of introduction at most: more is never drawn, so no more is measured.
constexpr int kIntroductionShown = 300;
constexpr int kValueShown = 200;

// The layout file "ProductDetailsCell": two captioned values, the introduction below them and the star at the right,
// hidden until the product's data is there.
QList<QObject*> buildLayout(QObject* owner) {
    Q_UNUSED(owner)
    auto* cell = new ProductDetailsCell;
    // The captions have no outlets; layoutOutlets finds them by object name, so renaming them here
    // leaves them unplaced.
    Theme::label(cell, QStringLiteral("supplierCaption"), QStringLiteral("供货商:"), Theme::kNoteSize,
                 Theme::captionColor());
    Theme::label(cell, QStringLiteral("stockCaption"), QStringLiteral("库存状态:"), Theme::kNoteSize,
                 Theme::captionColor());
    cell->Lab_2 = Theme::label(cell, QStringLiteral("Lab_2"), QString(), Theme::kNoteSize, Theme::textColor());
    cell->Lab_3 = Theme::label(cell, QStringLiteral("Lab_3"), QString(), Theme::kNoteSize, Theme::textColor());
    cell->Lab_4 = Theme::label(cell, QStringLiteral("Lab_4"), QString(), Theme::kNoteSize, Theme::noteGrey());
    // Wrapping lets the introduction take several lines, and top alignment keeps its first line at
    // the frame's top.
    cell->Lab_4->setWordWrap(true);
    cell->Lab_4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cell->CollectionBtn = new SelectableButton(cell);
    cell->CollectionBtn->setObjectName(QStringLiteral("CollectionBtn"));
    cell->CollectionBtn->setStyleSheet(Theme::imageButtonStyle());
    QIcon star;
    // One icon with an off pixmap and an on pixmap, so the star's look can change without a new
    // icon.
    star.addPixmap(Images::named(QStringLiteral("CommodityViewStar_1")), QIcon::Normal, QIcon::Off);
    star.addPixmap(Images::named(QStringLiteral("CommodityViewStar_2")), QIcon::Normal, QIcon::On);
    cell->CollectionBtn->setIcon(star);
    cell->CollectionBtn->setIconSize(QSize(22, 22));
    // Hidden until showCollect has a favourite state to draw.
    cell->CollectionBtn->hide();
    // The handler reads the star's own state, so no sender is passed.
    QObject::connect(cell->CollectionBtn, &QPushButton::clicked, cell, [cell] { cell->CollectionBtnAction(); });
    return {cell};
}

const NibRegistration kNib(kNibName, buildLayout);
} // namespace

ProductDetailsCell::ProductDetailsCell(QWidget* parent) : TableViewCell(kReuseIdentifier, parent) {
    setObjectName(kNibName);
    resize(320, kHeight);
}

ProductDetailsCell* ProductDetailsCell::create() {
    ProductDetailsCell* cell = loadObjectFromNib<ProductDetailsCell>(kNibName, nullptr);
    if (!cell)
        cell = new ProductDetailsCell;
    cell->setBackgroundColor(Theme::detailBackground());
    cell->layoutOutlets();
    return cell;
}

QString ProductDetailsCell::introductionText(const QJsonObject& product) {
    // Example: an empty introduction gives "商品介绍: 无"; the text "abc" gives "商品介绍: abc".
    const QString introduction = Answer::text(product, QStringLiteral("Introduct"));
    if (introduction.isEmpty())
        return QStringLiteral("商品介绍: 无");
    return QStringLiteral("商品介绍: %1").arg(introduction);
}

void ProductDetailsCell::SetProductInfoWithProductID(const QString& productID) {
    // ProductID is set before the request, so shows() can match the answer against it.
    ProductID = productID;
    // A copy captured by value: later changes to ProductID make the answer count as belonging to
    // another row.
    const QString asked = productID;
    Request::GetProductInfoWithCustomerID(DataModel::shareDataSource()->CustomerID, productID,
                                          AnswerHandler(this)
                                              .latestOnly(m_infoRequests)
                                              .silentRefusal()
                                              .onSuccess([this, asked](const QJsonObject& answer) {
                                                  // An answer for a cell now hidden, or now showing
                                                  // another product, is dropped without a trace.
                                                  if (!shows(asked))
                                                      return;
                                                  const QJsonObject product =
                                                      Answer::firstRecord(answer, QStringLiteral("Product"));
                                                  showProduct(product);
                                                  // The signal carries the id that was asked for,
                                                  // together with the record just shown.
                                                  Q_EMIT productInfoArrived(asked, product);
                                              })
                                              .onRefused([this, asked](const QJsonObject& answer) {
                                                  // The message is about a row the user still looks at, or about
                                                  // nothing any more.
                                                  if (shows(asked))
                                                      tooles::MsgBox(Answer::message(answer));
                                              }));
}

void ProductDetailsCell::showProduct(const QJsonObject& product) {
    Lab_2->setText(StationText::bounded(Answer::text(product, QStringLiteral("Supplier")), kValueShown));
    Lab_3->setText(StationText::bounded(Answer::text(product, QStringLiteral("StocksState")), kValueShown));

    Lab_4->setText(StationText::bounded(introductionText(product), kIntroductionShown));
    // Placed again after each new text, because the label's size follows the measured text.
    placeIntroduction();

    // Only the exact text "true" marks a favourite; any other text draws the empty star.
    showCollect(Answer::text(product, QStringLiteral("IsCollect")) == QLatin1String("true"));
}

void ProductDetailsCell::showCollect(bool collected) {
    CollectionBtn->setSelected(collected);
    CollectionBtn->show();
}

void ProductDetailsCell::CollectionBtnAction() {
    // A selected star means the product is a favourite, so the tap removes it; the state is read
    // before the request so that the answer acts on what was tapped.
    const bool removing = CollectionBtn->isSelected();
    // Copied so that the answer can tell whether the cell still shows this product.
    const QString asked = ProductID;
    AnswerHandler done(this);
    done.onSuccess([this, asked, removing](const QJsonObject&) {
        const bool collected = !removing;
        // Only the star waits on shows(): the HUD and collectChanged follow in any case, carrying
        // asked, so a listener learns the new state even after the cell moved on.
        if (shows(asked))
            CollectionBtn->setSelected(collected);
        tooles::showHUDWithText(collected ? QStringLiteral("已收藏") : QStringLiteral("取消收藏"), kHudSeconds);
        Q_EMIT collectChanged(asked, collected);
    });
    const Arg customerID = DataModel::shareDataSource()->CustomerID;
    // The same handler serves both requests; only removing chooses which one is sent.
    if (removing)
        Request::DeleteFavoriteWithCustomerID(customerID, asked, done);
    else
        Request::AddFavoriteWithCustomerID(customerID, asked, done);
}

bool ProductDetailsCell::shows(const QString& productID) const {
    // A closed row's cell waits hidden for reuse; a reused one shows another product or asked again.
    return !isHidden() && ProductID == productID;
}

void ProductDetailsCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    m_infoRequests.supersede();
    // With ProductID empty, shows() fails for every earlier product id except an empty one.
    ProductID.clear();
    Lab_2->clear();
    Lab_3->clear();
    Lab_4->clear();
    // Reset to not selected and hidden, as the builder leaves the star, until new data arrives.
    CollectionBtn->setSelected(false);
    CollectionBtn->hide();
    // Placed again so that the introduction, now empty, returns to its full frame.
    layoutOutlets();
}

void ProductDetailsCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    layoutOutlets();
}

void ProductDetailsCell::layoutOutlets() {
    // A bare cell from create has no outlets, so there is nothing to place.
    if (!Lab_2)
        return;
    const int w = width();
    // Values end 4 points before the star: at w = 320 that is 320 - 44 - 4 = 272, so the supplier
    // value is 272 - 15 - 52 = 205 wide.
    const int valueRight = w - kStarSize - 4;
    if (auto* caption = findChild<QLabel*>(QStringLiteral("supplierCaption")))
        caption->setGeometry(kInset, 8, 52, 18);
    if (auto* caption = findChild<QLabel*>(QStringLiteral("stockCaption")))
        caption->setGeometry(kInset, 28, 64, 18);
    Lab_2->setGeometry(kInset + 52, 8, qMax(0, valueRight - kInset - 52), 18);
    Lab_3->setGeometry(kInset + 64, 28, qMax(0, valueRight - kInset - 64), 18);
    placeIntroduction();
    CollectionBtn->setGeometry(w - kStarSize - 4, 4, kStarSize, kStarSize);
}

void ProductDetailsCell::placeIntroduction() {
    // Measured against the layout's frame each time, so a reused cell is not narrowed by its last product.
    const QRect frame(kInset, kIntroductionTop, qMax(0, width() - 2 * kInset), kIntroductionMaxHeight);
    if (Lab_4->text().isEmpty()) {
        // An empty label keeps the full frame.
        Lab_4->setGeometry(frame);
        return;
    }
    // The text is measured word-wrapped within the frame's width, as the label draws it.
    const QRect measured = QFontMetrics(Lab_4->font())
                               .boundingRect(QRect(0, 0, frame.width(), kIntroductionMaxHeight),
                                             Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, Lab_4->text());
    // Width and height are clamped to the frame, so a long introduction is cut at
    // kIntroductionMaxHeight and never grows past the frame.
    Lab_4->setGeometry(frame.left(), frame.top(), qMin(measured.width(), frame.width()),
                       qMin(measured.height(), kIntroductionMaxHeight));
}
