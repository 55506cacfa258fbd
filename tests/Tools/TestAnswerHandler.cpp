/*
 * Checks, through a Qt test suite, how AnswerHandler turns each kind of station reply into hook
 * calls and alerts for a screen. Each slot gets a fresh logged-in ScreenFixture with an open
 * window, then scripts the fake station's replies. It sends the same customer-info request through
 * ask(), waits until no request is in flight, and compares the recorded hook order and the visible
 * alerts. The cases cover status outcomes, options that change what the user is shown on a
 * refusal, LatestOnly tokens, reading a large success off the GUI thread, and handlers whose
 * context object is deleted before the answer arrives.
 */
#include "Tools/AnswerHandler.h"

#include "Request/Answer.h"
#include "Platform/HttpClient.h"
#include "Request/Request.h"
#include "Ui/AlertView.h"
#include "support/AlertDriver.h"
#include "support/ScreenFixture.h"

#include <QJsonArray>
#include <QPointer>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

// Registering FakeStation::Reply as a metatype lets it be a QTest data column, read back with
// QFETCH.
Q_DECLARE_METATYPE(FakeStation::Reply)

// Every outcome of a station answer, as a screen sees it through the handler: which hooks run, in which order, and
// what the user is shown.
class TestAnswerHandler : public QObject {
    Q_OBJECT

private:
    // Rebuilt in init and destroyed in cleanup, so the station's queued replies, the login and any
    // open alerts never carry over from one test to the next.
    std::unique_ptr<ScreenFixture> m_f;
    // Hook tags in the order the handler called them; the tests compare it to expected lists, so
    // the order of entries matters.
    QStringList m_log;

    // Every hook appends a tag, and the success tag carries the first record's CustomerName. A
    // bare success envelope therefore logs "success:" with nothing after it. The handler is
    // returned by value so callers can chain further options such as silentRefusal or latestOnly.
    AnswerHandler logging(QObject* context) {
        AnswerHandler handler(context);
        handler.always([this] { m_log.append(QStringLiteral("always")); })
            .onSuccess([this](const QJsonObject& answer) {
                m_log.append(QString(QStringLiteral("success:") +
                                     Answer::text(Answer::firstRecord(answer), QStringLiteral("CustomerName"))));
            })
            .onRefused([this] { m_log.append(QStringLiteral("refused")); })
            .onFailure([this] { m_log.append(QStringLiteral("failure")); })
            .otherwise([this] { m_log.append(QStringLiteral("otherwise")); });
        return handler;
    }

    // Only the customer ID varies; onlyTheNewestOfATokenCounts passes "old" so the station's
    // responder can tell its two requests apart.
    void ask(RequestCompletion completion, const QString& customerID = ScreenFixture::kCustomerID) {
        Request::GetUserInfoWithCustomerID(customerID, std::move(completion));
    }

private Q_SLOTS:
    void init() {
        m_log.clear();
        m_f = std::make_unique<ScreenFixture>();
        m_f->logIn();
        QVERIFY(m_f->openWindow());
    }

    void cleanup() { m_f.reset(); }

