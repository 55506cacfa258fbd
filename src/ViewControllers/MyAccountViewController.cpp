#include "ViewControllers/MyAccountViewController.h"

#include "Lists/AccountRowTable.h"
#include "Cells/AccountsViewCell.h"
#include "DataModel/DataModel.h"
#include "Platform/IconBadge.h"
#include "Platform/SecureStore.h"
#include "Platform/Services.h"
#include "Platform/SettingsStore.h"
#include "Platform/StoreKeys.h"
#include "Request/Answer.h"
#include "Request/Request.h"
#include "RootRouter.h"
#include "Tools/AnswerHandler.h"
#include "Tools/Theme.h"
#include "Ui/NavigationController.h"
#include "Ui/TableView.h"
#include "ViewControllers/LoginViewController.h"

#include <QLabel>
#include <QPushButton>

#include <array>

namespace {
struct Row {
    const char16_t* label;
    const char* field;
};

// The customer record's fields, in the order shown.
const std::array<Row, 13> kRows{{
    {u"客户编号", "PID"},
    {u"用户名", "CustomerName"},
    {u"客户级别", "CustomerLevel"},
    {u"注册时间", "RegisterTime"},
    {u"公司名", "CompanyName"},
    {u"真实姓名", "ContactName"},
    {u"注册地区", "FullRegionName"},
    {u"手机号码", "Mobile"},
    {u"电子邮箱", "Email"},
    {u"营业执照/身份证号", "IdentityCard"},
    {u"联系电话", "Phone"},
    {u"联系QQ", "QQ"},
    {u"联系地址", "Address"},
}};

constexpr int kFooterHeight = 60;
const QRect kLogoutFrame(10, 10, 300, 40);
constexpr int kLogoutFontSize = 18;
constexpr int kLogoutCornerRadius = 5;
constexpr int kIdentityShown = 10;
} // namespace

MyAccountViewController::MyAccountViewController(QWidget* parent) : BasicViewController(parent) {
    setObjectName(QStringLiteral("MyAccountViewController"));
    hidesBottomBarWhenPushed = true;
}

void MyAccountViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    NavTitle->setText(QStringLiteral("账户资料"));

    tableView = AccountRowTable::addTable(this, TableView::Style::Plain, this, this);

    auto* footer = new QWidget;
    footer->setObjectName(QStringLiteral("logoutFooter"));
    footer->resize(width(), kFooterHeight);
    logoutButton = Theme::filledButton(footer, QStringLiteral("logoutButton"), QStringLiteral("退出当前账号"),
                                       QColor(255, 80, 0), kLogoutFontSize, kLogoutCornerRadius);
    Theme::setTextColor(logoutButton, Qt::white);
    logoutButton->setGeometry(kLogoutFrame);
    Theme::setTag(logoutButton, kLogoutTag);
    connect(logoutButton, &QPushButton::clicked, this, [this] { BtnAction(Theme::tagOf(logoutButton)); });
    tableView->setTableFooterView(footer);

    DataSource = AccountRowTable::labels(kRows);
    tableView->reloadData();
}

int MyAccountViewController::numberOfRowsInSection(TableView* tableView, int section) {
    Q_UNUSED(tableView)
    Q_UNUSED(section)
    return int(DataSource.size());
}

TableViewCell* MyAccountViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    return AccountRowTable::cellForRow(tableView, indexPath, DataSource, [](AccountsViewCell* cell, int row) {
        const QString value =
            Answer::text(DataModel::shareDataSource()->UserInfo, QString::fromLatin1(kRows[size_t(row)].field));
        Theme::setStationText(cell->Lab_2, row == kIdentityRow ? maskedIdentity(value) : value);
    });
}

QString MyAccountViewController::maskedIdentity(const QString& identityCard) {
    if (identityCard.size() <= kIdentityShown)
        return identityCard;
    return identityCard.left(kIdentityShown) + QStringLiteral("****");
}

void MyAccountViewController::BtnAction(int senderTag) {
    if (senderTag != kLogoutTag)
        return;
    auto* alert = new AlertView(QString(), QStringLiteral("确定退出当前账号?"), this, QStringLiteral("取消"),
                                {QStringLiteral("确定")});
    alert->tag = kLogoutTag;
    alert->show();
}

void MyAccountViewController::alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex) {
    if (alertView->tag == kLogoutTag && buttonIndex == 1)
        logOut();
}

void MyAccountViewController::logOut() {
    // The busy overlay covers the screen meanwhile; a second confirmation still sends only one logout.
    if (m_loggingOut)
        return;
    m_loggingOut = true;
    // A station that has already ended the session refuses every call, logout included: its Msg is shown and the
    // customer leaves all the same. Only a logout that got no answer keeps them here, to try again.
    Request::UserLoginOutWithCustomerID(DataModel::shareDataSource()->CustomerID,
                                        AnswerHandler(this)
                                            .always([this] { m_loggingOut = false; })
                                            .onSuccess([this](const QJsonObject&) { loggedOut(); })
                                            .onRefused([this] { loggedOut(); }));
}

void MyAccountViewController::loggedOut() {
    // Forgets the customer with the records fetched for them: whoever uses the client next sees nothing of theirs.
    DataModel::shareDataSource()->logOut();
    // The unread count was theirs too: the window title no longer shows it over the login screen.
    Services::iconBadge().setBadgeNumber(0);
    Services::settings().remove(StoreKeys::kUserName);
    // The removal goes on without this screen, which the new root replaces.
    Services::secureStore().remove(StoreKeys::kPassword, nullptr, {});

    auto* login = new NavigationController(new LoginViewController);
    presentViewController(login, true, [] {
        if (RootRouter* router = RootRouter::shared())
            router->showLoginScreen();
    });
}
