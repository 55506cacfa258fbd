/*
 * Builds and runs the trade-password sheet. buildLayout creates the widget tree under a registered
 * layout name, and init loads it and connects the field's edits to the pay button's enabled state.
 * init also connects the shared Keyboard's show and hide notices to an animated re-centring.
 * showWithKeyboardisShow floats the sheet over a backdrop and can give the field focus. Each
 * button goes through BtnAction, which calls the matching callback and then removeFromSuperview;
 * that runs once (m_removed), cuts the keyboard connections, drops the running move and the
 * backdrop, wipes the text and schedules deletion.
 */
#include "Tools/TransactionPwdAlv.h"

#include "Tools/Backdrop.h"
#include "Tools/Nib.h"
#include "Tools/Theme.h"
#include "Ui/Animator.h"
#include "Ui/Keyboard.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QPushButton>

namespace {
// Shared by the registration below and by init, so both refer to the same layout.
const QString kNibName = QStringLiteral("TransactionPwdAlv");
constexpr int kWidth = 280;
// Fixed sheet size; buildLayout places every child by absolute coordinates derived from it, so
// changing it moves the bottom row (kHeight - kButtonHeight) and the right-aligned link.
constexpr int kHeight = 176;
// The sheet's backdrop: dark enough to say that nothing beneath can be used now.
constexpr qreal kBackdropOpacity = 0.4;
// A trade password has at least this many characters.
constexpr int kMinimumLength = 6;
// Height of the bottom button row; paintEvent draws its separator lines from the same value, so
// lines and buttons stay aligned.
constexpr int kButtonHeight = 44;
// Used both for the painted body and for the window mask in resizeEvent; the two shapes must match
// at the corners.
constexpr qreal kCornerRadius = 8;

// A flat button of the sheet whose title takes the colour given.
QString buttonStyle(const QColor& title, int pixelSize = Theme::kButtonSize) {
    // The colour goes in as #rrggbb, so any alpha it carries is dropped.
    return QStringLiteral("QPushButton { background: transparent; border: none; color: %1; font-size: %2px; }")
        .arg(title.name(QColor::HexRgb), QString::number(pixelSize));
}

// Every sheet button is made here so that its click reaches BtnAction with its tag; the lambda
// captures the sheet, which is the button's parent, so the button never outlives it.
QPushButton* sheetButton(TransactionPwdAlv* sheet, const QString& name, const QString& title, int tag) {
    auto* button = new QPushButton(title, sheet);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setFlat(true);
    button->setStyleSheet(buttonStyle(TransactionPwdAlv::enabledTitleColor()));
    Theme::setTag(button, tag);
    QObject::connect(button, &QPushButton::clicked, sheet, [sheet, tag] { sheet->BtnAction(tag); });
    return button;
}

// The layout file "TransactionPwdAlv": a white rounded sheet with its title, the hidden entry, the forgot-password
// link, and cancel and pay side by side at the bottom.
QList<QObject*> buildLayout(QObject* owner) {
    // The owner handed in by the loader is not used: the sheet itself is the one top-level object
    // returned.
    Q_UNUSED(owner)
    auto* sheet = new TransactionPwdAlv;
    sheet->resize(kWidth, kHeight);

    QLabel* title = Theme::label(sheet, QStringLiteral("titleLab"), QStringLiteral("请输入交易密码"), Theme::kTitleSize,
                                 Theme::textColor());
    title->setAlignment(Qt::AlignCenter);
    title->setGeometry(0, 14, kWidth, 26);

    // Inset 20 px on each side: 280 - 40 gives a 240 px wide field.
    sheet->TextF_1 = Theme::formField(sheet, QStringLiteral("TextF_1"), QRect(20, 52, kWidth - 40, 36),
                                      QStringLiteral("交易密码"), Theme::Echo::Password);
    sheet->TextF_1->setFrame(true);
    // Hidden text is never copied, dragged or offered to a menu.
    sheet->TextF_1->setContextMenuPolicy(Qt::NoContextMenu);
    sheet->TextF_1->setDragEnabled(false);
    // Asks input methods not to predict, capitalise or learn from what is typed.
    sheet->TextF_1->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                                        Qt::ImhNoAutoUppercase);

    QPushButton* forget =
        sheetButton(sheet, QStringLiteral("ForgetBtn"), QStringLiteral("忘记密码?"), TransactionPwdAlv::ForgetPwdTag);
    forget->setStyleSheet(buttonStyle(Theme::brandBlue(), Theme::kSmallSize) +
                          QStringLiteral("QPushButton { text-align: right; }"));
    // Right-aligned under the field: x = 280 - 110 = 170, so its 90 px end 20 px before the edge,
    // in line with the field.
    forget->setGeometry(kWidth - 110, 92, 90, 24);

