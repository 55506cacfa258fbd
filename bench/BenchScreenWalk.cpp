// Memory that walking through the screens leaves behind. Logged in against the sample station (a process of its
// own, so that its memory is not counted), the main screen shows each of its four tabs, then every screen a user
// pushes from them is opened on the first tab with the sample data, drawn once its answers are in, and closed again.
// One walk fills what is filled once (fonts, images, the caches of the style); 60 more walks follow (--walks N, never
// fewer), and the heap in use after each is taken. The growth per walk is the slope of the heap over the later half
// of those walks (a least squares line, so that a walk that happens to free or fill a block of a cache does not
// decide it, and only the later half, so that what takes several walks to reach its size does not count as growth);
// the resident growth is printed beside it, but resident memory drops after the first walks as the allocator returns
// pages and would hide a steady growth.
//
// The heap is taken when nothing is on its way: no call in flight, nothing left for the request client's reader
// thread to parse or free (an answer still held at the end of one walk would count as growth over the whole run),
// and the allocator has given back what it can (malloc_trim). Each run's process has glibc's per-thread caches
// turned off (GLIBC_TUNABLES): the blocks they keep count as in use, and how many they keep depends on which thread
// last freed what, not on what the client holds. Qt's pixmap cache is off too (see run()).
//
//   BenchScreenWalk [--walks N] [--runs N] [--smoke]
//
// Each run is a fresh process (this program again, with --one-run); the slope is printed as the median of the runs
// (at least five) with the smallest and largest. Goal: no steady growth of the heap, that is a median of at most
// 1 KiB a walk; the benchmark fails above. A smoke run walks a few times in one run and judges nothing.
//
// Left out: the purchase screen, whose web engine has a benchmark of its own (BenchCommodityBuy), and the splash
// screen, which replaces the window's root as it logs in. Offscreen unless QT_QPA_PLATFORM or a display says
// otherwise.
#include "DataModel/DataModel.h"
#include "Platform/Clock.h"
#include "Platform/HttpClient.h"
#include "Platform/NetworkImageLoader.h"
#include "Platform/Services.h"
#include "Request/LoginAnswer.h"
#include "Request/Request.h"
#include "RootViewController.h"
#include "Ui/AlertView.h"
#include "Ui/NavigationController.h"
#include "Ui/ToolkitClock.h"
#include "Ui/Window.h"
#include "ViewControllers/AboutViewController.h"
#include "ViewControllers/AccountSecurityViewController.h"
#include "ViewControllers/AccountsViewController.h"
#include "ViewControllers/AddStationViewController.h"
#include "ViewControllers/ChangePasswordViewController.h"
#include "ViewControllers/CollectionDirectoryViewController.h"
#include "ViewControllers/CollectionGoodsViewController.h"
#include "ViewControllers/CommodityDetailedViewController.h"
#include "ViewControllers/CommodityListViewController.h"
#include "ViewControllers/FeedbackViewController.h"
#include "ViewControllers/GesturePwdViewController.h"
#include "ViewControllers/LoginViewController.h"
#include "ViewControllers/MessageViewController.h"
#include "ViewControllers/MoneyDetailViewController.h"
#include "ViewControllers/MyAccountViewController.h"
#include "ViewControllers/NewRegistrationViewController.h"
#include "ViewControllers/NewTradePasswordSetViewController.h"
#include "ViewControllers/NoticeDetailsViewController.h"
#include "ViewControllers/OrderDetailsViewController.h"
#include "ViewControllers/OrderRecordViewController.h"
#include "ViewControllers/PhoneRechargeEnterViewController.h"
#include "ViewControllers/PhoneRechargeViewController.h"
#include "ViewControllers/PushSettingViewController.h"
#include "ViewControllers/RechargeResultsViewController.h"
#include "ViewControllers/RegistrationViewController.h"
#include "ViewControllers/SearchViewController.h"
#include "ViewControllers/SettingViewController.h"
#include "ViewControllers/TradePasswordSetViewController.h"
#include "ViewControllers/TwoDirectoryViewController.h"
#include "ViewControllers/UnlockViewController.h"
#include "WelcomePageViewController.h"
#include "support/TestServices.h"

#include "ProcessFigures.h"
#include "SampleStationProcess.h"
#include "Series.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPixmapCache>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <algorithm>
#include <functional>
#include <malloc.h>