    // Only the exact lowercase "success" counts as success, with no alert and no "otherwise" hook.
    // "Success", a missing status and an empty body all run the refused path and show the station
    // message, which is empty for the last two. Only a dropped connection runs "failure" and shows
    // the fixture's network text.
    void outcomes_data() {
        QTest::addColumn<FakeStation::Reply>("reply");
        QTest::addColumn<QStringList>("hooks");
        QTest::addColumn<QStringList>("alerts");
        const QJsonObject record{{QStringLiteral("CustomerName"), QStringLiteral("张三")}};
        QTest::newRow("success") << FakeStation::Reply::envelope(QStringLiteral("success"), QStringLiteral("忽略"),
                                                                 {{QStringLiteral("Data"), QJsonArray{record}}})
                                 << QStringList{"always", "success:张三"} << QStringList{};
        QTest::newRow("refused") << FakeStation::Reply::envelope(QStringLiteral("error"), QStringLiteral("账户已冻结"))
                                 << QStringList{"always", "refused", "otherwise"} << QStringList{"账户已冻结"};
        QTest::newRow("code of another case") << FakeStation::Reply::envelope(QStringLiteral("Success"), "大写")
                                              << QStringList{"always", "refused", "otherwise"} << QStringList{"大写"};
        QTest::newRow("no status") << FakeStation::Reply::raw("{}") << QStringList{"always", "refused", "otherwise"}
                                   << QStringList{""};
        QTest::newRow("empty body") << FakeStation::Reply::raw(QByteArray())
                                    << QStringList{"always", "refused", "otherwise"} << QStringList{""};
        QTest::newRow("transport failure")
            << FakeStation::Reply::dropped() << QStringList{"always", "failure", "otherwise"}
            << QStringList{ScreenFixture::kNetworkAlert};
    }

    void outcomes() {
        QFETCH(FakeStation::Reply, reply);
        QFETCH(QStringList, hooks);
        QFETCH(QStringList, alerts);
        // The default reply answers every request, so one row needs no enqueue.
        m_f->station().setDefaultReply(reply);
        ask(logging(this));
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(m_log, hooks);
        QStringList shown;
        // Each alert is expected to be untitled with a single 确定 button, whatever produced it.
        for (AlertView* alert : AlertView::visibleAlerts()) {
            shown.append(alert->message());
            QCOMPARE(alert->buttonTitles(), QStringList{QStringLiteral("确定")});
            QCOMPARE(alert->title(), QString());
        }
        QCOMPARE(shown, alerts);
    }

    // Three replies are consumed in order. The first alert is hidden by silentRefusal. The second
    // has an empty body, so the noAnswerText replaces its empty message. The third carries its own
    // message, so "不用" is never used.
    void refusalShownAsTheScreenAsks() {
        m_f->station().enqueue(FakeStation::Reply::envelope(QStringLiteral("error"), QStringLiteral("不显示")));
        ask(logging(this).silentRefusal());
        m_f->station().enqueue(FakeStation::Reply::raw(QByteArray()));
        ask(logging(this).noAnswerText(QStringLiteral("登录失败，请稍后再试")));
        m_f->station().enqueue(FakeStation::Reply::envelope(QStringLiteral("error"), QStringLiteral("照常显示")));
        ask(logging(this).noAnswerText(QStringLiteral("不用")));
        QVERIFY(ScreenFixture::waitForRequests());
        QStringList shown;
        for (AlertView* alert : AlertView::visibleAlerts())
            shown.append(alert->message());
        // Only the set of alerts is checked, not their order, so the list is sorted before
        // comparing.
        shown.sort();
        QCOMPARE(shown, (QStringList{QStringLiteral("照常显示"), QStringLiteral("登录失败，请稍后再试")}));
        // Hiding or rewording the alert does not skip the hook: onRefused still runs for all
        // three.
        QCOMPARE(m_log.count(QStringLiteral("refused")), 3);
    }

    // Each request is awaited before the next is enqueued, so the messages list follows enqueue
    // order.
    void refusalHandedToTheScreen() {
        QStringList messages;
        const auto keep = [&messages](const QJsonObject& answer) { messages.append(Answer::message(answer)); };
        m_f->station().enqueue(FakeStation::Reply::envelope(QStringLiteral("error"), QStringLiteral("商品已下架")));
        ask(AnswerHandler(this).silentRefusal().onRefused(keep));
        QVERIFY(ScreenFixture::waitForRequests());
        m_f->station().enqueue(FakeStation::Reply::raw(QByteArray()));
        ask(AnswerHandler(this).silentRefusal().onRefused(keep));
        QVERIFY(ScreenFixture::waitForRequests());
        m_f->station().enqueue(FakeStation::Reply::envelope());
        ask(AnswerHandler(this).silentRefusal().onRefused(keep));
        QVERIFY(ScreenFixture::waitForRequests());
        // A refusal and an empty body each hand their answer over (none for the empty body); success does not.
        QCOMPARE(messages, (QStringList{QStringLiteral("商品已下架"), QString()}));
        // silentRefusal suppressed all alerts, including the one for the empty body.
        QCOMPARE(AlertDriver::visibleCount(), 0);
    }