    QPushButton* cancel =
        sheetButton(sheet, QStringLiteral("CancelBtn"), QStringLiteral("取消"), TransactionPwdAlv::CancelTag);
    // Left half of the bottom row: y = 176 - 44 = 132, width 140; PayBtn takes the right half from
    // x = 140.
    cancel->setGeometry(0, kHeight - kButtonHeight, kWidth / 2, kButtonHeight);
    // Kept in a member so setPayEnabled can restyle it later; cancel and forget need no later
    // access.
    sheet->PayBtn = sheetButton(sheet, QStringLiteral("PayBtn"), QStringLiteral("确认支付"), TransactionPwdAlv::PayTag);
    sheet->PayBtn->setGeometry(kWidth / 2, kHeight - kButtonHeight, kWidth / 2, kButtonHeight);
    // Nothing to pay with until a password is typed.
    sheet->setPayEnabled(false);
    // The loader receives this list of top-level objects.
    return {sheet};
}

// A namespace-scope object, so the layout is registered during static initialisation, before init
// can ask for it.
const NibRegistration kNib(kNibName, buildLayout);
} // namespace

// loadOwnNib gives the sheet that buildLayout built; the connections below need that finished
// sheet and its field.
TransactionPwdAlv* TransactionPwdAlv::init() {
    auto* sheet = loadOwnNib<TransactionPwdAlv>(kNibName, buildLayout);
    // Without the field the sheet still loads, only without the enable-on-typing rule and the
    // return handling.
    if (sheet->TextF_1) {
        connect(sheet->TextF_1, &QLineEdit::textEdited, sheet, &TransactionPwdAlv::textEdited);
        // Return only drops focus, which lets the keyboard go; it does not pay.
        connect(sheet->TextF_1, &QLineEdit::returnPressed, sheet->TextF_1,
                [field = sheet->TextF_1] { field->clearFocus(); });
    }
    Keyboard* keyboard = Keyboard::instance();
    // The connections are stored so that removeFromSuperview and the destructor can cut them,
    // since the Keyboard singleton outlives the sheet.
    sheet->m_keyboard = {
        connect(keyboard, &Keyboard::keyboardWillShow, sheet, &TransactionPwdAlv::keyBoardWillShow),
        connect(keyboard, &Keyboard::keyboardWillHide, sheet, &TransactionPwdAlv::keyBoardWillHide),
    };
    return sheet;
}

TransactionPwdAlv::TransactionPwdAlv(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TransactionPwdAlv"));
}

TransactionPwdAlv::~TransactionPwdAlv() {
    // The field may still hold the keyboard: the notice of its going must not reach a sheet half destroyed.
    for (const QMetaObject::Connection& connection : std::as_const(m_keyboard))
        disconnect(connection);
    // Wipes the password before the child field is destroyed with the sheet.
    if (TextF_1)
        TextF_1->clear();
    // When removeFromSuperview has already deleted the backdrop, the QPointer is null and this
    // delete does nothing.
    delete m_backdrop.data();
}

QColor TransactionPwdAlv::enabledTitleColor() {
    return QColor(85, 85, 85);
}

QColor TransactionPwdAlv::disabledTitleColor() {
    return QColor(170, 170, 170);
}

void TransactionPwdAlv::showWithKeyboardisShow(bool isShow) {
    // A removed sheet must never reappear; if floatOnTopScreen fails, the field is not given focus
    // either.
    if (m_removed || !Backdrop::floatOnTopScreen(this, m_backdrop, kBackdropOpacity))
        return;
    if (isShow && TextF_1) {
        // The window is activated first so that focus on the field actually brings keyboard input
        // to it.
        activateWindow();
        TextF_1->setFocus(Qt::OtherFocusReason);
    }
}

void TransactionPwdAlv::BtnAction(int tag) {
    // A callback may delete the sheet; the guarded pointer tells whether it still exists before
    // removal is attempted.
    const QPointer<TransactionPwdAlv> self(this);
    switch (tag) {
    case CancelTag:
        if (CancelBtn)
            CancelBtn();
        break;
    case PayTag:
        if (PaymentBtn)
            PaymentBtn(TextF_1 ? TextF_1->text() : QString());
        break;
    case ForgetPwdTag:
        if (ForgetPwdBtn)
            ForgetPwdBtn();
        break;
    // An unknown tag calls nothing but still removes the sheet.
    default:
        break;
    }
    if (self)
        removeFromSuperview();
}

