// The purchase screen against the sample station, opened as a customer opens it: a tap on a "购买" button pushes
// the screen with its slide, the screen asks the station for the product and its web view loads the template page
// with the real engine plugin. Timed in a fresh process (the web engine starts with the first open) and once more in
// the same process: the time from the tap to the page having loaded; for the first open also the time from the tap
// to the first frame drawn after it, and the longest stand-still of the event loop while it ran (no frame, no turn
// of the spinner); the whole process, from being started to its first page loaded; and the resident memory before
// the screen opens and after it has loaded its page twice. Beside it, in the same run, two floors that do the same
// with plain Qt (bench/bare/BareOpen.h): BareWebView, which links Qt WebEngine (its libraries load before main()),
// and BarePluginWebView, which loads a library with the engine when its page opens, as the client loads its plugin.
// The waits are event loops woken by the load's end, as the screen itself is.
//
//   BenchCommodityBuy [--runs N]   (N at least 7)
//
// The benchmark starts the sample station (next to it in the build tree, or $CARDCLIENT_SAMPLE_STATION) and runs
// itself and the two floors N times each as fresh processes, taking turns, the order rotating from round to round.
// The whole process is the time from being started to main(), from main() to the window's first paint, and the first
// open: the client's log-in at the station, which no floor has, and the pauses between the steps are left out.
// Without a display they draw offscreen. Run as root, the web engine starts only without its sandbox
// (QTWEBENGINE_DISABLE_SANDBOX=1); the benchmark says so and stops rather than printing figures of a program that could
// not load the page.
#include "DataModel/DataModel.h"
#include "Request/LoginAnswer.h"
#include "Request/Request.h"
#include "Ui/NavigationController.h"
#include "Ui/WebEngineLoader.h"
#include "Ui/WebView.h"
#include "Ui/Window.h"
#include "ViewControllers/CommodityBuyViewController.h"
#include "support/TestServices.h"

#include "ProcessFigures.h"
#include "SampleStationProcess.h"
#include "Series.h"
#include "StandStill.h"

#include <QApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <cstdio>
#include <map>

