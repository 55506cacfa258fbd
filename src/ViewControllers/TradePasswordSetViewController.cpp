/*
 * Lays out three password forms under one on/off switch and sends the form on show through the
 * station's single trade-password request. switchBool holds the state on the station, and together
 * with the switch it picks the form. On and still on shows the change form; off and switched on,
 * the set form; on and switched off, the switch-off form; off and still off, none. Each confirm
 * button is tagged 10 and each show button 11, so a form's one handler tells them apart by tag. A
 * successful request raises an alert whose button pops the screen.
 */
#include "ViewControllers/TradePasswordSetViewController.h"

#include "DataModel/DataModel.h"
#include "Request/Request.h"
#include "Tools/AnswerHandler.h"
#include "Tools/Theme.h"
#include "Tools/tooles.h"
#include "Ui/NavigationController.h"
#include "Ui/Switch.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// A password shorter than this is refused before any request is sent; only the field each form
// names is measured.
constexpr int kMinimumLength = 6;
constexpr int kCaptionWidth = 80;
constexpr int kFormTop = 74;
const QRect kShowButtonFrame(260, 7, 50, 30);

// Every form row is the full 320 width and 44 high; the switch row at y 15 ends at 59, so the
// forms start at kFormTop 74, 15 lower.
QRect rowAt(int y) {
    return QRect(0, y, 320, 44);
}

// Every field starts at x 90, past the 80-wide caption. Callers pass 165 for a field that shares
// its row with the show button at x 260 (90 + 165 = 255), and 220 otherwise (ending at 310).
QRect fieldFrame(int width) {
    return QRect(90, 7, width, 30);
}

QRect confirmAt(int y) {
    return QRect(10, y, 300, 40);
}
} // namespace

TradePasswordSetViewController::TradePasswordSetViewController(QWidget* parent) : BasicViewController(parent) {
    loadLayout();
}

