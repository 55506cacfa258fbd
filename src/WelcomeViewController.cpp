#include "WelcomeViewController.h"

#include "DataModel/DataModel.h"
#include "DataModel/StationList.h"
#include "Platform/AppConfig.h"
#include "Platform/Clock.h"
#include "Platform/DeviceId.h"
#include "Platform/Logging.h"
#include "Platform/SecureStore.h"
#include "Platform/Services.h"
#include "Platform/SettingsStore.h"
#include "Platform/StoreKeys.h"
#include "Platform/UrlOpener.h"
#include "Request/Answer.h"
#include "Request/LoginAnswer.h"
#include "Request/Request.h"
#include "RootRouter.h"
#include "Tools/Images.h"
#include "Tools/Theme.h"
#include "Ui/AlertView.h"
#include "Ui/FirstPaint.h"
#include "Ui/Window.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTimer>
#include <QResizeEvent>
#include <QUrl>

WelcomeViewController::WelcomeViewController(QWidget* parent) : BasicViewController(parent) {
    setObjectName(QStringLiteral("WelcomeViewController"));
}

WelcomeViewController::~WelcomeViewController() = default;

void WelcomeViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();

    WelcomeImageView = Theme::label(this, QStringLiteral("WelcomeImageView"));
    WelcomeImageView->setScaledContents(true);
    WelcomeImageView->setGeometry(rect());
    m_imageName = Images::screenVariant(QStringLiteral("640"));
    // Decoded as the splash is first drawn: a start without a saved login replaces it before that.
    FirstPaint::before(WelcomeImageView, [this] {
        const qreal ratio = WelcomeImageView->devicePixelRatio();
        QPixmap picture = Images::named(m_imageName, WelcomeImageView->size() * ratio);
        picture.setDevicePixelRatio(ratio);
        WelcomeImageView->setPixmap(picture);
    });
    WelcomeImageView->lower();
    // As the window's first root this screen loads while being shown, after Qt has shown the children it had.
    WelcomeImageView->show();

    SettingsStore& settings = Services::settings();
    if (!settings.contains(StoreKeys::kUserName) || !StationList::hasCurrent()) {
        DataModel::shareDataSource()->logOut();
        // Routing replaces this very screen, so it waits until the window has finished installing it.
        QTimer::singleShot(0, this, &WelcomeViewController::RootView);
        return;
    }
    // The secret service takes a while to start (its library, its session): the splash is drawn first. Should it
    // not be drawn soon (a window started hidden), the login goes ahead all the same.
    FirstPaint::after(WelcomeImageView, [this] { readSavedPassword(); });
    Services::clock().singleShot(kUndrawnLoginDelayMs, this, [this] { readSavedPassword(); });
}

void WelcomeViewController::readSavedPassword() {
    if (m_passwordAsked)
        return;
    m_passwordAsked = true;
    Services::secureStore().read(StoreKeys::kPassword, this, [this](const SecureStore::ReadResult& result) {
        SettingsStore& settings = Services::settings();
        // A password that cannot be read is no saved credential: the user logs in by hand.
        if (result.status != SecureStore::Status::Ok || !settings.contains(StoreKeys::kUserName) ||
            !StationList::hasCurrent()) {
            DataModel::shareDataSource()->logOut();
            RootView();
            return;
        }
        autoLogin(settings.value(StoreKeys::kUserName).toString(), result.value);
    });
}

void WelcomeViewController::viewWillDisappear(bool animated) {
    BasicViewController::viewWillDisappear(animated);
    // A splash screen that has been replaced is not shown again (the window fades from a picture of it): its own
    // picture goes now rather than with the screen at the end of the fade.
    if (WelcomeImageView)
        WelcomeImageView->clear();
}

