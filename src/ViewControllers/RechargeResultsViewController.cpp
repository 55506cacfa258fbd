/*
 * Shows the outcome of a recharge: a box whose picture, colours and result line follow
 * payResultsType, an explanation that grows the box when present, and an optional button to the
 * order's details. payResultsTypeForOrderStatus turns a station status code into a kind.
 * orderStatusTextForKind turns a kind back into the text the detail screen receives. The inputs
 * are read in viewDidLoad, which applies the kind, sizes the explanation and places the button.
 */
#include "ViewControllers/RechargeResultsViewController.h"

#include "Request/Answer.h"
#include "Tools/Images.h"
#include "Tools/Theme.h"
#include "ViewControllers/OrderDetailsViewController.h"
#include "Ui/StationText.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <limits>

namespace {
// One kind's look: picture name, result line, box fill, line and text colour, and the status text
// passed on to the details.
struct KindLook {
    const char* image;
    const char16_t* text;
    QColor background;
    QColor foreground;
    const char16_t* orderStatus;
};

// Both failure kinds share one look. Every other kind, even one outside the range, gets the
// success look, which is why showKind and orderStatusTextForKind check isKind first.
const KindLook& lookOf(int kind) {
    static const KindLook kSuccess{"RechargeResultsImage_1", u"恭喜你,充值成功!", QColor(225, 244, 216),
                                   QColor(35, 202, 49), u"交易成功"};
    static const KindLook kFailure{"RechargeResultsImage_2", u"充值失败", QColor(252, 228, 230), QColor(208, 26, 36),
                                   u"交易取消"};
    static const KindLook kPending{"RechargeResultsImage_4", u"提交成功,充值中...", QColor(229, 245, 253),
                                   QColor(86, 187, 235), u"正在充值"};
    switch (kind) {
    case RechargeResultsViewController::Failed:
    case RechargeResultsViewController::FailedLater:
        return kFailure;
    case RechargeResultsViewController::Pending:
        return kPending;
    default:
        return kSuccess;
    }
}

bool isKind(int kind) {
    return kind >= RechargeResultsViewController::Succeeded && kind <= RechargeResultsViewController::FailedLater;
}

// The layout file's frames, inside the box.
const QRect kImageFrame(15, 10, 50, 50);
const QRect kExplainFrame(80, 40, 212, 20);
constexpr int kBoxWidth = 300;
constexpr int kExplainWidth = 212;
constexpr int kExplainFontSize = 14;
// The button's top lies 48 points above the bottom of the screen's view (H - 112 below the bars' 64 points).
constexpr int kButtonFromBottom = 48;
} // namespace

// The kind is the position of the matching code in kCodes: "-1" gives 1 and "3" gives 4. A number
// is compared through its text. Any other code, or a value that is neither text nor number, gives
// Pending.
int RechargeResultsViewController::payResultsTypeForOrderStatus(const QJsonValue& OrderStatus) {
    static const QString kCodes[] = {QStringLiteral("1"), QStringLiteral("-1"), QStringLiteral("0"),
                                     QStringLiteral("2"), QStringLiteral("3")};
    if (OrderStatus.isString() || OrderStatus.isDouble()) {
        const QString text = Answer::text(OrderStatus);
        for (int kind = 0; kind < int(std::size(kCodes)); ++kind) {
            if (text == kCodes[kind])
                return kind;
        }
    }
    return Pending;
}

std::optional<QString> RechargeResultsViewController::orderStatusTextForKind(int payResultsType) {
    // A kind outside the range gives no text, which leaves the detail screen's status untouched.
    if (!isKind(payResultsType))
        return std::nullopt;
    return QString::fromUtf16(lookOf(payResultsType).orderStatus);
}

RechargeResultsViewController::RechargeResultsViewController(QWidget* parent) : BasicViewController(parent) {
    setObjectName(QStringLiteral("RechargeResultsViewController"));
}

RechargeResultsViewController::~RechargeResultsViewController() = default;

void RechargeResultsViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    loadLayout();
    NavTitle->setText(QStringLiteral("充值结果"));
    Btn->setHidden(!isShowBtn);
    showKind();
    layoutExplanation();
    // Places the button at once against the current height, ahead of any later layout pass.
    viewDidLayoutSubviews();
}

// The layout file: the framed box with the picture, the result line and the explanation, and the button below.
void RechargeResultsViewController::loadLayout() {
    BGView = new QFrame(this);
    BGView->setObjectName(QStringLiteral("BGView"));
    BGView->setGeometry(10, 10, kBoxWidth, 71);
    BGView->setAutoFillBackground(true);
    BGView->setFrameStyle(QFrame::Box | QFrame::Plain);
    BGView->setLineWidth(1);

    ImageView = new QLabel(BGView);
    ImageView->setObjectName(QStringLiteral("ImageView"));
    ImageView->setGeometry(kImageFrame);
    ImageView->setScaledContents(true);

    Lab = Theme::label(BGView, QStringLiteral("Lab"), QString(), Theme::kButtonSize);
    Lab->setGeometry(80, 26, 212, 20);

    ExplainLab = Theme::label(BGView, QStringLiteral("ExplainLab"), QString(), kExplainFontSize, Theme::captionColor());
    ExplainLab->setGeometry(kExplainFrame);
    ExplainLab->setWordWrap(true);
    ExplainLab->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Btn = Theme::primaryButton(this, QStringLiteral("Btn"), QStringLiteral("查看订单详情"));
    connect(Btn, &QPushButton::clicked, this, &RechargeResultsViewController::BtnAction);
}

void RechargeResultsViewController::showKind() {
    // A kind outside the range leaves the picture, the box colours and the result line unset.
    if (!isKind(payResultsType))
        return;
    const KindLook& look = lookOf(payResultsType);
    ImageView->setPixmap(Images::named(QString::fromLatin1(look.image)));
    QPalette palette = BGView->palette();
    palette.setColor(QPalette::Window, look.background);
    // A plain box draws its line in the text colour.
    palette.setColor(QPalette::WindowText, look.foreground);
    BGView->setPalette(palette);
    Lab->setText(QString::fromUtf16(look.text));
    Theme::setTextColor(Lab, look.foreground);
}

void RechargeResultsViewController::layoutExplanation() {
    // Without an explanation the box is 71 high, with the result line at 26.
    if (ExplainStr.isEmpty()) {
        BGView->setGeometry(10, 10, kBoxWidth, 71);
        Lab->setGeometry(80, 26, 212, 20);
        ExplainLab->hide();
        return;
    }
    Lab->setGeometry(80, 15, 212, 20);
    ExplainLab->show();
    // Only a bounded part of the station's text is drawn, and measured.
    const QString explain = StationText::bounded(ExplainStr);
    const QFontMetrics metrics(Theme::font(kExplainFontSize));
    // With an explanation the result line moves up to 15, and the text, starting at y 40, is
    // measured word-wrapped 212 wide. The box ends 15 below it: text 34 high gives a box 40 + 34 +
    // 15 = 89 high.
    const int height =
        metrics.boundingRect(QRect(0, 0, kExplainWidth, std::numeric_limits<int>::max() / 2), Qt::TextWordWrap, explain)
            .height();
    const int y = ExplainLab->y();
    ExplainLab->setGeometry(ExplainLab->x(), y, kExplainWidth, height);
    BGView->setGeometry(10, 10, kBoxWidth, y + height + 15);
    ExplainLab->setText(explain);
}

void RechargeResultsViewController::viewDidLayoutSubviews() {
    BasicViewController::viewDidLayoutSubviews();
    // Btn is null until loadLayout has run; the button stays 48 points above the bottom as the
    // view resizes.
    if (Btn)
        Btn->setGeometry(10, height() - kButtonFromBottom, 300, 40);
}

void RechargeResultsViewController::BtnAction() {
    auto* detail = new OrderDetailsViewController;
    detail->OrderID = OrderID;
    // Status is set only for a kind in range.
    if (const std::optional<QString> status = orderStatusTextForKind(payResultsType))
        detail->Status = *status;
    pushFromTap(detail);
}
