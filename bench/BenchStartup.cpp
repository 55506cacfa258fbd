// Start-up of the client a user starts (src/cardclient, unchanged: its start-up probe, CARDCLIENT_STARTUP_PROBE,
// prints the figures and quits), on each start path, beside the floors Qt itself sets, measured in the same run:
//   guide   first start: the guide page;
//   login   a later start without a saved login: the login screen;
//   splash  a returning user: the splash screen, while the saved password is read and the login is sent;
//   main    the same start until the main screen after the automatic login against the sample station on loopback:
//           its first paint (under the splash's picture, still opaque), the first frame in which it shows through the
//           splash's fade (first seen: what the customer sees first of it) and when it is fully shown after the fade;
//   bare    floor: BareWindow, a plain window of the phone's size painted white;
//   text    floor: BareWindow --text, the same window showing one line of Chinese text in the client's font (it
//           pays the same font start-up as the client's first screens);
//   networked  floor: BareNetworkedWindow, the text window linked and started as a networked desktop client is: it
//           loads what the client loads before its first paint (Qt Network, the keychain library, Qt D-Bus) and
//           claims a single-instance lock and local socket before it shows the same text.
// Every figure runs from the moment the benchmark starts the process (fork and exec included) to the end of the
// first paint, with the peak resident memory at that point. Each round runs every program once, floors and client
// in turn, so that all see the same load, each round starting one program further on (the order rotates, so that no
// program always follows the same one); ratios are taken round by round against the same round's floors, and the
// medians of the rounds are printed with their minimum and maximum. Goals: the first screen of each start (guide
// page, login screen, splash screen) at most 1.2x the networked text window, offscreen and under X, with its peak
// resident memory at most 1.4x; the main screen after the automatic login, which follows the splash screen, first
// seen at most 2.0x the text window. The main screen's first paint, its memory and the time until it is fully shown
// are printed beside, with no goal, and the start paths' ratios to the text window for comparison.
//
//   BenchStartup [--runs N] [--platform offscreen|xcb|both] [--smoke]
//
// Default: 7 rounds, offscreen, and under X as well when DISPLAY is set (an Xvfb will do); a smoke run makes one
// round offscreen and judges no goal. The benchmark starts the sample station (built beside it, or
// $CARDCLIENT_SAMPLE_STATION) and a private session bus with an unlocked gnome-keyring holding the sample customer's
// password, stored for the benchmark's settings file as the client stores it, so the client reads its saved password
// as on a desktop;
// every process gets the same private XDG directories, the runtime directory on a tmpfs as a desktop session's
// (/run/user/UID) is when one is at hand (/dev/shm). A floor that did no work (no text inked, no paint), a client
// that ends on another screen than the path's, or a web engine loaded at start-up fails the run with a reason.
#include "Platform/KeychainSecureStore.h"
#include "Platform/ProfileSecureStore.h"
#include "Platform/SettingsStore.h"
#include "Platform/StoreKeys.h"

#include "ProcessFigures.h"
#include "SampleStationProcess.h"
#include "Series.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {
const QString kPassword = QStringLiteral("demo123");
const char* const kStorePasswordSwitch = "--store-password";

enum class Stored { Nothing, FirstStartDone, ReturningUser };

struct Program {
    const char* name;
    const char* title;
    // The floor's program in the benchmark's folder; none for the client.
    const char* floor;
    Stored stored;
    // The probe's target (client) or BareWindow's argument (floor).
    const char* target;
    // The screen the client must end on.
    const char* screen;
};

const Program kPrograms[] = {
    {"text", "floor: window with one line of Chinese text", "BareWindow", Stored::Nothing, "--text", "text"},
    {"networked", "floor: the text window linked and started as a networked client", "BareNetworkedWindow",
     Stored::Nothing, "", "networked"},
    {"guide", "first start: guide page", nullptr, Stored::Nothing, "first", "WelcomePageViewController"},
    {"login", "later start without saved login: login screen", nullptr, Stored::FirstStartDone, "first",
     "LoginViewController"},
    {"bare", "floor: bare window", "BareWindow", Stored::Nothing, "", "bare"},
    {"splash", "returning user: splash screen", nullptr, Stored::ReturningUser, "first", "WelcomeViewController"},
    {"main", "automatic login: main screen", nullptr, Stored::ReturningUser, "RootViewController",
     "RootViewController"},
};

using Figures = QHash<QString, QString>;

