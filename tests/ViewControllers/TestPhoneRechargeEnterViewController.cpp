/*
 * Tests the phone recharge confirmation screen by driving it against a fake station that answers
 * each request according to its method name. init() logs in, installs default answers (no trade
 * password, a successful recharge) and a responder that reads m_answers whenever a request
 * arrives, so a test can replace an answer at any point before the tap that sends it. Each test
 * opens the screen with open(), taps submit, and then checks the signed requests the station
 * received, the trade-password sheet, alerts, and the result screen that gets pushed. The fixture
 * is rebuilt for every row and destroyed in cleanup(), so no state carries over from one test to
 * the next.
 */
#include "ViewControllers/PhoneRechargeEnterViewController.h"

#include "DataModel/DataModel.h"
#include "Tools/CustomLoading.h"
#include "Tools/Theme.h"
#include "Tools/TransactionPwdAlv.h"
#include "Ui/AlertView.h"
#include "Ui/ProgressHUD.h"
#include "ViewControllers/RechargeResultsViewController.h"
#include "support/AlertDriver.h"
#include "support/ScreenFixture.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTest>

#include <memory>

// Registering Reply as a metatype lets stationRefusals_data use it as a QTest data column.
Q_DECLARE_METATYPE(FakeStation::Reply)

namespace {
const QString kNumber = QStringLiteral("13800138000");
// This method name is the key in m_answers and the filter in requestsOf, both for the
// trade-password check and for the recharge below.
const QString kTradeCheck = QStringLiteral("apiMobile.Customer.IsTradePasswordInfo");
const QString kRecharge = QStringLiteral("apiMobile.Product.MobileRecharge");

// Builds a success envelope with an empty message and a Data array holding one object, which is
// the shape the screen reads its fields from.
FakeStation::Reply record(const QJsonObject& fields) {
    return FakeStation::Reply::envelope(QStringLiteral("success"), QString(),
                                        {{QStringLiteral("Data"), QJsonArray{fields}}});
}

// Builds a fail envelope; stationRefusals expects the message text to appear unchanged as the
// alert.
FakeStation::Reply refused(const QString& message) {
    return FakeStation::Reply::envelope(QStringLiteral("fail"), message);
}

// Works on a copy with the Sign pair removed, so expected lists need not know the signature;
// signatures are checked separately through signatureValid. The order of items is kept, and QList
// comparison is order-sensitive.
QList<QPair<QString, QString>> unsignedItems(const FakeStation::Received& request) {
    QList<QPair<QString, QString>> items = request.items;
    items.removeIf([](const auto& item) { return item.first == QLatin1String("Sign"); });
    return items;
}

// Everything the client writes to its log while a test runs.
QStringList g_log;
// The type and context are ignored and only the text is kept. g_log is global because
// qInstallMessageHandler takes a plain function pointer, which cannot capture.
void recordMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
    g_log.append(message);
}
} // namespace

class TestPhoneRechargeEnterViewController : public QObject {
    Q_OBJECT

private:
    // Created in init() and reset in cleanup(), so every test row starts from a freshly logged-in
    // fixture.
    std::unique_ptr<ScreenFixture> m_f;
    // Set by open(); it stays null until a test opens the screen.
    PhoneRechargeEnterViewController* m_screen = nullptr;
    // The station's answer to each operation (by method name); anything else is a bare success.
    QHash<QString, FakeStation::Reply> m_answers;

    // insert replaces any earlier answer for the same method, which is how a test overrides the
    // defaults set in init().
    void answer(const QString& method, const FakeStation::Reply& reply) { m_answers.insert(method, reply); }
    // An undefined value produces a bare envelope with no Data record (the "no record" row). Any
    // other value is placed in IsTradePassword as given, whether it is a string, a number or a
    // bool.
    void answerTradePassword(const QJsonValue& value) {
        answer(kTradeCheck, value.isUndefined() ? FakeStation::Reply::envelope()
                                                : record({{QStringLiteral("IsTradePassword"), value}}));
    }

