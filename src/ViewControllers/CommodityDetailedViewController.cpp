/*
 * Shows one product's details and acts on them. viewDidLoad builds the navigation star and the
 * fixed form, and only then, if a ProductID was set, asks the station for the product under the
 * current customer's ID, so the labels and star exist before showProduct fills them from the first
 * Product record. The star adds or removes the favourite by a request chosen from its present
 * state, and changes only once the station reports success. The buy button hands the product to
 * the purchase screen's openFrom.
 */
#include "ViewControllers/CommodityDetailedViewController.h"

#include "DataModel/DataModel.h"
#include "Request/Answer.h"
#include "Request/Request.h"
#include "Tools/AnswerHandler.h"
#include "Tools/Images.h"
#include "Tools/Theme.h"
#include "Tools/tooles.h"
#include "Ui/SelectableButton.h"
#include "Ui/StationText.h"
#include "ViewControllers/CommodityBuyViewController.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kRowHeight = 44;
constexpr int kCaptionWidth = 70;
constexpr int kStarSize = 44;
// A row shows one line of each value: more is never drawn.
constexpr int kValueShown = 200;
} // namespace

CommodityDetailedViewController::CommodityDetailedViewController(QWidget* parent) : BasicViewController(parent) {
    setObjectName(QStringLiteral("CommodityDetailedViewController"));
    // Read when the screen is pushed, which comes before its view loads.
    hidesBottomBarWhenPushed = true;
}

CommodityDetailedViewController::~CommodityDetailedViewController() = default;

void CommodityDetailedViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    NavTitle->setText(QStringLiteral("商品明细"));

    StarBtn = new SelectableButton;
    StarBtn->setObjectName(QStringLiteral("StarBtn"));
    StarBtn->setStyleSheet(Theme::imageButtonStyle());
    QIcon star;
    // One pixmap per icon state, so the star's look follows the button's On/Off state without
    // swapping icons.
    star.addPixmap(Images::named(QStringLiteral("CommodityViewStar_1")), QIcon::Normal, QIcon::Off);
    star.addPixmap(Images::named(QStringLiteral("CommodityViewStar_2")), QIcon::Normal, QIcon::On);
    StarBtn->setIcon(star);
    StarBtn->setIconSize(QSize(22, 22));
    // A 44-point touch target around the 22-point icon.
    StarBtn->setFixedSize(kStarSize, kStarSize);
    Theme::setTag(StarBtn, kStarTag);
    connect(StarBtn, &QPushButton::clicked, this, [this] { BtnAction(kStarTag); });
    navigationItem().rightItems = {StarBtn};
    navigationItemChanged();

    loadLayout();

    // Without a product id nothing is asked: the labels stay empty, but the star and buy button
    // still show.
    if (!ProductID)
        return;
    Request::GetProductInfoWithCustomerID(
        DataModel::shareDataSource()->CustomerID, ProductID,
        AnswerHandler(this).onSuccess([this](const QJsonObject& answer) { showProduct(answer); }));
}

