// Start-up of the client against the sample station: the time from process start to the first screen drawn and to
// the main screen after the automatic login, the resident memory at those points, and a check that the web engine
// has not been started; beside it, in the same run, the floor Qt itself sets: BareWindow (built next to this
// benchmark) starting, showing a window of the same size and painting it once. The ratios client / bare are printed
// against the goal (first screen at most 1.3 times, resident memory at most 1.5 times).
//
//   BenchStartup [--runs N]
//
// The benchmark starts the sample station (next to it in the build tree, or $CARDCLIENT_SAMPLE_STATION), then runs
// the bare window and itself as a fresh client process in turn, N times each, every process measuring from the
// moment it was started. Without a display both draw offscreen.
#include "AppDelegate.h"
#include "DataModel/DataModel.h"
#include "Platform/Services.h"
#include "Platform/SettingsStore.h"
#include "RootViewController.h"
#include "Ui/Window.h"
#include "support/TestServices.h"

#include "ProcessFigures.h"
#include "SampleStationProcess.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {
const char* kStartEnv = "BENCH_STARTUP_SPAWNED_NS";
const char* kSettingsEnv = "BENCH_STARTUP_SETTINGS";

// The web engine runs a helper process and threads of its own once it has been started.
QStringList webEngineTraces() {
    QStringList traces;
    const QString self = QString::number(getpid());
    const QStringList threads = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& thread : threads) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(thread));
        if (comm.open(QIODevice::ReadOnly)) {
            const QString name = QString::fromLatin1(comm.readAll()).trimmed();
            if (name.startsWith(QLatin1String("Chrome")) || name.startsWith(QLatin1String("CrBrowser")))
                traces.append(QStringLiteral("thread ") + name);
        }
    }
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : processes) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromLatin1(stat.readAll());
        const qsizetype close = text.lastIndexOf(QLatin1Char(')'));
        const QString name = text.mid(text.indexOf(QLatin1Char('(')) + 1, close - text.indexOf(QLatin1Char('(')) - 1);
        const QString parent = text.mid(close + 2).section(QLatin1Char(' '), 1, 1);
        if (parent == self && name.contains(QLatin1String("WebEngine")))
            traces.append(QStringLiteral("process ") + name);
    }
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget->inherits("QWebEngineView"))
            traces.append(QStringLiteral("a web view"));
    }
    return traces;
}

// Watches for the first paint of the window's content and of the main screen.
class PaintWatch : public QObject {
public:
    qint64 firstPaintNs = 0;
    qint64 firstRssKiB = 0;
    qint64 mainPaintNs = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint)
            return false;
        Window* window = Window::keyWindow();
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!window || !widget || !window->isAncestorOf(widget))
            return false;
        if (!firstPaintNs) {
            firstPaintNs = monotonicNs();
            firstRssKiB = residentKiB();
        }
        if (!mainPaintNs && qobject_cast<RootViewController*>(window->rootViewController()) &&
            window->rootViewController()->isAncestorOf(widget))
            mainPaintNs = monotonicNs();
        return false;
    }
};

// One client process: launches as the application does, with the credentials of the sample customer saved.
int runClient(int argc, char* argv[]) {
    const qint64 spawnedNs = qEnvironmentVariableIsSet(kStartEnv) ? qgetenv(kStartEnv).toLongLong() : monotonicNs();
    QApplication app(argc, argv);
    PaintWatch watch;
    app.installEventFilter(&watch);

    // Fake facilities, but the settings of a client that has logged in before: a file the benchmark wrote, read as
    // the application reads its own (writing it here would be timed as start-up).
    TestServices services;
    SettingsStore settings(qEnvironmentVariable(kSettingsEnv));
    Services::Set set = Services::current();
    set.settings = &settings;
    Services::install(set);
    services.secureStore().setValue(QStringLiteral("password"), QStringLiteral("demo123"));

    AppDelegate delegate;
    delegate.didFinishLaunchingWithOptions();

    int status = 0;
    QTimer poll;
    QElapsedTimer waited;
    waited.start();
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (waited.elapsed() > 20000) {
            std::printf("error: no main screen within 20 s (is the sample station answering?)\n");
            status = 1;
            QApplication::exit(1);
            return;
        }
        if (!watch.mainPaintNs)
            return;
        // Whatever the engine started (its threads, its helper process) is still there now: looked for only after the
        // measurement, so that looking costs the client nothing.
        const QStringList traces = webEngineTraces();
        std::printf("first_screen_ms=%.1f first_rss_kib=%lld main_screen_ms=%.1f rss_kib=%lld web_engine=%s\n",
                    double(watch.firstPaintNs - spawnedNs) / 1e6, watch.firstRssKiB,
                    double(watch.mainPaintNs - spawnedNs) / 1e6, residentKiB(),
                    traces.isEmpty() ? "not-loaded" : qPrintable(traces.join(QLatin1Char(','))));
        status = traces.isEmpty() ? 0 : 2;
        QApplication::exit(status);
    });
    poll.start(5);
    QApplication::exec();
    return status;
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

// The settings a client finds after the sample customer has logged in once.
void writeClientSettings(const QString& path, quint16 port) {
    QFile::remove(path);
    SettingsStore settings(path);
    settings.setValue(QStringLiteral("isfirstenter"), true);
    settings.setValue(QStringLiteral("username"), QStringLiteral("demo"));
    settings.setValue(QStringLiteral("DomainName"),
                      QVariantMap{{QStringLiteral("PTName"), QStringLiteral("示例卡站")},
                                  {QStringLiteral("Domain"), QStringLiteral("127.0.0.1:%1").arg(port)}});
}