    // Returns false when the window cannot open, so QVERIFY(open()) fails the test. The number and
    // amount are set before the push so the screen shows them from the start. The default "50"
    // matches rechargeItems' default.
    bool open(const QString& amount = QStringLiteral("50")) {
        if (!m_f->openWindow())
            return false;
        auto* screen = new PhoneRechargeEnterViewController;
        screen->PhoneNumber = kNumber;
        screen->RechargeAmount = amount;
        m_screen = m_f->push(screen);
        return true;
    }

    // Keeps every request the station recorded for this method, in the order they arrived.
    QList<FakeStation::Received> requestsOf(const QString& method) const {
        QList<FakeStation::Received> found;
        for (const FakeStation::Received& request : m_f->station().requests()) {
            if (request.methodName == method)
                found.append(request);
        }
        return found;
    }
    QList<FakeStation::Received> recharges() const { return requestsOf(kRecharge); }

    // Returns null unless the top controller is a results screen, so QVERIFY(result()) asserts
    // that navigation reached it.
    RechargeResultsViewController* result() const {
        return qobject_cast<RechargeResultsViewController*>(m_f->navigation()->topViewController());
    }

    // Returns the first visible sheet among the key window's children; hidden sheets that are
    // still alive do not count.
    static TransactionPwdAlv* shownSheet() {
        for (TransactionPwdAlv* sheet : Window::keyWindow()->findChildren<TransactionPwdAlv*>()) {
            if (sheet->isVisible())
                return sheet;
        }
        return nullptr;
    }

    // The expected recharge fields in the order they are sent. DynamicCode is always empty;
    // TradePwd is empty when no password is asked for and is otherwise the typed text, spaces
    // included.
    static QList<QPair<QString, QString>> rechargeItems(const QString& tradePassword, const QString& amount = "50") {
        return {{QStringLiteral("CustomerID"), ScreenFixture::kCustomerID},
                {QStringLiteral("DynamicCode"), QString()},
                {QStringLiteral("MethodName"), kRecharge},
                {QStringLiteral("MobilePhone"), kNumber},
                {QStringLiteral("ParValue"), amount},
                {QStringLiteral("TradePwd"), tradePassword}};
    }

private Q_SLOTS:
    // Runs before each row. The trade check answers "0" (no password) and the recharge answers
    // OrderStatus "1". The responder looks m_answers up per request; unknown methods get a bare
    // success envelope.
    void init() {
        m_f = std::make_unique<ScreenFixture>();
        m_f->logIn();
        m_screen = nullptr;
        m_answers.clear();
        answerTradePassword(QStringLiteral("0"));
        answer(kRecharge, record({{QStringLiteral("OrderStatus"), QStringLiteral("1")},
                                  {QStringLiteral("StatusMessage"), QStringLiteral("充值成功")}}));
        m_f->station().setResponder([this](const FakeStation::Received& request) {
            return m_answers.value(request.methodName, FakeStation::Reply::envelope());
        });
    }

    void cleanup() { m_f.reset(); }

