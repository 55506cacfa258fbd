#include "ViewControllers/NewTradePasswordSetViewController.h"

#include "DataModel/DataModel.h"
#include "Request/Request.h"
#include "Tools/AnswerHandler.h"
#include "Tools/FormKit.h"
#include "Tools/tooles.h"
#include "Ui/NavigationController.h"
#include "Ui/Switch.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {
constexpr int kMinimumLength = 6;

QFrame* makeRow(QWidget* parent, const QString& name, int y, const QString& caption) {
    QFrame* row = FormKit::whiteBox(parent, name, QRect(0, y, 320, 44));
    auto* label = new QLabel(caption, row);
    label->setGeometry(10, 7, 70, 30);
    return row;
}

QLineEdit* makePasswordField(QWidget* row, const QString& name, const QString& placeholder) {
    auto* field = new QLineEdit(row);
    field->setObjectName(name);
    field->setGeometry(80, 7, 230, 30);
    field->setFrame(false);
    field->setEchoMode(QLineEdit::Password);
    field->setPlaceholderText(placeholder);
    return field;
}

QPushButton* makeConfirmButton(QWidget* form, const QString& name, const QString& title, int tag) {
    auto* button = new QPushButton(title, form);
    button->setObjectName(name);
    button->setProperty("tag", tag);
    button->setGeometry(10, 59, 300, 40);
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: #007fd3; color: white; border: none; "
                                         "border-radius: 4px; font-size: 16px; }"
                                         "QPushButton:disabled { background-color: #9cc9e8; }"));
    return button;
}
} // namespace

NewTradePasswordSetViewController::NewTradePasswordSetViewController(QWidget* parent) : BasicViewController(parent) {
    loadLayout();
}

NewTradePasswordSetViewController::~NewTradePasswordSetViewController() {
    // An alert may outlive the screen; it must not call into a deleted delegate.
    AlertView::detachDelegate(this);
}

void NewTradePasswordSetViewController::loadLayout() {
    View_0 = makeRow(this, QStringLiteral("View_0"), 15, QStringLiteral("交易密码"));
    switch_1 = new Switch(View_0);
    switch_1->setObjectName(QStringLiteral("switch_1"));
    switch_1->resize(switch_1->sizeHint());
    switch_1->move(320 - 10 - switch_1->width(), (44 - switch_1->height()) / 2);

    auto makeForm = [this](const QString& name) {
        auto* form = new QWidget(this);
        form->setObjectName(name);
        form->setGeometry(0, 74, 320, 110);
        form->hide();
        return form;
    };

    View_1 = makeForm(QStringLiteral("View_1"));
    View_1_1 = makeRow(View_1, QStringLiteral("View_1_1"), 0, QStringLiteral("交易密码"));
    View_1_TextF_1 =
        makePasswordField(View_1_1, QStringLiteral("View_1_TextF_1"), QStringLiteral("请输入交易密码以关闭"));
    View_1_Btn = makeConfirmButton(View_1, QStringLiteral("View_1_Btn"), QStringLiteral("确认关闭"), 10);

    View_2 = makeForm(QStringLiteral("View_2"));
    View_2_1 = makeRow(View_2, QStringLiteral("View_2_1"), 0, QStringLiteral("交易密码"));
    View_2_TextF_1 =
        makePasswordField(View_2_1, QStringLiteral("View_2_TextF_1"), QStringLiteral("请输入交易密码以开启"));
    View_2_Btn = makeConfirmButton(View_2, QStringLiteral("View_2_Btn"), QStringLiteral("确认开启"), 11);

    connect(switch_1, &Switch::valueChanged, this, [this] { switchAction(switch_1); });
    for (QPushButton* button : {View_1_Btn, View_2_Btn})
        connect(button, &QPushButton::clicked, this, [this, button] { BtnAction(button); });
}

void NewTradePasswordSetViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    NavTitle->setText(QStringLiteral("交易密码设置"));
    FormKit::drawFieldBorder(View_0);
    FormKit::drawFieldBorder(View_1_1);
    FormKit::drawFieldBorder(View_2_1);
    switch_1->setOn(IsTradePassword, false);
}

void NewTradePasswordSetViewController::switchAction(Switch* sender) {
    // Only the form that leads away from the current state ever shows.
    if (IsTradePassword)
        View_1->setHidden(sender->isOn());
    else
        View_2->setVisible(sender->isOn());
}

void NewTradePasswordSetViewController::BtnAction(QPushButton* sender) {
    switch (FormKit::tagOf(sender)) {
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
    RequestCompletion completion =
        AnswerHandler(this)
            .always([button = QPointer<QPushButton>(button)] {
                if (button)
                    button->setEnabled(true);
            })
            .onSuccess([this](const QJsonObject&) {
                auto* alert = new AlertView(QString(), QStringLiteral("设置成功"), this, QStringLiteral("确定"));
                alert->tag = kSuccessAlertTag;
                alert->show();
            });
    const auto& customerID = DataModel::shareDataSource()->CustomerID;
    if (open)
        Request::TradePasswordOpenWithCustomerID(customerID, tradePassword, std::move(completion));
    else
        Request::TradePasswordCloseWithCustomerID(customerID, tradePassword, std::move(completion));
}

void NewTradePasswordSetViewController::alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex) {
    if (alertView->tag != kSuccessAlertTag || buttonIndex != 0)
        return;
    NavigationController* nav = navigationController();
    if (nav && nav->topViewController() == this)
        nav->popViewController(true);
}
