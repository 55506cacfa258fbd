/*
 * Builds a sign-up form with two kinds of user name: a mobile number or an e-mail address. Two
 * buttons choose the kind, a table of five text rows collects the fields, and a third button
 * submits them. Choosing a kind sets TypeNum to "1" or "2", clears the five strings and rebuilds
 * DataSource, which the table callbacks read. Each row's field writes its edits back into one
 * member string through a per-row handler. submit checks those strings and then sends them with
 * the device identifier. The success alert's button returns to the previous screen.
 */
#include "ViewControllers/NewRegistrationViewController.h"

#include "Cells/NewRegistrationCell.h"
#include "Platform/DeviceId.h"
#include "Platform/Services.h"
#include "Request/Request.h"
#include "Tools/AnswerHandler.h"
#include "Tools/Theme.h"
#include "Tools/tooles.h"
#include "Ui/NavigationController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kCellIdentifier = QStringLiteral("cell");
const QString kTitle = QStringLiteral("title");
const QString kPlaceholder = QStringLiteral("placeholder");
// Tags 10, 11 and 13 route the three buttons through BtnAction; 200 marks only the success alert,
// so alertViewClickedButtonAtIndex ignores any other alert.
constexpr int kTagMobile = 10;
constexpr int kTagEmail = 11;
constexpr int kTagSubmit = 13;
constexpr int kTagSuccessAlert = 200;
const QString kSuccessMessage = QStringLiteral("注册成功");
// The chosen type's button: a blue of its own, not the brand's.
const QColor kChosenTypeColor(32, 122, 206);
constexpr int kRowHeight = 44;
// checkInput refuses a password shorter than this: "12345" (five characters) is refused, "123456"
// passes.
constexpr int kMinPasswordLength = 6;

// One row's display data, under the keys that cellForRowAtIndexPath reads back; an empty
// placeholder leaves the field's hint blank.
QVariantMap row(const QString& title, const QString& placeholder) {
    return QVariantMap{{kTitle, title}, {kPlaceholder, placeholder}};
}

// In both kinds the second row of the first section is the password, and only it gets the show
// button and hidden echo.
bool isPasswordRow(const IndexPath& indexPath) {
    return indexPath.section == 0 && indexPath.row == 1;
}
} // namespace

NewRegistrationViewController::NewRegistrationViewController(QWidget* parent) : BasicViewController(parent) {
    setObjectName(QStringLiteral("NewRegistrationViewController"));
    buildLayout();
}

void NewRegistrationViewController::buildLayout() {
    Btn_1 = Theme::tabButton(this, QStringLiteral("Btn_1"), QStringLiteral("手机号注册"), kChosenTypeColor);
    Theme::setTag(Btn_1, kTagMobile);
    Btn_1->setGeometry(15, 15, 145, 36);
    Btn_2 = Theme::tabButton(this, QStringLiteral("Btn_2"), QStringLiteral("邮箱注册"), kChosenTypeColor);
    Theme::setTag(Btn_2, kTagEmail);
    Btn_2->setGeometry(160, 15, 145, 36);

    tableView = new TableView(this);
    tableView->setObjectName(QStringLiteral("tableView"));
    // Five rows of 44 plus 40 spare: the table runs 260 points down from y 66.
    tableView->setGeometry(0, 66, 320, 5 * kRowHeight + 40);
    // Clear, so the screen's grey shows between and below the rows.
    tableView->setBackgroundColor(Qt::transparent);
    tableView->setDataSource(this);
    tableView->setDelegate(this);

    SubmitBtn = Theme::primaryButton(this, QStringLiteral("SubmitBtn"), QStringLiteral("注册"));
    Theme::setTag(SubmitBtn, kTagSubmit);
    // Submit sits 60 points below the five rows: 66 + 5 × 44 + 60 = 346.
    SubmitBtn->setGeometry(15, 66 + 5 * kRowHeight + 60, 290, 44);

    // Each button's tag is read once here and captured, so a click calls BtnAction with the tag
    // set above.
    for (QPushButton* button : {Btn_1, Btn_2, SubmitBtn}) {
        const int tag = Theme::tagOf(button);
        connect(button, &QPushButton::clicked, this, [this, tag] { BtnAction(tag); });
    }
}

void NewRegistrationViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    if (auto* nav = navigationController())
        nav->setNavigationBarHidden(false);
    NavTitle->setText(QStringLiteral("用户注册"));
    Username.clear();
    Password.clear();
    Name.clear();
    QQNumber.clear();
    HigherNumber.clear();
    // Choosing the mobile kind fills DataSource and reloads the table; until then both sections
    // are empty and the table shows no rows.
    BtnAction(kTagMobile);
}

