// Sequential station calls against a fake station on loopback, beside Qt's own floor in the same run: a bare
// QNetworkAccessManager loop that posts the same signed URL to the same station and parses each answer. The station
// runs in a process of its own (this program started again with --serve), so that neither loop pays for serving the
// other's requests. The loops take turns for a number of rounds (--runs N, at least 7); printed are each loop's rate
// and their ratio, the median of the rounds with the smallest and largest (the goal: the client at least 0.95 times
// the floor), and the resident memory of this process after the warm-up and after each round, which must not grow
// with the number of calls. Run by hand (a Release build):
//   build-rel/bench/BenchRequest [--runs N] [--calls N]   (N calls per loop and round, 1,000 unless told)

#include "DataModel/DataModel.h"
#include "Request/Request.h"
#include "Request/StationCodec.h"
#include "Request/StationQuery.h"

#include "support/FakeStation.h"

#include "ProcessFigures.h"
#include "Series.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QSocketNotifier>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {
const QString kCustomerId = QStringLiteral("1001");
const QString kPageIndex = QStringLiteral("1");
const QString kKey = QStringLiteral("k3y");
constexpr int kWaitMs = 10000;

int argument(int argc, char* argv[], const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0)
            return std::atoi(argv[i + 1]);
    }
    return fallback;
}

// The station process: serves until its standard input closes, then prints how many requests it answered and how
// many signatures did not check out.
int serve(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    FakeStation station;
    station.setRecording(false);
    station.setSigningKey(kKey);
    station.setDefaultReply(FakeStation::Reply::envelope(
        QStringLiteral("success"), QString(),
        {{QStringLiteral("Message"), QJsonArray{QJsonObject{{QStringLiteral("PID"), QStringLiteral("1")}}}}}));
    std::printf("port=%d\n", int(station.port()));
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[64];
        if (read(STDIN_FILENO, buffer, sizeof buffer) > 0)
            return;
        std::printf("answered=%d invalid=%d\n", station.answeredCount(), station.invalidSignatureCount());
        std::fflush(stdout);
        app.quit();
    });
    return app.exec();
}

// One call: start it and report (ok) once it has finished.
using Call = std::function<void(std::function<void(bool ok)>)>;

// Runs count calls one after the other, then done(failures, seconds).
void run(const Call& call, int count, std::function<void(int, double)> done) {
    struct State {
        int left = 0;
        int failures = 0;
        qint64 startNs = 0;
        Call call;
        std::function<void(int, double)> done;
        std::function<void()> next;
    };
    auto state = std::make_shared<State>();
    state->left = count;
    state->call = call;
    state->done = std::move(done);
    state->next = [weak = std::weak_ptr<State>(state)] {
        auto s = weak.lock();
        if (!s)
            return;
        if (s->left-- == 0) {
            const double seconds = (monotonicNs() - s->startNs) / 1e9;
            auto finished = std::move(s->done);
            s->next = nullptr; // breaks the cycle
            finished(s->failures, seconds);
            return;
        }
        s->call([s](bool ok) {
            if (!ok)
                ++s->failures;
            s->next();
        });
    };
    state->startNs = monotonicNs();
    state->next();
}

// The client: the station operation with its query building, signing, checks and completion.
Call clientCall(QObject* context) {
    return [context](std::function<void(bool)> finished) {
        Request::GetMailboxInfoWithCustomerID(
            kCustomerId, kPageIndex,
            RequestCompletion(
                context, [finished](const QJsonObject* answer, const RequestError*) { finished(answer != nullptr); }));
    };
}

// Qt's floor: the same request, its URL made once, posted with the same header; the answer read and parsed.
Call bareCall(QNetworkAccessManager* manager, const QUrl& url) {
    return [manager, url](std::function<void(bool)> finished) {
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        QNetworkReply* reply = manager->post(request, QByteArray());
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, finished] {
            const bool ok =
                reply->error() == QNetworkReply::NoError && QJsonDocument::fromJson(reply->readAll()).isObject();
            reply->deleteLater();
            finished(ok);
        });
    };
}

