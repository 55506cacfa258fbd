/*
 * Tests the trade password switch screen against the fake station behind ScreenFixture. Each test
 * gets a fresh fixture that is logged in and has its window open. It pushes the screen with
 * IsTradePassword preset, and may flip the switch to show one of the two forms. View_1 is the form
 * reached by switching off and View_2 the one reached by switching on. The tests drive the forms
 * through their fields and buttons, then read the HUD texts, the alerts, the navigation stack and
 * the requests the station received.
 */
#include "ViewControllers/NewTradePasswordSetViewController.h"

#include "Ui/AlertView.h"
#include "ViewControllers/GesturePwdViewController.h"
#include "Ui/Switch.h"
#include "support/AlertDriver.h"
#include "support/ScreenFixture.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {
// The key that the expected signature text ends with, as "&key=" plus this value.
const QString kSigningKey = ScreenFixture::kSigningKey;
// The alert text the screen is expected to show when the transport fails.
const QString kNetworkAlert = ScreenFixture::kNetworkAlert;

// As the user moving the switch.
void flip(Switch* control) {
    // One click toggles the switch; the tests read the new state from isOn().
    QTest::mouseClick(control, Qt::LeftButton);
}
} // namespace

// The trade password switch: which form shows for each state of the switch, the
// length check, the exact requests, the disabled button while one runs, and
// what success, refusal and a transport failure leave behind.
class TestNewTradePasswordSetViewController : public QObject {
    Q_OBJECT

private:
    // Rebuilt in init and destroyed in cleanup, so no station queue, login or window carries over
    // from one test or data row to the next.
    std::unique_ptr<ScreenFixture> m_f;
    // A QPointer nulls itself when the screen is destroyed. successAlertPopsOnConfirm relies on
    // this to see that the pop deleted the screen.
    QPointer<NewTradePasswordSetViewController> m_screen;

    // IsTradePassword is set before the push, because the screen takes its initial switch state
    // from it.
    void open(bool isTradePassword) {
        auto* screen = new NewTradePasswordSetViewController;
        screen->IsTradePassword = isTradePassword;
        m_screen = m_f->push(screen);
    }

    // Opens the screen with the form of that direction showing.
    void openForm(bool open) {
        // Starts at the opposite state so that one flip reveals the wanted form. openForm(true)
        // opens with the switch off, flips it on and shows View_2. openForm(false) opens with it
        // on, flips it off and shows View_1.
        this->open(!open);
        flip(m_screen->switch_1);
        QVERIFY((open ? m_screen->View_2 : m_screen->View_1)->isVisible());
    }

private Q_SLOTS:
    // Runs before every test function and before every data row.
    void init() {
        m_f = std::make_unique<ScreenFixture>();
        m_f->logIn();
        QVERIFY(m_f->openWindow());
    }

    void cleanup() { m_f.reset(); }

    void opensWithTheSwitchAtTheStateAndNoForm_data() {
        QTest::addColumn<bool>("isTradePassword");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }

    // Opening alone shows no form and sends nothing. The switch row box and both form boxes are
    // drawn as 1-pixel panels in grey 215.
    void opensWithTheSwitchAtTheStateAndNoForm() {
        QFETCH(bool, isTradePassword);
        open(isTradePassword);
        QCOMPARE(m_screen->NavTitle->text(), QStringLiteral("交易密码设置"));
        QCOMPARE(m_screen->switch_1->isOn(), isTradePassword);
        QVERIFY(!m_screen->View_1->isVisible());
        QVERIFY(!m_screen->View_2->isVisible());
        for (QFrame* box : {m_screen->View_0, m_screen->View_1_1, m_screen->View_2_1}) {
            QCOMPARE(box->frameShape(), QFrame::Panel);
            QCOMPARE(box->frameWidth(), 1);
            QCOMPARE(box->palette().color(QPalette::Light), QColor(215, 215, 215));
            QCOMPARE(box->palette().color(QPalette::Dark), QColor(215, 215, 215));
        }
        QVERIFY(m_f->station().requests().isEmpty());
    }

