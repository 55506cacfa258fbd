/*
 * Checks that each form screen still reports the station's answer after the customer has gone back
 * before it arrived, and that nothing then acts on the deleted screen. The data function crosses
 * eight forms with three replies: success, a refusal envelope and a dropped reply. The test sets
 * that reply as the fake station's default and opens and sends the form through openAndSend. It
 * then pops and deletes the screen while the one request is still in flight, lets the request
 * finish, and checks the alert and the final navigation state. init builds a fresh logged-in
 * fixture and window for each row, and cleanup drops it.
 */
#include "Tools/CustomLoading.h"
#include "Ui/AlertView.h"
#include "Ui/Switch.h"
#include "ViewControllers/AccountSecurityViewController.h"
#include "ViewControllers/ChangePasswordViewController.h"
#include "ViewControllers/NewRegistrationViewController.h"
#include "ViewControllers/NewTradePasswordSetViewController.h"
#include "ViewControllers/TradePasswordSetViewController.h"
#include "support/AlertDriver.h"
#include "support/ScreenFixture.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(FakeStation::Reply)

namespace {
enum class Form {
    Registration,
    ChangePassword,
    TradePasswordOff,
    TradePasswordOn,
    TradePasswordChange,
    TradePasswordSet,
    TradePasswordClose,
    SecurityList
};
} // namespace
Q_DECLARE_METATYPE(Form)

// A form whose customer goes back before the station answers: the answer is still told (its confirmation or the
// station's refusal), and nothing touches the screen that has gone.
class TestLateFormAnswers : public QObject {
    Q_OBJECT

private:
    // Rebuilt in init and reset in cleanup, so every data row starts from a navigation holding
    // only the hub screen.
    std::unique_ptr<ScreenFixture> m_f;