namespace {
const char* kPortEnv = "BENCH_COMMODITY_BUY_PORT";
const char* kStartedEnv = "BENCH_PROCESS_STARTED_NS";
// A product of the sample station with a game-account template page, and its customer.
const QString kProductID = QStringLiteral("20002");
const QString kTemplatePath = QStringLiteral("/openapi/GameBuy/GameTemplate.aspx");
constexpr int kWaitMs = 60000;

// Runs an event loop until done() holds after an event, or the time is up; true when done.
bool waitFor(const std::function<bool()>& done, int timeoutMs = kWaitMs) {
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(timeoutMs);
    while (!done() && timeout.isActive())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

void settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Logs the sample customer in, as the login screen would.
bool logIn(const QString& station) {
    DataModel* model = DataModel::shareDataSource();
    model->DomainName = station;
    bool done = false;
    Request::UserLoginWithUserName(QStringLiteral("demo"), QStringLiteral("demo123"), QStringLiteral("bench"),
                                   QString(),
                                   RequestCompletion(qApp, [&](const QJsonObject* answer, const RequestError*) {
                                       if (const auto login = answer ? LoginAnswer::record(*answer) : std::nullopt)
                                           model->logIn(*login);
                                       done = true;
                                   }));
    return waitFor([&] { return done; }) && model->UserIsLogin;
}

struct Open {
    double ms = -1;
    double firstPaintMs = -1;
    double standStillMs = -1;
};

// Taps the "购买" button and measures the purchase screen's open until its template page has loaded.
Open openScreen(NavigationController* navigation, QPushButton* buy) {
    Open open;
    StandStill standStill;
    standStill.start();
    // The slide's first frame: the first paint of the screen sliding in.
    FirstPaintAfter paint(&monotonicNs, FirstPaintAfter::inside("CommodityBuyViewController"));
    const qint64 start = monotonicNs();
    buy->click();
    auto* screen = qobject_cast<CommodityBuyViewController*>(navigation->topViewController());
    if (!screen || !screen->webView)
        return open;
    bool loaded = false;
    QObject::connect(screen->webView, &WebView::loadFinished, screen, [&loaded, screen](bool ok) {
        loaded = loaded || (ok && screen->webView->url().path() == kTemplatePath);
    });
    const bool done = waitFor([&] { return loaded; });
    const qint64 end = monotonicNs();
    open.standStillMs = standStill.stop();
    if (!done)
        return open;
    open.ms = double(end - start) / 1e6;
    open.firstPaintMs = paint.paintedAt() ? double(paint.paintedAt() - start) / 1e6 : -1;
    return open;
}

int runScreen(int argc, char* argv[], qint64 mainStartNs, double mainMs) {
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("cardclient.*=false"));
    TestServices services;
    // The screen the customer taps "购买" on.
    auto* list = new ViewController;
    auto* buy = new QPushButton(QStringLiteral("购买"), list);
    buy->setGeometry(200, 100, 80, 40);
    auto* navigation = new NavigationController(list);
    QObject::connect(buy, &QPushButton::clicked, list,
                     [list] { CommodityBuyViewController::openFrom(list, kProductID); });
    Window window;
    window.setRootViewController(navigation);
    double setupMs = -1;
    {
        FirstPaintAfter paint(&monotonicNs, [](const QWidget*) { return true; });
        window.show();
        waitFor([&] { return paint.paintedAt() != 0; });
        setupMs = double(paint.paintedAt() - mainStartNs) / 1e6;
    }
    const QString station = QStringLiteral("127.0.0.1:%1").arg(qEnvironmentVariable(kPortEnv));
    if (!logIn(station)) {
        std::printf("error: no login at the sample station\n");
        return 1;
    }
    settle(100);

    const qint64 before = residentKiB();
    const Open cold = openScreen(navigation, buy);
    navigation->popViewController(false);
    settle(100);
    const Open warm = openScreen(navigation, buy);
    const qint64 after = residentKiB();
    if (cold.ms < 0 || warm.ms < 0) {
        std::printf("error: the template page did not load\n");
        return 1;
    }
    std::printf("customer=%s cold_ms=%.1f warm_ms=%.1f stall_ms=%.1f frame_ms=%.1f rss_before_kib=%lld "
                "rss_after_kib=%lld main_ms=%.1f setup_ms=%.1f\n",
                qPrintable(DataModel::shareDataSource()->CustomerID.value_or(QString())), cold.ms, warm.ms,
                cold.standStillMs, cold.firstPaintMs, before, after, mainMs, setupMs);
    return 0;
}

// The figures of one program, run after run, by name: cold, warm, stall, frame, before, after, main, setup, whole.
using Figures = std::map<std::string, Series>;

// Why the web engine cannot start here, or an empty text.
QString engineObstacle() {
    if (WebEngineLoader::sandboxRefusesRoot())
        return QStringLiteral("running as root, the web engine does not start with its sandbox: run with "
                              "QTWEBENGINE_DISABLE_SANDBOX=1");
    return {};
}

// Runs one measured program and reads its figures; on failure prints what it said and returns false.
bool runOnce(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
             const char* what, int run, Figures& figures, QString* customer) {
    static const QRegularExpression pattern(
        QStringLiteral("(?:customer=(\\S*) )?cold_ms=([\\d.]+) warm_ms=([\\d.]+) stall_ms=(-?[\\d.]+) "
                       "frame_ms=(-?[\\d.]+) rss_before_kib=(\\d+) rss_after_kib=(\\d+) main_ms=(-?[\\d.]+) "
                       "setup_ms=(-?[\\d.]+)"));
    QProcess process;
    QProcessEnvironment started = environment;
    started.insert(QString::fromLatin1(kStartedEnv), QString::number(monotonicNs()));
    process.setProcessEnvironment(started);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(kWaitMs * 3);
    const QString output = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    const QRegularExpressionMatch match = pattern.match(output);
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || !match.hasMatch()) {
        if (!finished)
            process.kill();
        std::printf("error: run %d, %s: %s (exit %s %d)\n", run, what,
                    output.isEmpty() ? "no figures" : qPrintable(output),
                    !finished                                     ? "timed out,"
                    : process.exitStatus() == QProcess::CrashExit ? "crashed,"
                                                                  : "code",
                    process.exitCode());
        const QStringList errors = QString::fromLocal8Bit(process.readAllStandardError()).trimmed().split('\n');
        for (const QString& line : errors.mid(std::max<qsizetype>(0, errors.size() - 8)))
            std::printf("    %s\n", qPrintable(line));
        return false;
    }
    if (customer)
        *customer = match.captured(1);
    const double cold = match.captured(2).toDouble();
    const double mainMs = match.captured(8).toDouble();
    const double setupMs = match.captured(9).toDouble();
    figures["cold"].add(cold);
    figures["warm"].add(match.captured(3).toDouble());
    figures["stall"].add(match.captured(4).toDouble());
    figures["frame"].add(match.captured(5).toDouble());
    figures["before"].add(match.captured(6).toDouble() / 1024);
    figures["after"].add(match.captured(7).toDouble() / 1024);
    figures["main"].add(mainMs);
    figures["setup"].add(setupMs);
    // setup_ms runs from main(); main_ms is -1 when the start time was not handed over.
    figures["whole"].add(qMax(0.0, mainMs) + setupMs + cold);
    std::printf("run %d %-20s first %7.1f ms (stand-still %6.1f ms), second %7.1f ms\n", run, what, cold,
                match.captured(4).toDouble(), match.captured(3).toDouble());
    return true;
}

