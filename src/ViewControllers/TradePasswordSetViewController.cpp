#include "ViewControllers/TradePasswordSetViewController.h"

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
#include <QPushButton>

namespace {
constexpr int kMinimumLength = 6;

QFrame* makeRow(QWidget* parent, const QString& name, int y, const QString& caption) {
    QFrame* row = FormKit::whiteBox(parent, name, QRect(0, y, 320, 44));
    auto* label = new QLabel(caption, row);
    label->setGeometry(10, 7, 80, 30);
    return row;
}

QLineEdit* makePasswordField(QWidget* row, const QString& name, const QString& placeholder, int width) {
    auto* field = new QLineEdit(row);
    field->setObjectName(name);
    field->setGeometry(90, 7, width, 30);
    field->setFrame(false);
    field->setEchoMode(QLineEdit::Password);
    field->setPlaceholderText(placeholder);
    return field;
}

QPushButton* makeShowButton(QWidget* row, const QString& name) {
    // The toolkit flips the checked ("selected") state on each tap before the
    // action runs.
    auto* button = new QPushButton(row);
    button->setObjectName(name);
    button->setProperty("tag", 11);
    button->setCheckable(true);
    button->setFlat(true);
    button->setIcon(FormKit::showPasswordIcon());
    button->setIconSize(QSize(22, 22));
    button->setGeometry(260, 7, 50, 30);
    return button;
}

QPushButton* makeConfirmButton(QWidget* form, const QString& name, const QString& title, int y) {
    auto* button = new QPushButton(title, form);
    button->setObjectName(name);
    button->setProperty("tag", 10);
    button->setGeometry(10, y, 300, 40);
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: #007fd3; color: white; border: none; "
                                         "border-radius: 4px; font-size: 16px; }"));
    return button;
}

QWidget* makeForm(QWidget* parent, const QString& name, int height) {
    auto* form = new QWidget(parent);
    form->setObjectName(name);
    form->setGeometry(0, 74, 320, height);
    form->hide();
    return form;
}
} // namespace

TradePasswordSetViewController::TradePasswordSetViewController(QWidget* parent) : BasicViewController(parent) {
    loadLayout();
}

TradePasswordSetViewController::~TradePasswordSetViewController() {
    // An alert may outlive the screen; it must not call into a deleted delegate.
    AlertView::detachDelegate(this);
}

void TradePasswordSetViewController::loadLayout() {
    View_0 = makeRow(this, QStringLiteral("View_0"), 15, QStringLiteral("交易密码"));
    switch_1 = new Switch(View_0);
    switch_1->setObjectName(QStringLiteral("switch_1"));
    switch_1->resize(switch_1->sizeHint());
    switch_1->move(320 - 10 - switch_1->width(), (44 - switch_1->height()) / 2);

    View_1 = makeForm(this, QStringLiteral("View_1"), 160);
    View_1_1 = makeRow(View_1, QStringLiteral("View_1_1"), 0, QStringLiteral("当前交易密码"));
    View_1_TextF_1 =
        makePasswordField(View_1_1, QStringLiteral("View_1_TextF_1"), QStringLiteral("请输入当前交易密码"), 220);
    View_1_2 = makeRow(View_1, QStringLiteral("View_1_2"), 49, QStringLiteral("新交易密码"));
    View_1_TextF_2 = makePasswordField(View_1_2, QStringLiteral("View_1_TextF_2"), QStringLiteral("至少6位"), 165);
    View_1_ShowBtn = makeShowButton(View_1_2, QStringLiteral("View_1_ShowBtn"));
    View_1_Btn = makeConfirmButton(View_1, QStringLiteral("View_1_Btn"), QStringLiteral("确认修改"), 108);

    View_2 = makeForm(this, QStringLiteral("View_2"), 110);
    View_2_1 = makeRow(View_2, QStringLiteral("View_2_1"), 0, QStringLiteral("新交易密码"));
    View_2_TextF_1 = makePasswordField(View_2_1, QStringLiteral("View_2_TextF_1"), QStringLiteral("至少6位"), 165);
    View_2_ShowBtn = makeShowButton(View_2_1, QStringLiteral("View_2_ShowBtn"));
    View_2_Btn = makeConfirmButton(View_2, QStringLiteral("View_2_Btn"), QStringLiteral("确认设置"), 59);

    View_3 = makeForm(this, QStringLiteral("View_3"), 110);
    View_3_1 = makeRow(View_3, QStringLiteral("View_3_1"), 0, QStringLiteral("交易密码"));
    View_3_TextF_1 =
        makePasswordField(View_3_1, QStringLiteral("View_3_TextF_1"), QStringLiteral("请输入交易密码以关闭"), 220);
    View_3_Btn = makeConfirmButton(View_3, QStringLiteral("View_3_Btn"), QStringLiteral("确认关闭"), 59);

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
    switch_1->setOn(switchBool, false);
    UpLoadsubViewShowORHiden();
}

