/*
 * Drives RegistrationViewController through a ScreenFixture, which supplies the window, the
 * navigation stack, a scripted fake station, a clock the test advances by hand, and ways to read
 * HUD texts and alerts. init gives every test slot a fresh fixture, and cleanup destroys it.
 * open() pushes a new controller, and fill() writes the three fields directly. The tests script
 * replies on the station with a default reply, queued replies, or held replies released later.
 * This lets them see what the screen does while a request is still in flight, and which exact
 * queries reach the station.
 */
#include "ViewControllers/RegistrationViewController.h"

#include "DataModel/DataModel.h"
#include "Platform/SettingsStore.h"
#include "Ui/AlertView.h"
#include "Ui/ClockTimer.h"
#include "support/AlertDriver.h"
#include "support/FakeDeviceId.h"
#include "support/ScreenFixture.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {
// Eleven digits, the most the mobile field keeps, as the twelfth-digit row shows; the same digits
// appear verbatim in the expected raw queries.
const QString kMobile = QStringLiteral("13812345678");
// A copy of the fixture's network alert text, so data rows can name it like any other alert
// message.
const QString kNetworkAlert = ScreenFixture::kNetworkAlert;
// Title colour of the get-code button for the whole countdown; when the button is enabled again it
// turns white.
const QColor kLightGrey(0xaa, 0xaa, 0xaa);

// Reads the ButtonText role of the button's palette; the countdown tests compare colours through
// this role only.
QColor titleColor(const QPushButton* button) {
    return button->palette().color(QPalette::ButtonText);
}

using Items = QList<QPair<QString, QString>>;
} // namespace

// Registration with an SMS code: entry rules, the checks in their order, the three requests and their exact
// queries, the countdown of the get-code button and the short-screen layout.
class TestRegistrationViewController : public QObject {
    Q_OBJECT

private:
    // Owned by the test object and rebuilt in each init, so station requests, HUD texts and
    // settings from one test never reach the next.
    std::unique_ptr<ScreenFixture> m_f;
    // A QPointer, so it turns null once the controller is deleted; the success test waits for
    // exactly that after the screen is popped.
    QPointer<RegistrationViewController> m_screen;

    // 320x568 is the tall layout and 320x480 the short one. The window is opened first because
    // push needs it.
    void open(const QSize& screenSize = QSize(320, 568)) {
        QVERIFY(m_f->openWindow(screenSize));
        m_screen = m_f->push(new RegistrationViewController);
    }

    // Uses setText, so it bypasses the per-keystroke digit filter; the password goes to TextF_4.
    void fill(const QString& mobile, const QString& code, const QString& password) {
        m_screen->TextF_1->setText(mobile);
        m_screen->TextF_2->setText(code);
        m_screen->TextF_4->setText(password);
    }

    // One step of the countdown: a second on the clock.
    void tick() { m_f->services().clock().advance(1000); }

private Q_SLOTS:
    // A new fixture per test slot; cleanup resets it in the same pairing.
    void init() { m_f = std::make_unique<ScreenFixture>(); }

    void cleanup() { m_f.reset(); }

    // The panels draw a one-pixel Panel frame whose light and dark roles share one grey, so the
    // border shows as a single flat colour.
    void opensWithTitleAndBorderedPanels() {
        open();
        QCOMPARE(m_screen->NavTitle->text(), QStringLiteral("手机注册"));
        QVERIFY(!m_f->navigation()->isNavigationBarHidden());
        for (QFrame* panel :
             {m_screen->View_1, m_screen->View_2, m_screen->View_3, m_screen->View_4, m_screen->View_5}) {
            QCOMPARE(panel->frameShape(), QFrame::Panel);
            QCOMPARE(panel->frameWidth(), 1);
            QCOMPARE(panel->palette().color(QPalette::Light), QColor(215, 215, 215));
            QCOMPARE(panel->palette().color(QPalette::Dark), QColor(215, 215, 215));
            // A tall screen keeps the layout's geometry.
            QCOMPARE(panel->height(), 44);
        }
        QCOMPARE(m_screen->Btn_1->text(), QStringLiteral("获取验证码"));
        QVERIFY(m_screen->Btn_1->isEnabled());
        // No timer exists before the first code request; the countdown timer is created only when
        // one starts.
        QVERIFY(!m_screen->timer);
        QCOMPARE(m_screen->TextF_4->echoMode(), QLineEdit::Password);
    }

