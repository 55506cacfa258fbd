/*
 * Builds a phone registration form: a mobile number, the security code texted to it and a login
 * password, plus grey notes for the user name and the trade password. Every button tap goes
 * through BtnAction, which dispatches on the button's tag. Asking for a code sends a request, and
 * only on success starts a once-a-second countdown that keeps the button disabled. Registering
 * first verifies the code and then creates the account with the same number and password; the
 * success alert's first button pops the screen. Each edit goes through an EditGate into
 * acceptsChange, and the event filter turns focus changes into the begin and end editing steps.
 */
#include "ViewControllers/RegistrationViewController.h"

#include "Platform/DeviceId.h"
#include "Platform/Services.h"
#include "Request/Request.h"
#include "Tools/AnswerHandler.h"
#include "Tools/Theme.h"
#include "Tools/tooles.h"
#include "Ui/ClockTimer.h"
#include "Ui/NavigationController.h"

#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QValidator>

#include <functional>

namespace {
// Fields with these two tags get the digits-only and length rule in acceptsChange; every other
// field takes any text.
constexpr int kMobileTag = 20;
constexpr int kCodeTag = 21;
constexpr int kMobileMaxLength = 11;
constexpr int kCodeLength = 6;
// With the immediate first tick, the button shows 60秒 down to 1秒 and is enabled again 60 seconds
// after the code was sent.
constexpr int kCountDownStart = 60;
constexpr int kCountDownTickMs = 1000;

// Where a row's entry (or its explanation) sits, right of the caption.
QRect fieldFrame(int width) {
    // x 75 clears the 65-wide caption, and y 7 centres a 30-high entry in a 44-high row ((44 - 30)
    // / 2 = 7).
    return QRect(75, 7, width, 30);
}

// Turns each edit of a field into the replaced length and the inserted text, and lets the screen refuse it, as a
// phone text field asks its delegate. The last accepted text is the one the edit started from.
class EditGate : public QValidator {
public:
    using Decide = std::function<bool(qsizetype currentLength, int length, const QString& replacement)>;
    EditGate(QLineEdit* field, Decide decide) : QValidator(field), m_decide(std::move(decide)) {
        // Any change to the text, typed or set in code such as clear(), becomes the base that the
        // next edit is compared with.
        QObject::connect(field, &QLineEdit::textChanged, this, [this](const QString& text) { m_accepted = text; });
    }

    // The edit is whatever lies between the longest common prefix and suffix of the old and new
    // text. For example, "1381" becoming "13581" gives a prefix of 2 and a suffix of 2, so length
    // 0 and replacement "5".
    State validate(QString& input, int& pos) const override {
        Q_UNUSED(pos)
        const QString& old = m_accepted;
        qsizetype prefix = 0;
        while (prefix < old.size() && prefix < input.size() && old[prefix] == input[prefix])
            ++prefix;
        qsizetype suffix = 0;
        // The suffix is bounded by what the prefix left, so the two never overlap; for "11"
        // becoming "111", prefix 2 and suffix 0 give the inserted "1".
        while (suffix < old.size() - prefix && suffix < input.size() - prefix &&
               old[old.size() - 1 - suffix] == input[input.size() - 1 - suffix])
            ++suffix;
        const auto length = int(old.size() - prefix - suffix);
        const QString replacement = input.mid(prefix, input.size() - prefix - suffix);
        // An input equal to the base is not a change, so it is accepted without asking the screen.
        if (length == 0 && replacement.isEmpty())
            return Acceptable;
        return m_decide(old.size(), length, replacement) ? Acceptable : Invalid;
    }

private:
    Decide m_decide;
    QString m_accepted;
};
} // namespace

RegistrationViewController::RegistrationViewController(QWidget* parent) : BasicViewController(parent) {
    loadLayout();
}