// This runs on every appearance, not only at load, so the bar is shown again each time the screen
// returns to view.
void NewRegistrationViewController::viewWillAppear(bool animated) {
    BasicViewController::viewWillAppear(animated);
    if (auto* nav = navigationController())
        nav->setNavigationBarHidden(false);
}

void NewRegistrationViewController::BtnAction(int tag) {
    switch (tag) {
    case kTagMobile:
    case kTagEmail:
        chooseType(tag);
        break;
    case kTagSubmit:
        submit();
        break;
    default:
        break;
    }
}

void NewRegistrationViewController::chooseType(int tag) {
    const bool mobile = tag == kTagMobile;
    // checkInput and the keyboard hints test TypeNum, and RegisterWithType sends it.
    TypeNum = mobile ? QStringLiteral("1") : QStringLiteral("2");
    Theme::setTabChosen(Btn_1, mobile);
    Theme::setTabChosen(Btn_2, !mobile);
    // A type change (also to the same type) starts the form afresh; isShow stays.
    Username.clear();
    Password.clear();
    Name.clear();
    QQNumber.clear();
    HigherNumber.clear();
    // Section 0 holds the user name row, whose title and placeholder follow the kind, and the
    // password row. Section 1 holds the name, QQ number and agent number, in the same order that
    // valueOfRow and the handler table use.
    DataSource = {
        {mobile ? row(QStringLiteral("手机号:"), QStringLiteral("请输入手机号"))
                : row(QStringLiteral("邮箱:"), QStringLiteral("请输入邮箱")),
         row(QStringLiteral("登录密码:"), QStringLiteral("设置登录密码"))},
        {row(QStringLiteral("您的姓名:"), QString()), row(QStringLiteral("QQ号码:"), QStringLiteral("作为联系方式")),
         row(QStringLiteral("上级编号:"), QStringLiteral("上级代理编号"))},
    };
    tableView->reloadData();
}

// Each handler stores one field's text; cellForRowAtIndexPath connects only the handler that
// matches the row.
void NewRegistrationViewController::TextFieldADidChange(QLineEdit* sender) {
    Username = sender->text();
}
void NewRegistrationViewController::TextFieldBDidChange(QLineEdit* sender) {
    Password = sender->text();
}
void NewRegistrationViewController::TextFieldCDidChange(QLineEdit* sender) {
    Name = sender->text();
}
void NewRegistrationViewController::TextFieldDDidChange(QLineEdit* sender) {
    QQNumber = sender->text();
}
void NewRegistrationViewController::TextFieldEDidChange(QLineEdit* sender) {
    HigherNumber = sender->text();
}

int NewRegistrationViewController::numberOfSectionsInTableView(TableView* table) {
    Q_UNUSED(table)
    return int(DataSource.size());
}

// QList::value gives an empty list for a section out of range, so such a section has zero rows.
int NewRegistrationViewController::numberOfRowsInSection(TableView* table, int section) {
    Q_UNUSED(table)
    return int(DataSource.value(section).size());
}

int NewRegistrationViewController::heightForRowAtIndexPath(TableView* table, const IndexPath& indexPath) {
    Q_UNUSED(table)
    Q_UNUSED(indexPath)
    return kRowHeight;
}

// Maps a row to the member string it shows and edits. In section 0, row 0 is Username and any
// other row is Password. In any other section, row 0 is Name, row 1 is QQNumber and every later
// row is HigherNumber.
QString* NewRegistrationViewController::valueOfRow(const IndexPath& indexPath) {
    if (indexPath.section == 0)
        return indexPath.row == 0 ? &Username : &Password;
    switch (indexPath.row) {
    case 0:
        return &Name;
    case 1:
        return &QQNumber;
    default:
        return &HigherNumber;
    }
}