int benchmark(int argc, char* argv[]) {
    // The request client reports busy states through the toolkit: a widget application, drawing nowhere.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("cardclient.request.debug=false"));
    const int rounds = runsFromArguments(argc, argv, 15);
    const int perRound = std::max(10, argument(argc, argv, "--calls", 1000));

    QProcess stationProcess;
    stationProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    stationProcess.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--serve")});
    QByteArray greeting;
    while (!greeting.contains('\n') && stationProcess.waitForReadyRead(kWaitMs))
        greeting += stationProcess.readAll();
    const int port = greeting.startsWith("port=") ? greeting.mid(5).trimmed().toInt() : 0;
    if (port <= 0) {
        std::printf("error: the station process did not start (%s)\n", qPrintable(stationProcess.errorString()));
        return 1;
    }
    const QString host = QStringLiteral("127.0.0.1:%1").arg(port);
    DataModel::shareDataSource()->DomainName = host;
    DataModel::shareDataSource()->SKStr = kKey;

    const StationQuery query = StationQuery()
                                   .add(QStringLiteral("MethodName"), QStringLiteral("apiMobile.Customer.ReceiveBox"))
                                   .add(QStringLiteral("CustomerID"), kCustomerId)
                                   .add(QStringLiteral("PageIndex"), kPageIndex);
    const QUrl url =
        *StationQuery::url(host, QString::fromLatin1(FakeStation::kStationPath),
                           query.encoded() + "&Sign=" + StationCodec::md5(query.signatureText(kKey)).toLatin1());
    QNetworkAccessManager bareManager;
    const Call client = clientCall(&app);
    const Call bare = bareCall(&bareManager, url);

    Series clientRate;
    Series bareRate;
    Series ratio;
    int clientFailures = 0;
    int bareFailures = 0;
    QList<qint64> resident; // after the warm-up, then after each round
    int round = 0;
    int exitCode = 0;
    std::function<void()> nextRound;
    nextRound = [&] {
        if (round > 0)
            resident.append(residentKiB());
        if (round++ == rounds) {
            app.quit();
            return;
        }
        run(bare, perRound, [&](int failures, double bareSeconds) {
            bareFailures += failures;
            run(client, perRound, [&, bareSeconds](int failures, double clientSeconds) {
                clientFailures += failures;
                bareRate.add(perRound / bareSeconds);
                clientRate.add(perRound / clientSeconds);
                ratio.add(bareSeconds / clientSeconds);
                nextRound();
            });
        });
    };
    // A warm-up of both first, so connection set-up and first-use allocations are not counted as growth.
    run(bare, 500, [&](int, double) {
        run(client, 500, [&](int, double) {
            resident.append(residentKiB());
            nextRound();
        });
    });
    app.exec();

    stationProcess.closeWriteChannel();
    QByteArray farewell;
    while (!farewell.contains("invalid=") && stationProcess.waitForReadyRead(kWaitMs))
        farewell += stationProcess.readAll();
    stationProcess.waitForFinished(kWaitMs);
    const int answered = farewell.mid(farewell.indexOf("answered=") + 9).split(' ').value(0).toInt();
    const int invalid =
        farewell.contains("invalid=") ? farewell.mid(farewell.indexOf("invalid=") + 8).trimmed().toInt() : -1;
    const int expected = 2 * (500 + rounds * perRound);

    std::printf("station in its own process; %d calls per loop in each of %d rounds, loops taking turns\n", perRound,
                rounds);
    std::printf("requests/s, median (min-max) of the rounds\n");
    std::printf("  client: %s\n", clientRate.text(0).c_str());
    std::printf("  Qt:     %s (bare QNetworkAccessManager)\n", bareRate.text(0).c_str());
    std::printf("  ratio:  %s of Qt's rate (goal: at least 0.95, %s)\n", ratio.text(3).c_str(),
                goalVerdict(ratio.median() >= 0.95, !isSmokeRun(argc, argv)));
    std::printf("resident memory, KiB: after the warm-up");
    for (int i = 0; i < resident.size(); ++i)
        std::printf("%s%lld", i == 0 ? " " : " -> ", resident.at(i));
    std::printf(" (%+lld KiB over %d calls)\n", resident.last() - resident.first(), 2 * rounds * perRound);
    std::printf("failures: %d (client) %d (Qt); station answered %d of %d, bad signatures: %d\n", clientFailures,
                bareFailures, answered, expected, invalid);
    if (clientFailures || bareFailures || invalid != 0 || answered != expected) {
        std::printf("error: calls failed, went unanswered or were badly signed\n");
        exitCode = 1;
    }
    return exitCode;
}
} // namespace

int main(int argc, char* argv[]) {
    if (argc > 1 && std::strcmp(argv[1], "--serve") == 0)
        return serve(argc, argv);
    return benchmark(argc, argv);
}