double number(const Figures& figures, const char* name) {
    return figures.value(QString::fromLatin1(name)).toDouble();
}

// A private session bus with an unlocked gnome-keyring on it, in a directory of its own: the client's saved password
// lives there as it would in the desktop's keyring, and nothing of the user's own keyring is read or written.
class PrivateKeyring {
public:
    ~PrivateKeyring() {
        m_bus.terminate();
        m_bus.waitForFinished(3000);
    }

    bool start(const QString& dir) {
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!m_bus.waitForStarted(5000))
            return fail(QStringLiteral("dbus-daemon does not start (install dbus)"));
        while (!m_bus.canReadLine() && m_bus.waitForReadyRead(5000)) {
        }
        m_address = QString::fromLatin1(m_bus.readLine()).trimmed();
        if (m_address.isEmpty())
            return fail(QStringLiteral("dbus-daemon gave no address"));

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        for (const char* variable : {"HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
            const QString path = dir + QLatin1Char('/') + QString::fromLatin1(variable).toLower();
            QDir().mkpath(path);
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            environment.insert(QString::fromLatin1(variable), path);
        }
        QProcess keyring;
        keyring.setProcessEnvironment(environment);
        keyring.start(
            QStringLiteral("gnome-keyring-daemon"),
            {QStringLiteral("--daemonize"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
        if (!keyring.waitForStarted(5000))
            return fail(QStringLiteral("gnome-keyring-daemon does not start (install gnome-keyring)"));
        // The password on its standard input creates and unlocks the login keyring.
        keyring.write("benchmark");
        keyring.closeWriteChannel();
        if (!keyring.waitForFinished(10000) || keyring.exitCode() != 0)
            return fail(QStringLiteral("gnome-keyring-daemon failed to start its keyring"));
        return true;
    }

    // Saves the sample customer's password for the client of the settings file at settingsPath. It is stored as the
    // client stores it, through the same stores, by a child process: a process whose session bus goes away is ended
    // by the bus library (SIGTERM), and this one outlives the bus.
    bool storePassword(const QString& settingsPath) {
        QProcess store;
        QProcessEnvironment storeEnvironment = QProcessEnvironment::systemEnvironment();
        storeEnvironment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        store.setProcessEnvironment(storeEnvironment);
        store.setProcessChannelMode(QProcess::ForwardedChannels);
        store.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kStorePasswordSwitch), settingsPath});
        if (!store.waitForFinished(15000) || store.exitStatus() != QProcess::NormalExit || store.exitCode() != 0)
            return fail(QStringLiteral("the private keyring did not take the saved password"));
        return true;
    }

    // In the child: stores the sample customer's password on the bus of DBUS_SESSION_BUS_ADDRESS, among the secrets
    // of the client of the settings file at settingsPath.
    static int storePasswordHere(const QString& settingsPath) {
        KeychainSecureStore keychain;
        // Named after the file's real path, as the client names it.
        ProfileSecureStore store(keychain, SettingsStore::resolvedPath(settingsPath), settingsPath);
        std::optional<bool> stored;
        QEventLoop loop;
        store.write(StoreKeys::kPassword, kPassword, &loop, [&](bool ok) {
            stored = ok;
            loop.quit();
        });
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        return stored.value_or(false) ? 0 : 1;
    }

    QString address() const { return m_address; }
    QString error() const { return m_error; }

private:
    bool fail(const QString& reason) {
        m_error = reason;
        return false;
    }

    QProcess m_bus;
    QString m_address;
    QString m_error;
};

// What the client finds on disk for each path; for a returning user, what a client keeps after the sample customer
// has logged in once (the password is in the keyring).
void writeSettings(const QString& path, Stored stored, quint16 port) {
    QFile::remove(path);
    if (stored == Stored::Nothing)
        return;
    SettingsStore settings(path);
    settings.setValue(StoreKeys::kIsFirstEnter, true);
    settings.setValue(StoreKeys::kDeviceIdentifier, QStringLiteral("5f0c4c1c0d2b6f7e8a9b0c1d2e3f405162738495"));
    if (stored != Stored::ReturningUser)
        return;
    const QVariantMap station{{QStringLiteral("PTName"), QStringLiteral("示例卡站")},
                              {QStringLiteral("Domain"), QStringLiteral("127.0.0.1:%1").arg(port)}};
    settings.setValue(StoreKeys::kSite, QVariantList{station});
    settings.setValue(StoreKeys::kDomainName, station);
    settings.setValue(StoreKeys::kUserName, QStringLiteral("demo"));
    settings.setValue(StoreKeys::kDeviceToken, QStringLiteral("demo-user,demo-channel"));
    settings.setValue(StoreKeys::kDevicePush, true);
}