void TradePasswordSetViewController::loadLayout() {
    View_0 = Theme::formRow(this, QStringLiteral("View_0"), rowAt(15), QStringLiteral("交易密码"), kCaptionWidth);
    switch_1 = new Switch(View_0);
    switch_1->setObjectName(QStringLiteral("switch_1"));
    switch_1->resize(switch_1->sizeHint());
    // Puts the switch 10 from the row's right edge and centres it in the 44-high row, using its
    // own size hint.
    switch_1->move(320 - 10 - switch_1->width(), (44 - switch_1->height()) / 2);

    // Change (the password is on), set (it is off) and switch off; the switch shows one of them at a time.
    View_1 = new QWidget(this);
    View_1->setObjectName(QStringLiteral("View_1"));
    // Taller than the other forms: its two rows at 0 and 49 push the confirm button down to 108,
    // ending at 148.
    View_1->setGeometry(0, kFormTop, 320, 160);
    View_1_1 =
        Theme::formRow(View_1, QStringLiteral("View_1_1"), rowAt(0), QStringLiteral("当前交易密码"), kCaptionWidth);
    View_1_TextF_1 = Theme::formField(View_1_1, QStringLiteral("View_1_TextF_1"), fieldFrame(220),
                                      QStringLiteral("请输入当前交易密码"), Theme::Echo::Password);
    View_1_2 =
        Theme::formRow(View_1, QStringLiteral("View_1_2"), rowAt(49), QStringLiteral("新交易密码"), kCaptionWidth);
    View_1_TextF_2 = Theme::formField(View_1_2, QStringLiteral("View_1_TextF_2"), fieldFrame(165),
                                      QStringLiteral("至少6位"), Theme::Echo::Password);
    // The toolkit flips the checked ("selected") state on each tap before the action runs.
    View_1_ShowBtn = Theme::showPasswordButton(View_1_2, QStringLiteral("View_1_ShowBtn"));
    View_1_ShowBtn->setGeometry(kShowButtonFrame);
    View_1_Btn = Theme::primaryButton(View_1, QStringLiteral("View_1_Btn"), QStringLiteral("确认修改"));
    View_1_Btn->setGeometry(confirmAt(108));

    View_2 = new QWidget(this);
    View_2->setObjectName(QStringLiteral("View_2"));
    View_2->setGeometry(0, kFormTop, 320, 110);
    View_2_1 =
        Theme::formRow(View_2, QStringLiteral("View_2_1"), rowAt(0), QStringLiteral("新交易密码"), kCaptionWidth);
    View_2_TextF_1 = Theme::formField(View_2_1, QStringLiteral("View_2_TextF_1"), fieldFrame(165),
                                      QStringLiteral("至少6位"), Theme::Echo::Password);
    View_2_ShowBtn = Theme::showPasswordButton(View_2_1, QStringLiteral("View_2_ShowBtn"));
    View_2_ShowBtn->setGeometry(kShowButtonFrame);
    View_2_Btn = Theme::primaryButton(View_2, QStringLiteral("View_2_Btn"), QStringLiteral("确认设置"));
    // With a single row ending at 44, the confirm button sits 15 lower, at 59.
    View_2_Btn->setGeometry(confirmAt(59));

    View_3 = new QWidget(this);
    View_3->setObjectName(QStringLiteral("View_3"));
    View_3->setGeometry(0, kFormTop, 320, 110);
    View_3_1 = Theme::formRow(View_3, QStringLiteral("View_3_1"), rowAt(0), QStringLiteral("交易密码"), kCaptionWidth);
    View_3_TextF_1 = Theme::formField(View_3_1, QStringLiteral("View_3_TextF_1"), fieldFrame(220),
                                      QStringLiteral("请输入交易密码以关闭"), Theme::Echo::Password);
    View_3_Btn = Theme::primaryButton(View_3, QStringLiteral("View_3_Btn"), QStringLiteral("确认关闭"));
    View_3_Btn->setGeometry(confirmAt(59));

    // All three forms start hidden; viewDidLoad shows the one that fits once it has set the
    // switch.
    for (QWidget* form : {View_1, View_2, View_3})
        form->hide();
    for (QPushButton* button : {View_1_Btn, View_2_Btn, View_3_Btn})
        Theme::setTag(button, 10);
    for (QPushButton* button : {View_1_ShowBtn, View_2_ShowBtn})
        Theme::setTag(button, 11);

    // A change of the switch only picks the visible form again; nothing is sent until a confirm
    // button is tapped.
    connect(switch_1, &Switch::valueChanged, this, [this] { switchAction(switch_1); });
    for (QPushButton* button : {View_1_Btn, View_1_ShowBtn})
        connect(button, &QPushButton::clicked, this, [this, button] { View_1_BtnAction(button); });
    for (QPushButton* button : {View_2_Btn, View_2_ShowBtn})
        connect(button, &QPushButton::clicked, this, [this, button] { View_2_BtnAction(button); });
    connect(View_3_Btn, &QPushButton::clicked, this, [this] { View_3_BtnAction(View_3_Btn); });
    for (QLineEdit* field : {View_1_TextF_1, View_1_TextF_2, View_2_TextF_1, View_3_TextF_1})
        connect(field, &QLineEdit::returnPressed, this, [this, field] { textFieldShouldReturn(field); });
}

void TradePasswordSetViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    NavTitle->setText(QStringLiteral("交易密码设置"));
    // The switch must hold switchBool before the forms are picked, since UpLoadsubViewShowORHiden
    // reads both.
    switch_1->setOn(switchBool, false);
    UpLoadsubViewShowORHiden();
}

void TradePasswordSetViewController::switchAction(Switch* sender) {
    Q_UNUSED(sender)
    UpLoadsubViewShowORHiden();
}

void TradePasswordSetViewController::UpLoadsubViewShowORHiden() {
    // With switchBool true, turning the switch off hides the change form and shows the switch-off
    // form; turning it back on brings back the change form.
    const bool on = switch_1->isOn();
    View_1->setVisible(switchBool && on);
    View_2->setVisible(!switchBool && on);
    View_3->setVisible(switchBool && !on);
}

