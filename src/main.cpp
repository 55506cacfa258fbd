#include "AppDelegate.h"
#include "Platform/Clock.h"
#include "Platform/DesktopIconBadge.h"
#include "Platform/DesktopUrlOpener.h"
#include "Platform/KeychainSecureStore.h"
#include "Platform/LocalAnalytics.h"
#include "Platform/LocalPushClient.h"
#include "Platform/Logging.h"
#include "Platform/NetworkImageLoader.h"
#include "Platform/ProfileSecureStore.h"
#include "Platform/Services.h"
#include "Platform/SettingsStore.h"
#include "Platform/SingleInstance.h"
#include "Platform/SystemDeviceId.h"
#include "Request/RequestFeedback.h"
#include "Diagnostics/StartupProbe.h"
#include "Tools/ScreenRequestFeedback.h"
#include "Ui/Window.h"

#include <QApplication>
#include <QCommandLineParser>

#include <memory>

int main(int argc, char* argv[]) {
    const qint64 enteredNs = StartupProbe::monotonicNs();
    // Our patterns are a few short checks (settings, station hosts, phone numbers): compiling each to machine code
    // costs the start-up more (the compiler's pages, a block of executable memory) than their matches save. Set
    // before the first pattern is used; a value the user gives stays.
    if (!qEnvironmentVariableIsSet("QT_ENABLE_REGEXP_JIT"))
        qputenv("QT_ENABLE_REGEXP_JIT", "0");
    QApplication app(argc, argv);
    // Only for the start-up benchmark: absent unless its variable is set.
    const std::unique_ptr<StartupProbe> startupProbe = StartupProbe::fromEnvironment(enteredNs);
    QApplication::setApplicationName(QStringLiteral("cardclient"));
    QApplication::setApplicationVersion(QStringLiteral(CARDCLIENT_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Phone client of a prepaid-card trading platform"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption screenOption(QStringLiteral("screen"),
                                          QStringLiteral("Phone screen size in points (320x568, or 320x480)."),
                                          QStringLiteral("WIDTHxHEIGHT"), QStringLiteral("320x568"));
    parser.addOption(screenOption);
    parser.process(app);
    const std::optional<QSize> screenSize = Window::screenSizeFromText(parser.value(screenOption));
    if (!screenSize) {
        qCWarning(lcShell, "--screen expects WIDTHxHEIGHT, e.g. 320x480");
        return 2;
    }

    // A phone runs one instance of an app: a second start brings the running client forward and leaves, before it
    // could take anything the running one owns (the push socket, the settings file).
    const QString settingsPath = SettingsStore::defaultFilePath();
    // The settings file's one identity, whichever name of it this start was given: the lock, the sockets and the
    // secrets of its client are named after it, so a start through a link is the same client as one through the file.
    const QString realSettingsPath = SettingsStore::resolvedPath(settingsPath);
    SingleInstance instance(realSettingsPath);
    switch (instance.claim()) {
    case SingleInstance::Claim::Claimed:
        break;
    case SingleInstance::Claim::HeldByAnother:
        instance.activateRunning([&settingsPath](bool delivered) {
            if (delivered)
                qCInfo(lcShell, "cardclient is already running: its window was brought to the front");
            else
                // Its socket is in its own runtime directory, which need not be this start's.
                qCWarning(lcShell,
                          "cardclient is already running with the settings file %s, but cannot be reached to bring "
                          "its window to the front (started with another XDG_RUNTIME_DIR, or not answering); this "
                          "start ends",
                          qUtf8Printable(settingsPath));
            QCoreApplication::exit(delivered ? 0 : 1);
        });
        return QApplication::exec();
    case SingleInstance::Claim::Failed:
        // Without the lock a second client of these settings could start beside this one and take its sockets.
        qCCritical(lcShell, "cardclient cannot start: its single-instance lock cannot be taken: %s",
                   qUtf8Printable(instance.errorString()));
        return 1;
    }

    SettingsStore settings(settingsPath);
    KeychainSecureStore keychain;
    // The secrets of this settings file alone, as its sockets are; those kept under this start's spelling of the path
    // by earlier versions are taken over.
    ProfileSecureStore secureStore(keychain, realSettingsPath, settingsPath);
    SystemClock clock;
    SystemDeviceId deviceId(settings);
    DesktopUrlOpener urlOpener;
    NetworkImageLoader imageLoader;
    DesktopIconBadge iconBadge;
    LocalAnalytics analytics;
    LocalPushClient pushClient(deviceId, LocalPushClient::serverPathFor(realSettingsPath));
    Services::Set services;
    services.settings = &settings;
    services.secureStore = &secureStore;
    services.clock = &clock;
    services.deviceId = &deviceId;
    services.urlOpener = &urlOpener;
    services.imageLoader = &imageLoader;
    services.iconBadge = &iconBadge;
    services.analytics = &analytics;
    services.pushClient = &pushClient;
    Services::install(services);
    ScreenRequestFeedback requestFeedback;
    RequestFeedback::install(&requestFeedback);

    int status = 0;
    {
        AppDelegate delegate(*screenSize);
        delegate.didFinishLaunchingWithOptions();
        // A desktop has no icon badge: the window title carries the unread count instead.
        Window* window = delegate.window();
        const auto showBadge = [window](int number) {
            window->setWindowTitle(number > 0 ? QStringLiteral("cardclient (%1)").arg(number)
                                              : QStringLiteral("cardclient"));
        };
        showBadge(iconBadge.badgeNumber());
        QObject::connect(&iconBadge, &DesktopIconBadge::badgeNumberChanged, window, showBadge);
        QObject::connect(&instance, &SingleInstance::activationRequested, window, [window] {
            qCInfo(lcShell, "Another start of the client: bringing the window to the front");
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
            window->show();
            window->raise();
            window->activateWindow();
        });
        status = QApplication::exec();
        delegate.applicationWillTerminate();
        // The push client's delegate goes first.
        pushClient.setup({}, nullptr);
    }
    RequestFeedback::install(nullptr);
    Services::install({});
    return status;
}