// One process, started now; the figures it printed (name=value pairs), or a reason in *error.
Figures measure(const QString& path, const QStringList& arguments, QProcessEnvironment environment, QString* error) {
    QProcess process;
    environment.insert(QStringLiteral("CARDCLIENT_STARTUP_PROBE_START_NS"), QString::number(monotonicNs()));
    process.setProcessEnvironment(environment);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(path, arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(3000);
        *error = QStringLiteral("did not finish within 30 s");
        return {};
    }
    const QString line = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = QStringLiteral("exited with status %1").arg(process.exitCode());
        return {};
    }
    Figures figures;
    static const QRegularExpression pair(QStringLiteral("(\\w+)=(\\S+)"));
    for (const QRegularExpressionMatch& match : pair.globalMatch(line))
        figures.insert(match.captured(1), match.captured(2));
    if (figures.isEmpty())
        *error = QStringLiteral("printed no figures");
    return figures;
}

// Why a run's figures cannot be used, or an empty text.
QString check(const Program& program, const Figures& figures) {
    const QString screen = figures.value(QStringLiteral("screen"));
    if (screen != QLatin1String(program.screen))
        return QStringLiteral("showed %1 instead of %2")
            .arg(screen.isEmpty() ? QStringLiteral("nothing") : screen, QString::fromLatin1(program.screen));
    if (number(figures, "paint_ms") <= 0 || number(figures, "peak_kib") <= 0 ||
        (!program.floor && number(figures, "seen_ms") <= 0))
        return QStringLiteral("reported no paint or no memory");
    if (program.floor && QLatin1String(program.name) != QLatin1String("bare") &&
        (number(figures, "inked_px") <= 0 || figures.value(QStringLiteral("glyph_font")) == QLatin1String("none")))
        return QStringLiteral("drew no text (no font with Chinese glyphs?)");
    if (!program.floor && number(figures, "web_engine") != 0)
        return QStringLiteral("loaded the web engine at start-up");
    return {};
}

struct Goal {
    const char* what;
    const char* program;
    const char* figure;
    // The floor of the same round it is read against, and the floor's figure.
    const char* floor;
    const char* floorFigure;
    double bound;
};

const Goal kGoals[] = {
    {"guide page, first paint", "guide", "paint_ms", "networked", "paint_ms", 1.2},
    {"login screen, first paint", "login", "paint_ms", "networked", "paint_ms", 1.2},
    {"splash screen, first paint", "splash", "paint_ms", "networked", "paint_ms", 1.2},
    {"main screen, first seen through the fade", "main", "seen_ms", "text", "paint_ms", 2.0},
    {"main screen, first paint (under the splash)", "main", "paint_ms", "text", "paint_ms", 0},
    {"main screen, fully shown after the fade", "main", "shown_ms", "text", "paint_ms", 0},
    {"guide page, peak resident", "guide", "paint_peak_kib", "networked", "peak_kib", 1.4},
    {"login screen, peak resident", "login", "paint_peak_kib", "networked", "peak_kib", 1.4},
    {"splash screen, peak resident", "splash", "paint_peak_kib", "networked", "peak_kib", 1.4},
    {"main screen, peak resident at its first paint", "main", "paint_peak_kib", "text", "peak_kib", 0},
    {"guide page, first paint", "guide", "paint_ms", "text", "paint_ms", 0},
    {"login screen, first paint", "login", "paint_ms", "text", "paint_ms", 0},
    {"splash screen, first paint", "splash", "paint_ms", "text", "paint_ms", 0},
    {"networked text window, first paint", "networked", "paint_ms", "text", "paint_ms", 0},
};