    // The switch row is laid out as the gesture lock's: caption and switch 15 from the row's edges, the switch
    // centred in the row.
    void switchRowLikeTheGestureRow() {
        // The gesture screen is built on the stack only so its row can be measured in the same
        // way.
        open(true);
        GesturePwdViewController gesture;
        for (QFrame* row : {m_screen->View_0, gesture.View_1}) {
            auto* caption = row->findChild<QLabel*>(QStringLiteral("captionLabel"));
            auto* toggle = row->findChild<Switch*>(QStringLiteral("switch_1"));
            QVERIFY(caption && toggle);
            QCOMPARE(caption->x(), 15);
            // geometry().right() is x + width - 1, so this expression is the gap between the
            // switch and the row's right edge.
            QCOMPARE(row->width() - toggle->geometry().right() - 1, 15);
            // The gap above the switch equals the gap below it, give or take one pixel for odd
            // heights.
            QVERIFY(qAbs(row->height() - toggle->geometry().bottom() - 1 - toggle->y()) <= 1);
            QVERIFY(caption->geometry().right() < toggle->x());
        }
        QCOMPARE(m_screen->View_0->findChild<QLabel*>(QStringLiteral("captionLabel"))->text(),
                 QStringLiteral("交易密码"));
    }

    void formsFollowTheSwitch_data() {
        QTest::addColumn<bool>("isTradePassword");
        QTest::newRow("on: the switch-off form") << true;
        QTest::newRow("off: the switch-on form") << false;
    }

    // Each row flips away from the opening state and back twice. The form appears, hides and
    // reappears without clearing the field, and the other form never shows.
    void formsFollowTheSwitch() {
        QFETCH(bool, isTradePassword);
        open(isTradePassword);
        QWidget* form = isTradePassword ? m_screen->View_1 : m_screen->View_2;
        QWidget* otherForm = isTradePassword ? m_screen->View_2 : m_screen->View_1;
        QLineEdit* field = isTradePassword ? m_screen->View_1_TextF_1 : m_screen->View_2_TextF_1;

        flip(m_screen->switch_1);
        QCOMPARE(m_screen->switch_1->isOn(), !isTradePassword);
        QVERIFY(form->isVisible());
        QVERIFY(!otherForm->isVisible());
        QTest::keyClicks(field, QStringLiteral("12345"));

        // Back at the current state: the form hides and keeps what was typed.
        flip(m_screen->switch_1);
        QVERIFY(!form->isVisible());
        QVERIFY(!otherForm->isVisible());
        flip(m_screen->switch_1);
        QVERIFY(form->isVisible());
        QCOMPARE(field->text(), QStringLiteral("12345"));
        QVERIFY(!otherForm->isVisible());
        QVERIFY(m_f->station().requests().isEmpty());
    }

    void shortPasswordIsRefused_data() {
        QTest::addColumn<bool>("open");
        QTest::newRow("switch off") << false;
        QTest::newRow("switch on") << true;
    }

    void shortPasswordIsRefused() {
        QFETCH(bool, open);
        openForm(open);
        QLineEdit* field = open ? m_screen->View_2_TextF_1 : m_screen->View_1_TextF_1;
        QPushButton* button = open ? m_screen->View_2_Btn : m_screen->View_1_Btn;
        field->setText(QStringLiteral("12 45")); // blanks count, five is too short
        button->click();
        // The refusal is local: exactly one HUD message, the button stays enabled, and nothing is
        // in flight or received.
        QCOMPARE(ScreenFixture::shownHudTexts(), QStringList{QStringLiteral("密码长度不足6位")});
        QVERIFY(button->isEnabled());
        QCOMPARE(ScreenFixture::requestsInFlight(), 0);
        QVERIFY(m_f->station().requests().isEmpty());
    }

    void sendsTheExactRequest_data() {
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("methodName");
        // The off direction closes the trade password and the on direction opens it. Everything
        // else in the request is the same.
        QTest::newRow("switch off") << false << "apiMobile.Customer.TradePasswordClose";
        QTest::newRow("switch on") << true << "apiMobile.Customer.TradePasswordOpen";
    }

    void sendsTheExactRequest() {
        QFETCH(bool, open);
        QFETCH(QString, methodName);
        openForm(open);
        (open ? m_screen->View_2_TextF_1 : m_screen->View_1_TextF_1)->setText(QStringLiteral("123456"));
        QVERIFY(ScreenDriver::tapButton(open ? QStringLiteral("View_2_Btn") : QStringLiteral("View_1_Btn")));
        QTRY_COMPARE(m_f->station().requests().size(), 1);
        const FakeStation::Received request = m_f->station().lastRequest();
        // The parameter order is fixed: CustomerID, MethodName, TradePassword, then Sign. Sign is
        // taken from the request itself, so this checks only where it sits; signatureValid checks
        // its value.
        QCOMPARE(request.rawQuery, "CustomerID=10001&MethodName=" + methodName.toLatin1() +
                                       "&TradePassword=123456&Sign=" + request.sign.toLatin1());
        // The signed text is the same parameters without Sign, with "&key=" and the signing key
        // appended.
        QCOMPARE(request.signatureText,
                 "CustomerID=10001&MethodName=" + methodName + "&TradePassword=123456&key=" + kSigningKey);
        QVERIFY(request.signatureValid);
    }