void TradePasswordSetViewController::View_1_BtnAction(QPushButton* sender) {
    switch (Theme::tagOf(sender)) {
    case 10:
        // The current password is under no rule of its own: the station judges it.
        submit(View_1_TextF_2, QStringLiteral("新密码长度不足6位"), View_1_TextF_1->text(), View_1_TextF_2->text(),
               QStringLiteral("交易密码修改成功"));
        break;
    case 11:
        // Only the new password follows the show button; the current password stays hidden.
        toggleShowPassword(sender, View_1_TextF_2);
        break;
    default:
        break;
    }
}

void TradePasswordSetViewController::View_2_BtnAction(QPushButton* sender) {
    switch (Theme::tagOf(sender)) {
    case 10:
        // No trade password exists yet, so an empty current one is sent along with the new one.
        submit(View_2_TextF_1, QStringLiteral("新密码长度不足6位"), QStringLiteral(""), View_2_TextF_1->text(),
               QStringLiteral("交易密码已设置"));
        break;
    case 11:
        toggleShowPassword(sender, View_2_TextF_1);
        break;
    default:
        break;
    }
}

void TradePasswordSetViewController::View_3_BtnAction(QPushButton* sender) {
    // The switch-off form measures the current password and sends an empty new one.
    if (Theme::tagOf(sender) == 10)
        submit(View_3_TextF_1, QStringLiteral("密码长度不足6位"), View_3_TextF_1->text(), QStringLiteral(""),
               QStringLiteral("交易密码已关闭"));
}

void TradePasswordSetViewController::toggleShowPassword(QPushButton* button, QLineEdit* field) {
    // Checked means plain text; because the state has already flipped, the first tap reveals the
    // password and the second hides it again.
    const bool selected = button->isChecked();
    field->setEchoMode(selected ? QLineEdit::Normal : QLineEdit::Password);
}

void TradePasswordSetViewController::submit(QLineEdit* checkedField, const QString& shortMessage,
                                            const QString& tradePassword, const QString& newPassword,
                                            const QString& successMessage) {
    // One change at a time: two success alerts would each pop a screen.
    if (m_submitting)
        return;
    // Measured in QString characters: "12345" is refused with shortMessage, "123456" goes on.
    if (checkedField->text().size() < kMinimumLength) {
        tooles::showHUDWithText(shortMessage, 1.0);
        return;
    }
    // Set only after the length check, so a refused entry never blocks the next try; the always
    // branch clears it whatever the answer.
    m_submitting = true;
    Request::TradePasswordSetWithCustomerID(DataModel::shareDataSource()->CustomerID, tradePassword, newPassword,
                                            AnswerHandler(this)
                                                .always([this] { m_submitting = false; })
                                                .onSuccess([this, successMessage](const QJsonObject&) {
                                                    auto* alert = new AlertView(QString(), successMessage, this,
                                                                                QStringLiteral("确定"));
                                                    // The tag lets alertViewClickedButtonAtIndex ignore
                                                    // every alert but this success alert.
                                                    alert->tag = kSuccessAlertTag;
                                                    alert->show();
                                                })
                                                // The change stands whether or not the customer waited for it.
                                                .speaksAfterClose(successMessage));
}

bool TradePasswordSetViewController::textFieldShouldReturn(QLineEdit* textField) {
    textField->clearFocus();
    return true;
}

void TradePasswordSetViewController::alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex) {
    // Only the first button of the success alert leaves the screen.
    if (alertView->tag != kSuccessAlertTag || buttonIndex != 0)
        return;
    NavigationController* nav = navigationController();
    // Popping only while this screen is on top keeps a late alert from popping a screen pushed
    // over it.
    if (nav && nav->topViewController() == this)
        nav->popViewController(true);
}