    void onlyTheNewestOfATokenCounts() {
        LatestOnly token;
        // Only the "old" request is held at the station; every other request gets a success at
        // once.
        m_f->station().setResponder([](const FakeStation::Received& request) {
            if (request.value(QStringLiteral("CustomerID")) != QStringLiteral("old"))
                return FakeStation::Reply::envelope();
            return FakeStation::Reply::envelope(QStringLiteral("error"), QStringLiteral("旧的")).held();
        });
        ask(logging(this).latestOnly(token), QStringLiteral("old"));
        ask(logging(this).latestOnly(token));
        QVERIFY(m_f->station().waitForHeld());
        // Waiting until only the held request remains fixes the order: the newer answer is done
        // before the older one is released.
        QTRY_COMPARE(ScreenFixture::requestsInFlight(), 1); // the newer one is done
        m_f->station().release();
        QVERIFY(ScreenFixture::waitForRequests());
        // The older answer came last and was dropped whole: no hook, no alert.
        QCOMPARE(m_log, (QStringList{"always", "success:"}));
        QCOMPARE(AlertDriver::visibleCount(), 0);

        // The token is superseded with no newer request, so this pending answer is dropped too and
        // the log stays at its two entries.
        ask(logging(this).latestOnly(token));
        token.supersede();
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(m_log.size(), 2);
    }

