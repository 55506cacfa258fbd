/*
 * Exercises ChangePasswordViewController through a ScreenFixture that logs in, opens a window and
 * pushes the screen above a hub controller. Each test builds a fresh fixture in init and drops it
 * in cleanup, so no scripted reply, alert or stored value carries over. A test types into both
 * fields with fill, taps the submit button through ScreenDriver, and then checks what the fake
 * station received, which HUD texts and alerts appeared, and where the navigation stack ended.
 * Replies are scripted on the station before the tap: enqueued, held and then released, dropped,
 * or set as the default. The saved login credentials are seeded in init so that each outcome can
 * be checked to leave them untouched.
 */
#include "ViewControllers/ChangePasswordViewController.h"

#include "DataModel/DataModel.h"
#include "Platform/SettingsStore.h"
#include "support/AlertDriver.h"
#include "support/ScreenFixture.h"
#include "Ui/AlertView.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {
// Local copies of the fixture's constants, so the expectations below match the customer ID,
// signing key and network alert text the fixture sets up.
const QString kCustomerID = ScreenFixture::kCustomerID;
const QString kSigningKey = ScreenFixture::kSigningKey;
const QString kNetworkAlert = ScreenFixture::kNetworkAlert;
} // namespace

// The login password change: the emptiness check, the exact request, and what success, refusal and a transport
// failure leave behind.
class TestChangePasswordViewController : public QObject {
    Q_OBJECT

private:
    // Rebuilt for every test; resetting it in cleanup tears down the window, the screen and the
    // fake station together.
    std::unique_ptr<ScreenFixture> m_f;
    // A QPointer turns null once the screen object is destroyed, which is how the tests detect
    // that a pop really deleted it.
    QPointer<ChangePasswordViewController> m_screen;

    // TextF_1 takes the current password and TextF_2 the new one; the request checks map them to
    // OldPassword and NewPassword in that order.
    void fill(const QString& current, const QString& next) {
        m_screen->TextF_1->setText(current);
        m_screen->TextF_2->setText(next);
    }

private Q_SLOTS:
    // Logging in comes first so the request carries the customer ID, and the credentials are
    // seeded before the screen exists.
    void init() {
        m_f = std::make_unique<ScreenFixture>();
        m_f->logIn();
        // What the automatic login keeps; a change here must leave it alone.
        m_f->services().settings().setValue(QStringLiteral("username"), QStringLiteral("13812345678"));
        m_f->services().secureStore().setValue(QStringLiteral("password"), QStringLiteral("old-pass"));
        // If the window cannot be shown, QVERIFY fails here and no test body runs.
        QVERIFY(m_f->openWindow());
        // The pushed screen sits above the hub; later checks compare the top of the stack against
        // both of them.
        m_screen = m_f->push(new ChangePasswordViewController);
    }

    void cleanup() { m_f.reset(); }

    void opensWithTitleAndBorderedBoxes() {
        QCOMPARE(m_screen->NavTitle->text(), QStringLiteral("修改登录密码"));
        // Each input box needs a one-pixel panel frame whose light and dark palette roles share
        // one grey, so both edges of the border draw in the same colour.
        for (QFrame* box : {m_screen->View_1, m_screen->View_2}) {
            QCOMPARE(box->frameShape(), QFrame::Panel);
            QCOMPARE(box->frameWidth(), 1);
            QCOMPARE(box->palette().color(QPalette::Light), QColor(215, 215, 215));
            QCOMPARE(box->palette().color(QPalette::Dark), QColor(215, 215, 215));
        }
        // Only the new-password field is pinned to Password echo; the current field's mode is just
        // read, in the toggle test.
        QCOMPARE(m_screen->TextF_2->echoMode(), QLineEdit::Password);
    }

