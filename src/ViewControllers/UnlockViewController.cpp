#include "ViewControllers/UnlockViewController.h"

#include "DataModel/DataModel.h"
#include "DataModel/StationList.h"
#include "Platform/IconBadge.h"
#include "Platform/SecureStore.h"
#include "Platform/Services.h"
#include "Platform/StoreKeys.h"
#include "RootRouter.h"
#include "Tools/Theme.h"
#include "Tools/tooles.h"
#include "Ui/NavigationController.h"
#include "Ui/Window.h"
#include "ViewControllers/LoginViewController.h"
#include "Views/LockView/LockView.h"

#include <QLabel>
#include <QPushButton>

UnlockViewController::UnlockViewController(QWidget* parent) : BasicViewController(parent) {
    // The screen's fixed layout, as on a tall screen; viewDidLayoutSubviews lifts it on a short one.
    // The station's name comes from outside.
    Lab_1 = Theme::label(this, QStringLiteral("Lab_1"), QString(), Theme::kHeadingSize);
    Lab_1->setAlignment(Qt::AlignCenter);
    Lab_1->setGeometry(0, 50, 320, 24);

    Lab_2 = Theme::label(this, QStringLiteral("Lab_2"), QStringLiteral("请绘制手势密码解锁"));
    Lab_2->setAlignment(Qt::AlignCenter);
    Lab_2->setGeometry(0, 95, 320, 20);

    m_lab3Top = 140;
    Lab_3 = Theme::label(this, QStringLiteral("Lab_3"), QString(), Theme::kBodySize, Theme::errorRed());
    Lab_3->setAlignment(Qt::AlignCenter);
    Lab_3->setGeometry(0, m_lab3Top, 320, 20);

    m_btn1Top = 500;
    Btn_1 = Theme::linkButton(this, QStringLiteral("Btn_1"), QStringLiteral("忘记手势密码？使用密码登录"),
                              Theme::kBodySize);
    Btn_1->setGeometry(60, m_btn1Top, 200, 30);
    connect(Btn_1, &QPushButton::clicked, this, &UnlockViewController::BtnAction);
}

UnlockViewController::~UnlockViewController() = default;

void UnlockViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();

    lockView = new LockView(this);
    lockView->resize(LockView::kSide, LockView::kSide);
    lockView->show();
    // The screen may already have its size: no later resize would place the grid.
    viewDidLayoutSubviews();

    Theme::setStationText(Lab_1, StationList::name(StationList::current()));

    num = 3;
    lockView->LockNum = [this](const QString& pattern, LockView*) { unlockHandler(pattern); };

    // No pattern is judged before the store has answered.
    lockView->setUserInteractionEnabled(false);
    Services::secureStore().read(StoreKeys::kGesturePwd, this, [this](const SecureStore::ReadResult& result) {
        if (result.status == SecureStore::Status::Ok)
            m_storedPattern = result.value;
        lockView->setUserInteractionEnabled(true);
    });
}

void UnlockViewController::unlockHandler(const QString& pattern) {
    if (pattern.size() < LockView::kMinimumPoints) {
        tooles::makeText(QStringLiteral("输入的手势密码必须大于4位"));
        return;
    }
    if (m_storedPattern && pattern == *m_storedPattern) {
        Window::Transition fade;
        fade.type = Window::Transition::Type::Fade;
        fade.subtype = Window::Transition::Subtype::FromRight;
        fade.durationMs = 500;
        if (RootRouter* router = RootRouter::shared())
            router->showMainScreen(fade);
        return;
    }
    if (num == 0) {
        presentToLoginViewController();
        return;
    }
    lockView->ShowErrorWithLockNum(pattern);
    tooles::setButtonAnimation(Lab_3);
    Lab_3->setText(QStringLiteral("密码错误，还可以输入%1次").arg(num));
    --num;
}

void UnlockViewController::presentToLoginViewController() {
    // Login is presented once; the button and the fourth wrong pattern can both ask for it.
    if (m_loginController)
        return;
    // Whoever cannot unlock logs in again, as anyone.
    DataModel::shareDataSource()->logOut();
    // The unread count was theirs too: the window title over the login screen no longer shows it.
    Services::iconBadge().setBadgeNumber(0);
    auto* navigation = new NavigationController(new LoginViewController);
    m_loginController = navigation;
    presentViewController(navigation, true);
}

void UnlockViewController::BtnAction() {
    presentToLoginViewController();
}

void UnlockViewController::viewDidLayoutSubviews() {
    BasicViewController::viewDidLayoutSubviews();
    if (!lockView)
        return;
    // A short screen lifts the message, the grid and the button; placed from the layout's positions, so a second
    // layout pass does not move them again.
    const bool shortScreen = isShortScreen();
    Lab_3->move(Lab_3->x(), m_lab3Top - (shortScreen ? kShortScreenLab3Lift : 0));
    lockView->move(qRound((width() - LockView::kSide) / 2.0), kGridTop - (shortScreen ? kShortScreenGridLift : 0));
    Btn_1->move(Btn_1->x(), m_btn1Top - (shortScreen ? kShortScreenBtn1Lift : 0));
}
