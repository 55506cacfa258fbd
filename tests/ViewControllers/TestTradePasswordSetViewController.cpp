/*
 * Tests for TradePasswordSetViewController, which shows one of three numbered forms depending on
 * switchBool and the switch position. Each test logs in and opens a window. It then pushes a
 * screen with switchBool preset, and flips the switch by mouse click when it needs another form.
 * The forms are found by object names built from the Form numbers, and shownForms reports which
 * ones are visible. Confirm tests fill one form, press its button, and check the HUD text, the
 * alert and the single request received by the fake station. They also check where navigation
 * ends.
 */
#include "ViewControllers/TradePasswordSetViewController.h"

#include "Ui/AlertView.h"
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
const QString kCustomerID = ScreenFixture::kCustomerID;
const QString kSigningKey = ScreenFixture::kSigningKey;

// As the user moving the switch.
void flip(Switch* control) {
    QTest::mouseClick(control, Qt::LeftButton);
}

// These numbers are the digits in the object names, e.g. Set gives "View_2" and "View_2_Btn".
enum Form { Change = 1, Set = 2, SwitchOff = 3 };
} // namespace

// The trade password setting screen: the form for each state and switch
// position, the three confirm rows with their length rules and the values they
// send, and the success and refusal paths.
class TestTradePasswordSetViewController : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScreenFixture> m_f;
    QPointer<TradePasswordSetViewController> m_screen;

    // switchBool is set before the push so the screen picks its first form from it.
    void open(bool switchBool) {
        auto* screen = new TradePasswordSetViewController;
        screen->switchBool = switchBool;
        m_screen = m_f->push(screen);
    }

    // Change opens with the switch on and no flip. Set opens off and flips on. SwitchOff opens on
    // and flips off. E.g. form 3 → open(true) → flip → View_3 must be visible.
    void openForm(int form) {
        open(form != Set);
        if (form != Change)
            flip(m_screen->switch_1);
        QVERIFY(m_screen->findChild<QWidget*>(QStringLiteral("View_%1").arg(form))->isVisible());
    }

    QPushButton* confirmButton(int form) {
        return m_screen->findChild<QPushButton*>(QStringLiteral("View_%1_Btn").arg(form));
    }

    // Visible form digits are joined in Change, Set, SwitchOff order, e.g. "3". The result is
    // empty when no form is shown, as at opening with the switch off.
    QString shownForms() const {
        QString shown;
        for (int form : {Change, Set, SwitchOff}) {
            if (m_screen->findChild<QWidget*>(QStringLiteral("View_%1").arg(form))->isVisible())
                shown += QString::number(form);
        }
        return shown;
    }

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<ScreenFixture>();
        m_f->logIn();
        QVERIFY(m_f->openWindow());
    }

    void cleanup() { m_f.reset(); }

    void formForEachStateAndSwitch_data() {
        QTest::addColumn<bool>("switchBool");
        QTest::addColumn<QString>("atOpening");
        QTest::addColumn<QString>("afterFlip");
        // With the switch on the screen opens on the change form and a flip shows the switch-off
        // form. With it off nothing is shown until a flip brings up the set form.
        QTest::newRow("on") << true << "1"
                            << "3";
        QTest::newRow("off") << false << ""
                             << "2";
    }

    void formForEachStateAndSwitch() {
        QFETCH(bool, switchBool);
        QFETCH(QString, atOpening);
        QFETCH(QString, afterFlip);
        open(switchBool);
        QCOMPARE(m_screen->NavTitle->text(), QStringLiteral("交易密码设置"));
        QCOMPARE(m_screen->switch_1->isOn(), switchBool);
        QCOMPARE(shownForms(), atOpening);
        // Every input box has a 1-pixel panel border whose light and dark colours are both gray
        // 215.
        for (QFrame* box :
             {m_screen->View_0, m_screen->View_1_1, m_screen->View_1_2, m_screen->View_2_1, m_screen->View_3_1}) {
            QCOMPARE(box->frameShape(), QFrame::Panel);
            QCOMPARE(box->frameWidth(), 1);
            QCOMPARE(box->palette().color(QPalette::Light), QColor(215, 215, 215));
            QCOMPARE(box->palette().color(QPalette::Dark), QColor(215, 215, 215));
        }

        flip(m_screen->switch_1);
        QCOMPARE(m_screen->switch_1->isOn(), !switchBool);
        QCOMPARE(shownForms(), afterFlip);
        // A second flip must restore exactly the forms shown at opening.
        flip(m_screen->switch_1);
        QCOMPARE(shownForms(), atOpening);
    }

    // Hiding a form only hides it: text typed into a field survives a flip away and back.
    void fieldsKeepTheirTextWhileHidden() {
        open(true);
        m_screen->View_1_TextF_2->setText(QStringLiteral("abcdef"));
        flip(m_screen->switch_1);
        flip(m_screen->switch_1);
        QCOMPARE(m_screen->View_1_TextF_2->text(), QStringLiteral("abcdef"));
    }

    void shortPasswordIsRefused_data() {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("change: new password") << int(Change) << "View_1_TextF_2"
                                              << "新密码长度不足6位";
        QTest::newRow("set: new password") << int(Set) << "View_2_TextF_1"
                                           << "新密码长度不足6位";
        QTest::newRow("switch off: current password") << int(SwitchOff) << "View_3_TextF_1"
                                                      << "密码长度不足6位";
    }

    void shortPasswordIsRefused() {
        QFETCH(int, form);
        QFETCH(QString, field);
        QFETCH(QString, message);
        openForm(form);
        // The change form's current field gets six characters in every row, so only the field
        // under test can trigger the refusal.
        m_screen->View_1_TextF_1->setText(QStringLiteral("123456"));
        // "1 345" has five characters, space included, so it falls one short of the six-character
        // rule.
        m_screen->findChild<QLineEdit*>(field)->setText(QStringLiteral("1 345"));
        confirmButton(form)->click();
        // A refusal shows exactly one HUD message, and no request is started or received.
        QCOMPARE(ScreenFixture::shownHudTexts(), QStringList{message});
        QCOMPARE(ScreenFixture::requestsInFlight(), 0);
        QVERIFY(m_f->station().requests().isEmpty());
    }

    void confirmSendsTheFormsValues_data() {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("tradePassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("success");
        QTest::newRow("change") << int(Change) << "111111"
                                << "222222"
                                << "111111"
                                << "222222"
                                << "交易密码修改成功";
        // In the change form only the new password is length-checked; a one-character current
        // password is sent as it is.
        QTest::newRow("change, current under no rule") << int(Change) << "1"
                                                       << "222222"
                                                       << "1"
                                                       << "222222"
                                                       << "交易密码修改成功";
        // As the form stands: with no current password it asks what the set form
        // asks.
        QTest::newRow("change, no current") << int(Change) << ""
                                            << "222222"
                                            << ""
                                            << "222222"
                                            << "交易密码修改成功";
        QTest::newRow("set") << int(Set) << ""
                             << "333333"
                             << ""
                             << "333333"
                             << "交易密码已设置";
        QTest::newRow("switch off") << int(SwitchOff) << "444444"
                                    << ""
                                    << "444444"
                                    << ""
                                    << "交易密码已关闭";
    }

    void confirmSendsTheFormsValues() {
        QFETCH(int, form);
        QFETCH(QString, current);
        QFETCH(QString, next);
        QFETCH(QString, tradePassword);
        QFETCH(QString, newPassword);
        QFETCH(QString, success);
        openForm(form);
        switch (form) {
        case Change:
            m_screen->View_1_TextF_1->setText(current);
            m_screen->View_1_TextF_2->setText(next);
            break;
        case Set:
            m_screen->View_2_TextF_1->setText(next);
            break;
        case SwitchOff:
            m_screen->View_3_TextF_1->setText(current);
            break;
        }
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("View_%1_Btn").arg(form)));
        AlertView* alert = AlertDriver::waitForAlert(success);
        QVERIFY(alert);
        QCOMPARE(alert->title(), QString());
        QCOMPARE(alert->buttonTitles(), QStringList{QStringLiteral("确定")});
        QCOMPARE(alert->tag, TradePasswordSetViewController::kSuccessAlertTag);

        QCOMPARE(m_f->station().requests().size(), 1);
        const FakeStation::Received request = m_f->station().lastRequest();
        // Parameters must arrive in this order: CustomerID, MethodName, NewPassword,
        // TradePassword, then Sign. Sign is copied from the request itself, so this compare checks
        // order and values, while signatureValid checks the signature.
        QCOMPARE(request.rawQuery, "CustomerID=10001&MethodName=apiMobile.Customer."
                                   "TradePasswordSet&NewPassword=" +
                                       newPassword.toLatin1() + "&TradePassword=" + tradePassword.toLatin1() +
                                       "&Sign=" + request.sign.toLatin1());
        QVERIFY(request.signatureValid);

        QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("确定")));
        QVERIFY(ScreenDriver::settle());
        // Tapping the success alert's button pops back to the hub. The screen object is then
        // deleted, which QTRY_VERIFY polls for.
        QCOMPARE(m_f->navigation()->topViewController(), m_f->hub());
        QTRY_VERIFY(m_screen.isNull());
    }

    void refusalShowsMsgAndChangesNothing() {
        openForm(SwitchOff);
        // The queued error envelope makes the station refuse, and its message becomes the alert
        // text.
        m_f->station().enqueue(FakeStation::Reply::envelope(QStringLiteral("error"), QStringLiteral("交易密码错误")));
        m_screen->View_3_TextF_1->setText(QStringLiteral("444444"));
        confirmButton(SwitchOff)->click();
        QVERIFY(AlertDriver::waitForAlert(QStringLiteral("交易密码错误")));
        QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("确定")));
        QVERIFY(ScreenDriver::settle());
        // After a refusal the screen stays on top with the switch-off form, the typed password and
        // switchBool all unchanged.
        QCOMPARE(m_f->navigation()->topViewController(), m_screen.data());
        QCOMPARE(shownForms(), QStringLiteral("3"));
        QCOMPARE(m_screen->View_3_TextF_1->text(), QStringLiteral("444444"));
        QVERIFY(m_screen->switchBool);
    }

    void secondConfirmWhilePendingSendsNothing() {
        openForm(Set);
        // A held reply keeps the first request pending until release(), leaving a window for the
        // second click.
        m_f->station().enqueue(FakeStation::Reply::envelope().held());
        m_screen->View_2_TextF_1->setText(QStringLiteral("333333"));
        confirmButton(Set)->click();
        QVERIFY(m_f->station().waitForHeld());
        confirmButton(Set)->click();
        // The second click while the first request is pending must not start another one.
        QCOMPARE(ScreenFixture::requestsInFlight(), 1);
        m_f->station().release();
        QVERIFY(AlertDriver::waitForAlert(QStringLiteral("交易密码已设置")));
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(m_f->station().requests().size(), 1);
        // Only one success alert appears, matching the single request the station received.
        QCOMPARE(AlertDriver::visibleCount(), 1);
    }

    void showButtonsToggleTheNewPassword_data() {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("field");
        QTest::newRow("change") << int(Change) << "View_1_ShowBtn"
                                << "View_1_TextF_2";
        QTest::newRow("set") << int(Set) << "View_2_ShowBtn"
                             << "View_2_TextF_1";
    }

    void showButtonsToggleTheNewPassword() {
        QFETCH(int, form);
        QFETCH(QString, button);
        QFETCH(QString, field);
        openForm(form);
        auto* edit = m_screen->findChild<QLineEdit*>(field);
        // The new password field starts masked, and each tap on its show button toggles between
        // masked and plain text.
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        QVERIFY(ScreenDriver::tapButton(button));
        QCOMPARE(edit->echoMode(), QLineEdit::Normal);
        QVERIFY(ScreenDriver::tapButton(button));
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        // In the change form the show button leaves the current password field masked.
        if (form == Change)
            QCOMPARE(m_screen->View_1_TextF_1->echoMode(), QLineEdit::Password);
    }
};

QTEST_MAIN(TestTradePasswordSetViewController)
#include "TestTradePasswordSetViewController.moc"
