/*
 * Lets the user pick, add or delete a station, log in to the chosen station, or go on to register
 * there. Buttons carry integer tags; each click goes through BtnAction, which dispatches on the
 * tag. A login first checks that a station is chosen and that both fields are filled. It then
 * sends the request and keeps the user name and password that were sent. On success it records the
 * login in DataModel and calls PushRootViewController, which stores the credentials, removes the
 * gesture pattern and asks RootRouter for the main screen.
 */
#include "ViewControllers/LoginViewController.h"

#include "DataModel/DataModel.h"
#include "DataModel/StationList.h"
#include "Platform/DeviceId.h"
#include "Platform/Logging.h"
#include "Platform/SecureStore.h"
#include "Platform/Services.h"
#include "Platform/SettingsStore.h"
#include "Platform/StoreKeys.h"
#include "Request/LoginAnswer.h"
#include "Request/Request.h"
#include "RootRouter.h"
#include "Tools/AnswerHandler.h"
#include "Tools/Theme.h"
#include "Tools/tooles.h"
#include "Ui/AlertView.h"
#include "Ui/NavigationController.h"
#include "Ui/Window.h"
#include "ViewControllers/AddStationViewController.h"
#include "ViewControllers/NewRegistrationViewController.h"
#include "Ui/StationText.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtDebug>

namespace {
// Shown in SiteLab whenever StationList has no current station, both on appearing and after a
// deletion.
const QString kNoSiteText = QStringLiteral("请添加主站");
// Used both as the request's no-answer text and when a success answer carries no usable login
// record.
const QString kLoginFailedText = QStringLiteral("登录失败，请稍后再试");
const QString kPasswordNotSavedText = QStringLiteral("登录密码未能保存，下次启动需要重新登录");
// The tags are spaced so that 12 is unused; BtnAction ignores it like any other unknown tag.
constexpr int kTagAddStation = 10;
constexpr int kTagStationList = 11;
constexpr int kTagLogin = 13;
constexpr int kTagRegister = 14;

constexpr int kCaptionWidth = 60;
// Shared by both text fields, in row coordinates: it starts at x 70, just right of the 60-wide
// caption.
const QRect kFieldFrame(70, 7, 220, 30);
// These three constants fix the registration button's size here, and its place in
// viewDidLayoutSubviews.
constexpr int kRegistrationWidth = 73;
constexpr int kRegistrationHeight = 37;
constexpr int kRegistrationRightMargin = 20;
} // namespace

LoginViewController::LoginViewController(QWidget* parent) : BasicViewController(parent) {
    setObjectName(QStringLiteral("LoginViewController"));
    buildLayout();
}

// m_picker is a QPointer, so a picker that has already been destroyed is skipped.
LoginViewController::~LoginViewController() {
    // The picker lives on the window, not on this screen: it closes with the screen, and its delete action, which
    // captures the screen, goes first.
    if (m_picker) {
        m_picker->setDeleteBtnAction({});
        m_picker->dismiss();
    }
}

void LoginViewController::buildLayout() {
    auto* heading = Theme::label(this, QStringLiteral("HeadingLab"), QStringLiteral("用户登录"), Theme::kHeadingSize,
                                 Theme::brandBlue());
    heading->setFont(Theme::font(Theme::kHeadingSize, true));
    heading->setAlignment(Qt::AlignCenter);
    heading->setGeometry(0, 40, 320, 40);

    // Each tracked button is tagged, wired to BtnAction with its tag, and listed in m_buttons.
    // That list is what buttonWithTag searches, so an untracked button can't be found by tag.
    auto track = [this](QPushButton* button, int tag) {
        Theme::setTag(button, tag);
        connect(button, &QPushButton::clicked, this, [this, tag] { BtnAction(tag); });
        m_buttons.append(button);
        return button;
    };

    View_1 =
        Theme::formRow(this, QStringLiteral("View_1"), QRect(10, 100, 300, 44), QStringLiteral("主站"), kCaptionWidth);
    // Station hosts come from outside: plain text.
    SiteLab = Theme::label(View_1, QStringLiteral("SiteLab"));
    SiteLab->setGeometry(70, 0, 150, 44);
    track(Theme::smallButton(View_1, QStringLiteral("SiteListBtn"), QStringLiteral("切换")), kTagStationList)
        ->setGeometry(222, 7, 36, 30);
    track(Theme::smallButton(View_1, QStringLiteral("AddSiteBtn"), QStringLiteral("添加")), kTagAddStation)
        ->setGeometry(260, 7, 36, 30);

    View_2 = Theme::formRow(this, QStringLiteral("View_2"), QRect(10, 160, 300, 44), QStringLiteral("用户名"),
                            kCaptionWidth);
    TextF_1 = Theme::formField(View_2, QStringLiteral("TextF_1"), kFieldFrame, QStringLiteral("请输入用户名"));

    View_3 =
        Theme::formRow(this, QStringLiteral("View_3"), QRect(10, 203, 300, 44), QStringLiteral("密码"), kCaptionWidth);
    TextF_2 = Theme::formField(View_3, QStringLiteral("TextF_2"), kFieldFrame, QStringLiteral("请输入密码"),
                               Theme::Echo::Password);

    // The return key only puts the keyboard away.
    connect(TextF_1, &QLineEdit::returnPressed, TextF_1, [this] { TextF_1->clearFocus(); });
    connect(TextF_2, &QLineEdit::returnPressed, TextF_2, [this] { TextF_2->clearFocus(); });

    track(Theme::primaryButton(this, QStringLiteral("LoginBtn"), QStringLiteral("登录")), kTagLogin)
        ->setGeometry(10, 275, 300, 44);

    RegistrationBtn =
        track(Theme::linkButton(this, QStringLiteral("RegistrationBtn"), QStringLiteral("注册新用户")), kTagRegister);
    // Only sized here; its position depends on the screen size and is set in
    // viewDidLayoutSubviews.
    RegistrationBtn->resize(kRegistrationWidth, kRegistrationHeight);
}

