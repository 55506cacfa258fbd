/*
 * Lets the customer turn the trade password on or off. A switch row shows the current state, and
 * two hidden forms each hold a password field and a confirm button. Moving the switch reveals the
 * form that leads to the other state. IsTradePassword must be set before the view loads, because
 * viewDidLoad places the switch from it. A confirm button sends the typed password to the open or
 * close request and, on success, shows an alert whose button leaves the screen.
 */
#include "ViewControllers/NewTradePasswordSetViewController.h"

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
#include <QPointer>
#include <QPushButton>

namespace {
// confirm refuses anything shorter: "12345" is refused, "123456" is sent.
constexpr int kMinimumLength = 6;

const QRect kFormFrame(0, 74, 320, 110);
const QRect kRowFrame(0, 0, 320, 44);
constexpr int kCaptionWidth = 70;
const QRect kFieldFrame(80, 7, 230, 30);
const QRect kConfirmFrame(10, 59, 300, 40);
} // namespace

NewTradePasswordSetViewController::NewTradePasswordSetViewController(QWidget* parent) : BasicViewController(parent) {
    loadLayout();
}

void NewTradePasswordSetViewController::loadLayout() {
    // Laid out as the gesture lock's switch row.
    const Theme::SwitchRow row =
        Theme::switchRow(this, QStringLiteral("View_0"), QRect(0, 15, 320, 44), QStringLiteral("交易密码"));
    View_0 = row.row;
    switch_1 = row.toggle;

    // The form that switches the trade password off, and the one that switches it on; only one ever shows.
    View_1 = new QWidget(this);
    View_1->setObjectName(QStringLiteral("View_1"));
    // View_1 and View_2 share kFormFrame, so they occupy the same place, and both start hidden
    // until switchAction reveals one.
    View_1->setGeometry(kFormFrame);
    View_1->hide();
    View_1_1 = Theme::formRow(View_1, QStringLiteral("View_1_1"), kRowFrame, QStringLiteral("交易密码"), kCaptionWidth);
    View_1_TextF_1 = Theme::formField(View_1_1, QStringLiteral("View_1_TextF_1"), kFieldFrame,
                                      QStringLiteral("请输入交易密码以关闭"), Theme::Echo::Password);
    View_1_Btn = Theme::primaryButton(View_1, QStringLiteral("View_1_Btn"), QStringLiteral("确认关闭"));
    Theme::setTag(View_1_Btn, 10);
    View_1_Btn->setGeometry(kConfirmFrame);

    View_2 = new QWidget(this);
    View_2->setObjectName(QStringLiteral("View_2"));
    View_2->setGeometry(kFormFrame);
    View_2->hide();
    View_2_1 = Theme::formRow(View_2, QStringLiteral("View_2_1"), kRowFrame, QStringLiteral("交易密码"), kCaptionWidth);
    View_2_TextF_1 = Theme::formField(View_2_1, QStringLiteral("View_2_TextF_1"), kFieldFrame,
                                      QStringLiteral("请输入交易密码以开启"), Theme::Echo::Password);
    View_2_Btn = Theme::primaryButton(View_2, QStringLiteral("View_2_Btn"), QStringLiteral("确认开启"));
    Theme::setTag(View_2_Btn, 11);
    View_2_Btn->setGeometry(kConfirmFrame);

    // Each value change goes through switchAction with the switch itself; each button passes
    // itself so that BtnAction can read its tag.
    connect(switch_1, &Switch::valueChanged, this, [this] { switchAction(switch_1); });
    for (QPushButton* button : {View_1_Btn, View_2_Btn})
        connect(button, &QPushButton::clicked, this, [this, button] { BtnAction(button); });
}

void NewTradePasswordSetViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    NavTitle->setText(QStringLiteral("交易密码设置"));
    // Places the switch at the current state; both forms stay hidden until the customer moves it.
    switch_1->setOn(IsTradePassword, false);
}

// With the password on, View_1 shows while the switch is off and hides when the switch is moved
// back. With it off, View_2 shows while the switch is on. The other form is never touched, so it
// stays hidden.
void NewTradePasswordSetViewController::switchAction(Switch* sender) {
    // Only the form that leads away from the current state ever shows.
    if (IsTradePassword)
        View_1->setHidden(sender->isOn());
    else
        View_2->setVisible(sender->isOn());
}

void NewTradePasswordSetViewController::BtnAction(QPushButton* sender) {
    switch (Theme::tagOf(sender)) {
    case 10:
        confirm(sender, View_1_TextF_1, false);
        break;
    case 11:
        confirm(sender, View_2_TextF_1, true);
        break;
    default:
        break;
    }
}

void NewTradePasswordSetViewController::confirm(QPushButton* button, QLineEdit* field, bool open) {
    // A disabled button means its request is still pending.
    if (!button->isEnabled())
        return;
    const QString tradePassword = field->text();
    if (tradePassword.size() < kMinimumLength) {
        tooles::showHUDWithText(QStringLiteral("密码长度不足6位"), 1.0);
        return;
    }
    button->setEnabled(false);
    RequestCompletion completion = AnswerHandler(this)
                                       .always([button = QPointer<QPushButton>(button)] {
                                           if (button)
                                               button->setEnabled(true);
                                       })
                                       .onSuccess([this](const QJsonObject&) {
                                           auto* alert =
                                               new AlertView(QString(), kSuccessMessage, this, QStringLiteral("确定"));
                                           // alertViewClickedButtonAtIndex checks this tag before
                                           // leaving the screen.
                                           alert->tag = kSuccessAlertTag;
                                           alert->show();
                                       })
                                       // The station has switched whether or not the customer waited for it.
                                       .speaksAfterClose(kSuccessMessage);
    const auto& customerID = DataModel::shareDataSource()->CustomerID;
    // open chooses the request: true from the on form, false from the off form. Both requests take
    // the customer ID and the typed password.
    if (open)
        Request::TradePasswordOpenWithCustomerID(customerID, tradePassword, std::move(completion));
    else
        Request::TradePasswordCloseWithCustomerID(customerID, tradePassword, std::move(completion));
}

void NewTradePasswordSetViewController::alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex) {
    if (alertView->tag != kSuccessAlertTag || buttonIndex != 0)
        return;
    NavigationController* nav = navigationController();
    // Pops only while this screen is on top, so a screen already leaving takes no other with it.
    if (nav && nav->topViewController() == this)
        nav->popViewController(true);
}