QPixmap WelcomeViewController::transitionPicture() {
    const QPixmap picture = WelcomeImageView ? WelcomeImageView->pixmap() : QPixmap();
    bool pictureAlone = !picture.isNull() && !picture.hasAlphaChannel() && WelcomeImageView->isVisible() &&
                        WelcomeImageView->geometry() == rect() && picture.deviceIndependentSize() == QSizeF(size());
    for (const QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        pictureAlone = pictureAlone && (child == WelcomeImageView || !child->isVisible());
    // Anything else on the splash is drawn into a picture of the whole screen, as for any screen.
    return pictureAlone ? picture : BasicViewController::transitionPicture();
}

void WelcomeViewController::resizeEvent(QResizeEvent* event) {
    BasicViewController::resizeEvent(event);
    if (WelcomeImageView)
        WelcomeImageView->setGeometry(rect());
}

void WelcomeViewController::autoLogin(const QString& userName, const QString& password) {
    StationList::useCurrent();
    const QString token = Services::settings().value(StoreKeys::kDeviceToken, QString()).toString();
    qCDebug(lcShell, "Automatic login");
    // The login record is read where the answer is parsed, off this thread for a large answer.
    Request::UserLoginWithUserName(
        userName, password, Services::deviceId().identifier(), token,
        RequestCompletion(
            this, [](const QJsonObject& answer) -> std::any { return LoginAnswer::record(answer); },
            [this](const QJsonObject* answer, std::any* read, const RequestError* error) {
                using Login = std::optional<DataModel::LoginRecord>;
                const Login* readLogin = read ? std::any_cast<Login>(read) : nullptr;
                loginFinished(error || !answer ? Login() : readLogin ? *readLogin : LoginAnswer::record(*answer));
            }));
}

void WelcomeViewController::loginFinished(const std::optional<DataModel::LoginRecord>& login) {
    DataModel* model = DataModel::shareDataSource();
    if (!login) {
        qCDebug(lcShell, "Automatic login: not logged in");
        model->logOut();
        RootView();
        return;
    }
    model->logIn(*login);
    qCDebug(lcShell, "Automatic login: logged in");
    RootView();
}

void WelcomeViewController::RootView() {
    // Only the splash screen that is the root routes, and only once.
    if (!isRoutingRoot())
        return;
    if (!DataModel::shareDataSource()->UserIsLogin) {
        m_routed = true;
        RootRouter::shared()->showLoginScreen();
        return;
    }
    Services::secureStore().read(StoreKeys::kGesturePwd, this, [this](const SecureStore::ReadResult& result) {
        if (!isRoutingRoot())
            return;
        m_routed = true;
        RootRouter* router = RootRouter::shared();
        // A store that cannot be read may hold a pattern: the lock stays on.
        const bool patternStored = result.status == SecureStore::Status::Error ||
                                   (result.status == SecureStore::Status::Ok && !result.value.isEmpty());
        if (patternStored) {
            router->showUnlockScreen();
            return;
        }
        Window::Transition fade;
        fade.type = Window::Transition::Type::Fade;
        fade.subtype = Window::Transition::Subtype::FromLeft;
        fade.durationMs = 500;
        router->showMainScreen(fade);
    });
}

void WelcomeViewController::onCheckVersionStart(std::function<void()> start, std::function<void()> End) {
    if (start)
        start();
    const QString bundleVersion = AppConfig::bundleVersion();
    Request::DetectionOfUpgradeWithAppId(
        AppConfig::storeAppId(),
        // The check outlives the splash screen that may have started it.
        RequestCompletion(
            QCoreApplication::instance(), [End, bundleVersion](const QJsonObject* answer, const RequestError* error) {
                if (End)
                    End();
                if (error || !answer || Answer::integer(*answer, QStringLiteral("resultCount")) != 1)
                    return;
                const QString version =
                    Answer::text(Answer::firstRecord(*answer, QStringLiteral("results")), QStringLiteral("version"));
                if (version == bundleVersion)
                    return;
                auto* alert = new AlertView(QStringLiteral("更新"), QStringLiteral("有新的版本更新，是否前往更新？"),
                                            nullptr, QStringLiteral("忽略"), {QStringLiteral("更新")});
                alert->setObjectName(QStringLiteral("updateAlert"));
                alert->showAlertViewWithCompleteBlock([](int buttonIndex) {
                    if (buttonIndex == 1)
                        Services::urlOpener().openUrl(QUrl(AppConfig::storePageUrl()));
                });
            }));
}

void WelcomeViewController::setWindowRootView() {
    if (RootRouter* router = RootRouter::shared())
        router->showMainScreen();
}

bool WelcomeViewController::isRoutingRoot() const {
    const Window* window = Window::keyWindow();
    return window && window->rootViewController() == this && !m_routed && RootRouter::shared();
}