    void successReadAwayFromTheGuiThread() {
        // A large success is read on the request client's reader thread; the block gets what was read, here.
        QJsonArray records;
        // 6000 records make the body larger than kParseAtOnceBytes, which is checked below, so the
        // client takes its reader-thread path.
        for (int i = 0; i < 6000; ++i)
            records.append(QJsonObject{{QStringLiteral("PID"), QString::number(i)}});
        const FakeStation::Reply large =
            FakeStation::Reply::envelope(QStringLiteral("success"), QString(), {{QStringLiteral("Data"), records}});
        QVERIFY(large.body.size() > HttpClient::kParseAtOnceBytes);
        // Shared atomics, since read may run on the reader thread while the test thread checks the
        // counts.
        auto reads = std::make_shared<std::atomic<int>>(0);
        auto readsOffTheGuiThread = std::make_shared<std::atomic<int>>(0);
        const auto read = [reads, readsOffTheGuiThread](const QJsonObject& answer) {
            ++*reads;
            if (QThread::currentThread() != QCoreApplication::instance()->thread())
                ++*readsOffTheGuiThread;
            QStringList ids;
            for (const QJsonValue& record : Answer::records(answer))
                ids.append(Answer::text(record.toObject(), QStringLiteral("PID")));
            return ids;
        };
        QList<QStringList> shown;
        // show must run on the test object's thread, which is the GUI thread.
        const auto show = [this, &shown](QStringList ids) {
            QCOMPARE(QThread::currentThread(), thread());
            shown.append(ids);
        };
        m_f->station().enqueue(large);
        ask(AnswerHandler(this).onSuccess(read, show));
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).size(), 6000);
        QCOMPARE(shown.at(0).first(), QStringLiteral("0"));
        QCOMPARE(shown.at(0).last(), QStringLiteral("5999"));
        // The single read ran off the GUI thread, so the large body went through the reader
        // thread.
        QCOMPARE(readsOffTheGuiThread->load(), 1);

        // A refusal is not read, and shows its message as always.
        m_f->station().enqueue(FakeStation::Reply::envelope(QStringLiteral("error"), QStringLiteral("拒绝")));
        ask(AnswerHandler(this).onSuccess(read, show));
        QVERIFY(ScreenFixture::waitForRequests());
        // reads is still 1: the refused answer never reached read.
        QCOMPARE(reads->load(), 1);
        QCOMPARE(AlertDriver::visibleCount(), 1);

        // A screen closed while its answer is read gets nothing.
        auto* context = new QObject;
        m_f->station().enqueue(large);
        ask(AnswerHandler(context).onSuccess(read, show));
        delete context;
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(shown.size(), 1);
    }

    // Even a refusal, which would normally alert, produces no hooks and no alert once the context
    // is gone.
    void goneContextRunsNothing() {
        auto* context = new QObject;
        m_f->station().setDefaultReply(FakeStation::Reply::envelope(QStringLiteral("error"), QStringLiteral("无")));
        ask(logging(context));
        delete context;
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(m_log.isEmpty());
        QCOMPARE(AlertDriver::visibleCount(), 0);
    }

    // With speaksAfterClose, a success shows the given message only if it is non-empty. Refusal,
    // empty body and transport failure show the same text they would for a live screen.
    void goneContextStillSpeaksWhenAsked_data() {
        QTest::addColumn<FakeStation::Reply>("reply");
        QTest::addColumn<QString>("successMessage");
        QTest::addColumn<QStringList>("alerts");
        QTest::newRow("success") << FakeStation::Reply::envelope() << QStringLiteral("设置成功")
                                 << QStringList{"设置成功"};
        QTest::newRow("success without a message") << FakeStation::Reply::envelope() << QString() << QStringList{};
        QTest::newRow("refused") << FakeStation::Reply::envelope(QStringLiteral("error"), QStringLiteral("密码错误"))
                                 << QStringLiteral("设置成功") << QStringList{"密码错误"};
        QTest::newRow("empty body") << FakeStation::Reply::raw(QByteArray()) << QStringLiteral("设置成功")
                                    << QStringList{""};
        QTest::newRow("transport failure")
            << FakeStation::Reply::dropped() << QStringLiteral("设置成功") << QStringList{ScreenFixture::kNetworkAlert};
    }

    void goneContextStillSpeaksWhenAsked() {
        QFETCH(FakeStation::Reply, reply);
        QFETCH(QString, successMessage);
        QFETCH(QStringList, alerts);
        m_f->station().setDefaultReply(reply);
        auto* context = new QObject;
        ask(logging(context).speaksAfterClose(successMessage));
        delete context;
        QVERIFY(ScreenFixture::waitForRequests());
        // The screen's own hooks never run; only the text reaches the customer.
        QVERIFY(m_log.isEmpty());
        QStringList shown;
        for (AlertView* alert : AlertView::visibleAlerts()) {
            shown.append(alert->message());
            QCOMPARE(alert->buttonTitles(), QStringList{QStringLiteral("确定")});
        }
        QCOMPARE(shown, alerts);
    }

    // While the context lives, the screen's hooks run as usual and the speaksAfterClose text is
    // not shown.
    void liveContextAnswersAsAlways() {
        // The screen shows its own success alert: the handler tells nothing beside it.
        ask(logging(this).speaksAfterClose(QStringLiteral("设置成功")));
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(m_log, (QStringList{"always", "success:"}));
        QCOMPARE(AlertDriver::visibleCount(), 0);
    }

    // Supersession takes precedence: although the context is gone and speaksAfterClose was asked
    // for, the dropped refusal shows nothing.
    void goneContextSilentWhenSuperseded() {
        LatestOnly token;
        m_f->station().setDefaultReply(FakeStation::Reply::envelope(QStringLiteral("error"), QStringLiteral("旧的")));
        auto* context = new QObject;
        ask(logging(context).latestOnly(token).speaksAfterClose());
        token.supersede();
        delete context;
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(AlertDriver::visibleCount(), 0);
    }
};

// QTEST_MAIN builds the application and runs every private slot; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestAnswerHandler)
#include "TestAnswerHandler.moc"
