// Sequential station calls against the fake station on loopback, beside Qt's own floor in the same run: a bare
// QNetworkAccessManager loop that posts the same signed URL to the same station and parses each answer. Prints both
// rates, their ratio (the goal: the client at least 0.8 times the floor) and the client's resident memory before and
// after, which must not grow with the number of calls. Run by hand (a Release build):
//   build/bench/BenchRequest [count]

#include "DataModel/DataModel.h"
#include "Request/Request.h"
#include "Request/StationCodec.h"
#include "Request/StationQuery.h"

#include "support/FakeStation.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {
const QString kCustomerId = QStringLiteral("1001");
const QString kPageIndex = QStringLiteral("1");
const QString kKey = QStringLiteral("k3y");

// VmRSS of this process in KiB.
long residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// One call: start it and report (ok) once it has finished.
using Call = std::function<void(std::function<void(bool ok)>)>;

// Runs count calls one after the other, then done(failures, seconds).
void run(const Call& call, int count, std::function<void(int, double)> done) {
    struct State {
        int left = 0;
        int failures = 0;
        QElapsedTimer timer;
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
            const double seconds = s->timer.nsecsElapsed() / 1e9;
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
    state->timer.start();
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

struct Totals {
    int calls = 0;
    int failures = 0;
    double seconds = 0;
    double rate() const { return seconds > 0 ? calls / seconds : 0; }
};
} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("cardclient.request.debug=false"));
    const int count = std::max(argc > 1 ? QByteArray(argv[1]).toInt() : 10000, 6);
    // The two loops take turns, so that a slower stretch of the machine falls on both.
    constexpr int kRounds = 3;
    const int perRound = count / kRounds;

    FakeStation station;
    station.setRecording(false);
    station.setSigningKey(kKey);
    station.setDefaultReply(FakeStation::Reply::envelope(
        QStringLiteral("success"), QString(),
        {{QStringLiteral("Message"), QJsonArray{QJsonObject{{QStringLiteral("PID"), QStringLiteral("1")}}}}}));
    DataModel::shareDataSource()->DomainName = station.host();
    DataModel::shareDataSource()->SKStr = kKey;

    const StationQuery query = StationQuery()
                                   .add(QStringLiteral("MethodName"), QStringLiteral("apiMobile.Customer.ReceiveBox"))
                                   .add(QStringLiteral("CustomerID"), kCustomerId)
                                   .add(QStringLiteral("PageIndex"), kPageIndex);
    const QUrl url =
        *StationQuery::url(station.host(), QString::fromLatin1(FakeStation::kStationPath),
                           query.encoded() + "&Sign=" + StationCodec::md5(query.signatureText(kKey)).toLatin1());
    QNetworkAccessManager bareManager;
    const Call client = clientCall(&app);
    const Call bare = bareCall(&bareManager, url);

    Totals clientTotals;
    Totals bareTotals;
    long before = 0;
    int exitCode = 0;
    int round = 0;
    std::function<void()> nextRound;
    nextRound = [&] {
        if (round++ == kRounds) {
            // Deferred deletions of the last clients run before the second reading.
            QTimer::singleShot(100, &app, [&] {
                const long after = residentKiB();
                const int invalid = station.invalidSignatureCount();
                std::printf("requests: %d per loop in %d rounds, failures: %d (client) %d (Qt), bad signatures: %d\n",
                            clientTotals.calls, kRounds, clientTotals.failures, bareTotals.failures, invalid);
                std::printf("client:  %.3f s, %.0f requests/s\n", clientTotals.seconds, clientTotals.rate());
                std::printf("Qt:      %.3f s, %.0f requests/s (bare QNetworkAccessManager)\n", bareTotals.seconds,
                            bareTotals.rate());
                std::printf("ratio:   %.2f of Qt's rate (goal: at least 0.80)\n",
                            clientTotals.rate() / bareTotals.rate());
                std::printf("resident memory: %ld KiB before, %ld KiB after (%+ld KiB)\n", before, after,
                            after - before);
                exitCode = clientTotals.failures || bareTotals.failures || invalid ? 1 : 0;
                app.quit();
            });
            return;
        }
        run(bare, perRound, [&](int failures, double seconds) {
            bareTotals.calls += perRound;
            bareTotals.failures += failures;
            bareTotals.seconds += seconds;
            run(client, perRound, [&](int failures, double seconds) {
                clientTotals.calls += perRound;
                clientTotals.failures += failures;
                clientTotals.seconds += seconds;
                nextRound();
            });
        });
    };
    // A warm-up of both first, so connection set-up and first-use allocations are not counted as growth.
    run(bare, 500, [&](int, double) {
        run(client, 500, [&](int, double) {
            before = residentKiB();
            nextRound();
        });
    });
    app.exec();
    return exitCode;
}