TableViewCell* NewRegistrationViewController::cellForRowAtIndexPath(TableView* table, const IndexPath& indexPath) {
    // A dequeued cell may have shown any row, so every property below is set on each call, not
    // only on a new cell.
    auto* cell = static_cast<NewRegistrationCell*>(table->dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell)
        cell = NewRegistrationCell::create();
    const QVariantMap rowData = DataSource.value(indexPath.section).value(indexPath.row);
    cell->Lab->setText(rowData.value(kTitle).toString());
    cell->TextF->setPlaceholderText(rowData.value(kPlaceholder).toString());

    const bool passwordRow = isPasswordRow(indexPath);
    cell->ShowBtn->setVisible(passwordRow);
    cell->setTextFCS(passwordRow ? 68 : 8);
    // Only the password row hides its text, and only while isShow is false; every other row echoes
    // normally.
    cell->TextF->setEchoMode(passwordRow && !isShow ? QLineEdit::Password : QLineEdit::Normal);
    cell->ShowBtn->setChecked(isShow);
    // Sets isShow from the button's checked state and reloads the table, so this method works out
    // the password row's echo mode again.
    cell->ShowBtnAction = [this](QPushButton* sender) {
        isShow = !sender->isChecked();
        tableView->reloadData();
    };

    // A reused cell served another row: only this row's handler may hear its edits.
    disconnect(cell->TextF, &QLineEdit::textEdited, this, nullptr);
    // setText does not emit textEdited, so writing the stored value back into the field leaves the
    // member strings as they were.
    cell->TextF->setText(*valueOfRow(indexPath));
    using Handler = void (NewRegistrationViewController::*)(QLineEdit*);
    static const Handler kHandlers[2][3] = {
        {&NewRegistrationViewController::TextFieldADidChange, &NewRegistrationViewController::TextFieldBDidChange,
         nullptr},
        {&NewRegistrationViewController::TextFieldCDidChange, &NewRegistrationViewController::TextFieldDDidChange,
         &NewRegistrationViewController::TextFieldEDidChange},
    };
    // Row numbers are clamped to 0..2. Section 1 row 2 gets TextFieldEDidChange; section 0 row 2
    // would get the null entry and connect nothing.
    const Handler handler = kHandlers[indexPath.section == 0 ? 0 : 1][qBound(0, indexPath.row, 2)];
    QLineEdit* field = cell->TextF;
    // The lambda captures the field rather than the cell; the disconnect above drops it when the
    // cell next serves another row.
    if (handler)
        connect(field, &QLineEdit::textEdited, this, [this, handler, field] { (this->*handler)(field); });

    // Number pad for the mobile number, QQ number and agent number; e-mail keys for an address; the layout
    // file's keyboard elsewhere.
    Qt::InputMethodHints hints = Qt::ImhNone;
    if (indexPath.section == 0 && indexPath.row == 0)
        hints = TypeNum == QLatin1String("1") ? Qt::ImhDigitsOnly : Qt::ImhEmailCharactersOnly;
    else if (indexPath.section == 1 && indexPath.row > 0)
        hints = Qt::ImhDigitsOnly;
    cell->TextF->setInputMethodHints(hints);
    return cell;
}

// Checks the rules in order, first the user name by kind and then the password length. On the
// first failure it shows a one-second message and returns false. A TypeNum other than "1" or "2"
// skips the user name checks.
bool NewRegistrationViewController::checkInput() {
    auto refuse = [](const QString& text) {
        tooles::showHUDWithText(text, 1.0);
        return false;
    };
    const QString invalidEmail = QStringLiteral("请输入有效的电子邮箱");
    if (TypeNum == QLatin1String("1") && !tooles::isMobileNumber(Username))
        return refuse(QStringLiteral("请输入合法的手机号码"));
    if (TypeNum == QLatin1String("2")) {
        // An address needs both an '@' and a '.' somewhere in it: "a@b" is refused, while "a.b@c"
        // passes this test.
        if (!Username.contains(QLatin1Char('@')) || !Username.contains(QLatin1Char('.')))
            return refuse(invalidEmail);
        // Any character whose code lies strictly between 0x4E00 and 0x9FFF also refuses the
        // address.
        for (const QChar c : Username) {
            if (c.unicode() > 0x4E00 && c.unicode() < 0x9FFF)
                return refuse(invalidEmail);
        }
    }
    if (Password.size() < kMinPasswordLength)
        return refuse(QStringLiteral("密码必须大于6位"));
    return true;
}

void NewRegistrationViewController::submit() {
    if (!checkInput())
        return;
    // The button stays disabled until the answer comes, so it cannot send the request a second
    // time; the always handler enables it again whatever the outcome.
    SubmitBtn->setEnabled(false);
    Request::RegisterWithType(
        TypeNum, Username, Password, QQNumber, HigherNumber, Name, Services::deviceId().identifier(),
        AnswerHandler(this)
            .always([this] { SubmitBtn->setEnabled(true); })
            .onSuccess([this](const QJsonObject&) {
                // The tag lets alertViewClickedButtonAtIndex tell this alert apart; its single
                // button is index 0.
                auto* alert = new AlertView(QString(), kSuccessMessage, this, QStringLiteral("确定"));
                alert->tag = kTagSuccessAlert;
                alert->show();
            })
            // The account exists whether or not the customer waited for it.
            .speaksAfterClose(kSuccessMessage));
}

void NewRegistrationViewController::alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex) {
    // Only button 0 of the success alert acts.
    if (alertView->tag != kTagSuccessAlert || buttonIndex != 0)
        return;
    // Only this screen: one already on its way out must not take the login screen with it.
    NavigationController* nav = navigationController();
    if (nav && nav->topViewController() == this)
        nav->popViewController(true);
}