namespace {
constexpr double kGoalKiBPerWalk = 1.0;
constexpr int kLeastWalks = 60;
constexpr int kLeastRuns = 5;
// Enough for the later half to have a slope.
constexpr int kSmokeWalks = 4;

// The slope of the least squares line through (1, y1), (2, y2), ...
double slope(const QList<double>& values) {
    const qsizetype n = values.size();
    if (n < 2)
        return 0;
    const double meanX = (n + 1) / 2.0;
    double meanY = 0;
    for (double value : values)
        meanY += value / n;
    double numerator = 0;
    double denominator = 0;
    for (qsizetype i = 0; i < n; ++i) {
        numerator += (i + 1 - meanX) * (values.at(i) - meanY);
        denominator += (i + 1 - meanX) * (i + 1 - meanX);
    }
    return numerator / denominator;
}

struct Screen {
    const char* name;
    std::function<ViewController*()> make;
};

template <typename T> std::function<ViewController*()> plain() {
    return [] { return new T; };
}

// Every screen a user pushes from the main screen, with the sample station's data.
QList<Screen> screens() {
    return {
        {"about", plain<AboutViewController>()},
        {"account security", plain<AccountSecurityViewController>()},
        {"account funds", plain<AccountsViewController>()},
        {"add station", plain<AddStationViewController>()},
        {"change password", plain<ChangePasswordViewController>()},
        {"favourite categories", plain<CollectionDirectoryViewController>()},
        {"favourite products", plain<CollectionGoodsViewController>()},
        {"product",
         [] {
             auto* screen = new CommodityDetailedViewController;
             screen->ProductID = QStringLiteral("20001");
             return screen;
         }},
        {"category products",
         [] {
             auto* screen = new CommodityListViewController;
             screen->NavTitleStr = QStringLiteral("网易一卡通");
             screen->CategoryID = QStringLiteral("101");
             return screen;
         }},
        {"sub-categories",
         [] {
             auto* screen = new TwoDirectoryViewController;
             screen->NavTitleStr = QStringLiteral("游戏点卡");
             screen->CategoryID = QStringLiteral("1");
             return screen;
         }},
        {"feedback", plain<FeedbackViewController>()},
        {"gesture lock", plain<GesturePwdViewController>()},
        {"login", plain<LoginViewController>()},
        {"messages", plain<MessageViewController>()},
        {"fund movements", plain<MoneyDetailViewController>()},
        {"account data", plain<MyAccountViewController>()},
        {"registration", plain<RegistrationViewController>()},
        {"registration details",
         [] {
             auto* screen = new NewRegistrationViewController;
             screen->TypeNum = QStringLiteral("1");
             screen->Username = QStringLiteral("13812345678");
             screen->Password = QStringLiteral("secret12");
             return screen;
         }},
        {"trade password", plain<NewTradePasswordSetViewController>()},
        {"trade password switch", plain<TradePasswordSetViewController>()},
        {"notice",
         [] {
             auto* screen = new NoticeDetailsViewController;
             screen->DType = 0;
             screen->PID = QStringLiteral("301");
             screen->NavTitleText = QStringLiteral("公告详情");
             return screen;
         }},
        {"message",
         [] {
             auto* screen = new NoticeDetailsViewController;
             screen->DType = 1;
             screen->PID = QStringLiteral("5001");
             screen->NavTitleText = QStringLiteral("消息详情");
             return screen;
         }},
        {"orders", plain<OrderRecordViewController>()},
        {"order",
         [] {
             auto* screen = new OrderDetailsViewController;
             screen->OrderID = QStringLiteral("8001");
             screen->Status = QStringLiteral("交易成功");
             return screen;
         }},
        {"top-up", plain<PhoneRechargeViewController>()},
        {"top-up confirmation",
         [] {
             auto* screen = new PhoneRechargeEnterViewController;
             screen->PhoneNumber = QStringLiteral("13800138000");
             screen->RechargeAmount = QStringLiteral("50");
             return screen;
         }},
        {"push times", plain<PushSettingViewController>()},
        {"result",
         [] {
             auto* screen = new RechargeResultsViewController;
             screen->OrderID = QStringLiteral("8001");
             screen->isShowBtn = true;
             return screen;
         }},
        {"search", plain<SearchViewController>()},
        {"settings", plain<SettingViewController>()},
        {"unlock", plain<UnlockViewController>()},
        {"guide", plain<WelcomePageViewController>()},
    };
}

// Runs the event loop until done() holds or timeoutMs have passed.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    QElapsedTimer waited;
    waited.start();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || waited.elapsed() > timeoutMs)
            loop.quit();
    });
    poll.start(1);
    if (!done())
        loop.exec();
    return done();
}

