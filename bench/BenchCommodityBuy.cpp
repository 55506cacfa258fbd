// The purchase screen against the sample station: the time from opening the screen to its template page having
// loaded, first in a fresh process (the web engine starts with it) and then once more in the same process, and the
// resident memory before the screen opens and after it has loaded its page twice. Beside it, in the same run, Qt's
// own floor: BareWebView, a plain QWebEngineView program that loads the same page from the same station, also twice
// in a fresh process. The waits are event loops woken by the load's end, as the screen itself is.
//
//   BenchCommodityBuy [--runs N]   (N at least 7)
//
// The benchmark starts the sample station (next to it in the build tree, or $CARDCLIENT_SAMPLE_STATION) and runs
// itself and BareWebView N times each as fresh processes, taking turns. Beside the figures it prints how long each
// program took from being started to its main(): BareWebView links Qt WebEngine, so the engine's libraries load there,
// before its clock starts; the client loads them from its engine plugin when the screen opens, inside its first open.
// Without a display they draw offscreen. Run as root, the web engine starts only without its sandbox
// (QTWEBENGINE_DISABLE_SANDBOX=1); the benchmark says so and stops rather than printing figures of a program that could
// not load the page.
#include "DataModel/DataModel.h"
#include "Request/LoginAnswer.h"
#include "Request/Request.h"
#include "Ui/NavigationController.h"
#include "Ui/WebView.h"
#include "Ui/Window.h"
#include "ViewControllers/CommodityBuyViewController.h"
#include "support/TestServices.h"

#include "ProcessFigures.h"
#include "SampleStationProcess.h"
#include "Series.h"

#include <QApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <cstdio>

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

// Opens the purchase screen and returns the milliseconds until its template page has loaded, or -1.
double openScreen(NavigationController* navigation) {
    const qint64 start = monotonicNs();
    auto* buy = new CommodityBuyViewController;
    buy->ProductID = kProductID;
    // The screen builds its view, its web view included, as it is pushed; the page loads once the station has
    // answered the screen's question about the product.
    navigation->pushViewController(buy, false);
    if (!buy->webView)
        return -1;
    bool loaded = false;
    QObject::connect(buy->webView, &WebView::loadFinished, buy, [&loaded, buy](bool ok) {
        loaded = loaded || (ok && buy->webView->url().path() == kTemplatePath);
    });
    if (!waitFor([&] { return loaded; }))
        return -1;
    return double(monotonicNs() - start) / 1e6;
}

int runScreen(int argc, char* argv[], double mainMs) {
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("cardclient.*=false"));
    TestServices services;
    const QString station = QStringLiteral("127.0.0.1:%1").arg(qEnvironmentVariable(kPortEnv));
    if (!logIn(station)) {
        std::printf("error: no login at the sample station\n");
        return 1;
    }
    Window window;
    auto* navigation = new NavigationController(new ViewController);
    window.setRootViewController(navigation);
    window.show();
    settle(100);

    const qint64 before = residentKiB();
    const double cold = openScreen(navigation);
    navigation->popViewController(false);
    settle(100);
    const double warm = openScreen(navigation);
    const qint64 after = residentKiB();
    if (cold < 0 || warm < 0) {
        std::printf("error: the template page did not load\n");
        return 1;
    }
    std::printf("customer=%s cold_ms=%.1f warm_ms=%.1f rss_before_kib=%lld rss_after_kib=%lld main_ms=%.1f\n",
                qPrintable(DataModel::shareDataSource()->CustomerID.value_or(QString())), cold, warm, before, after,
                mainMs);
    return 0;
}

struct Figures {
    Series cold, warm, before, after, toMain;
};

// Why the web engine cannot start here, or an empty text.
QString engineObstacle() {
    if (WebView::sandboxRefusesRoot())
        return QStringLiteral("running as root, the web engine does not start with its sandbox: run with "
                              "QTWEBENGINE_DISABLE_SANDBOX=1");
    return {};
}

// Runs one measured program and reads its figures; on failure prints what it said and returns false.
bool runOnce(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
             const char* what, int run, Figures& figures, QString* customer) {
    static const QRegularExpression pattern(QStringLiteral(
        "(?:customer=(\\S*) )?cold_ms=([\\d.]+) warm_ms=([\\d.]+) rss_before_kib=(\\d+) rss_after_kib=(\\d+) "
        "main_ms=(-?[\\d.]+)"));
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
    figures.cold.add(match.captured(2).toDouble());
    figures.warm.add(match.captured(3).toDouble());
    figures.before.add(match.captured(4).toDouble() / 1024);
    figures.after.add(match.captured(5).toDouble() / 1024);
    figures.toMain.add(match.captured(6).toDouble());
    std::printf("run %d %-16s first %7.1f ms, second %7.1f ms\n", run, what, match.captured(2).toDouble(),
                match.captured(3).toDouble());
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
    if (!QFile::exists(bareWebView)) {
        std::printf("error: %s not found (build the BareWebView target)\n", qPrintable(bareWebView));
        return 1;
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
    Figures bare;
    for (int run = 1; run <= runs; ++run) {
        QString customer;
        if (!runOnce(QCoreApplication::applicationFilePath(), {QStringLiteral("--screen")}, environment,
                     "purchase screen", run, screen, &customer))
            return 1;
        // The page the screen loaded: the product's template page, asked for by the logged-in customer.
        const QString page = QStringLiteral("http://127.0.0.1:%1%2?CustomerID=%3&ProductID=%4")
                                 .arg(QString::number(station.port()), kTemplatePath, customer, kProductID);
        if (!runOnce(bareWebView, {page}, environment, "QWebEngineView", run, bare, nullptr))
            return 1;
    }
    std::printf("platform %s; median (min-max) of %d runs\n",
                qPrintable(environment.value(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"))), runs);
    std::printf("%-26s %-24s %-24s %s\n", "", "first open, ms", "second open, ms", "resident MiB before -> after");
    for (const auto& [name, f] : {std::pair{"purchase screen", &screen}, std::pair{"QWebEngineView (floor)", &bare}})
        std::printf("%-26s %-24s %-24s %.1f -> %.1f\n", name, f->cold.text().c_str(), f->warm.text().c_str(),
                    f->before.median(), f->after.median());
    Series coldRatio;
    Series warmRatio;
    for (qsizetype i = 0; i < screen.cold.size(); ++i) {
        // Ratios run by run: each pair ran back to back on the same machine.
        coldRatio.add(screen.cold.at(i) / bare.cold.at(i));
        warmRatio.add(screen.warm.at(i) / bare.warm.at(i));
    }
    std::printf("%-26s %-24s %-24s %.2f -> %.2f\n", "ratio screen / floor", coldRatio.text(2).c_str(),
                warmRatio.text(2).c_str(), screen.before.median() / bare.before.median(),
                screen.after.median() / bare.after.median());
    std::printf("process start to main(), ms: purchase screen's program %s, QWebEngineView program %s (the floor's "
                "web engine libraries load there, before its first open is timed; the screen loads them inside it)\n",
                screen.toMain.text().c_str(), bare.toMain.text().c_str());
    std::printf("Goals: first open at most 1.2 times the floor (%s), second at most 1.1 times (%s).\n",
                coldRatio.median() <= 1.2 ? "met" : "NOT met", warmRatio.median() <= 1.1 ? "met" : "NOT met");
    return 0;
}
} // namespace

int main(int argc, char* argv[]) {
    const double mainMs = msSinceStartedAt(kStartedEnv);
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--screen") == 0)
            return runScreen(argc, argv, mainMs);
    }
    return runBenchmark(argc, argv);
}
