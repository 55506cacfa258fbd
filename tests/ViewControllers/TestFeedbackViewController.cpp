/*
 * Qt Test suite for the feedback screen. Each test gets a logged-in ScreenFixture, pushes a
 * FeedbackViewController, types into its TextView and taps sendButton. It then checks the HUD
 * overlay, the requests recorded by the fixture's fake station, the alerts shown and the
 * navigation stack. init and cleanup rebuild the fixture for every test, so request counts and
 * default replies never carry over between tests.
 */
#include "ViewControllers/FeedbackViewController.h"

#include "Tools/Theme.h"
#include "Ui/AlertView.h"
#include "Ui/KineticScroll.h"
#include "Ui/NavigationController.h"
#include "support/AlertDriver.h"
#include "support/ScreenFixture.h"

#include <QApplication>
#include <QLabel>
#include <QTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <memory>

namespace {
// Expected MethodName item of every feedback request.
const QString kFeedback = QStringLiteral("apiMobile.Net.Feedback");
}

// The feedback form: the empty check, the exact request, the line-break rule, and the pop after success.
class TestFeedbackViewController : public QObject {
    Q_OBJECT

private:
    // Created in init and destroyed in cleanup, so open() and send() are only valid inside a test.
    std::unique_ptr<ScreenFixture> m_f;
    // QPointer goes null if the screen is deleted, for example after it is popped.
    QPointer<FeedbackViewController> m_screen;

    void open() {
        QVERIFY(m_f->openWindow());
        m_screen = m_f->push(new FeedbackViewController);
    }
    void send() { QVERIFY(ScreenDriver::tapButton(QStringLiteral("sendButton"))); }

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<ScreenFixture>();
        m_f->logIn();
    }

    void cleanup() { m_f.reset(); }

    void formWithTheKeyboardUp() {
        open();
        QCOMPARE(m_screen->NavTitle->text(), QStringLiteral("意见反馈"));
        QCOMPARE(m_screen->sendButton->text(), QStringLiteral("发送"));
        QCOMPARE(m_screen->sendButton->size(), QSize(40, 44));
        QCOMPARE(Theme::tagOf(m_screen->sendButton), 10);
        // Polled, because focus may reach the text view only after the push has settled.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(m_screen->TextView));

        // A text longer than the view scrolls as the lists do, never with a scroll bar.
        m_screen->TextView->setPlainText(QStringLiteral("希望增加更多的游戏点卡。\n").repeated(30));
        QVERIFY(KineticScroll::of(m_screen->TextView));
        // A positive maximum proves the text really overflows, so the hidden scroll bar below is a
        // meaningful check.
        QVERIFY(m_screen->TextView->verticalScrollBar()->maximum() > 0);
        QVERIFY(!m_screen->TextView->verticalScrollBar()->isVisible());
    }

    void emptyTextSendsNothing() {
        open();
        send();
        QCOMPARE(ScreenFixture::shownHudTexts(), QStringList{QStringLiteral("请填写您的意见!")});
        // Waiting first makes the zero count mean nothing was queued, not just that nothing was
        // sent yet.
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(m_f->station().requests().size(), 0);
        // The overlay goes after a second.
        m_f->services().clock().advance(1000);
        // Polled, because hiding the overlay after the clock moves needs the event loop to run.
        QTRY_COMPARE(ScreenFixture::shownHudTexts(), QStringList());
    }

    void sendsTheTextAsTyped_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("words") << "充值到账很快，希望增加更多点卡";
        // Whitespace-only text is not treated as empty: a request is still expected.
        QTest::newRow("blanks only") << "   ";
        QTest::newRow("pasted lines") << "第一行\n第二行";
        // Characters that are special in query strings must come back unchanged in Complain.
        QTest::newRow("query characters") << "100% & a=b?c#d+e";
    }

    void sendsTheTextAsTyped() {
        QFETCH(QString, text);
        open();
        m_screen->TextView->insertPlainText(text);
        send();
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(m_f->station().requests().size(), 1);
        const FakeStation::Received request = m_f->station().lastRequest();
        QVERIFY(request.signatureValid);
        // The list comparison checks item order as well as values. Sign is copied from the request
        // itself, so only its place is checked here; its validity is checked through
        // signatureValid.
        const QList<QPair<QString, QString>> expected{{QStringLiteral("MethodName"), kFeedback},
                                                      {QStringLiteral("CustomerID"), ScreenFixture::kCustomerID},
                                                      {QStringLiteral("Complain"), text},
                                                      {QStringLiteral("ComplainTitle"), QStringLiteral("标题")},
                                                      {QStringLiteral("Sign"), request.sign}};
        QCOMPARE(request.items, expected);

        // Success: an alert, and its button goes back to the settings list.
        AlertView* alert = AlertDriver::waitForAlert(QStringLiteral("意见反馈成功!"));
        QVERIFY(alert);
        QCOMPARE(alert->title(), QString());
        QCOMPARE(alert->buttonTitles(), QStringList{QStringLiteral("确定")});
        QCOMPARE(alert->tag, 10);
        // The screen stays on top until the alert button is tapped.
        QCOMPARE(m_f->navigation()->topViewController(), m_screen.data());
        QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("确定")));
        QVERIFY(ScreenDriver::settle());
        QCOMPARE(m_f->navigation()->topViewController(), m_f->hub());
    }

    void refusalKeepsTheText() {
        // Set before opening, so the first request already gets the refusal, whose message becomes
        // the alert text.
        m_f->station().setDefaultReply(
            FakeStation::Reply::envelope(QStringLiteral("fail"), QStringLiteral("内容过长")));
        open();
        m_screen->TextView->insertPlainText(QStringLiteral("意见"));
        send();
        QVERIFY(AlertDriver::waitForAlert(QStringLiteral("内容过长")));
        QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("确定")));
        QVERIFY(ScreenDriver::settle());
        QCOMPARE(m_f->navigation()->topViewController(), m_screen.data());
        QCOMPARE(m_screen->TextView->toPlainText(), QStringLiteral("意见"));
        // Another try sends again.
        send();
        QVERIFY(ScreenFixture::waitForRequests());
        // Two requests in total show that a refusal does not block a second send.
        QCOMPARE(m_f->station().requests().size(), 2);
    }

    void returnKeyPutsTheKeyboardAway() {
        open();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(m_screen->TextView));
        QTest::keyClicks(m_screen->TextView, QStringLiteral("ab"));
        // Both Return and Enter are tried. Neither may add a line to the text, and focus must
        // leave the view.
        QTest::keyClick(m_screen->TextView, Qt::Key_Return);
        QTest::keyClick(m_screen->TextView, Qt::Key_Enter);
        QCOMPARE(m_screen->TextView->toPlainText(), QStringLiteral("ab"));
        QVERIFY(!m_screen->TextView->hasFocus());
    }
};

QTEST_MAIN(TestFeedbackViewController)
#include "TestFeedbackViewController.moc"