// Runs every program `runs` times on one platform; false when a run failed (its reason printed). Goals are judged
// unless told otherwise.
bool benchmarkPlatform(const QString& platform, int runs, bool judged, const QProcessEnvironment& base,
                       const QString& settingsPath, quint16 port) {
    const QString client = QStringLiteral(CARDCLIENT_EXECUTABLE);
    QProcessEnvironment environment = base;
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);

    std::printf(
        "\n== %s ==\n",
        qPrintable(platform == QLatin1String("xcb")
                       ? QStringLiteral("under X (DISPLAY=%1)").arg(environment.value(QStringLiteral("DISPLAY")))
                       : QStringLiteral("offscreen")));
    QHash<QString, QHash<QString, Series>> figures; // program -> figure -> runs
    QHash<const Goal*, Series> ratios;
    // Round 0 warms the caches (files, fonts, the station) and is not counted.
    for (int round = 0; round <= runs; ++round) {
        QHash<QString, Figures> thisRound;
        constexpr qsizetype kCount = sizeof kPrograms / sizeof kPrograms[0];
        for (qsizetype turn = 0; turn < kCount; ++turn) {
            const Program& program = kPrograms[(round + turn) % kCount];
            writeSettings(settingsPath, program.stored, port);
            QProcessEnvironment env = environment;
            QStringList arguments;
            if (program.floor) {
                if (*program.target)
                    arguments.append(QString::fromLatin1(program.target));
            } else {
                env.insert(QStringLiteral("CARDCLIENT_STARTUP_PROBE"), QString::fromLatin1(program.target));
            }
            QString error;
            const QString path = program.floor ? QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                                                     QString::fromLatin1(program.floor)
                                               : client;
            const Figures result = measure(path, arguments, env, &error);
            if (error.isEmpty())
                error = check(program, result);
            if (!error.isEmpty()) {
                std::printf("FAILED: %s (%s) %s\n", program.name, program.title, qPrintable(error));
                return false;
            }
            thisRound.insert(QString::fromLatin1(program.name), result);
        }
        if (round == 0)
            continue;
        std::printf("round %d:", round);
        for (const Program& program : kPrograms) {
            const Figures& result = thisRound.value(QString::fromLatin1(program.name));
            for (auto it = result.begin(); it != result.end(); ++it)
                figures[QString::fromLatin1(program.name)][it.key()].add(it.value().toDouble());
            std::printf(" %s %.1f", program.name, number(result, "paint_ms"));
            if (QLatin1String(program.name) == QLatin1String("main"))
                std::printf("/%.1f/%.1f", number(result, "seen_ms"), number(result, "shown_ms"));
        }
        std::printf(" ms (main: first paint/first seen/fully shown)\n");
        for (const Goal& goal : kGoals)
            ratios[&goal].add(number(thisRound.value(QString::fromLatin1(goal.program)), goal.figure) /
                              number(thisRound.value(QString::fromLatin1(goal.floor)), goal.floorFigure));
    }

    std::printf("medians of %d rounds (min-max):\n", runs);
    for (const Program& program : kPrograms) {
        const auto& f = figures.value(QString::fromLatin1(program.name));
        std::printf("  %-7s first paint %s ms", program.name, f.value(QStringLiteral("paint_ms")).text().c_str());
        if (QLatin1String(program.name) == QLatin1String("main"))
            std::printf(", first seen %s ms, fully shown %s ms", f.value(QStringLiteral("seen_ms")).text().c_str(),
                        f.value(QStringLiteral("shown_ms")).text().c_str());
        const Series kib = f.value(program.floor ? QStringLiteral("peak_kib") : QStringLiteral("paint_peak_kib"));
        Series peakMiB;
        for (qsizetype i = 0; i < kib.size(); ++i)
            peakMiB.add(kib.at(i) / 1024);
        std::printf(", peak resident %s MiB  [%s]\n", peakMiB.text().c_str(), program.title);
    }
    const char* heading = nullptr;
    for (const Goal& goal : kGoals) {
        if (!heading || qstrcmp(heading, goal.floor) != 0) {
            heading = goal.floor;
            std::printf("ratios to the %s window of the same round, median (min-max):\n",
                        qstrcmp(goal.floor, "text") == 0 ? "text" : "networked text");
        }
        const Series s = ratios.value(&goal);
        std::printf("  %-46s %s", goal.what, s.text(2).c_str());
        if (goal.bound > 0)
            std::printf("  goal <= %.1f: %s", goal.bound, goalVerdict(s.median() <= goal.bound, judged));
        std::printf("\n");
    }
    Series textOverBare;
    const Series text = figures.value(QStringLiteral("text")).value(QStringLiteral("paint_ms"));
    const Series bareTimes = figures.value(QStringLiteral("bare")).value(QStringLiteral("paint_ms"));
    for (qsizetype i = 0; i < std::min(text.size(), bareTimes.size()); ++i)
        textOverBare.add(text.at(i) / bareTimes.at(i));
    std::printf("  (text window / bare window, first paint: %s)\n", textOverBare.text(2).c_str());
    return true;
}