    // Each row leaves at least one field empty. A field holding only blanks is not empty here, as
    // the "blanks count" row below shows.
    void emptyFieldsAreRefusedBeforeAnyRequest_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("next");
        QTest::newRow("both empty") << ""
                                    << "";
        QTest::newRow("only current") << "old-pass"
                                      << "";
        QTest::newRow("only new") << ""
                                  << "new-pass";
    }

    void emptyFieldsAreRefusedBeforeAnyRequest() {
        QFETCH(QString, current);
        QFETCH(QString, next);
        fill(current, next);
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("submitButton")));
        // Exactly one HUD carrying the empty-field message, with no request in flight and no
        // alert, shows that the check runs before anything is sent.
        QCOMPARE(ScreenFixture::shownHudTexts(), QStringList{QStringLiteral("当前密码或新密码不能为空")});
        QCOMPARE(ScreenFixture::requestsInFlight(), 0);
        QCOMPARE(AlertDriver::visibleCount(), 0);
    }

    // The rows show the text goes out unchanged: no minimum length (one character), no comparison
    // with the old password (same as current), and no trimming (" " and " b ").
    void sendsBothTextsAsTyped_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("next");
        QTest::newRow("ordinary") << "old-pass"
                                  << "new-pass";
        QTest::newRow("one character") << "old-pass"
                                       << "x";
        QTest::newRow("same as current") << "same-pass"
                                         << "same-pass";
        QTest::newRow("blanks count") << " "
                                      << " b ";
    }

    void sendsBothTextsAsTyped() {
        QFETCH(QString, current);
        QFETCH(QString, next);
        fill(current, next);
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("submitButton")));
        // Sending happens after the tap returns, so the count is polled until the one request
        // arrives.
        QTRY_COMPARE(m_f->station().requests().size(), 1);
        const FakeStation::Received request = m_f->station().lastRequest();
        using Item = QPair<QString, QString>;
        // The items are compared as an ordered list, with keys in alphabetical order. Sign is
        // copied from the request itself, because its value is checked through signatureValid and
        // not by a fixed string.
        QCOMPARE(request.items, (QList<Item>{{"CustomerID", kCustomerID},
                                             {"MethodName", "apiMobile.Customer.UpdatePassword"},
                                             {"NewPassword", next},
                                             {"OldPassword", current},
                                             {"Sign", request.sign}}));
        QVERIFY(request.signatureValid);
        // A valid submit raises no HUD text.
        QVERIFY(ScreenFixture::shownHudTexts().isEmpty());
    }

    void exactQueryOfTheChange() {
        fill(QStringLiteral("old-pass"), QStringLiteral("new-pass"));
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("submitButton")));
        QTRY_COMPARE(m_f->station().requests().size(), 1);
        const FakeStation::Received request = m_f->station().lastRequest();
        // This pins the exact wire form. With "old-pass", "new-pass" and customer 10001, the pairs
        // are joined by "&" in key order, and the query ends with "Sign=" plus the request's own
        // sign.
        QCOMPARE(request.rawQuery, QByteArray("CustomerID=10001&MethodName=apiMobile.Customer.UpdatePassword"
                                              "&NewPassword=new-pass&OldPassword=old-pass&Sign=") +
                                       request.sign.toLatin1());
        // The signed text holds the same pairs without Sign, then "&key=" and the signing key.
        QCOMPARE(request.signatureText, QStringLiteral("CustomerID=10001&MethodName=apiMobile.Customer.UpdatePassword"
                                                       "&NewPassword=new-pass&OldPassword=old-pass&key=") +
                                            kSigningKey);
        QVERIFY(request.signatureValid);
    }

    void successAlertPopsOnConfirm() {
        fill(QStringLiteral("old-pass"), QStringLiteral("new-pass"));
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("submitButton")));
        // No reply is scripted, so the station's default answer must lead to the success alert.
        AlertView* alert = AlertDriver::waitForAlert(QStringLiteral("密码修改成功"));
        QVERIFY(alert);
        // The alert has no title, a single button and kSuccessAlertTag, and the screen stays on
        // top until that button is tapped.
        QCOMPARE(alert->title(), QString());
        QCOMPARE(alert->buttonTitles(), QStringList{QStringLiteral("确定")});
        QCOMPARE(alert->tag, ChangePasswordViewController::kSuccessAlertTag);
        QCOMPARE(m_f->navigation()->topViewController(), m_screen.data());

        // Confirming pops the screen: the hub comes back on top, and the QPointer is polled
        // because deletion happens later.
        QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("确定")));
        QVERIFY(ScreenDriver::settle());
        QCOMPARE(m_f->navigation()->topViewController(), m_f->hub());
        QTRY_VERIFY(m_screen.isNull());
        // The saved credentials for the automatic login stay as they were.
        QCOMPARE(m_f->services().secureStore().value(QStringLiteral("password")), QStringLiteral("old-pass"));
        QVERIFY(m_f->services().secureStore().operations.isEmpty());
        QCOMPARE(m_f->services().settings().value(QStringLiteral("username")).toString(),
                 QStringLiteral("13812345678"));
        // The data model still holds the customer ID, so changing the password does not end the
        // session.
        QCOMPARE(DataModel::shareDataSource()->CustomerID, std::optional<QString>(kCustomerID));
    }

    void refusalShowsMsgAndChangesNothing() {
        // The error envelope's message becomes the alert text.
        m_f->station().enqueue(FakeStation::Reply::envelope(QStringLiteral("error"), QStringLiteral("原密码错误")));
        fill(QStringLiteral("wrong-pass"), QStringLiteral("new-pass"));
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("submitButton")));
        AlertView* alert = AlertDriver::waitForAlert(QStringLiteral("原密码错误"));
        QVERIFY(alert);
        QCOMPARE(alert->buttonTitles(), QStringList{QStringLiteral("确定")});
        QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("确定")));
        QVERIFY(ScreenDriver::settle());
        // After the refusal is confirmed, the screen stays on top with both typed texts kept, so
        // the user can correct them.
        QCOMPARE(m_f->navigation()->topViewController(), m_screen.data());
        QCOMPARE(m_screen->TextF_1->text(), QStringLiteral("wrong-pass"));
        QCOMPARE(m_screen->TextF_2->text(), QStringLiteral("new-pass"));
        QCOMPARE(AlertDriver::visibleCount(), 0);
        QCOMPARE(m_f->services().secureStore().value(QStringLiteral("password")), QStringLiteral("old-pass"));
    }

    void transportFailureKeepsTheScreen() {
        // Every attempt is dropped (the HTTP stack retries a request once on a closed connection).
        m_f->station().setDefaultReply(FakeStation::Reply::dropped());
        fill(QStringLiteral("old-pass"), QStringLiteral("new-pass"));
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("submitButton")));
        // Even though the request is retried, only one network alert is visible.
        QVERIFY(AlertDriver::waitForAlert(kNetworkAlert));
        QCOMPARE(AlertDriver::visibleCount(), 1);
        QCOMPARE(m_f->navigation()->topViewController(), m_screen.data());
        QCOMPARE(m_screen->TextF_2->text(), QStringLiteral("new-pass"));
        // The screen is usable again: the next submit goes out.
        QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("确定")));
        // With a success reply as the new default, the second tap must reach the success alert,
        // which shows a failure does not leave the screen stuck.
        m_f->station().setDefaultReply(FakeStation::Reply::envelope());
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("submitButton")));
        QVERIFY(AlertDriver::waitForAlert(QStringLiteral("密码修改成功")));
    }

    void secondSubmitWhilePendingSendsNothing() {
        // The held reply keeps the first request open, so the second tap lands while it is still
        // pending.
        m_f->station().enqueue(FakeStation::Reply::envelope().held());
        fill(QStringLiteral("old-pass"), QStringLiteral("new-pass"));
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("submitButton")));
        QVERIFY(m_f->station().waitForHeld());
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("submitButton")));
        // Still a single request in flight after the second tap; once released, only one request
        // was received and only one alert shows.
        QCOMPARE(ScreenFixture::requestsInFlight(), 1);
        m_f->station().release();
        QVERIFY(AlertDriver::waitForAlert(QStringLiteral("密码修改成功")));
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(m_f->station().requests().size(), 1);
        QCOMPARE(AlertDriver::visibleCount(), 1);
    }

    void showPasswordButtonTogglesOnlyTheNewPassword() {
        // The current field's mode is read first, so the test only proves that the toggle leaves
        // it alone.
        const QLineEdit::EchoMode currentMode = m_screen->TextF_1->echoMode();
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("showPasswordButton")));
        // The button is checkable: checked shows the new password as plain text, and unchecked
        // hides it again.
        QVERIFY(m_screen->showPasswordButton->isChecked());
        QCOMPARE(m_screen->TextF_2->echoMode(), QLineEdit::Normal);
        QCOMPARE(m_screen->TextF_1->echoMode(), currentMode);
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("showPasswordButton")));
        QVERIFY(!m_screen->showPasswordButton->isChecked());
        QCOMPARE(m_screen->TextF_2->echoMode(), QLineEdit::Password);
    }

    void lateAnswerIsToldButActsOnNothing() {
        m_f->station().enqueue(FakeStation::Reply::envelope().held());
        fill(QStringLiteral("old-pass"), QStringLiteral("new-pass"));
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("submitButton")));
        // The screen is popped while its request is still held, and the null QPointer confirms it
        // is gone before the answer is released.
        m_f->navigation()->popViewController(false);
        QTRY_VERIFY(m_screen.isNull());
        QVERIFY(m_f->station().waitForHeld());
        m_f->station().release();
        QVERIFY(ScreenFixture::waitForRequests());
        // The answer is still delivered, and the success alert still appears for it.
        QCOMPARE(m_f->station().answeredCount(), 1);
        // The change stands, so it is told; the screen that has gone is not popped again.
        QVERIFY(AlertDriver::waitForAlert(QStringLiteral("密码修改成功")));
        QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("确定")));
        QVERIFY(ScreenDriver::settle());
        // After confirming, only the hub remains on the stack; nothing else was popped.
        QCOMPARE(m_f->navigation()->viewControllers().size(), 1);
        QCOMPARE(m_f->navigation()->topViewController(), m_f->hub());
    }
};

QTEST_MAIN(TestChangePasswordViewController)
#include "TestChangePasswordViewController.moc"