void TransactionPwdAlv::removeFromSuperview() {
    // Reached from BtnAction and from outside callers; the flag turns a second call into a no-op
    // and also blocks showWithKeyboardisShow afterwards.
    if (m_removed)
        return;
    m_removed = true;
    for (const QMetaObject::Connection& connection : std::as_const(m_keyboard))
        disconnect(connection);
    m_keyboard.clear();
    // A move still running is deleted so it does not keep moving a hidden sheet.
    delete m_move.data();
    delete m_backdrop.data();
    if (TextF_1) {
        TextF_1->clear();
        // The keyboard goes with the sheet.
        if (TextF_1->hasFocus())
            TextF_1->clearFocus();
    }
    hide();
    // Deletion waits for the event loop because this can run inside a button's click handler.
    deleteLater();
}

void TransactionPwdAlv::textEdited(const QString& text) {
    // textEdited fires for typing only, not for clear(). Example: five characters keep pay
    // disabled, the sixth enables it, and deleting back to five disables it again.
    setPayEnabled(text.size() >= kMinimumLength);
}

void TransactionPwdAlv::setPayEnabled(bool enabled) {
    if (!PayBtn)
        return;
    PayBtn->setEnabled(enabled);
    const QColor title = enabled ? enabledTitleColor() : disabledTitleColor();
    Theme::setTextColor(PayBtn, title);
    // Replaces the style sheet that sheetButton set, so the title shows the chosen colour.
    PayBtn->setStyleSheet(buttonStyle(title));
}

void TransactionPwdAlv::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // Pixels outside the rounded corners are not painted here; resizeEvent masks them away.
    painter.drawRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    // Hairlines above the two buttons and between them.
    painter.setPen(QPen(Theme::borderGrey(), 1));
    const int top = height() - kButtonHeight;
    // The half-pixel offset keeps a 1 px antialiased line on one pixel row instead of spread over
    // two.
    painter.drawLine(QPointF(0, top + 0.5), QPointF(width(), top + 0.5));
    // At width 280 this vertical line sits at x = 140.5, where cancel ends and pay begins.
    painter.drawLine(QPointF(width() / 2 + 0.5, top), QPointF(width() / 2 + 0.5, height()));
}

void TransactionPwdAlv::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    // The mask is a polygon approximation of the same rounded outline, so nothing shows or takes
    // clicks beyond the corners.
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

void TransactionPwdAlv::keyBoardWillShow(int animationDurationMs) {
    // Each notice moves the sheet to a centre Backdrop computes for the keyboard shown (true) or
    // hidden (false), taking the notice's own duration; an unparented sheet does not move.
    if (parentWidget())
        moveCentreTo(Backdrop::screenCentreIn(parentWidget(), true), animationDurationMs);
}

void TransactionPwdAlv::keyBoardWillHide(int animationDurationMs) {
    if (parentWidget())
        moveCentreTo(Backdrop::screenCentreIn(parentWidget(), false), animationDurationMs);
}

void TransactionPwdAlv::moveCentreTo(const QPoint& centre, int durationMs) {
    // A new move replaces any running one, so two quick notices never animate pos against each
    // other.
    delete m_move.data();
    // Converts centre to top-left: centre (200, 300) with the 280 x 176 sheet gives (60, 212).
    const QPoint target = centre - QPoint(width() / 2, height() / 2);
    // The animation is the sheet's child and goes with it.
    auto* move = new QPropertyAnimation(this, "pos", this);
    // A negative duration becomes 0.
    move->setDuration(qMax(0, durationMs));
    move->setStartValue(pos());
    move->setEndValue(target);
    m_move = move;
    Animator::start(move);
}

bool TransactionPwdAlv::focusNextPrevChild(bool next) {
    // The keyboard's tab moves among the sheet's own controls only, never to the screen beneath the backdrop.
    if (!isVisible())
        return QWidget::focusNextPrevChild(next);
    // Built afresh on every tab, so controls hidden or disabled since the last tab are skipped.
    QList<QWidget*> chain;
    for (QWidget* widget : findChildren<QWidget*>()) {
        if (widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus))
            chain.append(widget);
    }
    if (chain.isEmpty())
        return true;
    const qsizetype at = chain.indexOf(focusWidget());
    const qsizetype count = chain.size();
    // Wraps both ways: with 3 entries, forward from index 2 gives 0 and back from 0 gives (0 + 2)
    // % 3 = 2; when focus is outside the chain, the first entry takes it.
    const qsizetype to = at < 0 ? 0 : (at + (next ? 1 : count - 1)) % count;
    chain.at(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // Returning true even with nothing focusable keeps Qt from moving focus out of the sheet.
    return true;
}