int run(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (const qsizetype at = args.indexOf(QLatin1String(kStorePasswordSwitch)); at >= 0 && at + 1 < args.size())
        return PrivateKeyring::storePasswordHere(args.at(at + 1));
    // Each line as it is printed: a run cut short still shows its rounds.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const bool smoke = isSmokeRun(argc, argv);
    const int runs = runsFromArguments(argc, argv, 7);
    QStringList platforms{QStringLiteral("offscreen")};
    if (qEnvironmentVariableIsSet("DISPLAY") && !smoke)
        platforms.append(QStringLiteral("xcb"));
    if (const qsizetype at = args.indexOf(QStringLiteral("--platform")); at >= 0 && at + 1 < args.size()) {
        const QString chosen = args.at(at + 1);
        platforms = chosen == QLatin1String("both") ? QStringList{QStringLiteral("offscreen"), QStringLiteral("xcb")}
                                                    : QStringList{chosen};
    }
    if (platforms.contains(QStringLiteral("xcb")) && !qEnvironmentVariableIsSet("DISPLAY")) {
        std::printf("error: --platform xcb needs DISPLAY (start an Xvfb and set it)\n");
        return 1;
    }
    const QString folder = QCoreApplication::applicationDirPath();
    if (!QFile::exists(folder + QStringLiteral("/BareWindow")) ||
        !QFile::exists(folder + QStringLiteral("/BareNetworkedWindow")) ||
        !QFile::exists(QStringLiteral(CARDCLIENT_EXECUTABLE))) {
        std::printf(
            "error: BareWindow, BareNetworkedWindow or the client is missing (build the BenchStartup target)\n");
        return 1;
    }

    QTemporaryDir scratch;
    PrivateKeyring keyring;
    if (!scratch.isValid() || !keyring.start(scratch.filePath(QStringLiteral("keyring")))) {
        std::printf("error: %s\n", qPrintable(keyring.error()));
        return 1;
    }
    SampleStationProcess station;
    if (!station.start()) {
        std::printf("error: %s\n", qPrintable(station.error()));
        return 1;
    }

    // The same private directories for every process, floors included: configuration (the client's settings and,
    // beside them, its single-instance lock), cache and runtime (the client's sockets). The runtime directory lies
    // on a tmpfs where there is one, as a desktop session's does.
    QTemporaryDir memoryScratch(QStringLiteral("/dev/shm/benchstartup-XXXXXX"));
    const bool runtimeInMemory =
        memoryScratch.isValid() && QStorageInfo(memoryScratch.path()).fileSystemType() == QByteArray("tmpfs");
    std::printf("runtime directory: %s\n",
                runtimeInMemory ? "on a tmpfs (/dev/shm), as a desktop session's" : "on disk (no tmpfs at /dev/shm)");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), keyring.address());
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const bool runtime = QByteArray(variable) == QByteArray("XDG_RUNTIME_DIR");
        const QString path =
            (runtime && runtimeInMemory ? memoryScratch : scratch).filePath(QString::fromLatin1(variable).toLower());
        QDir().mkpath(path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        environment.insert(QString::fromLatin1(variable), path);
    }
    // The settings file the client finds there, named by the client's own rule.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(environment.value(QStringLiteral("XDG_CONFIG_HOME"))));
    const QString settingsPath = SettingsStore::defaultFilePath();
    QDir().mkpath(QFileInfo(settingsPath).absolutePath());
    if (!keyring.storePassword(settingsPath)) {
        std::printf("error: %s\n", qPrintable(keyring.error()));
        return 1;
    }

    std::printf("BenchStartup: %d rounds of", runs);
    for (const Program& program : kPrograms)
        std::printf(" %s", program.name);
    std::printf(" (times from process start to the end of the first paint)\n");
    bool ok = true;
    for (const QString& platform : platforms)
        ok = benchmarkPlatform(platform, runs, !smoke, environment, settingsPath, station.port()) && ok;
    station.stop();
    std::printf(ok ? "\nall runs completed; web engine not loaded at start-up\n" : "\nFAILED\n");
    return ok ? 0 : 1;
}
} // namespace

int main(int argc, char* argv[]) {
    return run(argc, argv);
}