    void buttonIsDisabledWhileItsRequestRuns() {
        openForm(false);
        // A held reply keeps the request open until release(), so the disabled state can be
        // observed.
        m_f->station().enqueue(FakeStation::Reply::envelope().held());
        m_screen->View_1_TextF_1->setText(QStringLiteral("123456"));
        m_screen->View_1_Btn->click();
        QVERIFY(!m_screen->View_1_Btn->isEnabled());
        // Waits until the request has reached the station, so the second tap really happens while
        // it runs.
        QVERIFY(m_f->station().waitForHeld());
        // A second tap while it runs sends nothing.
        m_screen->View_1_Btn->click();
        // The driver's tap is expected to report false on the disabled button.
        QVERIFY(!ScreenDriver::tapButton(QStringLiteral("View_1_Btn")));
        QCOMPARE(ScreenFixture::requestsInFlight(), 1);
        m_f->station().release();
        QVERIFY(AlertDriver::waitForAlert(QStringLiteral("设置成功")));
        QVERIFY(m_screen->View_1_Btn->isEnabled());
        // After release, the station has still received only the first request.
        QCOMPARE(m_f->station().requests().size(), 1);
    }

    // Success shows a titleless alert with the single button "确定" and the screen's success tag.
    // The screen stays on top until that button is tapped, then it pops back to the hub and is
    // destroyed.
    void successAlertPopsOnConfirm() {
        openForm(true);
        m_screen->View_2_TextF_1->setText(QStringLiteral("123456"));
        m_screen->View_2_Btn->click();
        AlertView* alert = AlertDriver::waitForAlert(QStringLiteral("设置成功"));
        QVERIFY(alert);
        QCOMPARE(alert->title(), QString());
        QCOMPARE(alert->buttonTitles(), QStringList{QStringLiteral("确定")});
        QCOMPARE(alert->tag, NewTradePasswordSetViewController::kSuccessAlertTag);
        QCOMPARE(m_f->navigation()->topViewController(), m_screen.data());
        QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("确定")));
        QVERIFY(ScreenDriver::settle());
        QCOMPARE(m_f->navigation()->topViewController(), m_f->hub());
        // The screen may be deleted after the pop finishes, so the test polls until the QPointer
        // is null.
        QTRY_VERIFY(m_screen.isNull());
        // The state lives on the station only.
        QVERIFY(m_f->services().secureStore().operations.isEmpty());
    }

    void refusalOrFailureChangesNothing_data() {
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("alert");
        // A refusal passes the station's message through as the alert text.
        QTest::newRow("refused") << false << "交易密码错误";
        // A dropped connection shows the fixture's network alert instead.
        QTest::newRow("transport failure") << true << kNetworkAlert;
    }

    // Both rows must leave the screen as it was: one alert, the button enabled again, the switch
    // still off with View_1 and its text showing, and, after confirming, the screen still on top
    // with IsTradePassword unchanged.
    void refusalOrFailureChangesNothing() {
        QFETCH(bool, drop);
        QFETCH(QString, alert);
        openForm(false);
        // Every attempt is dropped (the HTTP stack retries a request once on a
        // closed connection).
        m_f->station().setDefaultReply(drop ? FakeStation::Reply::dropped()
                                            : FakeStation::Reply::envelope(QStringLiteral("error"), alert));
        m_screen->View_1_TextF_1->setText(QStringLiteral("654321"));
        m_screen->View_1_Btn->click();
        QVERIFY(AlertDriver::waitForAlert(alert));
        QCOMPARE(AlertDriver::visibleCount(), 1);
        QVERIFY(m_screen->View_1_Btn->isEnabled());
        QVERIFY(!m_screen->switch_1->isOn());
        QVERIFY(m_screen->View_1->isVisible());
        QCOMPARE(m_screen->View_1_TextF_1->text(), QStringLiteral("654321"));
        QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("确定")));
        QVERIFY(ScreenDriver::settle());
        QCOMPARE(m_f->navigation()->topViewController(), m_screen.data());
        QVERIFY(m_screen->IsTradePassword);
    }
};

// QTEST_MAIN supplies main() and runs each private slot. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestNewTradePasswordSetViewController)
#include "TestNewTradePasswordSetViewController.moc"
