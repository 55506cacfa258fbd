// Sequential station calls against the fake station on loopback: requests per second, and the client's resident
// memory before and after, which must not grow with the number of calls. Run by hand:
//   build/bench/BenchRequest [count]

#include "DataModel/DataModel.h"
#include "Request/Request.h"

#include "support/FakeStation.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {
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

// Runs count calls one after the other, then done(failures).
void run(QObject* context, int count, std::function<void(int)> done) {
    struct State {
        int left;
        int failures = 0;
        std::function<void(int)> done;
        std::function<void()> next;
    };
    auto state = std::make_shared<State>();
    state->left = count;
    state->done = std::move(done);
    state->next = [context, weak = std::weak_ptr<State>(state)] {
        auto s = weak.lock();
        if (!s)
            return;
        if (s->left-- == 0) {
            auto finished = std::move(s->done);
            const int failures = s->failures;
            s->next = nullptr; // breaks the cycle
            finished(failures);
            return;
        }
        Request::GetMailboxInfoWithCustomerID(
            QStringLiteral("1001"), QStringLiteral("1"),
            RequestCompletion(context, [s](const QJsonObject* answer, const RequestError*) {
                if (!answer)
                    ++s->failures;
                s->next();
            }));
    };
    state->next();
}
} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("cardclient.request.debug=false"));
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;

    FakeStation station;
    station.setRecording(false);
    station.setSigningKey(QStringLiteral("k3y"));
    station.setDefaultReply(FakeStation::Reply::envelope(
        QStringLiteral("success"), QString(),
        {{QStringLiteral("Message"), QJsonArray{QJsonObject{{QStringLiteral("PID"), QStringLiteral("1")}}}}}));
    DataModel::shareDataSource()->DomainName = station.host();
    DataModel::shareDataSource()->SKStr = QStringLiteral("k3y");

    QElapsedTimer timer;
    long before = 0;
    int exitCode = 0;
    // A warm-up first, so connection set-up and first-use allocations are not counted as growth.
    run(&app, 500, [&](int) {
        before = residentKiB();
        timer.start();
        run(&app, count, [&](int failures) {
            const double seconds = timer.nsecsElapsed() / 1e9;
            // Deferred deletions of the last clients run before the second reading.
            QTimer::singleShot(100, &app, [&, failures, seconds] {
                const long after = residentKiB();
                std::printf("requests: %d, failures: %d, bad signatures: %d\n", count, failures,
                            station.invalidSignatureCount());
                std::printf("time: %.3f s, %.0f requests/s\n", seconds, count / seconds);
                std::printf("resident memory: %ld KiB before, %ld KiB after (%+ld KiB)\n", before, after,
                            after - before);
                exitCode = failures || station.invalidSignatureCount() ? 1 : 0;
                app.quit();
            });
        });
    });
    app.exec();
    return exitCode;
}