void LoginViewController::viewDidLayoutSubviews() {
    BasicViewController::viewDidLayoutSubviews();
    // At the lower right of the screen; the short screen has no room to spare below it.
    const int bottomMargin = isShortScreen() ? 0 : 31;
    // With a 320×480 screen that is not short: x = 320 − 73 − 20 = 227 and y = 480 − 37 − 31 =
    // 412.
    RegistrationBtn->move(width() - kRegistrationWidth - kRegistrationRightMargin,
                          height() - kRegistrationHeight - bottomMargin);
}

void LoginViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    if (auto* nav = navigationController())
        nav->setNavigationBarHidden(true);
    // Places the registration button at once, before any layout pass has run.
    viewDidLayoutSubviews();
}

void LoginViewController::viewWillAppear(bool animated) {
    BasicViewController::viewWillAppear(animated);
    // Hidden again on every appearance, because a screen pushed on top may have shown the bar.
    if (auto* nav = navigationController())
        nav->setNavigationBarHidden(true);
    if (!StationList::hasCurrent()) {
        SiteLab->setText(kNoSiteText);
        return;
    }
    // A station added or chosen elsewhere meanwhile is the one to log in to.
    StationList::useCurrent();
    showSite(StationList::current());
}

// A linear search that returns the first match, or null when no tracked button has the tag. login
// accepts null and then simply disables nothing.
QPushButton* LoginViewController::buttonWithTag(int tag) const {
    for (auto* button : m_buttons) {
        if (Theme::tagOf(button) == tag)
            return button;
    }
    return nullptr;
}

void LoginViewController::BtnAction(int tag) {
    switch (tag) {
    case kTagAddStation:
        pushAddStation();
        break;
    case kTagStationList:
        showStationList();
        break;
    case kTagLogin:
        login(buttonWithTag(kTagLogin));
        break;
    case kTagRegister:
        registerOnCurrentStation();
        break;
    default:
        break;
    }
}

void LoginViewController::pushAddStation() {
    pushFromTap(new AddStationViewController);
}

void LoginViewController::showStationList() {
    const QStringList titles = StationList::names();
    // With no stations there is nothing to pick from, so the add-station screen opens instead of
    // an empty picker.
    if (titles.isEmpty()) {
        pushAddStation();
        return;
    }
    m_picker = new PickOptionsView(titles);
    m_picker->ShowDeleteBtn(true);
    // The picker captures this screen; the destructor clears this action before dismissing the
    // picker.
    m_picker->setDeleteBtnAction(
        [this](int removedRow, const QStringList& remaining) { DeleteBtnAction(removedRow, remaining); });
    m_picker->setDelegate(this);
    m_picker->show();
}

void LoginViewController::PickOptionsViewSelectRow(int row, int ForNumber) {
    // Only a successful choice changes SiteLab; a choice StationList refuses leaves the label as
    // it was.
    Q_UNUSED(ForNumber)
    if (StationList::choose(row))
        showSite(StationList::current());
}

