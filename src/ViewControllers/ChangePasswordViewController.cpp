/*
 * Builds a two-field form for the current and new passwords, with a toggle that reveals the new
 * one. It sends both with the customer ID once neither is empty. m_submitting blocks a second
 * request until the first has ended, whatever its outcome. On success an alert tagged
 * kSuccessAlertTag appears, and its only button pops this screen if it is still on top.
 */
#include "ViewControllers/ChangePasswordViewController.h"

#include "DataModel/DataModel.h"
#include "Request/Request.h"
#include "Tools/AnswerHandler.h"
#include "Tools/Theme.h"
#include "Tools/tooles.h"
#include "Ui/NavigationController.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

ChangePasswordViewController::ChangePasswordViewController(QWidget* parent) : BasicViewController(parent) {
    loadLayout();
}

void ChangePasswordViewController::loadLayout() {
    constexpr int kCaptionWidth = 70;
    // Each field sits at x 80 inside its 300-wide row, just past the 70-point caption. The
    // new-password field is 160 wide, so it ends at 240 and leaves 245 to 295 for the toggle.
    View_1 = Theme::formRow(this, QStringLiteral("View_1"), QRect(10, 15, 300, 44), QStringLiteral("当前密码"),
                            kCaptionWidth);
    TextF_1 = Theme::formField(View_1, QStringLiteral("TextF_1"), QRect(80, 7, 210, 30),
                               QStringLiteral("请输入当前登录密码"), Theme::Echo::Password);

    View_2 =
        Theme::formRow(this, QStringLiteral("View_2"), QRect(10, 69, 300, 44), QStringLiteral("新密码"), kCaptionWidth);
    TextF_2 = Theme::formField(View_2, QStringLiteral("TextF_2"), QRect(80, 7, 160, 30),
                               QStringLiteral("请输入新的登录密码"), Theme::Echo::Password);

    // The toolkit flips the checked ("selected") state on each tap before the action runs.
    showPasswordButton = Theme::showPasswordButton(View_2, QStringLiteral("showPasswordButton"));
    Theme::setTag(showPasswordButton, 11);
    showPasswordButton->setGeometry(245, 7, 50, 30);

    submitButton = Theme::primaryButton(this, QStringLiteral("submitButton"), QStringLiteral("确认修改"));
    // Tags 10 and 11 must match the cases in BtnAction, which routes both buttons through one
    // handler.
    Theme::setTag(submitButton, 10);
    submitButton->setGeometry(10, 133, 300, 40);

    for (QPushButton* button : {submitButton, showPasswordButton})
        connect(button, &QPushButton::clicked, this, [this, button] { BtnAction(button); });
    for (QLineEdit* field : {TextF_1, TextF_2})
        connect(field, &QLineEdit::returnPressed, this, [this, field] { textFieldShouldReturn(field); });
}

void ChangePasswordViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    NavTitle->setText(QStringLiteral("修改登录密码"));
}

void ChangePasswordViewController::BtnAction(QPushButton* sender) {
    switch (Theme::tagOf(sender)) {
    case 10:
        submit();
        break;
    case 11: {
        // The state is read after the flip, so a checked button shows the text and an unchecked
        // one hides it again.
        const bool selected = sender->isChecked();
        TextF_2->setEchoMode(selected ? QLineEdit::Normal : QLineEdit::Password);
        break;
    }
    default:
        break;
    }
}

void ChangePasswordViewController::submit() {
    // One change at a time: two success alerts would each pop a screen.
    if (m_submitting)
        return;
    const QString oldPassword = TextF_1->text();
    const QString newPassword = TextF_2->text();
    // Only truly empty fields are refused; whitespace counts as text. Both checks run before the
    // guard is set, so a refused form leaves it clear.
    if (oldPassword.isEmpty() || newPassword.isEmpty()) {
        tooles::showHUDWithText(QStringLiteral("当前密码或新密码不能为空"), 1.0);
        return;
    }
    m_submitting = true;
    Request::UpdatePasswordWithCustomerID(DataModel::shareDataSource()->CustomerID, oldPassword, newPassword,
                                          AnswerHandler(this)
                                              .always([this] { m_submitting = false; })
                                              .onSuccess([this](const QJsonObject&) {
                                                  auto* alert = new AlertView(QString(), kSuccessMessage, this,
                                                                              QStringLiteral("确定"));
                                                  alert->tag = kSuccessAlertTag;
                                                  alert->show();
                                              })
                                              // The change stands whether or not the customer waited for it.
                                              .speaksAfterClose(kSuccessMessage));
}

bool ChangePasswordViewController::textFieldShouldReturn(QLineEdit* textField) {
    textField->clearFocus();
    return true;
}

void ChangePasswordViewController::alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex) {
    if (alertView->tag != kSuccessAlertTag || buttonIndex != 0)
        return;
    NavigationController* nav = navigationController();
    // If the customer has already left or opened another screen, nothing is popped, so a late tap
    // cannot close the wrong screen.
    if (nav && nav->topViewController() == this)
        nav->popViewController(true);
}