int runBenchmark(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int runs = runsFromArguments(argc, argv);
    if (const QString obstacle = engineObstacle(); !obstacle.isEmpty()) {
        std::printf("error: %s\n", qPrintable(obstacle));
        return 1;
    }
    const QString bareWebView = QCoreApplication::applicationDirPath() + QStringLiteral("/BareWebView");
    const QString barePlugin = QCoreApplication::applicationDirPath() + QStringLiteral("/BarePluginWebView");
    for (const QString& floor : {bareWebView, barePlugin}) {
        if (!QFile::exists(floor)) {
            std::printf("error: %s not found (build the BenchCommodityBuy target's floors)\n", qPrintable(floor));
            return 1;
        }
    }

    SampleStationProcess station;
    if (!station.start()) {
        std::printf("error: %s\n", qPrintable(station.error()));
        return 1;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kPortEnv), QString::number(station.port()));
    if (!environment.contains(QStringLiteral("DISPLAY")) && !environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    Figures screen;
    Figures linked;
    Figures plugin;
    // The floors load the page the screen loaded: the product's template page, asked for by the logged-in customer.
    // The screen runs first in the first round, to learn the customer; then the order rotates.
    QString page;
    for (int run = 1; run <= runs; ++run) {
        auto runScreenOnce = [&] {
            QString customer;
            if (!runOnce(QCoreApplication::applicationFilePath(), {QStringLiteral("--screen")}, environment,
                         "purchase screen", run, screen, &customer))
                return false;
            page = QStringLiteral("http://127.0.0.1:%1%2?CustomerID=%3&ProductID=%4")
                       .arg(QString::number(station.port()), kTemplatePath, customer, kProductID);
            return true;
        };
        auto runLinked = [&] { return runOnce(bareWebView, {page}, environment, "BareWebView", run, linked, nullptr); };
        auto runPlugin = [&] {
            return runOnce(barePlugin, {page}, environment, "BarePluginWebView", run, plugin, nullptr);
        };
        const std::function<bool()> order[3][3] = {{runScreenOnce, runLinked, runPlugin},
                                                   {runLinked, runPlugin, runScreenOnce},
                                                   {runPlugin, runScreenOnce, runLinked}};
        for (const std::function<bool()>& step : order[(run - 1) % 3]) {
            if (!step())
                return 1;
        }
    }

    std::printf("platform %s; median (min-max) of %d runs, ms unless said\n",
                qPrintable(environment.value(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"))), runs);
    const std::pair<const char*, Figures*> programs[] = {
        {"purchase screen", &screen}, {"BareWebView", &linked}, {"BarePluginWebView", &plugin}};
    std::printf("%-20s %-22s %-22s %-22s %-22s %-22s %s\n", "", "whole process", "first open", "longest stand-still",
                "first frame", "second open", "resident MiB before -> after");
    for (const auto& [name, f] : programs)
        std::printf("%-20s %-22s %-22s %-22s %-22s %-22s %.1f -> %.1f\n", name, (*f)["whole"].text().c_str(),
                    (*f)["cold"].text().c_str(), (*f)["stall"].text().c_str(), (*f)["frame"].text().c_str(),
                    (*f)["warm"].text().c_str(), (*f)["before"].median(), (*f)["after"].median());
    std::printf("  of which start to main(): %s / %s / %s; main() to the window's first paint: %s / %s / %s\n",
                screen["main"].text().c_str(), linked["main"].text().c_str(), plugin["main"].text().c_str(),
                screen["setup"].text().c_str(), linked["setup"].text().c_str(), plugin["setup"].text().c_str());
    // Ratios run by run: each round ran its programs back to back on the same machine.
    auto ratio = [&](const char* figure, Figures& floor) {
        Series series;
        for (qsizetype i = 0; i < screen[figure].size(); ++i)
            series.add(screen[figure].at(i) / floor[figure].at(i));
        return series;
    };
    for (const auto& [name, floor] : {std::pair{"BareWebView", &linked}, std::pair{"BarePluginWebView", &plugin}})
        std::printf("ratio screen / %-18s whole %s, first open %s, second open %s\n", name,
                    ratio("whole", *floor).text(2).c_str(), ratio("cold", *floor).text(2).c_str(),
                    ratio("warm", *floor).text(2).c_str());
    std::printf("The first open's first frame is the slide's, on the client (the time from the tap on \"购买\"); on "
                "the floors it is the first paint after the view is made.\n");
    std::printf("Goal: no stand-still of the first open over 100 ms on a quiet machine (%s here: %s).\n",
                goalVerdict(screen["stall"].max() <= 100, !isSmokeRun(argc, argv)), screen["stall"].text().c_str());
    return 0;
}
} // namespace

int main(int argc, char* argv[]) {
    const double mainMs = msSinceStartedAt(kStartedEnv);
    const qint64 mainStartNs = monotonicNs();
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--screen") == 0)
            return runScreen(argc, argv, mainStartNs, mainMs);
    }
    return runBenchmark(argc, argv);
}