    // Opens the form, fills it and sends it; for the security list its appearance sends.
    void openAndSend(Form form) {
        // Each case leaves exactly one request in flight, which the test confirms right after this
        // call.
        switch (form) {
        case Form::Registration: {
            auto* screen = m_f->push(new NewRegistrationViewController);
            screen->Username = QStringLiteral("13812345678");
            screen->Password = QStringLiteral("123456");
            screen->SubmitBtn->click();
            break;
        }
        case Form::ChangePassword: {
            auto* screen = m_f->push(new ChangePasswordViewController);
            screen->TextF_1->setText(QStringLiteral("old-pass"));
            screen->TextF_2->setText(QStringLiteral("new-pass"));
            screen->submitButton->click();
            break;
        }
        case Form::TradePasswordOff:
        case Form::TradePasswordOn: {
            // For TradePasswordOn the screen starts with IsTradePassword false, so the switch
            // click asks to turn it on and View_2's field and button are used. TradePasswordOff
            // starts true and uses View_1.
            const bool on = form == Form::TradePasswordOn;
            auto* screen = new NewTradePasswordSetViewController;
            // Set before the push, so the screen is pushed already in the state the switch click
            // must change.
            screen->IsTradePassword = !on;
            m_f->push(screen);
            QTest::mouseClick(screen->switch_1, Qt::LeftButton);
            (on ? screen->View_2_TextF_1 : screen->View_1_TextF_1)->setText(QStringLiteral("123456"));
            (on ? screen->View_2_Btn : screen->View_1_Btn)->click();
            break;
        }
        case Form::TradePasswordChange:
        case Form::TradePasswordSet:
        case Form::TradePasswordClose: {
            auto* screen = new TradePasswordSetViewController;
            // Change and Close start with the switch on and Set starts with it off. Change sends
            // without touching the switch; Set and Close toggle it first.
            screen->switchBool = form != Form::TradePasswordSet;
            m_f->push(screen);
            if (form != Form::TradePasswordChange)
                QTest::mouseClick(screen->switch_1, Qt::LeftButton);
            // Every line edit gets the same text, so whichever fields the chosen view checks are
            // filled without naming them.
            for (QLineEdit* field : screen->findChildren<QLineEdit*>())
                field->setText(QStringLiteral("123456"));
            // Maps the form to the view whose button sends it. For example, TradePasswordSet gives
            // 2 and so clicks "View_2_Btn".
            const int index = form == Form::TradePasswordChange ? 1 : form == Form::TradePasswordSet ? 2 : 3;
            screen->findChild<QPushButton*>(QStringLiteral("View_%1_Btn").arg(index))->click();
            break;
        }
        case Form::SecurityList:
            // Pushed by hand: the fixture's push waits, and the answer could come meanwhile.
            m_f->navigation()->pushViewController(new AccountSecurityViewController, false);
            break;
        }
    }

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<ScreenFixture>();
        m_f->logIn();
        QVERIFY(m_f->openWindow());
    }

    void cleanup() { m_f.reset(); }

    void answerSpeaksAfterTheFormClosed_data() {
        QTest::addColumn<Form>("form");
        QTest::addColumn<FakeStation::Reply>("reply");
        QTest::addColumn<QString>("alert"); // empty: none

        const FakeStation::Reply success = FakeStation::Reply::envelope();
        const FakeStation::Reply refusal =
            FakeStation::Reply::envelope(QStringLiteral("error"), QStringLiteral("交易密码错误"));
        // Each form paired with the confirmation its success should show. An empty string means no
        // alert is expected on success.
        const struct {
            const char* name;
            Form form;
            QString done;
        } forms[] = {
            {"registration", Form::Registration, QStringLiteral("注册成功")},
            {"login password", Form::ChangePassword, QStringLiteral("密码修改成功")},
            {"trade password off", Form::TradePasswordOff, QStringLiteral("设置成功")},
            {"trade password on", Form::TradePasswordOn, QStringLiteral("设置成功")},
            {"trade password change", Form::TradePasswordChange, QStringLiteral("交易密码修改成功")},
            {"trade password set", Form::TradePasswordSet, QStringLiteral("交易密码已设置")},
            {"trade password close", Form::TradePasswordClose, QStringLiteral("交易密码已关闭")},
            // The state itself has nobody left to show it to.
            {"security list", Form::SecurityList, QString()},
        };
        // Three rows per form, e.g. "registration, success", "registration, refused" and
        // "registration, lost". A refusal expects the station's own message and a lost reply the
        // fixture's network alert, whatever the form.
        for (const auto& row : forms) {
            QTest::addRow("%s, success", row.name) << row.form << success << row.done;
            QTest::addRow("%s, refused", row.name) << row.form << refusal << QStringLiteral("交易密码错误");
            QTest::addRow("%s, lost", row.name)
                << row.form << FakeStation::Reply::dropped() << ScreenFixture::kNetworkAlert;
        }
    }

    void answerSpeaksAfterTheFormClosed() {
        QFETCH(Form, form);
        QFETCH(FakeStation::Reply, reply);
        QFETCH(QString, alert);
        m_f->station().setDefaultReply(reply);
        openAndSend(form);
        // Proves the form really sent and that its answer has not yet been handled when the screen
        // is popped.
        QCOMPARE(ScreenFixture::requestsInFlight(), 1);

        // Back before the answer, and the screen deleted.
        QPointer<ViewController> screen = m_f->navigation()->topViewController();
        QVERIFY(screen != m_f->hub());
        m_f->navigation()->popViewController(false);
        // Runs pending deferred deletions now, so the popped screen is gone before its request is
        // allowed to finish.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(screen.isNull());

        // Only one request reached the station, so the late answer caused no retry or follow-up
        // request.
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(m_f->station().requests().size(), 1);
        // The empty-alert case is the security list's success, which must raise nothing.
        if (alert.isEmpty()) {
            QCOMPARE(AlertDriver::visibleCount(), 0);
        } else {
            QCOMPARE(AlertDriver::visibleCount(), 1);
            AlertView* shown = AlertDriver::topAlert();
            QCOMPARE(shown->message(), alert);
            // The alert is untitled and has a single button. Tapping it dismisses it, so the final
            // count below can be zero.
            QCOMPARE(shown->title(), QString());
            QCOMPARE(shown->buttonTitles(), QStringList{QStringLiteral("确定")});
            QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("确定")));
        }
        // Lets any remaining animations and queued events run before the final state is checked.
        QVERIFY(ScreenDriver::settle());
        // Nothing was done for the closed screen: no pop of the screen below, no overlay left up.
        QCOMPARE(m_f->navigation()->viewControllers().size(), 1);
        QCOMPARE(m_f->navigation()->topViewController(), m_f->hub());
        // Neither the loading overlay nor any alert may be left up by the handler of the closed
        // screen.
        QVERIFY(!CustomLoading::Loading());
        QCOMPARE(AlertDriver::visibleCount(), 0);
    }
};

QTEST_MAIN(TestLateFormAnswers)
#include "TestLateFormAnswers.moc"
