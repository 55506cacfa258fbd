// The purchase screen against the sample station: the time from opening the screen to its template page having
// loaded, first in a fresh process (the web engine starts with it) and then once more in the same process, and the
// resident memory before the screen opens and after it has loaded its page twice. Beside it, in the same run, Qt's
// own floor: a bare web view loading the same page in a fresh process, without the screen or the buy information.
//
//   BenchCommodityBuy [--runs N]
//
// The benchmark starts the sample station (next to it in the build tree, or $CARDCLIENT_SAMPLE_STATION) and runs
// itself 2 x N times as a fresh process, alternating screen and bare view. Without a display they draw offscreen.
#include "DataModel/DataModel.h"
#include "Request/LoginAnswer.h"
#include "Request/Request.h"
#include "Ui/NavigationController.h"
#include "Ui/WebView.h"
#include "Ui/Window.h"
#include "ViewControllers/CommodityBuyViewController.h"
#include "support/TestServices.h"
#include "SampleStationProcess.h"

#include "ProcessFigures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {
const char* kPortEnv = "BENCH_COMMODITY_BUY_PORT";
// A product of the sample station with a game-account template page.
const QString kProductID = QStringLiteral("20002");
constexpr int kWaitMs = 60000;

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
    return QTest::qWaitFor([&] { return done; }, kWaitMs) && model->UserIsLogin;
}

// Opens what is measured and returns the milliseconds until its page has loaded, or -1.
double openPage(bool screen, NavigationController* navigation, const QString& station) {
    QElapsedTimer timer;
    WebView* view = nullptr;
    timer.start();
    if (screen) {
        auto* buy = new CommodityBuyViewController;
        buy->ProductID = kProductID;
        navigation->pushViewController(buy, false);
        // The screen builds its view (and its web view) as it appears.
        if (!QTest::qWaitFor([buy] { return buy->isViewLoaded(); }, kWaitMs))
            return -1;
        view = buy->webView;
    } else {
        auto* bare = new ViewController;
        navigation->pushViewController(bare, false);
        view = new WebView(bare);
        view->setGeometry(0, 80, bare->width(), bare->height() - 144);
        view->show();
        view->loadRequest(
            QUrl(QStringLiteral("http://%1/openapi/GameBuy/GameTemplate.aspx?CustomerID=%2&ProductID=%3")
                     .arg(station, DataModel::shareDataSource()->CustomerID.value_or(QString()), kProductID)));
    }
    bool loaded = false;
    QObject::connect(view, &WebView::loadFinished, view, [&loaded](bool ok) { loaded = loaded || ok; });
    if (!QTest::qWaitFor([&] { return loaded; }, kWaitMs))
        return -1;
    return double(timer.nsecsElapsed()) / 1e6;
}

int runClient(int argc, char* argv[], bool screen) {
    QApplication app(argc, argv);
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
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    QTest::qWait(100);

    const qint64 before = residentKiB();
    const double cold = openPage(screen, navigation, station);
    navigation->popViewController(false);
    QTest::qWait(100);
    const double warm = openPage(screen, navigation, station);
    const qint64 after = residentKiB();
    if (cold < 0 || warm < 0) {
        std::printf("error: the template page did not load\n");
        return 1;
    }
    std::printf("cold_ms=%.1f warm_ms=%.1f rss_before_kib=%lld rss_after_kib=%lld\n", cold, warm, before, after);
    return 0;
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

struct Figures {
    QList<double> cold, warm, before, after;
};

int runBenchmark(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    int runs = 3;
    const QStringList args = QCoreApplication::arguments();
    if (const qsizetype at = args.indexOf(QStringLiteral("--runs")); at >= 0 && at + 1 < args.size())
        runs = std::max(1, args.at(at + 1).toInt());

    SampleStationProcess station;
    if (!station.start()) {
        std::printf("error: %s\n", qPrintable(station.error()));
        return 1;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kPortEnv), QString::number(station.port()));
    if (!environment.contains(QStringLiteral("DISPLAY")) && !environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    static const QRegularExpression pattern(
        QStringLiteral("cold_ms=([\\d.]+) warm_ms=([\\d.]+) rss_before_kib=(\\d+) rss_after_kib=(\\d+)"));
    Figures screen;
    Figures bare;
    int status = 0;
    for (int run = 0; run < runs; ++run) {
        for (const bool isScreen : {true, false}) {
            QProcess client;
            client.setProcessEnvironment(environment);
            client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            client.start(QCoreApplication::applicationFilePath(),
                         {isScreen ? QStringLiteral("--screen") : QStringLiteral("--bare")});
            client.waitForFinished(kWaitMs * 3);
            const QString line = QString::fromLatin1(client.readAllStandardOutput()).trimmed();
            std::printf("run %d %s: %s\n", run + 1, isScreen ? "purchase screen" : "bare web view", qPrintable(line));
            const QRegularExpressionMatch match = pattern.match(line);
            if (client.exitCode() != 0 || !match.hasMatch()) {
                status = 1;
                continue;
            }
            Figures& figures = isScreen ? screen : bare;
            figures.cold.append(match.captured(1).toDouble());
            figures.warm.append(match.captured(2).toDouble());
            figures.before.append(match.captured(3).toDouble() / 1024);
            figures.after.append(match.captured(4).toDouble() / 1024);
        }
    }
    if (!screen.cold.isEmpty() && !bare.cold.isEmpty()) {
        std::printf("median of %d runs          first open   second open   resident before -> after\n", runs);
        std::printf("purchase screen            %8.1f ms   %8.1f ms   %6.1f MiB -> %6.1f MiB\n", median(screen.cold),
                    median(screen.warm), median(screen.before), median(screen.after));
        std::printf("bare web view (Qt floor)   %8.1f ms   %8.1f ms   %6.1f MiB -> %6.1f MiB\n", median(bare.cold),
                    median(bare.warm), median(bare.before), median(bare.after));
        std::printf("ratio screen / floor       %8.2f      %8.2f      %6.2f     -> %6.2f\n",
                    median(screen.cold) / median(bare.cold), median(screen.warm) / median(bare.warm),
                    median(screen.before) / median(bare.before), median(screen.after) / median(bare.after));
    }
    return status;
}
} // namespace

int main(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--screen") == 0 || qstrcmp(argv[i], "--bare") == 0)
            return runClient(argc, argv, qstrcmp(argv[i], "--screen") == 0);
    }
    return runBenchmark(argc, argv);
}
