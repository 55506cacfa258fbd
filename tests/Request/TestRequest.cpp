// The frame every station call goes through, against the fake station: the order of completion, busy overlay and
// network alert on both paths, the answers that fail a call, the alert's 3-second rule, and lifetimes.

#include "Request/Request.h"

#include "DataModel/DataModel.h"
#include "Platform/HttpClient.h"
#include "Request/RequestFeedback.h"
#include "Platform/SettingsStore.h"
#include "Tools/CustomLoading.h"
#include "Ui/AlertView.h"
#include "Ui/ProgressHUD.h"
#include "Ui/Window.h"

#include "support/AlertDriver.h"
#include "support/FakeStation.h"
#include "support/TestServices.h"

#include <QJsonArray>
#include <QLoggingCategory>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>

namespace {
// Tests count visible alerts by comparing their message with these strings exactly, so each one
// must match the client's text character for character.
const QString kNetworkAlert = QStringLiteral("当前网络环境不稳定，请稍后再试!");
// kCheckAlert is the text of the alert that follows a failed station check, which differs from the
// network alert.
const QString kCheckAlert = QStringLiteral("该站点未开通手机服务");
// kLookupText is the label of the text-mode HUD that a failed store lookup shows, in place of an
// alert.
const QString kLookupText = QStringLiteral("网络请求失败,请检查网络!");
// kOrderAlert is the text of the alert for a purchase or recharge whose outcome cannot be known.
const QString kOrderAlert =
    QStringLiteral("网络异常，本次交易结果未知，请先到“我的”－“订单记录”中查看，请勿重复购买。");

// What one completion saw.
struct Seen {
    // The call count lets a test see a completion that ran twice or never, not just whether it
    // ran.
    int calls = 0;
    // The optionals tell "no answer given" apart from an answer that happens to be an empty
    // object.
    std::optional<QJsonObject> answer;
    std::optional<RequestError> error;
    bool loadingDuring = false;    // the overlay was still wanted while the completion ran
    bool hudShowingDuring = false; // and still shown
    int networkAlertsDuring = 0;   // network alerts already up when it ran
    int orderAlertsDuring = 0;     // alerts of an order's unknown outcome already up when it ran
};

// Only alerts with exactly this message count, so an alert of another kind that is also up does
// not change the result.
int alertsWithMessage(const QString& message) {
    int count = 0;
    for (AlertView* alert : AlertView::visibleAlerts())
        count += alert->message() == message ? 1 : 0;
    return count;
}

// The HUD pointer may be null once the HUD has been torn down, so it is checked before isShowing
// is called.
bool hudShowing() {
    return CustomLoading::HUD() && CustomLoading::HUD()->isShowing();
}

// Button 0 is the only button of the network alert, as
// failureLowersTheOverlayAndAlertsBeforeTheCompletion checks, so clicking it closes each visible
// alert.
void closeAlerts() {
    for (AlertView* alert : AlertView::visibleAlerts())
        alert->clickButtonAtIndex(0);
}

// The places a station's redirect may point to: another address, another port, https on this host. Each counts the
// connections it gets.
class Elsewhere {
public:
    // Port 0 lets the system pick a free port for each server; url() reads the chosen port back.
    Elsewhere() {
        listen(m_otherHost, QStringLiteral("127.0.0.2"));
        listen(m_otherPort, QStringLiteral("127.0.0.1"));
        listen(m_https, QStringLiteral("127.0.0.1"));
    }

    // Any where other than "another host" or "another port" yields the https address, so the
    // "https" rows rely on this last return.
    QByteArray url(const QString& where, const QByteArray& pathAndQuery) const {
        if (where == QLatin1String("another host"))
            return "http://127.0.0.2:" + QByteArray::number(m_otherHost.serverPort()) + pathAndQuery;
        if (where == QLatin1String("another port"))
            return "http://127.0.0.1:" + QByteArray::number(m_otherPort.serverPort()) + pathAndQuery;
        return "https://127.0.0.1:" + QByteArray::number(m_https.serverPort()) + pathAndQuery;
    }

    // connections sums the connections of all three servers; a redirect test expects 0, which
    // shows that the client followed no redirect.
    int connections = 0;

private:
    // qFatal stops the run when a server cannot listen, since a zero connection count would then
    // prove nothing.
    void listen(QTcpServer& server, const QString& address) {
        if (!server.listen(QHostAddress(address), 0))
            qFatal("cannot listen on %s", qPrintable(address));
        // The lambda captures this; it stays valid because the QTcpServer members make Elsewhere
        // neither copyable nor movable, and the connection ends when its server is destroyed.
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
            // Every pending connection is counted and dropped unread; no answer is ever sent to a
            // client that follows a redirect.
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                ++connections;
                socket->deleteLater();
            }
        });
    }

    QTcpServer m_otherHost;
    QTcpServer m_otherPort;
    QTcpServer m_https;
};

// Writes down what the client tells, in order, next to the completions.
class RecordingFeedback final : public RequestFeedback {
public:
    // events keeps the order of the feedback calls, and completions append their own names to the
    // same list, so one comparison checks how the two interleave.
    QStringList events;
    void busyStarted() override { events.append(QStringLiteral("busy")); }
    void busyStopped() override { events.append(QStringLiteral("done")); }
    void networkFailure() override { events.append(QStringLiteral("network")); }
    void orderOutcomeUnknown() override { events.append(QStringLiteral("order")); }
    // The message is kept in the entry so a test can see which late answer was reported.
    void answerAfterClose(const QString& message) override { events.append(QStringLiteral("late ") + message); }
    void stationCheckFailed() override { events.append(QStringLiteral("check")); }
    void storeLookupFailed() override { events.append(QStringLiteral("lookup")); }
};
} // namespace