// The layout file: three captioned rows, the introduction in a box below them, and the buy button.
void CommodityDetailedViewController::loadLayout() {
    // The value column starts one inset past the caption and ends one inset before the 300-wide
    // row's edge. For example, an inset of 10 gives x 90 and width 200, ending at 290.
    const QRect valueFrame(kCaptionWidth + 2 * Theme::kRowInset, 0, 300 - kCaptionWidth - 3 * Theme::kRowInset,
                           kRowHeight);
    const struct {
        const char* row;
        const char16_t* caption;
        const char* value;
        QLabel** label;
    } rows[] = {
        {"View_1", u"商品名称", "Lab_1", &Lab_1},
        {"View_2", u"商品类型", "Lab_2", &Lab_2},
        {"View_3", u"商品面值", "Lab_3", &Lab_3},
    };
    // Rows advance 43 points each, so they start at 10, 53 and 96, and top ends at 139.
    int top = 10;
    for (const auto& row : rows) {
        QFrame* frame = Theme::formRow(this, QString::fromLatin1(row.row), QRect(10, top, 300, kRowHeight),
                                       QString::fromUtf16(row.caption), kCaptionWidth);
        *row.label =
            Theme::label(frame, QString::fromLatin1(row.value), QString(), Theme::kBodySize, Theme::textColor());
        (*row.label)->setGeometry(valueFrame);
        // Rows share their lines.
        top += kRowHeight - 1;
    }

    // With top at 139 the box spans y 151 to 311.
    QFrame* introduction = Theme::formRow(this, QStringLiteral("View_4"), QRect(10, top + 12, 300, 160));
    Theme::formCaption(introduction, QStringLiteral("商品介绍"), QRect(Theme::kRowInset, 6, 200, 24));
    Lab_4 = Theme::label(introduction, QStringLiteral("Lab_4"), QString(), Theme::kSmallSize, Theme::noteGrey());
    Lab_4->setWordWrap(true);
    Lab_4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Under the caption (y 6 to 30), the text gets 160 - 32 - 8 = 120 points of height.
    Lab_4->setGeometry(Theme::kRowInset, 32, 300 - 2 * Theme::kRowInset, 160 - 32 - 8);

    BuyBtn = Theme::primaryButton(this, QStringLiteral("BuyBtn"), QStringLiteral("立即购买"));
    // 15 points under the introduction box: 139 + 12 + 160 + 15 = 326.
    BuyBtn->setGeometry(10, top + 12 + 160 + 15, 300, kRowHeight);
    Theme::setTag(BuyBtn, kBuyTag);
    connect(BuyBtn, &QPushButton::clicked, this, [this] { BtnAction(kBuyTag); });
}

void CommodityDetailedViewController::showProduct(const QJsonObject& answer) {
    const QJsonObject product = Answer::firstRecord(answer, QStringLiteral("Product"));
    Lab_1->setText(StationText::bounded(Answer::text(product, QStringLiteral("ProductName")), kValueShown));
    Lab_2->setText(StationText::bounded(Answer::text(product, QStringLiteral("ProductType")), kValueShown));
    Lab_3->setText(StationText::bounded(Answer::text(product, QStringLiteral("Parvalue")), kValueShown));
    // No one-line limit here: the introduction wraps inside its box.
    Lab_4->setText(StationText::bounded(Answer::text(product, QStringLiteral("Introduct"))));
    // Only a favourite changes the star: the user may have starred it while the answer was on its way.
    if (Answer::text(product, QStringLiteral("IsCollect")) == QLatin1String("true"))
        StarBtn->setSelected(true);
}

void CommodityDetailedViewController::BtnAction(int tag) {
    if (tag == kStarTag) {
        toggleFavourite();
        return;
    }
    if (tag != kBuyTag)
        return;
    // openFrom itself does nothing when ProductID is empty or this screen has gone.
    CommodityBuyViewController::openFrom(this, ProductID);
}

void CommodityDetailedViewController::toggleFavourite() {
    // The request is chosen from the star as it is at the tap. The lambda sets the opposite only
    // on success, so a failed request leaves the star unchanged.
    const bool removing = StarBtn->isSelected();
    AnswerHandler done(this);
    done.onSuccess([this, removing](const QJsonObject&) {
        StarBtn->setSelected(!removing);
        // For example, removing shows "取消收藏" for kHudSeconds (1 s).
        tooles::showHUDWithText(removing ? QStringLiteral("取消收藏") : QStringLiteral("已收藏"), kHudSeconds);
    });
    const Arg customerID = DataModel::shareDataSource()->CustomerID;
    if (removing)
        Request::DeleteFavoriteWithCustomerID(customerID, ProductID, done);
    else
        Request::AddFavoriteWithCustomerID(customerID, ProductID, done);
}