void TradePasswordSetViewController::switchAction(Switch* sender) {
    Q_UNUSED(sender)
    UpLoadsubViewShowORHiden();
}

void TradePasswordSetViewController::UpLoadsubViewShowORHiden() {
    const bool on = switch_1->isOn();
    View_1->setVisible(switchBool && on);
    View_2->setVisible(!switchBool && on);
    View_3->setVisible(switchBool && !on);
    for (QFrame* box : {View_0, View_1_1, View_1_2, View_2_1, View_3_1})
        FormKit::drawFieldBorder(box);
}

void TradePasswordSetViewController::View_1_BtnAction(QPushButton* sender) {
    switch (FormKit::tagOf(sender)) {
    case 10:
        // The current password is under no rule of its own: the station judges it.
        submit(View_1_TextF_2, QStringLiteral("新密码长度不足6位"), View_1_TextF_1->text(), View_1_TextF_2->text(),
               QStringLiteral("交易密码修改成功"));
        break;
    case 11:
        toggleShowPassword(sender, View_1_TextF_2);
        break;
    default:
        break;
    }
}

void TradePasswordSetViewController::View_2_BtnAction(QPushButton* sender) {
    switch (FormKit::tagOf(sender)) {
    case 10:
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
    if (FormKit::tagOf(sender) == 10)
        submit(View_3_TextF_1, QStringLiteral("密码长度不足6位"), View_3_TextF_1->text(), QStringLiteral(""),
               QStringLiteral("交易密码已关闭"));
}

void TradePasswordSetViewController::toggleShowPassword(QPushButton* button, QLineEdit* field) {
    const bool selected = button->isChecked();
    field->setEchoMode(selected ? QLineEdit::Normal : QLineEdit::Password);
}

void TradePasswordSetViewController::submit(QLineEdit* checkedField, const QString& shortMessage,
                                            const QString& tradePassword, const QString& newPassword,
                                            const QString& successMessage) {
    // One change at a time: two success alerts would each pop a screen.
    if (m_submitting)
        return;
    if (checkedField->text().size() < kMinimumLength) {
        tooles::showHUDWithText(shortMessage, 1.0);
        return;
    }
    m_submitting = true;
    Request::TradePasswordSetWithCustomerID(DataModel::shareDataSource()->CustomerID, tradePassword, newPassword,
                                            AnswerHandler(this)
                                                .always([this] { m_submitting = false; })
                                                .onSuccess([this, successMessage](const QJsonObject&) {
                                                    auto* alert = new AlertView(QString(), successMessage, this,
                                                                                QStringLiteral("确定"));
                                                    alert->tag = kSuccessAlertTag;
                                                    alert->show();
                                                }));
}

bool TradePasswordSetViewController::textFieldShouldReturn(QLineEdit* textField) {
    textField->clearFocus();
    return true;
}

void TradePasswordSetViewController::alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex) {
    if (alertView->tag != kSuccessAlertTag || buttonIndex != 0)
        return;
    NavigationController* nav = navigationController();
    if (nav && nav->topViewController() == this)
        nav->popViewController(true);
}