class TestRequest : public QObject {
    Q_OBJECT

private:
    // init builds a new TestServices for each test, so each test starts with its own clock, and
    // cleanup resets it only after the window, the station and the HUD are gone.
    std::unique_ptr<TestServices> m_services;
    // HUDs are looked up as children of m_window, so the window must exist and be shown before any
    // overlay call.
    Window* m_window = nullptr;
    FakeStation* m_station = nullptr;

    // The completion copies the shared Seen, so the record stays alive however long the call
    // takes; besides the result, it takes a snapshot of the overlay and the alerts at the moment
    // it runs, which is how the tests check what happened before it. The context defaults to the
    // test object; a test passes its own object so it can delete that object to cancel the
    // completion.
    RequestCompletion record(const std::shared_ptr<Seen>& seen, QObject* context = nullptr) {
        return RequestCompletion(context ? context : this,
                                 [seen](const QJsonObject* answer, const RequestError* error) {
                                     ++seen->calls;
                                     if (answer)
                                         seen->answer = *answer;
                                     if (error)
                                         seen->error = *error;
                                     seen->loadingDuring = CustomLoading::Loading();
                                     seen->hudShowingDuring = hudShowing();
                                     seen->networkAlertsDuring = alertsWithMessage(kNetworkAlert);
                                     seen->orderAlertsDuring = alertsWithMessage(kOrderAlert);
                                 });
    }

    // A closed port on this machine.
    QString deadHost() {
        // The FakeStation exists only to learn a host with a free port; it is destroyed when the
        // function returns, so nothing listens there.
        FakeStation gone;
        return gone.host();
    }

private Q_SLOTS:
    // The station's signing key and the data source's SKStr get the same value, "k3y", which
    // nothingSecretIsLogged then looks for in the logs.
    void init() {
        m_services = std::make_unique<TestServices>();
        m_window = new Window;
        m_window->show();
        m_station = new FakeStation(this);
        m_station->setSigningKey(QStringLiteral("k3y"));
        // reset comes first so that nothing from an earlier test remains before the host and key
        // are set.
        DataModel::shareDataSource()->reset();
        DataModel::shareDataSource()->DomainName = m_station->host();
        DataModel::shareDataSource()->SKStr = QStringLiteral("k3y");
    }

    // Alerts and the HUD go first, while the window still exists, and QTRY_VERIFY waits until the
    // HUD object itself is gone.
    void cleanup() {
        closeAlerts();
        CustomLoading::StopLoadingHUD();
        delete m_station;
        m_station = nullptr;
        delete m_window;
        m_window = nullptr;
        QTRY_VERIFY(!CustomLoading::HUD());
        // The timeout clock may point into m_services, as set by ordersWithAnUnknownOutcome, so it
        // is cleared before the services are reset.
        HttpClient::setTimeoutClock(nullptr);
        m_services.reset();
        HttpClient::setTimeoutMs(0);
        DataModel::shareDataSource()->reset();
    }

    // The held reply keeps the call open long enough to see the HUD; on success the completion
    // runs with the overlay still wanted and shown, and both go only after it returns.
    void successRunsTheCompletionBeforeTheOverlayGoes() {
        FakeStation::Reply reply = FakeStation::Reply::envelope(
            QStringLiteral("success"), QString(),
            {{QStringLiteral("Message"),
              QJsonArray{QJsonObject{{QStringLiteral("MessageTitle"), QStringLiteral("t")}}}}});
        // held() makes the station keep the reply until release(), which waitForHeld lets the test
        // wait for.
        m_station->enqueue(reply.held());
        auto seen = std::make_shared<Seen>();
        Request::SeeMessageWithCustomerID(QStringLiteral("1001"), QStringLiteral("7"), record(seen));
        QTRY_VERIFY(hudShowing());
        QVERIFY(m_station->waitForHeld());
        m_station->release();
        QTRY_COMPARE(seen->calls, 1);
        QVERIFY(seen->answer && !seen->error);
        QVERIFY(seen->loadingDuring);
        QVERIFY(seen->hudShowingDuring);
        QVERIFY(!CustomLoading::Loading());
        QVERIFY(!hudShowing());
        // The HUD object is removed some time after it is hidden, so QTRY_VERIFY waits for it to
        // be gone.
        QTRY_VERIFY(!CustomLoading::HUD());
        QCOMPARE(AlertDriver::visibleCount(), 0);
    }

    // The failure path runs in the opposite order: the overlay is down and the network alert is
    // already up when the completion runs.
    void failureLowersTheOverlayAndAlertsBeforeTheCompletion() {
        m_station->enqueue(FakeStation::Reply::raw("{}", "text/html", 500).held());
        auto seen = std::make_shared<Seen>();
        Request::SeeMessageWithCustomerID(QStringLiteral("1001"), QStringLiteral("7"), record(seen));
        QTRY_VERIFY(hudShowing());
        QVERIFY(m_station->waitForHeld());
        m_station->release();
        QTRY_COMPARE(seen->calls, 1);
        QVERIFY(!seen->answer && seen->error);
        // A 500 answer reports the HttpStatus kind together with the status code itself.
        QCOMPARE(seen->error->kind, RequestError::Kind::HttpStatus);
        QCOMPARE(seen->error->httpStatus, 500);
        QVERIFY(!seen->loadingDuring);
        QVERIFY(!seen->hudShowingDuring);
        QCOMPARE(seen->networkAlertsDuring, 1);
        AlertView* alert = AlertDriver::alertWithMessage(kNetworkAlert);
        QVERIFY(alert);
        // The network alert has no title and exactly one button.
        QVERIFY(alert->title().isEmpty());
        QCOMPARE(alert->buttonTitles(), QStringList{QStringLiteral("确定")});
    }