// Until the screen's requests (and those their answers started) have ended, its alerts are closed, it has been
// drawn, and what it deleted is gone.
void settle(Window& window) {
    for (int round = 0; round < 5; ++round) {
        waitUntil([] { return HttpClient::callsInFlight() == 0; });
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->clickButtonAtIndex(std::max(0, alert->cancelButtonIndex()));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window.repaint();
        if (HttpClient::callsInFlight() == 0 && AlertView::visibleAlerts().isEmpty())
            return;
    }
}

struct Memory {
    qint64 residentKiB = 0;
    // Bytes in use on the heap (every arena), and mapped blocks.
    double heapKiB = 0;
};

// The memory once nothing of the walk is on its way and the allocator has returned what was freed.
Memory memoryAtRest() {
    waitUntil([] { return HttpClient::callsInFlight() == 0 && !HttpClient::readerBusy(); });
    malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    return {residentKiB(), double(info.uordblks + info.hblkhd) / 1024};
}

int run(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The time of each sample, beside it: what the client's or Qt's timers free shows at the same time in every run.
    QElapsedTimer running;
    running.start();
    // Qt's pixmap cache (the client's images and the style's pictures) holds at most its limit and drops pictures on
    // a timer of its own, a block of up to hundreds of KiB at a walk that depends on the machine's speed: left on, it
    // tilts the slope either way and hides nothing, as it cannot grow past its limit. Off, every image is made anew
    // each time it is drawn.
    QPixmapCache::setCacheLimit(0);
    int walks = kLeastWalks;
    const QStringList args = QApplication::arguments();
    if (const qsizetype at = args.indexOf(QStringLiteral("--walks")); at >= 0 && at + 1 < args.size())
        walks = std::max(kLeastWalks, args.at(at + 1).toInt());
    if (isSmokeRun(argc, argv))
        walks = kSmokeWalks;

    SampleStationProcess station;
    if (!station.start()) {
        std::printf("error: %s\n", qPrintable(station.error()));
        return 1;
    }
    // The station also answers the station directory (the add-station screen asks it).
    qputenv("CARDCLIENT_DIRECTORY_HOST", QStringLiteral("127.0.0.1:%1").arg(station.port()).toLatin1());
    // Fake facilities but the real clock (timers run out as in the application) and the real image loader.
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
    TestServices services;
    SystemClock clock;
    NetworkImageLoader images;
    Services::Set set = Services::current();
    set.clock = &clock;
    set.imageLoader = &images;
    Services::install(set);
    // The toolkit's delays too (toasts, overlays, banners): on the test services' manual clock they would never run
    // and would pile up there.
    Clock* const toolkitClock = ToolkitClock::install(&clock);
    const auto restoreToolkitClock = qScopeGuard([toolkitClock] { ToolkitClock::install(toolkitClock); });

    DataModel* model = DataModel::shareDataSource();
    model->DomainName = QStringLiteral("127.0.0.1:%1").arg(station.port());
    bool loggedIn = false;
    QObject context;
    Request::UserLoginWithUserName(QStringLiteral("demo"), QStringLiteral("demo123"), Services::deviceId().identifier(),
                                   QString(),
                                   RequestCompletion(&context, [&](const QJsonObject* answer, const RequestError*) {
                                       const auto login = answer ? LoginAnswer::record(*answer) : std::nullopt;
                                       if (login)
                                           model->logIn(*login);
                                       loggedIn = login.has_value();
                                   }));
    waitUntil([] { return HttpClient::callsInFlight() == 0; });
    if (!loggedIn) {
        std::printf("error: the sample station refused the sample customer's login\n");
        return 1;
    }

    Window window;
    auto* main = new RootViewController;
    window.setRootViewController(main);
    window.show();
    settle(window);
    const QList<Screen> walk = screens();
    int opened = 0;
    const auto walkOnce = [&] {
        for (int tab = 0; tab < main->viewControllers().size(); ++tab) {
            main->setSelectedIndex(tab);
            settle(window);
        }
        main->setSelectedIndex(0);
        auto* navigation = qobject_cast<NavigationController*>(main->selectedViewController());
        for (const Screen& screen : walk) {
            navigation->pushViewController(screen.make(), false);
            settle(window);
            ++opened;
            navigation->popToRootViewController(false);
            settle(window);
        }
        // Overlays that end on a timer (toasts, text overlays) have ended.
        waitUntil([] { return false; }, 1500);
        settle(window);
        // The in-memory secure store logs every operation for the tests; that log is not the client's memory.
        services.secureStore().operations.clear();
    };

    const Memory start = memoryAtRest();
    walkOnce();
    const Memory warm = memoryAtRest();
    std::printf("BenchScreenWalk: %lld screens a walk (4 tabs and every pushed screen), against the sample station\n",
                qlonglong(walk.size()) + 4);
    std::printf("first walk (fills what is filled once): resident %+.2f MiB, heap %+.2f MiB\n",
                double(warm.residentKiB - start.residentKiB) / 1024, (warm.heapKiB - start.heapKiB) / 1024);
    Memory before = warm;
    QList<double> heap;
    for (int i = 1; i <= walks; ++i) {
        walkOnce();
        const Memory after = memoryAtRest();
        heap.append(after.heapKiB);
        std::printf("walk %2d (at %3lld s): resident %+.2f MiB, heap %+.1f KiB\n", i, running.elapsed() / 1000,
                    double(after.residentKiB - before.residentKiB) / 1024, after.heapKiB - before.heapKiB);
        std::fflush(stdout);
        before = after;
    }
    const double residentMiB = double(before.residentKiB - warm.residentKiB) / 1024;
    const double heapMiB = (before.heapKiB - warm.heapKiB) / 1024;
    const qsizetype laterFrom = heap.size() / 2;
    const double heapSlope = slope(heap.mid(laterFrom));
    std::printf("%d walks after the first: heap %+.2f KiB a walk (slope over walks %lld-%d), %+.2f MiB in all; "
                "resident %+.2f MiB\n",
                walks, heapSlope, qlonglong(laterFrom) + 1, walks, heapMiB, residentMiB);
    std::printf("growth resident_mib=%.3f heap_mib=%.3f heap_kib_per_walk=%.3f\n", residentMiB, heapMiB, heapSlope);
    if (opened != (walks + 1) * walk.size()) {
        std::printf("FAILED: not every screen was opened\n");
        return 1;
    }
    return 0;
}
} // namespace