    // The amount is shown inside Unicode isolates and followed by ".00元" without being
    // reformatted: "49.5" stays "49.5" rather than "49.50". The "%1" row shows that no argument
    // substitution touches it, and the right-to-left override stays inside the isolate.
    void showsTheOrder_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("shown");
        // The station's value is isolated from our words after it.
        QTest::newRow("whole") << "50"
                               << "\u206850\u2069.00元";
        QTest::newRow("with a decimal point") << "49.5"
                                              << "\u206849.5\u2069.00元";
        QTest::newRow("a placeholder in the text") << "%1"
                                                   << "\u2068%1\u2069.00元";
        QTest::newRow("right-to-left") << "\u202e05"
                                       << "\u2068\u202e05\u2069.00元";
    }

    // Opening the screen alone must send nothing, and an empty string from layoutProblems means
    // the listed widgets have no layout problems.
    void showsTheOrder() {
        QFETCH(QString, amount);
        QFETCH(QString, shown);
        QVERIFY(open(amount));
        QCOMPARE(m_screen->NavTitle->text(), QStringLiteral("确认订单"));
        QCOMPARE(m_screen->Lab_3->text(), kNumber);
        QCOMPARE(m_screen->Lab_4->text(), shown);
        QCOMPARE(m_screen->Lab_5->text(), QString());
        QCOMPARE(m_screen->Lab_1->text(), QStringLiteral("充值号码:"));
        QCOMPARE(m_screen->Lab_2->text(), QStringLiteral("充值面额:"));
        QCOMPARE(Theme::tagOf(m_screen->submitBtn), 10);
        QVERIFY(m_screen->submitBtn->isEnabled());
        QCOMPARE(ScreenFixture::layoutProblems({m_screen->BGView, m_screen->Lab_5, m_screen->submitBtn}, m_screen),
                 QString());
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(m_f->station().requests().isEmpty());
    }

    // None of these values brings up the sheet; withTradePassword_data holds the values that do.
    void withoutTradePassword_data() {
        QTest::addColumn<QJsonValue>("isTradePassword");
        QTest::newRow("0") << QJsonValue("0");
        QTest::newRow("2") << QJsonValue(2);
        QTest::newRow("false") << QJsonValue(false);
        QTest::newRow("not a number") << QJsonValue("yes");
        QTest::newRow("no record") << QJsonValue(QJsonValue::Undefined);
    }

    // Tapping submit disables the button and sends two signed requests in order: the check, then
    // the recharge with an empty TradePwd. The results screen follows.
    void withoutTradePassword() {
        QFETCH(QJsonValue, isTradePassword);
        answerTradePassword(isTradePassword);
        QVERIFY(open());
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("submitBtn")));
        QVERIFY(!m_screen->submitBtn->isEnabled());
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(!shownSheet());
        const QList<FakeStation::Received> sent = m_f->station().requests();
        QCOMPARE(sent.size(), 2);
        const QList<QPair<QString, QString>> check{{QStringLiteral("CustomerID"), ScreenFixture::kCustomerID},
                                                   {QStringLiteral("MethodName"), kTradeCheck}};
        QCOMPARE(unsignedItems(sent.at(0)), check);
        QCOMPARE(unsignedItems(sent.at(1)), rechargeItems(QString()));
        QVERIFY(sent.at(0).signatureValid && sent.at(1).signatureValid);
        QVERIFY(ScreenDriver::settle());
        QVERIFY(result());
    }

    void withTradePassword_data() {
        QTest::addColumn<QJsonValue>("isTradePassword");
        QTest::newRow("1") << QJsonValue(1);
        QTest::newRow("1 as text") << QJsonValue("1");
        QTest::newRow("true") << QJsonValue(true);
    }

    // All cardclient categories are switched on and messages are captured from the tap until
    // settle. The log must not be empty, so the check cannot pass vacuously, yet no line may hold
    // the password.
    void withTradePassword() {
        QFETCH(QJsonValue, isTradePassword);
        answerTradePassword(isTradePassword);
        QVERIFY(open());
        // Every area on: none may log it.
        QLoggingCategory::setFilterRules(QStringLiteral("cardclient.*=true"));
        const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
        g_log.clear();
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("submitBtn")));
        QTRY_VERIFY(shownSheet());
        TransactionPwdAlv* sheet = shownSheet();
        // Asked with the keyboard up; nothing is sent meanwhile and the button waits.
        QTRY_VERIFY(sheet->TextF_1->hasFocus());
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(recharges().isEmpty());
        QVERIFY(!m_screen->submitBtn->isEnabled());
        // The leading and trailing spaces are sent unchanged, because rechargeItems(typed) expects
        // them, which shows the input is not trimmed.
        const QString typed = QStringLiteral(" 6a6b6 ");
        QTest::keyClicks(sheet->TextF_1, typed);
        // A QPointer, because the sheet's field may be deleted once PayBtn is tapped; either it is
        // gone or its text has been cleared.
        const QPointer<QLineEdit> field = sheet->TextF_1;
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("PayBtn"), sheet));
        // The sheet has gone with what was typed.
        QVERIFY(!shownSheet());
        QVERIFY(!field || field->text().isEmpty());
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(ScreenDriver::settle());
        // The handler and filter rules are restored before the checks below.
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());

        QCOMPARE(recharges().size(), 1);
        QCOMPARE(unsignedItems(recharges().constFirst()), rechargeItems(typed));
        QVERIFY(recharges().constFirst().signatureValid);
        QVERIFY(result());
        // The trade password reaches no log.
        QVERIFY(!g_log.isEmpty());
        for (const QString& line : std::as_const(g_log))
            QVERIFY2(!line.contains(QStringLiteral("6a6b6")), qPrintable(line));
    }

    void cancelAndForgotPasswordSendNothing_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("cancel") << "CancelBtn";
        QTest::newRow("forgot password") << "ForgetBtn";
    }

    // Both buttons dismiss the sheet, send no recharge, keep this screen on top and re-enable
    // submit. The second tap runs the check again (a count of 2), so the answer is not cached.
    void cancelAndForgotPasswordSendNothing() {
        QFETCH(QString, button);
        answerTradePassword(1);
        QVERIFY(open());
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("submitBtn")));
        QTRY_VERIFY(shownSheet());
        QTest::keyClicks(shownSheet()->TextF_1, QStringLiteral("666666"));
        QVERIFY(ScreenDriver::tapButton(button, shownSheet()));
        QVERIFY(!shownSheet());
        QVERIFY(m_screen->submitBtn->isEnabled());
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(recharges().isEmpty());
        QCOMPARE(m_f->navigation()->topViewController(), m_screen);
        // The next tap asks again.
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("submitBtn")));
        QTRY_VERIFY(shownSheet());
        QCOMPARE(requestsOf(kTradeCheck).size(), 2);
    }

    // The result screen shows the order's outcome by the shared mapping, without the order-detail button.
    void resultKinds_data() {
        // The expected payResultsType for each status: "1"→0, "-1"→1, "0"→2, "2"→3, "3"→4. The
        // numeric -1 maps like the string, and any unreadable status maps to 2.
        QTest::addColumn<QJsonValue>("orderStatus");
        QTest::addColumn<int>("kind");
        QTest::newRow("1 succeeded") << QJsonValue("1") << 0;
        QTest::newRow("-1 failed") << QJsonValue("-1") << 1;
        QTest::newRow("0 being recharged") << QJsonValue("0") << 2;
        QTest::newRow("2 succeeded later") << QJsonValue("2") << 3;
        QTest::newRow("3 failed later") << QJsonValue("3") << 4;
        QTest::newRow("a number") << QJsonValue(-1) << 1;
        // An outcome the client cannot read is never shown as a success.
        QTest::newRow("unknown") << QJsonValue("9") << 2;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << 2;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << 2;
    }

    void resultKinds() {
        QFETCH(QJsonValue, orderStatus);
        QFETCH(int, kind);
        // The "%1" in StatusMessage checks that the message reaches ExplainStr verbatim. OrderID
        // stays default-constructed even though the reply carries a PID.
        QJsonObject order{{QStringLiteral("StatusMessage"), QStringLiteral("充值处理中 %1")},
                          {QStringLiteral("PID"), QStringLiteral("9001")}};
        // Only the "missing" row leaves the key out entirely; the "null" row inserts it with a
        // null value.
        if (!orderStatus.isUndefined())
            order.insert(QStringLiteral("OrderStatus"), orderStatus);
        answer(kRecharge, record(order));
        QVERIFY(open());
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("submitBtn")));
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(ScreenDriver::settle());
        RechargeResultsViewController* shown = result();
        QVERIFY(shown);
        QCOMPARE(shown->payResultsType, kind);
        QCOMPARE(shown->ExplainStr, QStringLiteral("充值处理中 %1"));
        QVERIFY(!shown->isShowBtn);
        QVERIFY(!shown->Btn->isVisible());
        QCOMPARE(shown->OrderID, Arg());
        // Kind 2 also shows a fixed label regardless of the station's message.
        if (kind == 2)
            QCOMPARE(shown->Lab->text(), QStringLiteral("提交成功,充值中..."));

        // Back on this screen, the button can send the same top-up again.
        m_f->navigation()->popViewController(false);
        QVERIFY(ScreenDriver::settle());
        QVERIFY(m_screen->submitBtn->isEnabled());
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("submitBtn")));
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(recharges().size(), 2);
    }

    // Each row gives the method whose answer is replaced, the reply, and the expected alert text.
    // An HTTP 500 on the check gives the network alert, an empty body gives an alert with empty
    // text, and a 500 on the recharge gives the order alert instead.
    void stationRefusals_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<FakeStation::Reply>("reply");
        QTest::addColumn<QString>("alert");
        QTest::newRow("trade-password check refused")
            << kTradeCheck << refused(QStringLiteral("账户已冻结")) << "账户已冻结";
        QTest::newRow("trade-password check failed")
            << kTradeCheck << FakeStation::Reply::raw("oops", "text/html", 500) << ScreenFixture::kNetworkAlert;
        QTest::newRow("trade-password check, empty body") << kTradeCheck << FakeStation::Reply::raw(QByteArray()) << "";
        QTest::newRow("recharge refused") << kRecharge << refused(QStringLiteral("账户余额不足")) << "账户余额不足";
        // The station may have taken the recharge before failing.
        QTest::newRow("recharge failed") << kRecharge << FakeStation::Reply::raw("oops", "text/html", 500)
                                         << ScreenFixture::kOrderAlert;
    }

    // Exactly one alert shows. A recharge request exists only when the recharge itself failed; a
    // failed check stops before any recharge is sent.
    void stationRefusals() {
        QFETCH(QString, method);
        QFETCH(FakeStation::Reply, reply);
        QFETCH(QString, alert);
        answer(method, reply);
        QVERIFY(open());
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("submitBtn")));
        QVERIFY(AlertDriver::waitForAlert(alert));
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(AlertDriver::visibleCount(), 1);
        // No result; the button can be used again.
        QVERIFY(m_screen->submitBtn->isEnabled());
        QCOMPARE(m_f->navigation()->topViewController(), m_screen);
        QCOMPARE(recharges().size(), method == kRecharge ? 1 : 0);
    }

    // A recharge whose answer never came may have been taken: the customer is sent to the order records instead of
    // being told to try again, nothing shows as a success or a refusal, the busy overlay goes and the button can be
    // used again. One that never left keeps the network alert.
    void rechargeWithoutAnAnswer_data() { ScreenFixture::addOrderFailureRows(); }

    void rechargeWithoutAnAnswer() {
        QFETCH(QString, failure);
        QFETCH(QString, alert);
        // The failure reply is built from the row and the default recharge answer. beforeTheOrder
        // is applied only once the sheet is up, after the check has already been answered, so it
        // affects only the recharge.
        answer(kRecharge, ScreenFixture::orderFailureReply(failure, m_answers.value(kRecharge)));
        answerTradePassword(1);
        QVERIFY(open());
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("submitBtn")));
        QTRY_VERIFY(shownSheet());
        m_f->beforeTheOrder(failure);
        QTest::keyClicks(shownSheet()->TextF_1, QStringLiteral("666666"));
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("PayBtn"), shownSheet()));
        QVERIFY(m_f->afterTheOrder(failure));
        QVERIFY(AlertDriver::waitForAlert(alert));
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(ScreenDriver::settle());
        QCOMPARE(AlertDriver::visibleCount(), 1);
        // The "refused" row expects no recharge to have left; every other row expects one.
        QCOMPARE(recharges().size(), failure == QLatin1String("refused") ? 0 : 1);
        QVERIFY(!CustomLoading::Loading());
        QVERIFY(!CustomLoading::HUD() || !CustomLoading::HUD()->isShowing());
        QCOMPARE(m_f->navigation()->topViewController(), m_screen);
        QVERIFY(ScreenFixture::shownHudTexts().isEmpty());
        QVERIFY(m_screen->submitBtn->isEnabled());
        // The button can be used again.
        QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("确定")));
        // Points the data model's domain back at the fake station's host before the second tap.
        DataModel::shareDataSource()->DomainName = m_f->station().host();
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("submitBtn")));
        QTRY_VERIFY(shownSheet());
    }

    // However the taps come, one submit sends at most one recharge.
    void oneTapOneRecharge_data() {
        QTest::addColumn<QJsonValue>("isTradePassword");
        QTest::newRow("without trade password") << QJsonValue(0);
        QTest::newRow("with trade password") << QJsonValue(1);
    }

    // held() replies are kept back until release(), so the test can tap while a request is still
    // pending. A click, a double click and a direct BtnAction before the check is answered still
    // produce only one check.
    void oneTapOneRecharge() {
        QFETCH(QJsonValue, isTradePassword);
        answerTradePassword(isTradePassword);
        answer(kTradeCheck, m_answers.value(kTradeCheck).held());
        answer(kRecharge, m_answers.value(kRecharge).held());
        QVERIFY(open());
        QPushButton* button = m_screen->submitBtn;
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseDClick(button, Qt::LeftButton);
        m_screen->BtnAction(PhoneRechargeEnterViewController::kSubmitTag);
        QVERIFY(m_f->station().waitForHeld(kTradeCheck));
        QCOMPARE(requestsOf(kTradeCheck).size(), 1);
        m_f->station().release(kTradeCheck);
        // Only the row with the value 1 brings up the sheet and needs a password typed.
        if (isTradePassword == QJsonValue(1)) {
            QTRY_VERIFY(shownSheet());
            // A tap that still reaches the screen while the sheet is up starts nothing.
            m_screen->BtnAction(PhoneRechargeEnterViewController::kSubmitTag);
            QTest::keyClicks(shownSheet()->TextF_1, QStringLiteral("666666"));
            QVERIFY(ScreenDriver::tapButton(QStringLiteral("PayBtn"), shownSheet()));
        }
        QVERIFY(m_f->station().waitForHeld(kRecharge));
        // While the recharge is held, one request is in flight, and the extra BtnAction below must
        // not add another.
        QCOMPARE(ScreenFixture::requestsInFlight(), 1);
        m_screen->BtnAction(PhoneRechargeEnterViewController::kSubmitTag);
        m_f->station().release(kRecharge);
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(ScreenDriver::settle());
        QCOMPARE(requestsOf(kTradeCheck).size(), 1);
        QCOMPARE(recharges().size(), 1);
        QVERIFY(result());
        // Other tags do nothing.
        m_screen->BtnAction(11);
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(m_f->station().requests().size(), 2);
    }

    // The screen is deleted directly; the QPointer shows the sheet is either destroyed or hidden,
    // and no recharge leaves.
    void leavingWithTheSheetUpTakesItAlong() {
        answerTradePassword(1);
        QVERIFY(open());
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("submitBtn")));
        QTRY_VERIFY(shownSheet());
        const QPointer<TransactionPwdAlv> sheet = shownSheet();
        // The screen goes (a root switch, say): the sheet goes too and nothing is sent.
        delete m_screen;
        QVERIFY(!sheet || !sheet->isVisible());
        QVERIFY(!shownSheet());
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(recharges().isEmpty());
    }
};

// QTEST_MAIN supplies main() to run the private slots. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestPhoneRechargeEnterViewController)
#include "TestPhoneRechargeEnterViewController.moc"