void RegistrationViewController::loadLayout() {
    constexpr int kCaptionWidth = 65;

    View_1 =
        Theme::formRow(this, QStringLiteral("View_1"), QRect(0, 15, 320, 44), QStringLiteral("手机号"), kCaptionWidth);
    TextF_1 = Theme::formField(View_1, QStringLiteral("TextF_1"), fieldFrame(140), QStringLiteral("请输入手机号"));
    Theme::setTag(TextF_1, kMobileTag);
    TextF_1->setInputMethodHints(Qt::ImhDigitsOnly);
    Btn_1 = Theme::filledButton(View_1, QStringLiteral("Btn_1"), QStringLiteral("获取验证码"), Theme::codeOrange());
    Theme::setTag(Btn_1, 10);
    Btn_1->setGeometry(220, 7, 90, 30);
    // The title is white while the code can be asked for; timerIntervalEvent turns it grey during
    // the countdown and white again at its end.
    setCodeButtonTitleColor(Qt::white);

    View_2 =
        Theme::formRow(this, QStringLiteral("View_2"), QRect(0, 58, 320, 44), QStringLiteral("验证码"), kCaptionWidth);
    TextF_2 = Theme::formField(View_2, QStringLiteral("TextF_2"), fieldFrame(230), QStringLiteral("请输入6位验证码"));
    Theme::setTag(TextF_2, kCodeTag);
    TextF_2->setInputMethodHints(Qt::ImhDigitsOnly);

    // Explanations, not entries: grey.
    Lab_1 =
        Theme::label(this, QStringLiteral("Lab_1"), QStringLiteral("验证码将以短信发送到您的手机，手机号即为用户名"),
                     Theme::kNoteSize, Theme::noteGrey());
    Lab_1->setGeometry(10, 110, 300, 20);

    View_3 = Theme::formRow(this, QStringLiteral("View_3"), QRect(0, 138, 320, 44), QStringLiteral("登录密码"),
                            kCaptionWidth);
    TextF_4 = Theme::formField(View_3, QStringLiteral("TextF_4"), fieldFrame(180), QStringLiteral("请设置登录密码"),
                               Theme::Echo::Password);
    // The toolkit flips the checked ("selected") state on each tap before the action runs.
    showPasswordButton = Theme::showPasswordButton(View_3, QStringLiteral("showPasswordButton"));
    Theme::setTag(showPasswordButton, 12);
    showPasswordButton->setGeometry(260, 7, 50, 30);

    View_4 =
        Theme::formRow(this, QStringLiteral("View_4"), QRect(0, 187, 320, 44), QStringLiteral("用户名"), kCaptionWidth);
    Theme::label(View_4, QStringLiteral("userNameNote"), QStringLiteral("与手机号相同"), Theme::kBodySize,
                 Theme::noteGrey())
        ->setGeometry(fieldFrame(230));

    View_5 = Theme::formRow(this, QStringLiteral("View_5"), QRect(0, 236, 320, 44), QStringLiteral("交易密码"),
                            kCaptionWidth);
    Theme::label(View_5, QStringLiteral("tradeNote"), QStringLiteral("注册后可在“账户安全”中开启"), Theme::kBodySize,
                 Theme::noteGrey())
        ->setGeometry(fieldFrame(230));

    Lab_2 = Theme::label(this, QStringLiteral("Lab_2"), QStringLiteral("请牢记您的登录密码"), Theme::kNoteSize,
                         Theme::noteGrey());
    Lab_2->setGeometry(10, 285, 300, 20);

    RegistrationBtn = Theme::primaryButton(this, QStringLiteral("RegistrationBtn"), QStringLiteral("注册"));
    Theme::setTag(RegistrationBtn, 13);
    RegistrationBtn->setGeometry(10, 315, 300, 40);

    for (QPushButton* button : {Btn_1, showPasswordButton, RegistrationBtn})
        connect(button, &QPushButton::clicked, this, [this, button] { BtnAction(button); });
    for (QLineEdit* field : {TextF_1, TextF_2, TextF_4}) {
        // The filter feeds textFieldDidBeginEditing and textFieldDidEndEditing; pressing return
        // drops focus, which ends editing the same way.
        field->installEventFilter(this);
        connect(field, &QLineEdit::returnPressed, this, [this, field] { textFieldShouldReturn(field); });
        // While the field edits, its text already holds the change; the gate knows the text it started from.
        const int tag = Theme::tagOf(field);
        field->setValidator(new EditGate(field, [tag](qsizetype currentLength, int length, const QString& replacement) {
            return acceptsChange(tag, currentLength, length, replacement);
        }));
    }
}

void RegistrationViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    if (NavigationController* nav = navigationController())
        nav->setNavigationBarHidden(false);
    NavTitle->setText(QStringLiteral("手机注册"));
    // Rows are restacked once the screen has loaded; on taller screens this does nothing.
    AdjustView();
}

void RegistrationViewController::viewWillAppear(bool animated) {
    BasicViewController::viewWillAppear(animated);
    if (NavigationController* nav = navigationController())
        nav->setNavigationBarHidden(false);
}

void RegistrationViewController::AdjustView() {
    // Every step stacks a view under the one before it as already moved, so the order matters.
    // With 0.88 each 44-high row becomes qRound(38.72) = 39: View_1 stays at 15, View_2 goes to
    // 53, Lab_1 to 100, View_3 to 128, View_4 to 172, View_5 to 216, Lab_2 to 260 and the button
    // to 290.
    const QList<QFrame*> panels{View_1, View_2, View_3, View_4, View_5};
    if (!isShortScreen())
        return;
    for (QFrame* panel : panels)
        Adjustment_Height(panel, 0.88);
    auto bottom = [](const QWidget* view) { return view->y() + view->height(); };
    Adjustment_Y(View_2, bottom(View_1) - 1);
    Adjustment_Y(Lab_1, bottom(View_2) + 8);
    Adjustment_Y(View_3, bottom(Lab_1) + 8);
    Adjustment_Y(View_4, bottom(View_3) + 5);
    Adjustment_Y(View_5, bottom(View_4) + 5);
    Adjustment_Y(Lab_2, bottom(View_5) + 5);
    Adjustment_Y(RegistrationBtn, bottom(Lab_2) + 10);
}