// Runs the walk in fresh processes and prints the median growth; non-zero when a run failed or, unless this is a
// smoke run, when the heap grows steadily.
int runAll(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const bool smoke = isSmokeRun(argc, argv);
    const int runs = runsFromArguments(argc, argv, kLeastRuns, kLeastRuns);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const qsizetype at = arguments.indexOf(QStringLiteral("--runs"));
    if (at >= 0)
        arguments.remove(at, std::min<qsizetype>(2, arguments.size() - at));
    arguments.append(QStringLiteral("--one-run"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // glibc's per-thread caches off (see above), after whatever else the caller tunes.
    QString tunables = environment.value(QStringLiteral("GLIBC_TUNABLES"));
    if (!tunables.isEmpty())
        tunables += QLatin1Char(':');
    environment.insert(QStringLiteral("GLIBC_TUNABLES"), tunables + QStringLiteral("glibc.malloc.tcache_count=0"));
    Series resident;
    Series heap;
    Series heapSlope;
    static const QRegularExpression growth(
        QStringLiteral("growth resident_mib=(\\S+) heap_mib=(\\S+) heap_kib_per_walk=(\\S+)"));
    for (int i = 1; i <= runs; ++i) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QCoreApplication::applicationFilePath(), arguments);
        const bool finished = process.waitForFinished(30 * 60 * 1000);
        const QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
        const QRegularExpressionMatch match = growth.match(output);
        if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || !match.hasMatch()) {
            std::printf("FAILED: run %d did not complete:\n%s\n", i, qPrintable(output));
            return 1;
        }
        resident.add(match.captured(1).toDouble());
        heap.add(match.captured(2).toDouble());
        heapSlope.add(match.captured(3).toDouble());
        std::printf("run %d: heap %+.2f KiB a walk (later half); over the walks after the first: heap %+.2f MiB, "
                    "resident %+.2f MiB\n",
                    i, heapSlope.at(i - 1), heap.at(i - 1), resident.at(i - 1));
        std::fflush(stdout);
    }
    const bool met = heapSlope.median() <= kGoalKiBPerWalk;
    std::printf("BenchScreenWalk, %d runs, median (min-max): heap growth %s KiB a walk (slope over the later half of "
                "the walks after the first); over those walks: heap %s MiB, resident %s MiB; goal: no steady growth, "
                "at most %.0f KiB a walk: %s\n",
                runs, heapSlope.text(2).c_str(), heap.text(2).c_str(), resident.text(2).c_str(), kGoalKiBPerWalk,
                goalVerdict(met, !smoke));
    return met || smoke ? 0 : 1;
}

int main(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--one-run")
            return run(argc, argv);
    }
    return runAll(argc, argv);
}