    // The short screen scales panel height by 0.88: 44 * 0.88 = 38.72, which the layout rounds to
    // 39.
    void formFitsBothScreens_data() {
        QTest::addColumn<QSize>("screenSize");
        QTest::addColumn<int>("panelHeight");
        QTest::newRow("tall") << QSize(320, 568) << 44;
        QTest::newRow("short: panels at 0.88") << QSize(320, 480) << 39;
    }

    void formFitsBothScreens() {
        QFETCH(QSize, screenSize);
        QFETCH(int, panelHeight);
        open(screenSize);
        RegistrationViewController* s = m_screen;
        const QList<const QWidget*> column{s->View_1, s->View_2, s->Lab_1, s->View_3,
                                           s->View_4, s->View_5, s->Lab_2, s->RegistrationBtn};
        // Top to bottom in this order, every one inside the screen.
        for (qsizetype i = 1; i < column.size(); ++i)
            QVERIFY2(column.at(i)->y() > column.at(i - 1)->y(), qPrintable(column.at(i)->objectName()));
        // Nothing overlaps, but the first two panels share their border line.
        QCOMPARE(ScreenFixture::layoutProblems(column.mid(1), s), QString());
        // View_1 is left out of the full overlap check because it shares its bottom border row
        // with View_2; here it is checked only against Lab_1.
        QCOMPARE(ScreenFixture::layoutProblems({s->View_1, s->Lab_1}, s), QString());
        // An intersection height of exactly 1 means the two panels share one pixel row, neither
        // more nor less.
        QCOMPARE(ScreenFixture::rectIn(s->View_1, s).intersected(ScreenFixture::rectIn(s->View_2, s)).height(), 1);
        for (QFrame* panel : {s->View_1, s->View_2, s->View_3, s->View_4, s->View_5}) {
            QCOMPARE(panel->height(), panelHeight);
            QCOMPARE(panel->width(), s->width());
            // What a panel holds stays inside it, vertically centred.
            for (QWidget* child : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                // A one-pixel tolerance on the centre allows for rounding when the panel and child
                // heights differ by an odd amount.
                QVERIFY(qAbs(child->geometry().center().y() - panel->rect().center().y()) <= 1);
                QVERIFY(child->geometry().bottom() <= panel->height() + 2);
            }
        }
    }

