#include "ViewControllers/ChangePasswordViewController.h"

#include "DataModel/DataModel.h"
#include "Request/Request.h"
#include "Tools/AnswerHandler.h"
#include "Tools/FormKit.h"
#include "Tools/tooles.h"
#include "Ui/NavigationController.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

ChangePasswordViewController::ChangePasswordViewController(QWidget* parent) : BasicViewController(parent) {
    loadLayout();
}

ChangePasswordViewController::~ChangePasswordViewController() {
    // An alert may outlive the screen (the user went back meanwhile); it must not call into a deleted delegate.
    AlertView::detachDelegate(this);
}

void ChangePasswordViewController::loadLayout() {
    auto makeBox = [this](const QString& name, int y) { return FormKit::whiteBox(this, name, QRect(10, y, 300, 44)); };
    auto makeCaption = [](QWidget* box, const QString& text) {
        auto* caption = new QLabel(text, box);
        caption->setGeometry(10, 0, 70, 44);
    };
    auto makeField = [](QWidget* box, const QString& name, const QString& placeholder, int width) {
        auto* field = new QLineEdit(box);
        field->setObjectName(name);
        field->setGeometry(80, 7, width, 30);
        field->setFrame(false);
        field->setPlaceholderText(placeholder);
        field->setEchoMode(QLineEdit::Password);
        return field;
    };

    View_1 = makeBox(QStringLiteral("View_1"), 15);
    makeCaption(View_1, QStringLiteral("当前密码"));
    TextF_1 = makeField(View_1, QStringLiteral("TextF_1"), QStringLiteral("请输入当前登录密码"), 210);

    View_2 = makeBox(QStringLiteral("View_2"), 69);
    makeCaption(View_2, QStringLiteral("新密码"));
    TextF_2 = makeField(View_2, QStringLiteral("TextF_2"), QStringLiteral("请输入新的登录密码"), 160);

    // The toolkit flips the checked ("selected") state on each tap before the action runs.
    showPasswordButton = new QPushButton(View_2);
    showPasswordButton->setObjectName(QStringLiteral("showPasswordButton"));
    showPasswordButton->setProperty("tag", 11);
    showPasswordButton->setCheckable(true);
    showPasswordButton->setFlat(true);
    showPasswordButton->setIcon(FormKit::showPasswordIcon());
    showPasswordButton->setIconSize(QSize(22, 22));
    showPasswordButton->setGeometry(245, 7, 50, 30);

    submitButton = new QPushButton(QStringLiteral("确认修改"), this);
    submitButton->setObjectName(QStringLiteral("submitButton"));
    submitButton->setProperty("tag", 10);
    submitButton->setGeometry(10, 133, 300, 40);
    submitButton->setStyleSheet(QStringLiteral("QPushButton { background-color: #007fd3; color: white; border: none; "
                                               "border-radius: 4px; font-size: 16px; }"));

    for (QPushButton* button : {submitButton, showPasswordButton})
        connect(button, &QPushButton::clicked, this, [this, button] { BtnAction(button); });
    for (QLineEdit* field : {TextF_1, TextF_2})
        connect(field, &QLineEdit::returnPressed, this, [this, field] { textFieldShouldReturn(field); });
}

void ChangePasswordViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    NavTitle->setText(QStringLiteral("修改登录密码"));
    FormKit::drawFieldBorder(View_1);
    FormKit::drawFieldBorder(View_2);
}

void ChangePasswordViewController::BtnAction(QPushButton* sender) {
    switch (FormKit::tagOf(sender)) {
    case 10:
        submit();
        break;
    case 11: {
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
    if (oldPassword.isEmpty() || newPassword.isEmpty()) {
        tooles::showHUDWithText(QStringLiteral("当前密码或新密码不能为空"), 1.0);
        return;
    }
    m_submitting = true;
    Request::UpdatePasswordWithCustomerID(
        DataModel::shareDataSource()->CustomerID, oldPassword, newPassword,
        AnswerHandler(this).always([this] { m_submitting = false; }).onSuccess([this](const QJsonObject&) {
            auto* alert = new AlertView(QString(), QStringLiteral("密码修改成功"), this, QStringLiteral("确定"));
            alert->tag = kSuccessAlertTag;
            alert->show();
        }));
}

bool ChangePasswordViewController::textFieldShouldReturn(QLineEdit* textField) {
    textField->clearFocus();
    return true;
}

void ChangePasswordViewController::alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex) {
    if (alertView->tag != kSuccessAlertTag || buttonIndex != 0)
        return;
    NavigationController* nav = navigationController();
    if (nav && nav->topViewController() == this)
        nav->popViewController(true);
}