void RegistrationViewController::Adjustment_Height(QWidget* view, double factor) {
    // Only the height changes; x, y and width stay as they were.
    const int height = qRound(view->height() * factor);
    view->resize(view->width(), height);
    // Subviews stay vertically centred in the shorter panel.
    for (QObject* child : view->children()) {
        // Child windows are skipped. A 30-high field in a 39-high panel goes to 39 / 2 - 30 / 2 =
        // 4, using integer division.
        auto* subview = qobject_cast<QWidget*>(child);
        if (subview && !subview->isWindow())
            subview->move(subview->x(), height / 2 - subview->height() / 2);
    }
}

void RegistrationViewController::Adjustment_Y(QWidget* view, int y) {
    view->move(view->x(), y);
}

void RegistrationViewController::BtnAction(QPushButton* sender) {
    switch (Theme::tagOf(sender)) {
    case 10:
        getSecurityCode();
        break;
    case 12:
        // A checked button means the password is shown as plain text.
        TextF_4->setEchoMode(sender->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
        break;
    case 13:
        registerAccount();
        break;
    default:
        break;
    }
}

void RegistrationViewController::getSecurityCode() {
    // One code request at a time; the countdown then keeps the button disabled.
    if (m_requestingCode)
        return;
    // Only emptiness is checked here; the number's format is checked when the field loses focus.
    const QString mobile = TextF_1->text();
    if (mobile.isEmpty()) {
        tooles::showHUDWithText(QStringLiteral("请输入手机号"), 1.0);
        return;
    }
    // The flag is cleared on any outcome, so a failed request lets the button be tapped again.
    m_requestingCode = true;
    Request::GetSecurityCodeWithUserMobile(
        mobile, AnswerHandler(this).always([this] { m_requestingCode = false; }).onSuccess([this](const QJsonObject&) {
            // The countdown starts only once the station has accepted the request.
            resetTimer();
            tooles::showHUDWithText(QStringLiteral("验证码已发送"), 1.0);
        }));
}

void RegistrationViewController::resetTimer() {
    countDown = kCountDownStart;
    Btn_1->setEnabled(false);
    // The timer is created and connected only once; a second connection would make each tick count
    // down twice.
    if (!timer) {
        timer = new ClockTimer(this, &Services::clock());
        timer->setObjectName(QStringLiteral("countDownTimer"));
        connect(timer, &ClockTimer::timeout, this, &RegistrationViewController::timerIntervalEvent);
    }
    // A running countdown starts again from 60; the first step is shown at once.
    timer->start(kCountDownTickMs);
    // This tick shows 60秒 at once and leaves countDown at 59 for the first timed tick.
    timerIntervalEvent();
}

void RegistrationViewController::timerIntervalEvent() {
    // The number is shown before the decrement. The call that shows 0 drops it to -1 and at once
    // restores the title, so 0秒 is never left on screen; countDown goes back to 60 for the next
    // code.
    Btn_1->setText(QStringLiteral("%1秒").arg(countDown));
    setCodeButtonTitleColor(Theme::countdownGrey());
    --countDown;
    if (countDown < 0) {
        timer->stop();
        Btn_1->setEnabled(true);
        Btn_1->setText(QStringLiteral("获取验证码"));
        setCodeButtonTitleColor(Qt::white);
        countDown = kCountDownStart;
    }
}

void RegistrationViewController::setCodeButtonTitleColor(const QColor& color) {
    // The title colour is set through the ButtonText role of the button's own palette.
    QPalette palette = Btn_1->palette();
    palette.setColor(QPalette::ButtonText, color);
    Btn_1->setPalette(palette);
}

void RegistrationViewController::registerAccount() {
    const QString mobile = TextF_1->text();
    const QString code = TextF_2->text();
    const QString password = TextF_4->text();
    // This check comes before the busy guard, so a repeated tap on an incomplete form still gets
    // the hint.
    if (mobile.isEmpty() || code.isEmpty() || password.isEmpty()) {
        tooles::showHUDWithText(QStringLiteral("请填写注册信息"), 1.0);
        return;
    }
    // One registration at a time: a second success alert would pop a second screen.
    if (m_registering)
        return;
    // A failed verification clears the flag through otherwise. A successful one leaves it set
    // until the account request answers, whatever that answer is.
    m_registering = true;
    // The account is made from the number and password that went with the verified code, not from whatever the
    // fields hold once the check has answered.
    Request::VerificationCodeWithUserMobile(
        mobile, code,
        AnswerHandler(this)
            .otherwise([this] { m_registering = false; })
            .onSuccess([this, mobile, password](const QJsonObject&) {
                Request::MobileRegisterWithUserName(
                    mobile, password, QStringLiteral(""), mobile, Services::deviceId().identifier(),
                    AnswerHandler(this).always([this] { m_registering = false; }).onSuccess([this](const QJsonObject&) {
                        auto* alert =
                            new AlertView(QString(), QStringLiteral("注册成功"), this, QStringLiteral("确定"));
                        // The tag lets alertViewClickedButtonAtIndex tell this alert from any
                        // other alert.
                        alert->tag = kSuccessAlertTag;
                        alert->show();
                    }));
            }));
}

bool RegistrationViewController::textFieldShouldChangeCharactersInRange(QLineEdit* textField, int location, int length,
                                                                        const QString& replacementString) {
    Q_UNUSED(location)
    return acceptsChange(Theme::tagOf(textField), textField->text().size(), length, replacementString);
}

bool RegistrationViewController::acceptsChange(int tag, qsizetype currentLength, int length,
                                               const QString& replacement) {
    if (tag != kMobileTag && tag != kCodeTag)
        return true;
    // One non-digit anywhere refuses the whole replacement, so a pasted "138-0" is rejected
    // outright.
    for (const QChar c : replacement) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    // The length is what the text would have after the edit. A mobile field holding 10 digits that
    // gets "12" pasted in would reach 10 - 0 + 2 = 12, which is over 11, so it is refused.
    const qsizetype newLength = currentLength - length + replacement.size();
    return newLength <= (tag == kMobileTag ? kMobileMaxLength : kCodeLength);
}

void RegistrationViewController::textFieldDidBeginEditing(QLineEdit* textField) {
    const int tag = Theme::tagOf(textField);
    if (tag >= 22 && tag <= 24)
        animateTextField(textField, true);
}

void RegistrationViewController::textFieldDidEndEditing(QLineEdit* textField) {
    const int tag = Theme::tagOf(textField);
    if (tag >= 22 && tag <= 24)
        animateTextField(textField, false);
    // A number that fails tooles::isMobileNumber is cleared rather than kept, with a hint.
    if (tag == kMobileTag && !tooles::isMobileNumber(textField->text())) {
        textField->clear();
        tooles::showHUDWithText(QStringLiteral("请输入正确的手机号"), 1.0);
    }
    // An empty code may be left; any other length than 6 is cleared. Because the gate caps the
    // field at 6, this catches short codes such as "1234".
    if (tag == kCodeTag && !textField->text().isEmpty() && textField->text().size() != kCodeLength) {
        textField->clear();
        tooles::showHUDWithText(QStringLiteral("验证码不足6位"), 1.0);
    }
}

bool RegistrationViewController::textFieldShouldReturn(QLineEdit* textField) {
    // Losing focus with Qt::OtherFocusReason passes the event filter, so the end-of-editing checks
    // still run.
    textField->clearFocus();
    return true;
}

void RegistrationViewController::animateTextField(QLineEdit* textField, bool up) {
    Q_UNUSED(textField)
    const int distance = isShortScreen() ? 168 : 80;
    // Begins from wherever a running move has got to.
    if (m_viewAnimation)
        m_viewAnimation->stop();
    // It is this screen's own position that moves: up by the distance when editing begins, down
    // again when it ends.
    auto* animation = new QPropertyAnimation(this, "pos", this);
    animation->setObjectName(QStringLiteral("anim"));
    animation->setDuration(300);
    animation->setStartValue(pos());
    animation->setEndValue(pos() + QPoint(0, up ? -distance : distance));
    m_viewAnimation = animation;
    // The animation deletes itself when it stops, and the QPointer in m_viewAnimation then becomes
    // null.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

bool RegistrationViewController::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // Switching windows is not the end of editing.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (event->type() == QEvent::FocusIn)
                textFieldDidBeginEditing(field);
            else
                textFieldDidEndEditing(field);
        }
    }
    // The event is always passed on, so the field still gains or loses focus as usual.
    return BasicViewController::eventFilter(watched, event);
}

void RegistrationViewController::alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex) {
    // Only the first button of the registration-success alert acts.
    if (alertView->tag != kSuccessAlertTag || buttonIndex != 0)
        return;
    NavigationController* nav = navigationController();
    // The screen is popped only while it is still on top, so a screen pushed over it in the
    // meantime is left alone.
    if (nav && nav->topViewController() == this)
        nav->popViewController(true);
}