// Runs one measured process, started now, and returns the figures it printed (name=number pairs); empty on failure.
QHash<QString, double> measure(const QString& program, const QStringList& arguments, QProcessEnvironment environment,
                               const QString& label) {
    QProcess process;
    environment.insert(QString::fromLatin1(kStartEnv), QString::number(monotonicNs()));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    process.waitForFinished(60000);
    const QString line = QString::fromLatin1(process.readAllStandardOutput()).trimmed();
    std::printf("  %-6s %s\n", qPrintable(label), qPrintable(line));
    QHash<QString, double> figures;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return figures;
    static const QRegularExpression pair(QStringLiteral("(\\w+)=([\\d.]+)"));
    for (const QRegularExpressionMatch& match : pair.globalMatch(line))
        figures.insert(match.captured(1), match.captured(2).toDouble());
    return figures;
}

int runBenchmark(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    int runs = 5;
    const QStringList args = QCoreApplication::arguments();
    if (const qsizetype at = args.indexOf(QStringLiteral("--runs")); at >= 0 && at + 1 < args.size())
        runs = std::max(1, args.at(at + 1).toInt());

    const QString barePath = QCoreApplication::applicationDirPath() + QStringLiteral("/BareWindow");
    if (!QFile::exists(barePath)) {
        std::printf("error: the bare window program is missing at %s (build the BareWindow target)\n",
                    qPrintable(barePath));
        return 1;
    }
    // Measured clients must not pay for the station's start: it accepts connections before the first run.
    SampleStationProcess station;
    if (!station.start()) {
        std::printf("error: %s\n", qPrintable(station.error()));
        return 1;
    }
    const quint16 port = station.port();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QTemporaryDir configDir;
    const QString settingsPath = configDir.filePath(QStringLiteral("cardclient.ini"));
    environment.insert(QString::fromLatin1(kSettingsEnv), settingsPath);
    if (!environment.contains(QStringLiteral("DISPLAY")) && !environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QHash<QString, QList<double>> bare;
    QHash<QString, QList<double>> client;
    QHash<QString, QList<double>> ratios;
    int status = 0;
    // Bare window and client in turn, so that both see the same load on the machine; the ratios are taken run by run
    // for the same reason.
    for (int run = 0; run < runs; ++run) {
        std::printf("run %d:\n", run + 1);
        const QHash<QString, double> b = measure(barePath, {}, environment, QStringLiteral("bare"));
        writeClientSettings(settingsPath, port);
        const QHash<QString, double> c = measure(QCoreApplication::applicationFilePath(), {QStringLiteral("--client")},
                                                 environment, QStringLiteral("client"));
        const auto figure = [](const QHash<QString, double>& figures, const char* name) {
            return figures.value(QString::fromLatin1(name));
        };
        if (b.isEmpty() || c.isEmpty() || figure(b, "first_screen_ms") <= 0 || figure(b, "rss_kib") <= 0) {
            status = 1;
            continue;
        }
        for (auto it = b.begin(); it != b.end(); ++it)
            bare[it.key()].append(it.value());
        for (auto it = c.begin(); it != c.end(); ++it)
            client[it.key()].append(it.value());
        ratios[QStringLiteral("time")].append(figure(c, "first_screen_ms") / figure(b, "first_screen_ms"));
        ratios[QStringLiteral("first_rss")].append(figure(c, "first_rss_kib") / figure(b, "rss_kib"));
        ratios[QStringLiteral("main_rss")].append(figure(c, "rss_kib") / figure(b, "rss_kib"));
    }
    station.stop();
    const auto at = [](const QHash<QString, QList<double>>& figures, const char* name) {
        return median(figures.value(QString::fromLatin1(name)));
    };
    if (!client.isEmpty()) {
        std::printf("median of %lld runs:\n", qlonglong(ratios.value(QStringLiteral("time")).size()));
        std::printf("  bare Qt window: first paint %.1f ms, resident %.1f MiB\n", at(bare, "first_screen_ms"),
                    at(bare, "rss_kib") / 1024);
        std::printf("  client: first screen %.1f ms (resident %.1f MiB), main screen %.1f ms (resident %.1f MiB)\n",
                    at(client, "first_screen_ms"), at(client, "first_rss_kib") / 1024, at(client, "main_screen_ms"),
                    at(client, "rss_kib") / 1024);
        // Like for like: the client's first screen against the bare window's only one.
        const double time = at(ratios, "time");
        const double memory = at(ratios, "first_rss");
        std::printf("  client / bare window, first screen time: %.2f (goal at most 1.3: %s)\n", time,
                    time <= 1.3 ? "met" : "missed");
        std::printf("  client / bare window, resident at the first screen: %.2f (goal at most 1.5: %s)\n", memory,
                    memory <= 1.5 ? "met" : "missed");
        std::printf("  client / bare window, resident at the main screen: %.2f\n", at(ratios, "main_rss"));
    }
    std::printf(status == 0 ? "web engine not loaded at start-up: ok\n" : "FAILED\n");
    return status;
}
} // namespace

int main(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--client") == 0)
            return runClient(argc, argv);
    }
    return runBenchmark(argc, argv);
}
