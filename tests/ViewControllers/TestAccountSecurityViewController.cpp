/*
 * Drives the account-security list against a fake station and a fake secure store. It checks the
 * four rows' layout and titles, and how the trade-password row follows each shape of the station's
 * answer. It also checks how the gesture row follows the stored pattern and how the mobile row
 * masks the number. Held replies, released later, show the order of events: local rows fill at
 * once, the old state stays while a request is pending, and an answer from a superseded request is
 * ignored. Every return to the screen sends a new state request, and each row leads to its own
 * screen except the mobile row.
 */
#include "ViewControllers/AccountSecurityViewController.h"

#include "Cells/AccountSecurityViewCell.h"
#include "DataModel/DataModel.h"
#include "Platform/SettingsStore.h"
#include "Request/Answer.h"
#include "Ui/AlertView.h"
#include "Ui/NavigationController.h"
#include "Ui/TableView.h"
#include "Ui/Window.h"
#include "ViewControllers/ChangePasswordViewController.h"
#include "ViewControllers/GesturePwdViewController.h"
#include "ViewControllers/NewTradePasswordSetViewController.h"
#include "support/AlertDriver.h"
#include "support/ScreenFixture.h"

#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <memory>

namespace {
const QString kNetworkAlert = ScreenFixture::kNetworkAlert;
// These are the on and off colours expected on the trade-password and gesture rows; the mobile row
// uses the cell's default colour instead.
const QColor kGreen(0x00, 0xc6, 0x05);
const QColor kRed(0xea, 0x00, 0x00);

// This is the method name of the state request, which waitForHeld uses to wait until that request
// has reached the fake station.
const QString kStateCall = QStringLiteral("apiMobile.Customer.IsTradePasswordInfo");

// Builds a success envelope whose Data is an array of one record holding IsTradePassword;
// stateReply(1) gives Data [{IsTradePassword: 1}], which the row shows as on.
FakeStation::Reply stateReply(const QJsonValue& value) {
    return FakeStation::Reply::envelope(
        QStringLiteral("success"), QString(),
        {{QStringLiteral("Data"), QJsonArray{QJsonObject{{QStringLiteral("IsTradePassword"), value}}}}});
}
} // namespace

// Registers std::optional<QString> with the meta-type system so the data functions can use it as a
// column type.
Q_DECLARE_METATYPE(std::optional<QString>)