void LoginViewController::DeleteBtnAction(int removedRow, const QStringList& remaining) {
    // StationList, not the picker's list, is the source of truth. SiteLab changes only when the
    // removal left no current station.
    Q_UNUSED(remaining)
    if (StationList::removeAt(removedRow) && !StationList::hasCurrent())
        showNoSite();
}

void LoginViewController::showSite(const QVariantMap& site) {
    Theme::setStationText(SiteLab, StationList::domain(site));
}

void LoginViewController::showNoSite() {
    SiteLab->setText(kNoSiteText);
}

void LoginViewController::login(QPushButton* sender) {
    if (!StationList::hasCurrent()) {
        tooles::showHUDWithText(QStringLiteral("请选择登录主站"), 1.0);
        return;
    }
    const QString userName = TextF_1->text();
    const QString password = TextF_2->text();
    if (userName.isEmpty() || password.isEmpty()) {
        tooles::showHUDWithText(QStringLiteral("用户名或密码不能为空"), 1.0);
        return;
    }
    // The button stays disabled until the request ends, whatever the outcome, so a second tap
    // can't send a second login.
    if (sender)
        sender->setEnabled(false);
    // Kept so that PushRootViewController stores what was sent, even if the fields are edited
    // while the request is running.
    m_sentUserName = userName;
    m_sentPassword = password;
    const QString token = Services::settings().value(StoreKeys::kDeviceToken).toString();
    // The always-handler holds this QPointer, so a button destroyed in the meantime is skipped
    // rather than touched.
    QPointer<QPushButton> button(sender);
    Request::UserLoginWithUserName(
        userName, password, Services::deviceId().identifier(), token,
        AnswerHandler(this)
            .always([button] {
                if (button)
                    button->setEnabled(true);
            })
            .noAnswerText(kLoginFailedText)
            .onSuccess(&LoginAnswer::record, [this](std::optional<DataModel::LoginRecord> login) {
                // A success answer whose record can't be read is treated as a failed login:
                // nothing is stored and the screen stays.
                if (!login) {
                    qCWarning(lcShell, "Login answer without a usable login record");
                    tooles::MsgBox(kLoginFailedText);
                    return;
                }
                DataModel::shareDataSource()->logIn(*login);
                PushRootViewController();
            }));
}

void LoginViewController::PushRootViewController() {
    Window* window = Window::keyWindow();
    // This screen goes away with the root switch; the secure store answers later, so its answers are bound to
    // the window.
    QObject* context = window ? static_cast<QObject*>(window) : QCoreApplication::instance();
    auto& secureStore = Services::secureStore();
    // A manual login always switches the gesture lock off.
    secureStore.remove(StoreKeys::kGesturePwd, context, [](bool ok) {
        if (!ok)
            qCWarning(lcShell, "Could not remove the gesture pattern from the secure store");
    });
    Services::settings().setValue(StoreKeys::kUserName, m_sentUserName);
    secureStore.write(StoreKeys::kPassword, m_sentPassword, context, [](bool ok) {
        if (!ok) {
            qCWarning(lcShell, "Could not keep the login password in the secure store");
            tooles::MsgBox(kPasswordNotSavedText);
        }
    });
    // Once the password is handed to the secure store, the screen no longer holds it; the user
    // name is not cleared.
    m_sentPassword.clear();
    RootRouter* router = RootRouter::shared();
    // Without a router the screen stays put, although the credentials have already been stored and
    // the gesture pattern removed.
    if (!router)
        return;
    Window::Transition transition;
    transition.type = Window::Transition::Type::Push;
    transition.subtype = Window::Transition::Subtype::FromRight;
    transition.durationMs = 500;
    router->showMainScreen(transition);
}

void LoginViewController::registerOnCurrentStation() {
    if (!StationList::hasCurrent()) {
        tooles::showHUDWithText(QStringLiteral("请选择注册账户的主站"), 1.0);
        return;
    }
    const QVariantMap site = StationList::current();
    // The station name passes through StationText::isolated before it goes into the question; the
    // domain is the alert's second text.
    auto* alert = new AlertView(QStringLiteral("确定注册到%1?").arg(StationText::isolated(StationList::name(site))),
                                StationList::domain(site), nullptr, QStringLiteral("取消"), {QStringLiteral("注册")});
    QPointer<LoginViewController> self(this);
    alert->showAlertViewWithCompleteBlock([self](int buttonIndex) {
        // Index 1 is the only extra button, "注册"; any other index does nothing. The QPointer guard
        // covers a screen closed while the alert was open.
        if (buttonIndex != 1 || !self)
            return;
        self->pushFromTap(new NewRegistrationViewController);
    });
}
