#include "support/FakeStation.h"

#include "Platform/HttpClient.h"

#include <QJsonObject>
#include <QPointer>
#include <QTest>

#include <memory>

namespace {
// What came back to one call: -1 while nothing has, else the answer's "n" (0 when it failed).
struct Call {
    int answered = -1;
};

const QByteArray kFirst = "MethodName=apiMobile.First";
const QByteArray kSecond = "MethodName=apiMobile.Second";

FakeStation::Reply numbered(int n) {
    return FakeStation::Reply::raw("{\"n\":" + QByteArray::number(n) + '}');
}
} // namespace

// The station's held replies: what tests order answers with.
class TestFakeStation : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FakeStation> m_station;
    QList<int> m_order; // the answers' numbers in the order they came

    std::shared_ptr<Call> post(const QByteArray& query) {
        auto call = std::make_shared<Call>();
        auto* client = new HttpClient;
        client->setAcceptableContentTypes({QStringLiteral("text/html")});
        client->POST(
            QUrl::fromEncoded("http://" + m_station->host().toLatin1() + FakeStation::kStationPath + '?' + query),
            [this, call](const QJsonObject* answer, const HttpClient::Failure*) {
                call->answered = answer ? answer->value(QStringLiteral("n")).toInt() : 0;
                m_order.append(call->answered);
            });
        return call;
    }

private Q_SLOTS:
    void init() {
        m_station = std::make_unique<FakeStation>();
        m_order.clear();
    }

    void cleanup() {
        m_station->release();
        QTRY_COMPARE(HttpClient::callsInFlight(), 0);
        m_station.reset();
    }

    // A held reply is not sent until released, and then at once.
    void heldReplyWaitsForItsRelease() {
        m_station->enqueue(numbered(1).held());
        const auto call = post(kFirst);
        QVERIFY(m_station->waitForHeld());
        QCOMPARE(m_station->requests().size(), 1); // recorded as it came
        QCOMPARE(m_station->heldCount(), 1);
        QCOMPARE(m_station->answeredCount(), 0);
        QCOMPARE(call->answered, -1);

        QCOMPARE(m_station->release(), 1);
        QCOMPARE(m_station->heldCount(), 0);
        QTRY_COMPARE(call->answered, 1);
        QCOMPARE(m_station->release(), 0); // nothing is sent twice
    }

    // Released by operation or by tag, only the matching replies go, in the order their requests came; the others
    // stay held, and an answer not held passes them.
    void releaseByKey_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QList<int>>("firstReleased");
        QTest::newRow("operation") << QStringLiteral("apiMobile.First") << QList<int>{1, 3};
        QTest::newRow("tag") << QStringLiteral("late") << QList<int>{3};
        QTest::newRow("everything") << QString() << QList<int>{1, 2, 3};
    }

    void releaseByKey() {
        QFETCH(QString, key);
        QFETCH(QList<int>, firstReleased);
        m_station->enqueue(numbered(1).held());
        m_station->enqueue(numbered(2).held());
        m_station->enqueue(numbered(3).held(QStringLiteral("late")));
        m_station->enqueue(numbered(4));
        post(kFirst);
        QVERIFY(m_station->waitForHeld(QString(), 1));
        post(kSecond);
        QVERIFY(m_station->waitForHeld(QString(), 2));
        post(kFirst);
        QVERIFY(m_station->waitForHeld(QStringLiteral("late")));
        QCOMPARE(m_station->heldCount(QStringLiteral("apiMobile.First")), 2);
        QCOMPARE(m_station->heldCount(QStringLiteral("apiMobile.Second")), 1);
        post(kSecond);
        QTRY_COMPARE(m_order, QList<int>{4});

        QCOMPARE(m_station->release(key), firstReleased.size());
        QTRY_COMPARE(m_order.size(), 1 + firstReleased.size());
        QCOMPARE(m_order.mid(1), firstReleased);
        QCOMPARE(m_station->heldCount(), 3 - firstReleased.size());
        m_station->release();
        QTRY_COMPARE(m_order.size(), 4);
    }

    // Held, a failing reply fails only when released; released after its client gave up, it goes nowhere.
    void heldFailuresAndAbandonedCalls() {
        m_station->enqueue(FakeStation::Reply::dropped().held());
        const auto dropped = post(kFirst);
        QVERIFY(m_station->waitForHeld());
        QCOMPARE(dropped->answered, -1);
        m_station->release();
        QTRY_COMPARE(dropped->answered, 0);

        // "time-out" holds its answer for good: only the client's time-out ends the call.
        HttpClient::setTimeoutMs(100);
        m_station->enqueue(FakeStation::Reply::failing(QStringLiteral("time-out"), numbered(5)));
        const auto timedOut = post(kSecond);
        QVERIFY(m_station->waitForHeld(QStringLiteral("time-out")));
        QTRY_COMPARE(timedOut->answered, 0);
        HttpClient::setTimeoutMs(0);
        QCOMPARE(m_station->release(QStringLiteral("apiMobile.Second")), 1);
        QCOMPARE(m_order, QList<int>({0, 0}));
    }
};

QTEST_GUILESS_MAIN(TestFakeStation)
#include "TestFakeStation.moc"