// The account-security list: its rows for each state of the trade password and
// the gesture lock, the masked mobile number, the state request on every
// appearance, and where each row leads.
class TestAccountSecurityViewController : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScreenFixture> m_f;
    // A QPointer reads as null rather than dangling if the screen is destroyed while a test still
    // holds it.
    QPointer<AccountSecurityViewController> m_screen;

    void open(const QSize& screenSize = QSize(320, 568)) {
        QVERIFY(m_f->openWindow(screenSize));
        m_screen = m_f->push(new AccountSecurityViewController);
    }

    AccountSecurityViewCell* cell(int row) const {
        return qobject_cast<AccountSecurityViewCell*>(
            m_screen->tableView->cellForRowAtIndexPath(IndexPath::forRow(row, 0)));
    }
    // Returns a placeholder instead of dereferencing a missing cell, so QTRY_COMPARE keeps polling
    // while the table fills.
    QString stateText(int row) const { return cell(row) ? cell(row)->Lab_2->text() : QStringLiteral("<no cell>"); }
    QColor stateColor(int row) const { return cell(row)->Lab_2->palette().color(QPalette::WindowText); }

    void tapRow(int row) {
        m_screen->tableView->tapRowAtIndexPath(IndexPath::forRow(row, 0));
        // Settling after the tap lets any push finish before the caller inspects the navigation
        // stack.
        QVERIFY(ScreenDriver::settle());
    }

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<ScreenFixture>();
        // The mobile number 13812345678 is the one the local-rows test expects to see masked as
        // 138****5678.
        m_f->logIn(ScreenFixture::kCustomerID, ScreenFixture::kSigningKey, QStringLiteral("13812345678"));
        // Every state request answers on unless a test enqueues a reply or replaces this default.
        m_f->station().setDefaultReply(stateReply(1));
    }

    void cleanup() { m_f.reset(); }

    void tableFillsTheScreenBelowTheBars_data() {
        QTest::addColumn<QSize>("screenSize");
        QTest::newRow("320x568") << QSize(320, 568);
        QTest::newRow("320x480") << QSize(320, 480);
        QTest::newRow("320x600") << QSize(320, 600);
    }

    void tableFillsTheScreenBelowTheBars() {
        QFETCH(QSize, screenSize);
        open(screenSize);
        QCOMPARE(m_screen->NavTitle->text(), QStringLiteral("账户安全"));
        QVERIFY(m_screen->hidesBottomBarWhenPushed);
        // Everything below the status strip and the navigation bar, to the window's bottom edge.
        const QRect table(m_screen->tableView->mapTo(m_f->window(), QPoint(0, 0)), m_screen->tableView->size());
        QCOMPARE(table, QRect(0, Window::kStatusBarHeight + NavigationController::kBarHeight, screenSize.width(),
                              screenSize.height() - Window::kStatusBarHeight - NavigationController::kBarHeight));
        QCOMPARE(m_screen->tableView->style(), TableView::Style::Grouped);
        QCOMPARE(m_screen->tableView->numberOfSections(), 1);
        QCOMPARE(m_screen->tableView->numberOfRowsInSection(0), 4);
        const QStringList titles{"登录密码", "交易密码", "手势密码锁定", "绑定手机"};
        for (int row = 0; row < 4; ++row)
            QCOMPARE(cell(row)->Lab_1->text(), titles.at(row));
    }

    void localRowsFillBeforeTheStationAnswers() {
        // A stored pattern makes the gesture row on; the reply is held so the local rows can be
        // checked while the state request is still unanswered.
        m_f->services().secureStore().setValue(QStringLiteral("GesturePwd"), QStringLiteral("1235"));
        m_f->station().setDefaultReply(stateReply(1).held());
        open();
        QTRY_COMPARE(stateText(2), QStringLiteral("已启用"));
        QCOMPARE(stateColor(2), kGreen);
        QCOMPARE(stateText(3), QStringLiteral("138****5678"));
        QCOMPARE(stateColor(3), AccountSecurityViewCell::defaultStateColor());
        QCOMPARE(stateText(0), QString());
        // No trade-password state until the station has answered.
        QCOMPARE(stateText(1), QString());
        // The screen's flag stays false until an answer has been applied.
        QVERIFY(!m_screen->IsTradePassword);

        // waitForHeld returns once the held request has reached the station, so the row is
        // rechecked with the request surely in flight before it is released.
        QVERIFY(m_f->station().waitForHeld(kStateCall));
        QCOMPARE(stateText(1), QString());
        m_f->station().release();
        QTRY_COMPARE(stateText(1), QStringLiteral("已启用"));
        QCOMPARE(stateColor(1), kGreen);
        const FakeStation::Received request = m_f->station().lastRequest();
        // The query must carry CustomerID, MethodName and Sign in exactly this order, with Sign
        // equal to the sign the station parsed, and signatureValid must hold as well.
        QCOMPARE(request.rawQuery, QByteArray("CustomerID=10001&MethodName=apiMobile.Customer.IsTradePasswordInfo"
                                              "&Sign=") +
                                       request.sign.toLatin1());
        QVERIFY(request.signatureValid);
        QCOMPARE(AlertDriver::visibleCount(), 0);
    }

    void tradePasswordRowForEachAnswer_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("on");
        // Every row appends one record to the same envelope head. Number or text 1 and true mean
        // on, and any other present value means off. A missing member, null, or no record at all
        // leaves the row empty.
        const QByteArray head = R"({"Status":{"Code":"success","Msg":""},"Data":[)";
        QTest::newRow("number 1") << head + R"({"IsTradePassword":1}]})"
                                  << "已启用" << true;
        QTest::newRow("text 1") << head + R"({"IsTradePassword":"1"}]})"
                                << "已启用" << true;
        QTest::newRow("number 0") << head + R"({"IsTradePassword":0}]})"
                                  << "未启用" << false;
        QTest::newRow("text 0") << head + R"({"IsTradePassword":"0"}]})"
                                << "未启用" << false;
        QTest::newRow("true") << head + R"({"IsTradePassword":true}]})"
                              << "已启用" << true;
        QTest::newRow("false") << head + R"({"IsTradePassword":false}]})"
                               << "未启用" << false;
        QTest::newRow("number 2") << head + R"({"IsTradePassword":2}]})"
                                  << "未启用" << false;
        QTest::newRow("other text") << head + R"({"IsTradePassword":"yes"}]})"
                                    << "未启用" << false;
        QTest::newRow("no member") << head + R"({}]})"
                                   << "" << false;
        QTest::newRow("null") << head + R"({"IsTradePassword":null}]})"
                              << "" << false;
        QTest::newRow("no record") << head + "]}"
                                   << "" << false;
    }

    void tradePasswordRowForEachAnswer() {
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        QFETCH(bool, on);
        m_f->station().setDefaultReply(FakeStation::Reply::raw(body));
        open();
        // Waiting for the answer count first means the empty-text cases are checked after the
        // answer has arrived, not before.
        QTRY_COMPARE(m_f->station().answeredCount(), 1);
        QTRY_COMPARE(stateText(1), text);
        // Colour is compared only when a state is shown, since an empty row has no state colour.
        if (!text.isEmpty())
            QCOMPARE(stateColor(1), on ? kGreen : kRed);
        QCOMPARE(AlertDriver::visibleCount(), 0);

        // The trade-password screen opens with the state the row shows.
        tapRow(1);
        auto* next = qobject_cast<NewTradePasswordSetViewController*>(m_f->navigation()->topViewController());
        QVERIFY(next);
        // In the empty cases on is false, so the trade-password screen opens with off.
        QCOMPARE(next->IsTradePassword, on);
    }

    void gestureRowForEachStoredPattern_data() {
        // An absent stored value means nothing is written, and readFails makes the fake store fail
        // its reads.
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<bool>("readFails");
        QTest::addColumn<QString>("text");
        QTest::newRow("pattern") << std::optional<QString>(QStringLiteral("14789")) << false << "已启用";
        // An empty stored text counts as off, just as no entry does.
        QTest::newRow("empty text") << std::optional<QString>(QString()) << false << "未启用";
        QTest::newRow("none") << std::optional<QString>() << false << "未启用";
        // An unreadable store says nothing about the lock.
        QTest::newRow("read error") << std::optional<QString>(QStringLiteral("14789")) << true << "";
    }

    void gestureRowForEachStoredPattern() {
        QFETCH(std::optional<QString>, stored);
        QFETCH(bool, readFails);
        QFETCH(QString, text);
        if (stored)
            m_f->services().secureStore().setValue(QStringLiteral("GesturePwd"), *stored);
        m_f->services().secureStore().failReads = readFails;
        open();
        // Waiting for the read entry ensures the gesture row is compared only after the store has
        // been consulted.
        QTRY_VERIFY(m_f->services().secureStore().operations.contains(QStringLiteral("read:GesturePwd")));
        // Waiting on the trade-password row as well lets the operation check below cover the whole
        // first appearance.
        QTRY_COMPARE(stateText(1), QStringLiteral("已启用"));
        QTRY_COMPARE(stateText(2), text);
        if (!text.isEmpty())
            QCOMPARE(stateColor(2), text == QStringLiteral("已启用") ? kGreen : kRed);
        // Reading is all the list does with the store.
        for (const QString& operation : m_f->services().secureStore().operations)
            QCOMPARE(operation, QStringLiteral("read:GesturePwd"));
    }

    void mobileRowIsMasked_data() {
        QTest::addColumn<std::optional<QString>>("mobile");
        QTest::addColumn<QString>("shown");
        // The shown text keeps the first three characters, adds four asterisks, then keeps the
        // characters from the eighth on. So 13812345 gives 138****5, shorter numbers keep only
        // their first three characters or fewer before the asterisks, and empty or absent gives no
        // text.
        QTest::newRow("eleven digits") << std::optional<QString>(QStringLiteral("13812345678")) << "138****5678";
        QTest::newRow("seven") << std::optional<QString>(QStringLiteral("1381234")) << "138****";
        QTest::newRow("eight") << std::optional<QString>(QStringLiteral("13812345")) << "138****5";
        QTest::newRow("shorter than the mask") << std::optional<QString>(QStringLiteral("13812")) << "138****";
        QTest::newRow("two characters") << std::optional<QString>(QStringLiteral("13")) << "13****";
        QTest::newRow("sent as a JSON number")
            << std::optional<QString>(Answer::text(QJsonValue(13812345678.0))) << "138****5678";
        QTest::newRow("empty") << std::optional<QString>(QString()) << "";
        QTest::newRow("absent") << std::optional<QString>() << "";
    }

    void mobileRowIsMasked() {
        QFETCH(std::optional<QString>, mobile);
        QFETCH(QString, shown);
        // The number is set on the shared data model before opening, and the row is checked
        // without waiting, so it is filled as the screen appears.
        DataModel::shareDataSource()->UserMobile = mobile;
        open();
        QCOMPARE(stateText(3), shown);
        QCOMPARE(stateColor(3), AccountSecurityViewCell::defaultStateColor());
    }

    void refusalShowsMsgAndKeepsTheLastState() {
        open();
        QTRY_COMPARE(stateText(1), QStringLiteral("已启用"));
        // Enqueued replies are served before the default, so the request sent on return receives
        // this refusal.
        m_f->station().enqueue(FakeStation::Reply::envelope(QStringLiteral("error"), QStringLiteral("会话已过期")));
        tapRow(0);
        // Popping back makes the list appear again, and that appearance sends the next state
        // request.
        m_f->navigation()->popViewController(false);
        QVERIFY(ScreenDriver::settle());
        AlertView* alert = AlertDriver::waitForAlert(QStringLiteral("会话已过期"));
        QVERIFY(alert);
        // The refusal alert offers a single button.
        QCOMPARE(alert->buttonTitles(), QStringList{QStringLiteral("确定")});
        QCOMPARE(stateText(1), QStringLiteral("已启用"));
        // There are two requests: one on the first appearance and one on the return.
        QCOMPARE(m_f->station().requests().size(), 2);
    }

    void transportFailureKeepsTheLastState() {
        open();
        QTRY_COMPARE(stateText(1), QStringLiteral("已启用"));
        // Every attempt is dropped (the HTTP stack retries a request once on a
        // closed connection).
        m_f->station().setDefaultReply(FakeStation::Reply::dropped());
        // Row 0 pushes the login-password screen, and popping it starts the refetch that fails.
        tapRow(0);
        m_f->navigation()->popViewController(false);
        QVERIFY(ScreenDriver::settle());
        QVERIFY(AlertDriver::waitForAlert(kNetworkAlert));
        // Only one network alert appears even though the dropped request is attempted more than
        // once.
        QCOMPARE(AlertDriver::visibleCount(), 1);
        QCOMPARE(stateText(1), QStringLiteral("已启用"));
    }

    void everyReturnAsksAgainAndShowsTheOldStateMeanwhile() {
        open();
        QTRY_COMPARE(stateText(1), QStringLiteral("已启用"));
        // The return request is held so the row can be seen still showing the old state while that
        // request is pending.
        m_f->station().enqueue(stateReply(0).held());
        tapRow(1);
        m_f->navigation()->popViewController(false);
        QVERIFY(ScreenDriver::settle());
        QVERIFY(m_f->station().waitForHeld(kStateCall));
        QCOMPARE(m_f->station().requests().size(), 2);
        QCOMPARE(stateText(1), QStringLiteral("已启用"));
        m_f->station().release();
        QTRY_COMPARE(stateText(1), QStringLiteral("未启用"));
        QCOMPARE(stateColor(1), kRed);
    }

    void aSupersededAnswerIsDropped() {
        // The first request is held, while the one sent on return answers off at once from the
        // queue.
        m_f->station().enqueue(stateReply(1).held());
        open();
        QVERIFY(m_f->station().waitForHeld(kStateCall));
        m_f->station().enqueue(stateReply(0));
        tapRow(0);
        m_f->navigation()->popViewController(false);
        QVERIFY(ScreenDriver::settle());
        QTRY_COMPARE(stateText(1), QStringLiteral("未启用"));
        // Releasing the older on answer afterwards must leave the newer off state in place.
        m_f->station().release();
        QVERIFY(ScreenFixture::waitForRequests());
        // Both requests were answered, yet only the later one's state is shown.
        QCOMPARE(m_f->station().answeredCount(), 2);
        QCOMPARE(stateText(1), QStringLiteral("未启用"));
    }

    void rowsLeadToTheirScreens() {
        open();
        QTRY_COMPARE(stateText(1), QStringLiteral("已启用"));
        tapRow(0);
        QVERIFY(qobject_cast<ChangePasswordViewController*>(m_f->navigation()->topViewController()));
        m_f->navigation()->popViewController(false);
        QVERIFY(ScreenDriver::settle());

        tapRow(1);
        auto* trade = qobject_cast<NewTradePasswordSetViewController*>(m_f->navigation()->topViewController());
        QVERIFY(trade);
        // The trade-password screen receives the state the list last got, here on from the default
        // reply.
        QVERIFY(trade->IsTradePassword);
        m_f->navigation()->popViewController(false);
        QVERIFY(ScreenDriver::settle());

        tapRow(2);
        QVERIFY(qobject_cast<GesturePwdViewController*>(m_f->navigation()->topViewController()));
        m_f->navigation()->popViewController(false);
        QVERIFY(ScreenDriver::settle());

        tapRow(3);
        // The mobile row pushes nothing: the stack still holds the root and this screen, and the
        // selection has been cleared.
        QCOMPARE(m_f->navigation()->topViewController(), m_screen.data());
        QCOMPARE(m_f->navigation()->viewControllers().size(), 2);
        QVERIFY(!m_screen->tableView->indexPathForSelectedRow());
    }

    void tradePasswordRowBeforeAnyAnswerOpensWithOff() {
        m_f->station().enqueue(stateReply(1).held());
        open();
        tapRow(1);
        auto* trade = qobject_cast<NewTradePasswordSetViewController*>(m_f->navigation()->topViewController());
        QVERIFY(trade);
        // Before any answer the flag is false, so the trade-password screen opens with off.
        QVERIFY(!trade->IsTradePassword);
        QVERIFY(m_f->station().waitForHeld(kStateCall));
        // Releasing the held request lets it finish before cleanup.
        m_f->station().release();
    }

    void gestureRowFollowsTheStoreOnReturn() {
        open();
        QTRY_COMPARE(stateText(1), QStringLiteral("已启用"));
        QCOMPARE(stateText(2), QStringLiteral("未启用"));
        // The refetch on return is held, so the gesture row can be seen following the store before
        // the trade-password answer arrives.
        m_f->station().setDefaultReply(stateReply(0).held());
        tapRow(2);
        // As the gesture screen does once a pattern has been confirmed.
        m_f->services().secureStore().setValue(QStringLiteral("GesturePwd"), QStringLiteral("1236"));
        m_f->navigation()->popViewController(false);
        QVERIFY(ScreenDriver::settle());
        QTRY_COMPARE(stateText(2), QStringLiteral("已启用"));
        QCOMPARE(stateText(1), QStringLiteral("已启用"));
        // At this point only the first appearance's request has been answered, so the
        // trade-password row still shows on.
        QCOMPARE(m_f->station().answeredCount(), 1);
        QVERIFY(m_f->station().waitForHeld(kStateCall));
        m_f->station().release();
        QTRY_COMPARE(stateText(1), QStringLiteral("未启用"));
    }
};

QTEST_MAIN(TestAccountSecurityViewController)
#include "TestAccountSecurityViewController.moc"