    // For these station calls only text/html is accepted: a valid success envelope sent as
    // application/json still fails with ContentType, and a JSON array fails as NotJson because the
    // answer must be an object.
    void answersThatFailTheCall_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<int>("kind");
        using K = RequestError::Kind;
        QTest::newRow("json content type") << QByteArray(R"({"Status":{"Code":"success"}})")
                                           << QByteArray("application/json") << 200 << false << int(K::ContentType);
        QTest::newRow("not json") << QByteArray("<html>error</html>") << QByteArray("text/html") << 200 << false
                                  << int(K::NotJson);
        QTest::newRow("json array") << QByteArray("[]") << QByteArray("text/html") << 200 << false << int(K::NotJson);
        QTest::newRow("status 500") << QByteArray("{}") << QByteArray("text/html") << 500 << false
                                    << int(K::HttpStatus);
        // A dropped connection sends no body, no content type and no status, and the status column
        // is then unused.
        QTest::newRow("dropped connection") << QByteArray() << QByteArray() << 200 << true << int(K::Network);
    }

    // Each failing kind ends the same way: no answer, an error of the expected kind and exactly
    // one network alert.
    void answersThatFailTheCall() {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(int, status);
        QFETCH(bool, drop);
        QFETCH(int, kind);
        m_station->setDefaultReply(drop ? FakeStation::Reply::dropped()
                                        : FakeStation::Reply::raw(body, contentType, status));
        auto seen = std::make_shared<Seen>();
        Request::GetUserInfoWithCustomerID(QStringLiteral("1001"), record(seen));
        QTRY_COMPARE(seen->calls, 1);
        QVERIFY(!seen->answer);
        QVERIFY(seen->error);
        QCOMPARE(int(seen->error->kind), kind);
        QCOMPARE(seen->networkAlertsDuring, 1);
    }

    // Each of the three call kinds meets each of the three redirect targets: nine rows in all.
    void redirectsFailAndNothingGoesWhereTheyPoint_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("status");
        for (const char* call : {"station", "directory", "store lookup"}) {
            QTest::addRow("%s, 302 to another host", call) << call << "another host" << 302;
            QTest::addRow("%s, 307 to another port", call) << call << "another port" << 307;
            QTest::addRow("%s, 301 to https of this host", call) << call << "https" << 301;
        }
    }

    // The reply carries a real success envelope along with the redirect status, so only the status
    // code can make the call fail; the test also checks that the station saw exactly one request
    // and that no other server saw any.
    void redirectsFailAndNothingGoesWhereTheyPoint() {
        QFETCH(QString, call);
        QFETCH(QString, where);
        QFETCH(int, status);
        Elsewhere elsewhere;
        const bool lookup = call == QLatin1String("store lookup");
        // Where it points answers in the station's words: a client that followed would take it for a success.
        FakeStation::Reply reply = FakeStation::Reply::envelope();
        reply.status = status;
        // The Location keeps the path the call would use, /lookup?id=1 for the lookup and the
        // station path otherwise, so a client that followed would send the same request elsewhere.
        reply.headers.append({"Location", elsewhere.url(where, lookup ? QByteArray("/lookup?id=1")
                                                                      : QByteArray(FakeStation::kStationPath))});
        m_station->setDefaultReply(reply);
        // Both variables point the directory and store-lookup calls at the fake station, so all
        // three kinds meet the same redirecting reply; they are removed once the completion has
        // run.
        qputenv("CARDCLIENT_DIRECTORY_HOST", m_station->host().toUtf8());
        qputenv("CARDCLIENT_STORE_LOOKUP_HOST", m_station->host().toUtf8());
        auto seen = std::make_shared<Seen>();
        if (call == QLatin1String("station"))
            Request::UpdatePasswordWithCustomerID(QStringLiteral("1001"), QStringLiteral("old"), QStringLiteral("new"),
                                                  record(seen));
        else if (call == QLatin1String("directory"))
            Request::GetlistOfSitesAndBlock(record(seen));
        else
            Request::DetectionOfUpgradeWithAppId(QStringLiteral("42"), record(seen));
        QTRY_COMPARE(seen->calls, 1);
        qunsetenv("CARDCLIENT_DIRECTORY_HOST");
        qunsetenv("CARDCLIENT_STORE_LOOKUP_HOST");
        QVERIFY(!seen->answer);
        QVERIFY(seen->error);
        QCOMPARE(seen->error->kind, RequestError::Kind::HttpStatus);
        QCOMPARE(seen->error->httpStatus, status);
        // Exactly one request reached the station, so the redirect was not followed back to the
        // station either.
        QCOMPARE(m_station->requests().size(), 1);
        QCOMPARE(elsewhere.connections, 0);
        if (lookup) {
            // A failed store lookup reports through a HUD with kLookupText instead of the network
            // alert.
            const auto huds = m_window->findChildren<ProgressHUD*>();
            QVERIFY(std::any_of(huds.begin(), huds.end(),
                                [](ProgressHUD* hud) { return hud->labelText() == kLookupText; }));
        } else {
            QCOMPARE(seen->networkAlertsDuring, 1);
        }
    }

    // Login, password change and account read each meet a connection closed cleanly and one reset.
    void aClosedConnectionReachesTheStationOnce_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("reset");
        for (const char* call : {"login", "password change", "account read"}) {
            QTest::addRow("%s, closed", call) << call << false;
            QTest::addRow("%s, reset", call) << call << true;
        }
    }

    void aClosedConnectionReachesTheStationOnce() {
        QFETCH(QString, call);
        QFETCH(bool, reset);
        // resetConnection and dropped both end the connection without an answer; the calls must
        // fail with Network for either one.
        m_station->enqueue(reset ? FakeStation::Reply::resetConnection() : FakeStation::Reply::dropped());
        auto seen = std::make_shared<Seen>();
        if (call == QLatin1String("login"))
            Request::UserLoginWithUserName(QStringLiteral("demo"), QStringLiteral("demo123"), QStringLiteral("hmc"),
                                           QString(), record(seen));
        else if (call == QLatin1String("password change"))
            Request::UpdatePasswordWithCustomerID(QStringLiteral("1001"), QStringLiteral("old"), QStringLiteral("new"),
                                                  record(seen));
        else
            Request::GetUserInfoWithCustomerID(QStringLiteral("1001"), record(seen));
        QTRY_COMPARE(seen->calls, 1);
        QVERIFY(!seen->answer);
        QVERIFY(seen->error);
        QCOMPARE(seen->error->kind, RequestError::Kind::Network);
        QCOMPARE(seen->networkAlertsDuring, 1);
        // One request only: the client does not send the call again after the connection closes.
        QCOMPARE(m_station->requests().size(), 1);

        // The next call goes out as usual, and the one that failed has not come again meanwhile.
        auto next = std::make_shared<Seen>();
        Request::GetUserInfoWithCustomerID(QStringLiteral("1001"), record(next));
        QTRY_COMPARE(next->calls, 1);
        QVERIFY(next->answer);
        QCOMPARE(m_station->requests().size(), 2);
    }

    void emptyBodiesSucceedWithoutAnAnswer_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one blank") << QByteArray(" ");
    }

    // An empty or blank body on this call counts as success without an answer, so both pointers
    // reach the completion as null.
    void emptyBodiesSucceedWithoutAnAnswer() {
        QFETCH(QByteArray, body);
        m_station->enqueue(FakeStation::Reply::raw(body).held());
        auto seen = std::make_shared<Seen>();
        Request::UserLoginOutWithCustomerID(QStringLiteral("1001"), record(seen));
        QVERIFY(m_station->waitForHeld());
        m_station->release();
        QTRY_COMPARE(seen->calls, 1);
        // Neither an answer nor an error is given, so a completion for this call must cope with
        // two null pointers.
        QVERIFY(!seen->answer && !seen->error);
        QVERIFY(seen->loadingDuring); // the success path: the overlay goes after the completion
        QVERIFY(!CustomLoading::Loading());
        QCOMPARE(AlertDriver::visibleCount(), 0);
    }

    void timeOut() {
        HttpClient::setTimeoutMs(300);
        // Only the time-out set here can end the call within the wait, however busy the machine: the answer never
        // comes and the usual time-out comes long after.
        m_station->enqueue(FakeStation::Reply().held());
        auto seen = std::make_shared<Seen>();
        Request::GetMailboxInfoWithCustomerID(QStringLiteral("1001"), QStringLiteral("1"), record(seen));
        // A 20-second wait is far longer than 300 ms, so the row can only fail if the time-out
        // never fires.
        QTRY_COMPARE_WITH_TIMEOUT(seen->calls, 1, 20000);
        QVERIFY(seen->error);
        QCOMPARE(seen->error->kind, RequestError::Kind::Timeout);
        QCOMPARE(seen->networkAlertsDuring, 1);
    }

    // An order whose request may have reached the station may stand: it is not told as a network failure but as an
    // order of unknown outcome, every time. Only one that certainly never left is a network failure.
    void ordersWithAnUnknownOutcome_data() {
        // mayHaveArrived is false only for a refused connection and for a host that is not plain,
        // where nothing can have left the machine.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("mayHaveArrived");
        for (const char* operation : {"purchase", "recharge"}) {
            for (const char* failure : {"time-out", "reset", "closed", "cut short", "server error"})
                QTest::addRow("%s, %s", operation, failure) << operation << failure << true;
            for (const char* failure : {"refused", "not a plain host"})
                QTest::addRow("%s, %s", operation, failure) << operation << failure << false;
        }
    }

    void ordersWithAnUnknownOutcome() {
        QFETCH(QString, operation);
        QFETCH(QString, failure);
        QFETCH(bool, mayHaveArrived);
        // The time-out runs on the test's clock, moved once the request is at the station: on a busy machine a
        // real-time one could end the call before the station has even read it.
        const bool timeOut = failure == QLatin1String("time-out");
        // Each failure is set up a different way: the time-out uses the test's clock, refused
        // points the client at a closed port, and "not a plain host" gives a host with a path and
        // query.
        if (timeOut) {
            HttpClient::setTimeoutMs(300);
            HttpClient::setTimeoutClock(&m_services->clock());
        } else if (failure == QLatin1String("refused"))
            DataModel::shareDataSource()->DomainName = deadHost();
        else if (failure == QLatin1String("not a plain host"))
            DataModel::shareDataSource()->DomainName = QStringLiteral("127.0.0.1/x?y=");
        // The station fails in the chosen way whenever it is reached; for the two not-sent
        // failures it is never reached.
        m_station->setDefaultReply(FakeStation::Reply::failing(failure));

        // Two orders in a row show that the unknown-outcome alert is not held back by the alert of
        // the one before.
        for (int attempt = 1; attempt <= 2; ++attempt) {
            auto seen = std::make_shared<Seen>();
            if (operation == QLatin1String("purchase"))
                Request::CommoditySubmitWithMethodName(QStringLiteral("apiMobile.Product.SubmitTemplateInfo"),
                                                       QStringLiteral("1001"), QStringLiteral("20002"), QString(),
                                                       QString(), QStringLiteral("BuyNum=1"), record(seen));
            else
                Request::MobileRechargeWithCustomerID(QStringLiteral("1001"), QStringLiteral("13800138000"),
                                                      QStringLiteral("50"), QString(), QString(), record(seen));
            if (timeOut) {
                // The request count is cumulative, so attempt 2 waits for the second request
                // before moving the clock past the 300 ms time-out.
                QTRY_COMPARE(m_station->requests().size(), attempt);
                m_services->clock().advance(300);
            }
            QTRY_COMPARE_WITH_TIMEOUT(seen->calls, 1, 5000);
            QVERIFY(!seen->answer);
            QVERIFY(seen->error);
            // notSent() must be true exactly when the request certainly never left.
            QCOMPARE(seen->error->notSent(), !mayHaveArrived);
            // Told before the completion runs, with the recharge's overlay already down.
            QVERIFY(!seen->loadingDuring);
            if (mayHaveArrived) {
                QCOMPARE(seen->orderAlertsDuring, 1);
                QCOMPARE(seen->networkAlertsDuring, 0);
                QCOMPARE(AlertDriver::visibleCount(), 1);
                QCOMPARE(m_station->requests().size(), attempt);
                // Shown again for the next order however soon it fails, and no network alert is held back by it.
                QVERIFY(!Services::settings().contains(QStringLiteral("errorLastTime")));
                closeAlerts();
            } else {
                QCOMPARE(seen->orderAlertsDuring, 0);
                QCOMPARE(seen->networkAlertsDuring, 1);
                QCOMPARE(AlertDriver::visibleCount(), 1);
                // No request reached the station: a refused connection and a host that is not
                // plain both fail before anything is sent.
                QCOMPARE(m_station->requests().size(), 0);
                break; // the network alert keeps its 3-second rule
            }
        }
    }

    // Five calls fail at once with 500; each completion gets its error, but only one network alert
    // is up afterwards, and the time of that alert is stored in the settings.
    void fiveFailuresShowOneAlert() {
        m_station->setDefaultReply(FakeStation::Reply::raw("{}", "text/html", 500));
        QList<std::shared_ptr<Seen>> seen;
        for (int i = 0; i < 5; ++i) {
            seen.append(std::make_shared<Seen>());
            Request::GetFinanceinfoWithCustomerID(QStringLiteral("1001"), record(seen.last()));
        }
        // QTRY_VERIFY waits until all five completions have run exactly once.
        QTRY_VERIFY(std::all_of(seen.begin(), seen.end(), [](const auto& s) { return s->calls == 1; }));
        for (const auto& s : seen)
            QVERIFY(s->error && !s->answer);
        QCOMPARE(alertsWithMessage(kNetworkAlert), 1);
        QVERIFY(Services::settings().contains(QStringLiteral("errorLastTime")));
    }

    // Trace on the test's clock: the alert shows at start+0, is silent at 2900 ms and shows at
    // 3000 ms, which stores 3000; at -60 s it is silent, at 5900 ms only 2900 ms have passed since
    // 3000, and at 6000 ms it shows again and stores 6000. After the settings are reopened, 7000
    // ms is only 1000 ms later, so it is silent.
    void networkAlertAtMostOnceInThreeSeconds() {
        m_station->setDefaultReply(FakeStation::Reply::raw("{}", "text/html", 500));
        ManualClock& clock = m_services->clock();
        const QDateTime start = clock.now();
        // qWaitFor gives up after its default five seconds, and failOnce then returns -1 instead
        // of waiting forever; alerts are closed after counting, so each step starts with none
        // visible.
        auto failOnce = [this] {
            auto seen = std::make_shared<Seen>();
            Request::GetUserInfoWithCustomerID(QStringLiteral("1001"), record(seen));
            if (!QTest::qWaitFor([&] { return seen->calls == 1; }))
                return -1;
            const int shown = alertsWithMessage(kNetworkAlert);
            closeAlerts();
            return shown;
        };
        QCOMPARE(failOnce(), 1);
        clock.setNow(start.addMSecs(2900));
        QCOMPARE(failOnce(), 0);
        clock.setNow(start.addMSecs(3000));
        QCOMPARE(failOnce(), 1);
        // The clock set back behind the stored time: silent until it has passed that time by 3 seconds.
        clock.setNow(start.addSecs(-60));
        QCOMPARE(failOnce(), 0);
        clock.setNow(start.addMSecs(3000 + 2900));
        QCOMPARE(failOnce(), 0);
        clock.setNow(start.addMSecs(6000));
        QCOMPARE(failOnce(), 1);
        // The rule holds across a restart: the time is in the settings file.
        m_services->reopenSettings();
        clock.setNow(start.addMSecs(7000));
        QCOMPARE(failOnce(), 0);
    }

    // Without a completion, a failed call still reaches the station and raises the network alert.
    void nullCompletionStillSendsAndAlerts() {
        m_station->setDefaultReply(FakeStation::Reply::raw("{}", "text/html", 500));
        Request::ReadMessageWithCustomerID(QStringLiteral("1001"), QStringLiteral("9"));
        QTRY_COMPARE(m_station->requests().size(), 1);
        QVERIFY(AlertDriver::waitForAlert(kNetworkAlert));
        closeAlerts();

        // An overlay operation without a completion still lowers its overlay.
        m_station->setDefaultReply(FakeStation::Reply::envelope());
        Request::GetOffenBuyInfoWithCustomerID(QStringLiteral("1001"), nullptr);
        // answeredCount counts both requests, the failed read and this one, so 2 means this call
        // has been answered.
        QTRY_COMPARE(m_station->answeredCount(), 2);
        QTRY_VERIFY(!CustomLoading::Loading());
    }

    // The third row sends a success body large enough that, as its name says, it is read off the
    // GUI thread.
    void deletedContextDropsTheCompletion_data() {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("large");
        QTest::newRow("success") << false << false;
        QTest::newRow("failure") << true << false;
        QTest::newRow("success read off the GUI thread") << false << true;
    }

    // Deleting the context while the reply is held cancels the completion, yet the overlay still
    // goes and a failure still raises its alert.
    void deletedContextDropsTheCompletion() {
        QFETCH(bool, fails);
        QFETCH(bool, large);
        FakeStation::Reply reply = fails ? FakeStation::Reply::raw("{}", "text/html", 500) : FakeStation::Reply();
        if (large)
            reply.body = "{\"Status\":{\"Code\":\"success\"},\"Pad\":\"" +
                         QByteArray(4 * HttpClient::kParseAtOnceBytes, 'p') + "\"}";
        m_station->enqueue(reply.held());
        auto seen = std::make_shared<Seen>();
        auto* screen = new QObject;
        Request::GetAdLinkPictureUrlWithCustomerID(QStringLiteral("1001"), record(seen, screen));
        QTRY_VERIFY(hudShowing());
        QVERIFY(m_station->waitForHeld());
        // The context is deleted before the reply is released, so it is gone before any answer
        // arrives.
        delete screen;
        m_station->release();
        QTRY_COMPARE(m_station->answeredCount(), 1);
        QTRY_VERIFY(!CustomLoading::Loading());
        QTRY_VERIFY(!CustomLoading::HUD());
        QCOMPARE(seen->calls, 0);
        QCOMPARE(alertsWithMessage(kNetworkAlert), fails ? 1 : 0);
    }

    // Two overlay calls are open at once: the first to finish hides the overlay even though the
    // second is still waiting, and the second completion still runs later.
    void firstOverlayOperationToFinishHidesTheOverlay() {
        m_station->enqueue(FakeStation::Reply().held(QStringLiteral("first")));
        m_station->enqueue(FakeStation::Reply().held(QStringLiteral("second")));
        auto first = std::make_shared<Seen>();
        auto second = std::make_shared<Seen>();
        Request::GetSystemNewsListWithCustomerID(QStringLiteral("1001"), record(first));
        QVERIFY(m_station->waitForHeld(QStringLiteral("first")));
        Request::GetSystemNewInfoWithCustomerID(QStringLiteral("1001"), QStringLiteral("3"), record(second));
        QVERIFY(m_station->waitForHeld(QStringLiteral("second")));
        QTRY_VERIFY(hudShowing());
        m_station->release(QStringLiteral("first"));
        QTRY_COMPARE(first->calls, 1);
        QVERIFY(!hudShowing());
        QTRY_VERIFY(!CustomLoading::HUD()); // gone while the second is still waiting
        QCOMPARE(second->calls, 0);
        m_station->release(QStringLiteral("second"));
        QTRY_COMPARE(second->calls, 1);
    }

    // A call started inside a completion starts while the outer overlay is still up; it raises no
    // overlay of its own, and once the outer call ends Loading is off even though the inner call
    // is still waiting.
    void overlayOperationStartedFromACompletionShowsNoOverlay() {
        m_station->enqueue(FakeStation::Reply().held(QStringLiteral("outer")));
        m_station->enqueue(FakeStation::Reply().held(QStringLiteral("inner")));
        auto inner = std::make_shared<Seen>();
        bool innerStarted = false;
        Request::GetFavoriteInfoWithCustomerID(
            QStringLiteral("1001"), RequestCompletion(this, [&](const QJsonObject*, const RequestError*) {
                innerStarted = true;
                Request::GetCategoryCollectionWithCustomerID(QStringLiteral("1001"), record(inner));
            }));
        QVERIFY(m_station->waitForHeld(QStringLiteral("outer")));
        m_station->release(QStringLiteral("outer"));
        QTRY_VERIFY(innerStarted);
        QTRY_VERIFY(!CustomLoading::HUD());
        QVERIFY(m_station->waitForHeld(QStringLiteral("inner")));
        QCOMPARE(inner->calls, 0);
        QVERIFY(!CustomLoading::Loading());
        m_station->release(QStringLiteral("inner"));
        QTRY_COMPARE(inner->calls, 1);
        QVERIFY(!inner->hudShowingDuring);
    }

    // DomainName is an optional string; a path and query, a user part, a blank or no value at all
    // each make the host unusable.
    void hostThatIsNotPlainFailsWithoutTraffic_data() {
        QTest::addColumn<std::optional<QString>>("domain");
        QTest::newRow("path and query") << std::optional<QString>(QStringLiteral("127.0.0.1/x?y="));
        QTest::newRow("user") << std::optional<QString>(QStringLiteral("me@127.0.0.1"));
        QTest::newRow("blank") << std::optional<QString>(QStringLiteral("127.0.0.1 x"));
        QTest::newRow("absent") << std::optional<QString>();
    }

    void hostThatIsNotPlainFailsWithoutTraffic() {
        QFETCH(std::optional<QString>, domain);
        DataModel::shareDataSource()->DomainName = domain;
        auto seen = std::make_shared<Seen>();
        Request::OrderDetailWithCustomerID(QStringLiteral("1001"), QStringLiteral("T1"), record(seen));
        // The failure is delivered later from the event loop, never inside the call, so a caller's
        // code after the call runs first.
        QCOMPARE(seen->calls, 0); // never from within the call
        QTRY_COMPARE(seen->calls, 1);
        QVERIFY(seen->error);
        QCOMPARE(seen->error->kind, RequestError::Kind::InvalidHost);
        QVERIFY(!seen->loadingDuring);
        QCOMPARE(seen->networkAlertsDuring, 1);
        // No request reached the station: the host is rejected before any connection is made.
        QCOMPARE(m_station->requests().size(), 0);
    }

    // A failed check shows its own alert each time; it writes no errorLastTime, and the network
    // alert of a later call is not held back.
    void stationCheckFailsWithItsOwnAlertEveryTime() {
        const QString dead = deadHost();
        for (int attempt = 0; attempt < 2; ++attempt) {
            auto seen = std::make_shared<Seen>();
            // CheckWithDomainName takes the host to check as an argument instead of reading
            // DomainName.
            Request::CheckWithDomainName(dead, record(seen));
            QTRY_COMPARE(seen->calls, 1);
            QVERIFY(seen->error);
            QVERIFY(!seen->loadingDuring);
            QCOMPARE(seen->networkAlertsDuring, 0);
            QCOMPARE(alertsWithMessage(kCheckAlert), 1);
            closeAlerts();
        }
        QVERIFY(!Services::settings().contains(QStringLiteral("errorLastTime")));
        // Failed checks do not silence the network alert of another operation.
        DataModel::shareDataSource()->DomainName = dead;
        auto other = std::make_shared<Seen>();
        Request::GetUserInfoWithCustomerID(QStringLiteral("1001"), record(other));
        QTRY_COMPARE(other->calls, 1);
        QCOMPARE(other->networkAlertsDuring, 1);
    }

    void storeLookup_data() {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<bool>("succeeds");
        // The lookup takes the opposite of the station rule: a JSON content type with a charset
        // passes and text/html fails.
        QTest::newRow("json") << QByteArray("text/javascript; charset=utf-8") << true;
        QTest::newRow("html") << QByteArray("text/html") << false;
    }

    void storeLookup() {
        QFETCH(QByteArray, contentType);
        QFETCH(bool, succeeds);
        // The variable sends the lookup to the fake station and is removed once the completion has
        // run.
        qputenv("CARDCLIENT_STORE_LOOKUP_HOST", m_station->host().toLatin1());
        m_station->enqueue(FakeStation::Reply::raw(R"({"resultCount":1,"results":[{"version":"2.0"}]})", contentType));
        auto seen = std::make_shared<Seen>();
        Request::DetectionOfUpgradeWithAppId(QStringLiteral("1048913572"), record(seen));
        QTRY_COMPARE(seen->calls, 1);
        qunsetenv("CARDCLIENT_STORE_LOOKUP_HOST");
        // The lookup goes as a POST to /lookup with the app id in the query.
        QCOMPARE(m_station->lastRequest().method, QByteArray("POST"));
        QCOMPARE(m_station->lastRequest().path, QByteArray("/lookup"));
        QCOMPARE(m_station->lastRequest().rawQuery, QByteArray("id=1048913572"));
        QCOMPARE(bool(seen->answer), succeeds);
        // A failed lookup shows no network alert; only the text-mode HUD checked below tells of
        // it.
        QCOMPARE(seen->networkAlertsDuring, 0);
        const auto huds = m_window->findChildren<ProgressHUD*>();
        const bool textShown = std::any_of(huds.begin(), huds.end(), [](ProgressHUD* hud) {
            return hud->labelText() == kLookupText && hud->mode() == ProgressHUD::Mode::Text;
        });
        QCOMPARE(textShown, !succeeds);
    }

    // The client shows nothing itself: it tells the installed feedback, or nobody.
    void reportsOnlyThroughTheInstalledFeedback() {
        RecordingFeedback feedback;
        // install returns the feedback it replaces, which is put back at the end.
        RequestFeedback* const previous = RequestFeedback::install(&feedback);
        const QString dead = deadHost();
        auto completion = [this, &feedback](const QString& name) {
            return RequestCompletion(
                this, [&feedback, name](const QJsonObject*, const RequestError*) { feedback.events.append(name); });
        };
        // The expected list traces each call: a success gives busy, the completion, then done; a
        // failure with an overlay gives busy, done, network, then the completion. GetUserInfo
        // gives only network, so it has no overlay; the check gives busy, done and check before
        // its completion, and the lookup gives lookup with no busy.
        Request::SeeMessageWithCustomerID(QStringLiteral("1001"), QStringLiteral("7"), completion("answered"));
        QTRY_VERIFY(feedback.events.contains(QStringLiteral("answered")));
        DataModel::shareDataSource()->DomainName = dead;
        Request::SeeMessageWithCustomerID(QStringLiteral("1001"), QStringLiteral("7"), completion("failed"));
        QTRY_VERIFY(feedback.events.contains(QStringLiteral("failed")));
        Request::GetUserInfoWithCustomerID(QStringLiteral("1001"), completion("plain failed"));
        QTRY_VERIFY(feedback.events.contains(QStringLiteral("plain failed")));
        Request::CheckWithDomainName(dead, completion("check failed"));
        QTRY_VERIFY(feedback.events.contains(QStringLiteral("check failed")));
        qputenv("CARDCLIENT_STORE_LOOKUP_HOST", dead.toLatin1());
        Request::DetectionOfUpgradeWithAppId(QStringLiteral("1"), completion("lookup failed"));
        QTRY_VERIFY(feedback.events.contains(QStringLiteral("lookup failed")));
        qunsetenv("CARDCLIENT_STORE_LOOKUP_HOST");
        QCOMPARE(feedback.events,
                 QStringList({"busy", "answered", "done", "busy", "done", "network", "failed", "network",
                              "plain failed", "busy", "done", "check", "check failed", "lookup", "lookup failed"}));
        QCOMPARE(AlertDriver::visibleCount(), 0);
        // With a feedback installed, no ProgressHUD is created under the window.
        QVERIFY(m_window->findChildren<ProgressHUD*>().isEmpty());

        // With no feedback at all, a failure still reaches the completion with its error, and
        // nothing is shown.
        RequestFeedback::install(nullptr);
        auto seen = std::make_shared<Seen>();
        Request::SeeMessageWithCustomerID(QStringLiteral("1001"), QStringLiteral("7"), record(seen));
        QTRY_COMPARE(seen->calls, 1);
        QVERIFY(seen->error);
        QCOMPARE(AlertDriver::visibleCount(), 0);
        QVERIFY(m_window->findChildren<ProgressHUD*>().isEmpty());
        // The feedback from before is put back, so later tests see the alerts and HUDs they
        // expect.
        RequestFeedback::install(previous);
    }

    void nothingSecretIsLogged() {
        // The list is static because the handler must be a lambda without captures to convert to a
        // QtMessageHandler; clearing it drops lines from an earlier run.
        static QStringList logged;
        logged.clear();
        // Every area on: none may log a secret.
        QLoggingCategory::setFilterRules(QStringLiteral("cardclient.*=true"));
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& message) { logged.append(message); });
        // The login answer carries SK and PID in Data, so the key the station hands out passes
        // through the client during this test.
        m_station->enqueue(FakeStation::Reply::envelope(
            QStringLiteral("success"), QString(),
            {{QStringLiteral("Data"), QJsonArray{QJsonObject{{QStringLiteral("SK"), QStringLiteral("sk-from-login")},
                                                             {QStringLiteral("PID"), QStringLiteral("1001")}}}}}));
        m_station->enqueue(FakeStation::Reply::raw("not json", "text/html"));
        auto login = std::make_shared<Seen>();
        Request::UserLoginWithUserName(QStringLiteral("user1"), QStringLiteral("pw-s3cret"), QStringLiteral("hmc"),
                                       QString(), record(login));
        auto failed = std::make_shared<Seen>();
        Request::UpdatePasswordWithCustomerID(QStringLiteral("1001"), QStringLiteral("old-s3cret"),
                                              QStringLiteral("new-s3cret"), record(failed));
        // The sum reaches 2 only when both the login and the failed password change have
        // completed.
        QTRY_COMPARE(login->calls + failed->calls, 2);
        // The old handler and the default rules are put back before checking, so messages from the
        // checks go to the usual output.
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
        QVERIFY(!logged.isEmpty()); // the outcome is logged...
        for (const QString& line : std::as_const(logged)) {
            // ...but no address, query, password, key or answer.
            for (const char* secret :
                 {"s3cret", "sk-from-login", "k3y", "Sign=", "MethodName=", "apiMobileProcess", "127.0.0.1"})
                QVERIFY2(!line.contains(QLatin1String(secret)), qPrintable(line));
        }
    }

    // A normal run prints nothing for a call, answered or failed; an area turned on prints its lines.
    void callsAreQuietUnlessTurnedOn() {
        if (qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
            QSKIP("QT_LOGGING_RULES is set: the default is not what runs");
        // Static for the same reason as in nothingSecretIsLogged: the handler lambda cannot
        // capture the list.
        static QStringList logged;
        logged.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& message) { logged.append(message); });
        m_station->enqueue(FakeStation::Reply::envelope());
        m_station->enqueue(FakeStation::Reply::raw("not json", "text/html"));
        auto answered = std::make_shared<Seen>();
        auto failed = std::make_shared<Seen>();
        Request::GetMailboxInfoWithCustomerID(QStringLiteral("1001"), QStringLiteral("1"), record(answered));
        Request::GetMailboxInfoWithCustomerID(QStringLiteral("1001"), QStringLiteral("2"), record(failed));
        QTRY_COMPARE(answered->calls + failed->calls, 2);
        // Lines logged by one answered and one failed call under the default rules; the list must
        // be empty.
        const QStringList quiet = logged;
        // Enabling only cardclient.request.debug must give exactly one line for one answered call,
        // ending in ": answered".
        QLoggingCategory::setFilterRules(QStringLiteral("cardclient.request.debug=true"));
        auto asked = std::make_shared<Seen>();
        m_station->enqueue(FakeStation::Reply::envelope());
        Request::GetMailboxInfoWithCustomerID(QStringLiteral("1001"), QStringLiteral("3"), record(asked));
        QTRY_COMPARE(asked->calls, 1);
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
        QVERIFY2(quiet.isEmpty(), qPrintable(quiet.join(u'\n')));
        QCOMPARE(logged.size(), 1);
        QVERIFY2(logged.constFirst().endsWith(QLatin1String(": answered")), qPrintable(logged.constFirst()));
    }
};

// QTEST_MAIN here, unlike the guiless main of the answer tests, because this test shows a Window
// with HUDs and alerts.
QTEST_MAIN(TestRequest)
#include "TestRequest.moc"
