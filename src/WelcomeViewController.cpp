#include "WelcomeViewController.h"

#include "DataModel/DataModel.h"
#include "Platform/AppConfig.h"
#include "Platform/DeviceId.h"
#include "Platform/SecureStore.h"
#include "Platform/Services.h"
#include "Platform/SettingsStore.h"
#include "Platform/UrlOpener.h"
#include "Request/Answer.h"
#include "Request/Request.h"
#include "RootViewController.h"
#include "Tools/Images.h"
#include "Ui/AlertView.h"
#include "Ui/NavigationController.h"
#include "Ui/Window.h"
#include "ViewControllers/LoginViewController.h"
#include "ViewControllers/UnlockViewController.h"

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

    WelcomeImageView = new QLabel(this);
    WelcomeImageView->setObjectName(QStringLiteral("WelcomeImageView"));
    WelcomeImageView->setScaledContents(true);
    WelcomeImageView->setGeometry(rect());
    m_imageName = Images::screenVariant(QStringLiteral("640"));
    WelcomeImageView->setPixmap(Images::named(m_imageName));
    WelcomeImageView->lower();
    // As the window's first root this screen loads while being shown, after Qt has shown the children it had.
    WelcomeImageView->show();

    SettingsStore& settings = Services::settings();
    if (!settings.contains(QStringLiteral("username")) || !settings.contains(QStringLiteral("DomainName"))) {
        DataModel::shareDataSource()->UserIsLogin = false;
        // Routing replaces this very screen, so it waits until the window has finished installing it.
        QTimer::singleShot(0, this, &WelcomeViewController::RootView);
        return;
    }
    Services::secureStore().read(QStringLiteral("password"), this, [this](const SecureStore::ReadResult& result) {
        SettingsStore& settings = Services::settings();
        // A password that cannot be read is no saved credential: the user logs in by hand.
        if (result.status != SecureStore::Status::Ok || !settings.contains(QStringLiteral("username")) ||
            !settings.contains(QStringLiteral("DomainName"))) {
            DataModel::shareDataSource()->UserIsLogin = false;
            RootView();
            return;
        }
        autoLogin(settings.value(QStringLiteral("username")).toString(), result.value);
    });
}

void WelcomeViewController::resizeEvent(QResizeEvent* event) {
    BasicViewController::resizeEvent(event);
    if (WelcomeImageView)
        WelcomeImageView->setGeometry(rect());
}

void WelcomeViewController::autoLogin(const QString& userName, const QString& password) {
    SettingsStore& settings = Services::settings();
    const QVariantMap station = settings.value(QStringLiteral("DomainName")).toMap();
    DataModel* model = DataModel::shareDataSource();
    const QVariant domain = station.value(QStringLiteral("Domain"));
    model->DomainName = domain.isValid() ? Arg(domain.toString()) : std::nullopt;

    const QString token = settings.value(QStringLiteral("DeviceToken"), QString()).toString();
    qDebug("Automatic login");
    Request::UserLoginWithUserName(
        userName, password, Services::deviceId().identifier(), token,
        RequestCompletion(
            this, [this](const QJsonObject* answer, const RequestError* error) { loginFinished(answer, error); }));
}

void WelcomeViewController::loginFinished(const QJsonObject* answer, const RequestError* error) {
    DataModel* model = DataModel::shareDataSource();
    if (error || !answer || !Answer::isSuccess(*answer)) {
        qDebug("Automatic login: not logged in");
        model->UserIsLogin = false;
        RootView();
        return;
    }
    const QJsonObject record = Answer::firstRecord(*answer);
    const QString pid = Answer::text(record, QStringLiteral("PID"));
    const QString signingKey = Answer::text(record, QStringLiteral("SK"));
    // Without a customer id and a signing key no signed request could work: such an answer is no login.
    if (pid.isEmpty() || signingKey.isEmpty()) {
        qDebug("Automatic login: answer without a login record");
        model->UserIsLogin = false;
        RootView();
        return;
    }
    model->UserIsLogin = true;
    model->CustomerID = pid;
    model->SKStr = signingKey;
    model->UserMobile = record.contains(QStringLiteral("UserMobile"))
                            ? Arg(Answer::text(record, QStringLiteral("UserMobile")))
                            : std::nullopt;
    qDebug("Automatic login: logged in");
    RootView();
}

void WelcomeViewController::RootView() {
    Window* window = Window::keyWindow();
    // Only the splash screen that is the root routes, and only once.
    if (!window || window->rootViewController() != this || m_routed)
        return;
    if (!DataModel::shareDataSource()->UserIsLogin) {
        m_routed = true;
        window->setRootViewController(new NavigationController(new LoginViewController));
        return;
    }
    Services::secureStore().read(QStringLiteral("GesturePwd"), this, [this](const SecureStore::ReadResult& result) {
        Window* window = Window::keyWindow();
        if (!window || window->rootViewController() != this || m_routed)
            return;
        m_routed = true;
        // A store that cannot be read may hold a pattern: the lock stays on.
        const bool patternStored = result.status == SecureStore::Status::Error ||
                                   (result.status == SecureStore::Status::Ok && !result.value.isEmpty());
        if (patternStored) {
            window->setRootViewController(new UnlockViewController);
            return;
        }
        Window::Transition fade;
        fade.type = Window::Transition::Type::Fade;
        fade.subtype = Window::Transition::Subtype::FromLeft;
        fade.durationMs = 500;
        window->setRootViewController(new RootViewController, fade);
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
    if (Window* window = Window::keyWindow())
        window->setRootViewController(new RootViewController);
}