    // The mobile field holds at most 11 digits and the code field at most 6; the password field
    // takes any text.
    void mobileAndCodeFieldsTakeDigitsOnly_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("mobile letter") << "TextF_1"
                                       << "13a8"
                                       << "138";
        QTest::newRow("mobile twelfth digit") << "TextF_1"
                                              << "138123456789"
                                              << "13812345678";
        QTest::newRow("code letter") << "TextF_2"
                                     << "1x2"
                                     << "12";
        QTest::newRow("code seventh digit") << "TextF_2"
                                            << "1234567"
                                            << "123456";
        QTest::newRow("password takes anything") << "TextF_4"
                                                 << "ab 12!"
                                                 << "ab 12!";
    }

    void mobileAndCodeFieldsTakeDigitsOnly() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        open();
        auto* edit = m_screen->findChild<QLineEdit*>(field);
        QVERIFY(edit);
        // keyClicks sends one key at a time, so each refused character is dropped on its own and
        // the rest stay: "13a8" becomes "138".
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), kept);
    }

    // insert hands the whole string over as a single change, so one non-digit refuses all of it
    // rather than being stripped out.
    void pasteWithOneNonDigitIsRefusedWhole() {
        open();
        m_screen->TextF_1->insert(QStringLiteral("138"));
        // "12-34" holds a '-', so nothing of it is added and the field stays "138".
        m_screen->TextF_1->insert(QStringLiteral("12-34"));
        QCOMPARE(m_screen->TextF_1->text(), QStringLiteral("138"));
        // 138 plus eight more digits reaches exactly the 11-digit limit.
        m_screen->TextF_1->insert(QStringLiteral("12345678"));
        QCOMPARE(m_screen->TextF_1->text(), kMobile);
        // Deleting is always allowed.
        m_screen->TextF_1->backspace();
        QCOMPARE(m_screen->TextF_1->text(), QStringLiteral("1381234567"));
        // The same rule, asked the way the field asks it.
        QVERIFY(!m_screen->textFieldShouldChangeCharactersInRange(m_screen->TextF_1, 10, 0, QStringLiteral("12")));
        QVERIFY(m_screen->textFieldShouldChangeCharactersInRange(m_screen->TextF_1, 0, 1, QStringLiteral("12")));
        // The password field accepts any replacement, even a letter at an empty position.
        QVERIFY(m_screen->textFieldShouldChangeCharactersInRange(m_screen->TextF_4, 0, 0, QStringLiteral("x")));
    }

    // An invalid mobile is cleared and shows a HUD. A number starting with 14 is refused even at
    // 11 digits. An empty code is cleared silently, while a five-digit code gets its own overlay.
    void leavingAFieldChecksIt_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("overlay");
        QTest::newRow("mobile beginning with 14") << "TextF_1"
                                                  << "14012345678"
                                                  << ""
                                                  << "请输入正确的手机号";
        QTest::newRow("mobile empty") << "TextF_1"
                                      << ""
                                      << ""
                                      << "请输入正确的手机号";
        QTest::newRow("mobile too short") << "TextF_1"
                                          << "1381234567"
                                          << ""
                                          << "请输入正确的手机号";
        QTest::newRow("mobile valid") << "TextF_1" << kMobile << kMobile << "";
        QTest::newRow("code of five") << "TextF_2"
                                      << "12345"
                                      << ""
                                      << "验证码不足6位";
        QTest::newRow("code of six") << "TextF_2"
                                     << "123456"
                                     << "123456"
                                     << "";
        QTest::newRow("code empty") << "TextF_2"
                                    << ""
                                    << ""
                                    << "";
        QTest::newRow("password") << "TextF_4"
                                  << "x"
                                  << "x"
                                  << "";
    }

    void leavingAFieldChecksIt() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, left);
        QFETCH(QString, overlay);
        open();
        auto* edit = m_screen->findChild<QLineEdit*>(field);
        edit->setText(text);
        // Calling the end-of-editing handler directly checks the validation apart from focus
        // handling; the next test covers the real focus path.
        m_screen->textFieldDidEndEditing(edit);
        QCOMPARE(edit->text(), left);
        QCOMPARE(ScreenFixture::shownHudTexts(), overlay.isEmpty() ? QStringList() : QStringList{overlay});
    }

    void focusLeavingTheMobileFieldChecksIt() {
        open();
        // Focus only moves inside an active window, so the test activates the window and waits
        // before setting focus.
        m_f->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_f->window()));
        m_screen->TextF_1->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(m_screen->TextF_1->hasFocus());
        QTest::keyClicks(m_screen->TextF_1, QStringLiteral("1401234567"));
        // Moving focus to the code field ends editing of the mobile field. QTRY waits because the
        // HUD shows only after events are processed.
        m_screen->TextF_2->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(ScreenFixture::shownHudTexts(), QStringList{QStringLiteral("请输入正确的手机号")});
        QCOMPARE(m_screen->TextF_1->text(), QString());
    }

    // An empty mobile gives a different HUD from an invalid one, and no request is started or
    // recorded.
    void getCodeWithEmptyMobileSendsNothing() {
        open();
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("Btn_1")));
        QCOMPARE(ScreenFixture::shownHudTexts(), QStringList{QStringLiteral("请输入手机号")});
        QCOMPARE(ScreenFixture::requestsInFlight(), 0);
        QVERIFY(m_f->station().requests().isEmpty());
    }

    void getCodeSendsTheNumberAndCountsDown() {
        open();
        m_screen->TextF_1->setText(kMobile);
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("Btn_1")));
        // The request leaves asynchronously after the tap, hence the wait.
        QTRY_COMPARE(m_f->station().requests().size(), 1);
        const FakeStation::Received request = m_f->station().lastRequest();
        // The exact query, in this order. The code request carries no signature.
        QCOMPARE(request.rawQuery,
                 QByteArray("UserMobile=13812345678&MethodName=apiMobile.Customer.SendSecurityCode1"));
        QVERIFY(!request.hasSign);

        // "60秒" appears only after the station's success reply has been handled, together with the
        // sent HUD.
        QTRY_COMPARE(m_screen->Btn_1->text(), QStringLiteral("60秒"));
        QCOMPARE(ScreenFixture::shownHudTexts(), QStringList{QStringLiteral("验证码已发送")});
        QVERIFY(!m_screen->Btn_1->isEnabled());
        QCOMPARE(titleColor(m_screen->Btn_1), kLightGrey);
        QVERIFY(m_screen->timer && m_screen->timer->isActive());
        // One-second interval, matching one tick() of the fixture clock.
        QCOMPARE(m_screen->timer->interval(), 1000);

        // 59 down to 1 in light grey, then at the sixtieth step the button is back; 0 is never seen.
        for (int left = 59; left >= 1; --left) {
            tick();
            QCOMPARE(m_screen->Btn_1->text(), QStringLiteral("%1秒").arg(left));
            QVERIFY(!m_screen->Btn_1->isEnabled());
            QCOMPARE(titleColor(m_screen->Btn_1), kLightGrey);
        }
        tick();
        QCOMPARE(m_screen->Btn_1->text(), QStringLiteral("获取验证码"));
        QVERIFY(m_screen->Btn_1->isEnabled());
        QCOMPARE(titleColor(m_screen->Btn_1), QColor(Qt::white));
        QVERIFY(!m_screen->timer->isActive());
        // countDown is back at 60 when the countdown ends, which is why the next request below
        // starts from 60 again.
        QCOMPARE(m_screen->countDown, 60);

        // The next code starts again from 60.
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("Btn_1")));
        QTRY_COMPARE(m_screen->Btn_1->text(), QStringLiteral("60秒"));
        QVERIFY(m_screen->timer->isActive());
        // Same timer object, active again, and a second recorded request.
        QCOMPARE(m_f->station().requests().size(), 2);
    }

    void codeWhileCountingDownStartsAgainFromSixty() {
        open();
        m_screen->TextF_1->setText(kMobile);
        // resetTimer starts a countdown without any request, so the restart can be tested in the
        // middle of a count.
        m_screen->resetTimer();
        for (int i = 0; i < 10; ++i)
            tick();
        QCOMPARE(m_screen->Btn_1->text(), QStringLiteral("50秒"));
        // Half a second into a step: the new countdown gets its full first second.
        m_f->services().clock().advance(500);
        m_screen->resetTimer();
        QCOMPARE(m_screen->Btn_1->text(), QStringLiteral("60秒"));
        m_f->services().clock().advance(999);
        QCOMPARE(m_screen->Btn_1->text(), QStringLiteral("60秒"));
        m_f->services().clock().advance(1);
        QCOMPARE(m_screen->Btn_1->text(), QStringLiteral("59秒"));
    }

    void refusedOrFailedCodeRequestStartsNoCountdown_data() {
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("alert");
        QTest::newRow("refused") << false << "手机号已注册";
        QTest::newRow("transport failure") << true << kNetworkAlert;
    }

    // After a refusal or a lost reply, exactly one alert shows and no countdown starts: the button
    // stays enabled, no timer is created, no HUD appears and the number is kept.
    void refusedOrFailedCodeRequestStartsNoCountdown() {
        QFETCH(bool, drop);
        QFETCH(QString, alert);
        open();
        // Every attempt is dropped (the HTTP stack retries a request once on a closed connection).
        m_f->station().setDefaultReply(drop ? FakeStation::Reply::dropped()
                                            : FakeStation::Reply::envelope(QStringLiteral("error"), alert));
        m_screen->TextF_1->setText(kMobile);
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("Btn_1")));
        QVERIFY(AlertDriver::waitForAlert(alert));
        QCOMPARE(AlertDriver::visibleCount(), 1);
        QVERIFY(m_screen->Btn_1->isEnabled());
        QCOMPARE(m_screen->Btn_1->text(), QStringLiteral("获取验证码"));
        QVERIFY(!m_screen->timer);
        QVERIFY(ScreenFixture::shownHudTexts().isEmpty());
        QCOMPARE(m_screen->TextF_1->text(), kMobile);
    }

    // Any empty field, alone or with the others, gives the same single HUD and sends nothing.
    void registerChecksEveryField_data() {
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::newRow("all empty") << ""
                                   << ""
                                   << "";
        QTest::newRow("no mobile") << ""
                                   << "123456"
                                   << "secret";
        QTest::newRow("no code") << kMobile << ""
                                 << "secret";
        QTest::newRow("no password") << kMobile << "123456"
                                     << "";
    }

    void registerChecksEveryField() {
        QFETCH(QString, mobile);
        QFETCH(QString, code);
        QFETCH(QString, password);
        open();
        fill(mobile, code, password);
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("RegistrationBtn")));
        QCOMPARE(ScreenFixture::shownHudTexts(), QStringList{QStringLiteral("请填写注册信息")});
        QCOMPARE(ScreenFixture::requestsInFlight(), 0);
        QVERIFY(m_f->station().requests().isEmpty());
    }

    // The code is checked first and the registration sent only after the check succeeds; each is a
    // separate, unsigned request.
    void registerChecksTheCodeThenRegisters() {
        open();
        fill(kMobile, QStringLiteral("123456"), QStringLiteral("p"));
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("RegistrationBtn")));
        // The success alert has no title and one button. Its tag lets the controller tell this
        // alert apart when the button is tapped.
        AlertView* alert = AlertDriver::waitForAlert(QStringLiteral("注册成功"));
        QVERIFY(alert);
        QCOMPARE(alert->title(), QString());
        QCOMPARE(alert->buttonTitles(), QStringList{QStringLiteral("确定")});
        QCOMPARE(alert->tag, RegistrationViewController::kSuccessAlertTag);

        // Exactly two requests: the check at index 0 and the registration at index 1.
        QCOMPARE(m_f->station().requests().size(), 2);
        const FakeStation::Received check = m_f->station().requests().at(0);
        QCOMPARE(check.rawQuery, QByteArray("UserMobile=13812345678&MethodName=apiMobile.Customer.CheckSecurityCode1"
                                            "&SecurityCode=123456"));
        QVERIFY(!check.hasSign);
        const FakeStation::Received registration = m_f->station().requests().at(1);
        // A one-character password goes unchanged; the number is both user name and mobile.
        QCOMPARE(registration.rawQuery,
                 QByteArray("Address=&CompanyName=&ContactName=&Email=&IdentityCard=&MethodName=apiMobile.Customer."
                            "Register&Mobile=13812345678&Phone=&Password=p&ParentID=&QQ=&TradePassword=&UserName="
                            "13812345678&MobileHMC=") +
                     FakeDeviceId::kIdentifier.toLatin1());
        QVERIFY(!registration.hasSign);

        // Confirming pops the screen back to the hub. The controller is deleted later, hence QTRY
        // on the QPointer.
        QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("确定")));
        QVERIFY(ScreenDriver::settle());
        QCOMPARE(m_f->navigation()->topViewController(), m_f->hub());
        QTRY_VERIFY(m_screen.isNull());
        // Nothing of the new account is kept.
        QVERIFY(!m_f->services().settings().contains(QStringLiteral("username")));
        QVERIFY(m_f->services().secureStore().operations.isEmpty());
        QVERIFY(!DataModel::shareDataSource()->UserIsLogin);
    }

    void registersTheValuesThatWentWithTheCheck() {
        open();
        // The held reply keeps the code check waiting until release, leaving room to edit the
        // fields between the check and the registration.
        m_f->station().enqueue(FakeStation::Reply::envelope().held());
        fill(kMobile, QStringLiteral("123456"), QStringLiteral("secret1"));
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("RegistrationBtn")));
        QVERIFY(m_f->station().waitForHeld());
        QCOMPARE(m_f->station().requests().size(), 1);
        // Edits made while the code is being checked do not reach the registration.
        fill(QStringLiteral("15012345678"), QStringLiteral("654321"), QStringLiteral("other"));
        m_f->station().release();
        QVERIFY(AlertDriver::waitForAlert(QStringLiteral("注册成功")));
        const FakeStation::Received registration = m_f->station().requests().at(1);
        // value() returns an optional, so the expected string is wrapped the same way.
        QCOMPARE(registration.value(QStringLiteral("UserName")), std::optional<QString>(kMobile));
        QCOMPARE(registration.value(QStringLiteral("Mobile")), std::optional<QString>(kMobile));
        QCOMPARE(registration.value(QStringLiteral("Password")), std::optional<QString>(QStringLiteral("secret1")));
    }

    void refusedCheckSendsNoRegistration() {
        open();
        // enqueue scripts only the next reply. A refused check must stop the flow: no registration
        // request follows, the code stays in its field and the screen stays on top.
        m_f->station().enqueue(FakeStation::Reply::envelope(QStringLiteral("error"), QStringLiteral("验证码错误")));
        fill(kMobile, QStringLiteral("123456"), QStringLiteral("secret"));
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("RegistrationBtn")));
        QVERIFY(AlertDriver::waitForAlert(QStringLiteral("验证码错误")));
        // Waits until nothing is in flight, so the request count below is final.
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(m_f->station().requests().size(), 1);
        QCOMPARE(m_screen->TextF_2->text(), QStringLiteral("123456"));
        QCOMPARE(m_f->navigation()->topViewController(), m_screen.data());
    }

    void refusedRegistrationKeepsTheScreen() {
        open();
        // The first queued reply answers the check with success, and the second refuses the
        // registration.
        m_f->station().enqueue(FakeStation::Reply::envelope());
        m_f->station().enqueue(FakeStation::Reply::envelope(QStringLiteral("error"), QStringLiteral("用户名已存在")));
        fill(kMobile, QStringLiteral("123456"), QStringLiteral("secret"));
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("RegistrationBtn")));
        QVERIFY(AlertDriver::waitForAlert(QStringLiteral("用户名已存在")));
        QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("确定")));
        QVERIFY(ScreenDriver::settle());
        QCOMPARE(m_f->navigation()->topViewController(), m_screen.data());
        QCOMPARE(m_screen->TextF_1->text(), kMobile);
        QCOMPARE(m_screen->TextF_4->text(), QStringLiteral("secret"));
        // The screen is usable again.
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("RegistrationBtn")));
        // A fresh check and registration after the two earlier requests: 2 + 2 = 4.
        QTRY_COMPARE(m_f->station().requests().size(), 4);
    }

    void secondRegisterTapWhilePendingSendsNothing() {
        open();
        // The held check keeps the first tap pending. The second tap must add nothing, so one
        // request stays in flight, the total ends at 2 and only one alert shows.
        m_f->station().enqueue(FakeStation::Reply::envelope().held());
        fill(kMobile, QStringLiteral("123456"), QStringLiteral("secret"));
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("RegistrationBtn")));
        QVERIFY(m_f->station().waitForHeld());
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("RegistrationBtn")));
        QCOMPARE(ScreenFixture::requestsInFlight(), 1);
        m_f->station().release();
        QVERIFY(AlertDriver::waitForAlert(QStringLiteral("注册成功")));
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(m_f->station().requests().size(), 2);
        QCOMPARE(AlertDriver::visibleCount(), 1);
    }

    void showPasswordButtonTogglesTheEntry() {
        open();
        // Each tap flips the password field between Normal and Password echo.
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("showPasswordButton")));
        QCOMPARE(m_screen->TextF_4->echoMode(), QLineEdit::Normal);
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("showPasswordButton")));
        QCOMPARE(m_screen->TextF_4->echoMode(), QLineEdit::Password);
    }

    // The tall and taller screens move the view by the same 80 pixels, while the short screen
    // moves it 168.
    void lowerFieldsMoveTheViewUpAndBack_data() {
        QTest::addColumn<QSize>("screenSize");
        QTest::addColumn<int>("distance");
        QTest::newRow("tall") << QSize(320, 568) << 80;
        QTest::newRow("short") << QSize(320, 480) << 168;
        QTest::newRow("taller") << QSize(320, 600) << 80;
    }

    void lowerFieldsMoveTheViewUpAndBack() {
        QFETCH(QSize, screenSize);
        QFETCH(int, distance);
        open(screenSize);
        const QPoint start = m_screen->pos();
        // A field under View_5 tagged 22 is what makes the begin-editing handler move the view. It
        // is parented to the panel, so it goes with the screen.
        auto* lowerField = new QLineEdit(m_screen->View_5);
        lowerField->setProperty("tag", 22);
        m_screen->textFieldDidBeginEditing(lowerField);
        // The move is animated, so the position is polled until it reaches its end.
        QTRY_COMPARE(m_screen->pos(), start - QPoint(0, distance));
        m_screen->textFieldDidEndEditing(lowerField);
        QTRY_COMPARE(m_screen->pos(), start);
        // The fields of the form's top do not move the view.
        QTRY_VERIFY(!m_screen->findChild<QPropertyAnimation*>(QStringLiteral("anim")));
        m_screen->textFieldDidBeginEditing(m_screen->TextF_1);
        QVERIFY(!m_screen->findChild<QPropertyAnimation*>(QStringLiteral("anim")));
        QCOMPARE(m_screen->pos(), start);
    }
};

// Supplies main() for the test. The .moc include is needed because the Q_OBJECT class is defined
// in this .cpp.
QTEST_MAIN(TestRegistrationViewController)
#include "TestRegistrationViewController.moc"
