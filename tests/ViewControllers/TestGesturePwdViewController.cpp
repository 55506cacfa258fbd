/*
 * Tests the gesture-password screen. Flipping its switch opens a LockView grid that either creates
 * a pattern, drawn twice to confirm it, or removes the pattern stored under GesturePwd, which must
 * be drawn correctly to switch it off. Patterns are drawn with LockViewDriver::drawPattern, each
 * character naming a point tag. Delayed steps run through pass(), which moves the fixture's clock:
 * LockView's error display, the screen's end delays and the switch slide. The tests check label
 * text and colour, the secure store's contents and operation log, the switch's on and enabled
 * state and whether the navigation stack pops. The store's failReads, failWrites and failRemoves
 * flags simulate store errors.
 */
#include "ViewControllers/GesturePwdViewController.h"

#include "Tools/tooles.h"
#include "Ui/AlertView.h"
#include "Ui/NavigationController.h"
#include "Ui/Switch.h"
#include "Ui/Toast.h"
#include "Ui/Window.h"
#include "Views/LockView/LockView.h"
#include "Views/LockView/LockViewDriver.h"
#include "support/ScreenFixture.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

#include <memory>

using namespace LockViewDriver;

namespace {

// Secure-store key holding the pattern string.
const QString kKey = QStringLiteral("GesturePwd");
// Toast shown for patterns of fewer than four points. Zero and three points get it, while the
// four-point "1254" is accepted.
const QString kTooShort = QStringLiteral("输入的手势密码必须大于4位");
// Label colour for failures; kGreen below is the colour for success.
const QColor kRed(0xea, 0x00, 0x00);
const QColor kGreen(0x00, 0xc6, 0x05);

// WindowText is the palette role a QLabel paints its text with.
QColor textColour(QLabel* label) {
    return label->palette().color(QPalette::WindowText);
}

} // namespace

class TestGesturePwdViewController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void initialSwitchState_data();
    void initialSwitchState();
    void tooShortPatternOnlyToasts();
    void createWithConfirmation_data();
    void createWithConfirmation();
    void threeDifferingRepeatsStoreNothing();
    void switchOffWithStoredPattern();
    void switchOffWithWrongPatternKeepsLock();
    void unreadableStoreNeverSwitchesOff();
    void storeFailureKeepsTrueState_data();
    void storeFailureKeepsTrueState();
    void switchLockedDuringAttempt();
    void delayedPopOnlyWhenOnTop();
    void closedDuringDelay();

private:
    // Opens the screen on top of a navigation stack, as the account security list does.
    void openScreen();
    // Checks that the switch changes at once, is disabled while the attempt runs, and that the
    // grid appears at its fixed 265 by 265 place.
    void flipSwitch();
    // Null while no attempt is showing.
    LockView* grid() const { return m_screen->lockView; }
    // Moves the clock on, as that much time passing; what falls due runs, transitions it starts end.
    void pass(int ms) {
        m_f->services().clock().advance(ms);
        // Settling lets animations started by the due steps finish before the next check.
        QVERIFY(ScreenDriver::settle());
    }
    // Every delayed step of the screen (at most 1.0 s) runs, for checks that something did not happen.
    void passScreenDelays() { pass(GesturePwdViewController::kVerifiedEndDelayMs + 100); }

    std::unique_ptr<ScreenFixture> m_f;
    // Owned by the fixture and taken from it in init.
    NavigationController* m_navigation = nullptr;
    QPointer<GesturePwdViewController> m_screen;
};

void TestGesturePwdViewController::init() {
    m_f = std::make_unique<ScreenFixture>();
    QVERIFY(m_f->openWindow());
    m_navigation = m_f->navigation();
}

void TestGesturePwdViewController::cleanup() {
    m_f.reset();
}

void TestGesturePwdViewController::openScreen() {
    m_screen = m_f->push(new GesturePwdViewController);
    QVERIFY(m_screen->isViewLoaded());
    // The switch can be used once the store has answered.
    QTRY_VERIFY(m_screen->switch_1->isEnabled());
}

void TestGesturePwdViewController::flipSwitch() {
    const bool wasOn = m_screen->switch_1->isOn();
    QTest::mouseClick(m_screen->switch_1, Qt::LeftButton);
    QCOMPARE(m_screen->switch_1->isOn(), !wasOn);
    QVERIFY(!m_screen->switch_1->isEnabled());
    QVERIFY(grid());
    // Fixed placement 28,124 with size 265x265.
    QCOMPARE(grid()->geometry(), QRect(28, 124, 265, 265));
}

void TestGesturePwdViewController::initialSwitchState_data() {
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("failRead");
    QTest::addColumn<bool>("on");
    QTest::newRow("nothing stored") << false << "" << false << false;
    // An empty stored string counts as no pattern, so the switch starts off.
    QTest::newRow("empty pattern") << true << "" << false << false;
    QTest::newRow("pattern") << true << "1235" << false << true;
    // A failed read with a value present still starts the switch on.
    QTest::newRow("unreadable store") << true << "1235" << true << true;
}

void TestGesturePwdViewController::initialSwitchState() {
    QFETCH(bool, present);
    QFETCH(QString, stored);
    QFETCH(bool, failRead);
    QFETCH(bool, on);
    if (present)
        m_f->services().secureStore().setValue(kKey, stored);
    m_f->services().secureStore().failReads = failRead;
    openScreen();
    QCOMPARE(m_screen->switch_1->isOn(), on);
    // Shown as stored, without a slide.
    QVERIFY(!m_screen->switch_1->isMoving());
    // 1.0 is the on end of the knob and 0.0 the off end, reached directly with no slide.
    QCOMPARE(m_screen->switch_1->knobPosition(), on ? 1.0 : 0.0);
    QCOMPARE(m_screen->NavTitle->text(), QStringLiteral("手势密码设置"));
    // No grid exists until the switch is flipped.
    QVERIFY(!grid());
}

void TestGesturePwdViewController::tooShortPatternOnlyToasts() {
    openScreen();
    flipSwitch();
    QCOMPARE(m_screen->Lab_1->text(), QStringLiteral("请创建手势密码"));
    QCOMPARE(textColour(m_screen->Lab_1), QColor(Qt::black));
    // Patterns of zero and three points are each rejected with a toast, and the create prompt
    // stays.
    for (const QString& tags : {QString(), QStringLiteral("123")}) {
        drawPattern(grid(), tags);
        QCOMPARE(Toast::currentText(), kTooShort);
        QCOMPARE(m_screen->Lab_1->text(), QStringLiteral("请创建手势密码"));
    }
    // Nothing was taken: the next pattern is the first one.
    drawPattern(grid(), "1478");
    QCOMPARE(m_screen->Lab_1->text(), QStringLiteral("请再次输入密码"));
    // Only one accepted pattern has been drawn, so the operation log must show no write yet.
    QVERIFY(!m_f->services().secureStore().operations.contains("write:GesturePwd"));
}

void TestGesturePwdViewController::createWithConfirmation_data() {
    QTest::addColumn<QStringList>("patterns");
    QTest::addColumn<QString>("created");
    QTest::newRow("same pattern twice") << QStringList{"12369", "12369"} << "12369";
    QTest::newRow("four points") << QStringList{"1254", "1254"} << "1254";
    // A differing repeat counts as one error, yet the first pattern can still confirm afterwards.
    QTest::newRow("one differing repeat") << QStringList{"12369", "74123", "12369"} << "12369";
    // A short repeat only toasts and is not counted as an error.
    QTest::newRow("short repeat in between") << QStringList{"12369", "12", "12369"} << "12369";
}

void TestGesturePwdViewController::createWithConfirmation() {
    QFETCH(QStringList, patterns);
    QFETCH(QString, created);
    openScreen();
    flipSwitch();
    QPointer<LockView> attempt = grid();
    // Draws every pattern but the last. For {"12369","74123","12369"}, step 0 is the first pattern
    // and step 1 differs, giving error count 1. The last drawing then confirms "12369".
    for (qsizetype i = 0; i + 1 < patterns.size(); ++i) {
        drawPattern(attempt, patterns.at(i));
        if (i == 0) {
            QCOMPARE(m_screen->Lab_1->text(), QStringLiteral("请再次输入密码"));
        } else if (patterns.at(i).size() < 4) {
            QCOMPARE(Toast::currentText(), kTooShort);
        } else {
            QCOMPARE(m_screen->Lab_1->text(), QStringLiteral("重复密码输入错误1次"));
            // After the error display time has passed, the grid takes input again.
            pass(LockView::kErrorDisplayMs);
            QVERIFY(attempt->isUserInteractionEnabled());
        }
    }
    drawPattern(attempt, patterns.last());
    // Polled, because saving to the store and updating the label may finish later.
    QTRY_COMPARE(m_screen->Lab_1->text(), QStringLiteral("手势密码创建成功"));
    QCOMPARE(textColour(m_screen->Lab_1), kGreen);
    QCOMPARE(m_f->services().secureStore().value(kKey), created);
    QVERIFY(!attempt->isUserInteractionEnabled());
    QVERIFY(m_screen->switch_1->isOn());
    QVERIFY(!m_screen->switch_1->isEnabled());
    // 0.6 s later the attempt ends and the screen closes.
    pass(GesturePwdViewController::kEndDelayMs - 1);
    QCOMPARE(m_navigation->topViewController(), m_screen.data());
    pass(1);
    // The popped screen may already be deleted, hence the null check.
    QVERIFY(m_screen.isNull() || m_navigation->topViewController() != m_screen);
    // Only the root controller remains.
    QCOMPARE(m_navigation->viewControllers().size(), 1);
    QVERIFY(attempt.isNull() || !attempt->isVisible());
}

void TestGesturePwdViewController::threeDifferingRepeatsStoreNothing() {
    openScreen();
    flipSwitch();
    QPointer<LockView> attempt = grid();
    drawPattern(attempt, "12369");
    // The label counts mismatches 1, 2, 3. From the second repeat on, the error display must pass
    // first, because the grid takes no input during it.
    for (int repeat = 1; repeat <= 3; ++repeat) {
        if (repeat > 1)
            pass(LockView::kErrorDisplayMs);
        QVERIFY(attempt->isUserInteractionEnabled());
        drawPattern(attempt, "78963");
        QCOMPARE(m_screen->Lab_1->text(), QStringLiteral("重复密码输入错误%1次").arg(repeat));
        QCOMPARE(textColour(m_screen->Lab_1), kRed);
        // Point 7 belongs to the wrong pattern "78963" and shows the error image.
        QCOMPARE(attempt->pointImageName(7), QStringLiteral("cuowImage.png"));
        QVERIFY(!attempt->isUserInteractionEnabled());
    }
    QVERIFY(!m_screen->switch_1->isEnabled());
    pass(GesturePwdViewController::kEndDelayMs);
    QVERIFY(attempt.isNull() || !attempt->isVisible());
    // After the third mismatch and the end delay, the attempt ends: label cleared, switch back off
    // and usable, nothing stored, and the screen stays open.
    QCOMPARE(m_screen->Lab_1->text(), QString());
    QVERIFY(m_screen->switch_1->isEnabled());
    QVERIFY(!m_screen->switch_1->isOn());
    QVERIFY(!m_f->services().secureStore().contains(kKey));
    QCOMPARE(m_navigation->topViewController(), m_screen.data());

    // A new attempt starts afresh.
    flipSwitch();
    // A fresh LockView starts again from the first-pattern step.
    QVERIFY(grid() != attempt);
    drawPattern(grid(), "78963");
    QCOMPARE(m_screen->Lab_1->text(), QStringLiteral("请再次输入密码"));
}

void TestGesturePwdViewController::switchOffWithStoredPattern() {
    m_f->services().secureStore().setValue(kKey, "14789");
    openScreen();
    QVERIFY(m_screen->switch_1->isOn());
    flipSwitch();
    QCOMPARE(m_screen->Lab_1->text(), QStringLiteral("请输入手势密码确认关闭"));
    QCOMPARE(textColour(m_screen->Lab_1), QColor(Qt::black));
    // While verifying, a short pattern only toasts. The grid stays usable and no failure is
    // recorded.
    drawPattern(grid(), "147");
    QCOMPARE(Toast::currentText(), kTooShort);
    QVERIFY(grid()->isUserInteractionEnabled());

    drawPattern(grid(), "14789");
    QTRY_COMPARE(m_screen->Lab_1->text(), QStringLiteral("密码验证成功"));
    QCOMPARE(textColour(m_screen->Lab_1), kGreen);
    // The stored pattern is removed as soon as verification succeeds, before the screen closes.
    QVERIFY(!m_f->services().secureStore().contains(kKey));
    // A whole second later the screen closes.
    pass(GesturePwdViewController::kVerifiedEndDelayMs - 1);
    QCOMPARE(m_navigation->topViewController(), m_screen.data());
    pass(1);
    QVERIFY(m_screen.isNull() || m_navigation->topViewController() != m_screen);
}

void TestGesturePwdViewController::switchOffWithWrongPatternKeepsLock() {
    m_f->services().secureStore().setValue(kKey, "14789");
    openScreen();
    flipSwitch();
    QPointer<LockView> attempt = grid();
    drawPattern(attempt, "98741");
    QCOMPARE(m_screen->Lab_1->text(), QStringLiteral("密码验证失败"));
    QCOMPARE(textColour(m_screen->Lab_1), kRed);
    // "98741" starts at point 9, which shows the error image.
    QCOMPARE(attempt->pointImageName(9), QStringLiteral("cuowImage.png"));
    pass(GesturePwdViewController::kEndDelayMs);
    QVERIFY(m_screen->switch_1->isEnabled());
    QVERIFY(m_screen->switch_1->isOn());
    // Set back on animated: the knob slides there on the clock.
    QVERIFY(m_screen->switch_1->isMoving());
    QCOMPARE(m_screen->switch_1->knobPosition(), 0.0);
    pass(Switch::kSlideMs);
    QVERIFY(!m_screen->switch_1->isMoving());
    QCOMPARE(m_screen->switch_1->knobPosition(), 1.0);
    QCOMPARE(m_screen->Lab_1->text(), QString());
    QVERIFY(attempt.isNull() || !attempt->isVisible());
    QCOMPARE(m_f->services().secureStore().value(kKey), QStringLiteral("14789"));
    QCOMPARE(m_navigation->topViewController(), m_screen.data());
}

void TestGesturePwdViewController::unreadableStoreNeverSwitchesOff() {
    m_f->services().secureStore().setValue(kKey, "14789");
    // Reads fail, so even the correct pattern is rejected and the stored pattern stays.
    m_f->services().secureStore().failReads = true;
    openScreen();
    QVERIFY(m_screen->switch_1->isOn());
    flipSwitch();
    drawPattern(grid(), "14789");
    QCOMPARE(m_screen->Lab_1->text(), QStringLiteral("密码验证失败"));
    pass(GesturePwdViewController::kEndDelayMs);
    QVERIFY(m_screen->switch_1->isEnabled());
    QVERIFY(m_screen->switch_1->isOn());
    QVERIFY(m_f->services().secureStore().contains(kKey));
}

void TestGesturePwdViewController::storeFailureKeepsTrueState_data() {
    QTest::addColumn<bool>("creating");
    QTest::newRow("store the new pattern") << true;
    QTest::newRow("remove the stored pattern") << false;
}

void TestGesturePwdViewController::storeFailureKeepsTrueState() {
    QFETCH(bool, creating);
    MemorySecureStore& store = m_f->services().secureStore();
    if (!creating)
        store.setValue(kKey, "14789");
    openScreen();
    // Failure flags are set only after opening, so the initial read still succeeds.
    store.failWrites = true;
    store.failRemoves = true;
    flipSwitch();
    QPointer<LockView> attempt = grid();
    // Creating needs a pattern and its confirmation; removing needs only the one verifying
    // drawing.
    if (creating)
        drawPattern(attempt, "14789");
    drawPattern(attempt, "14789");

    QTRY_COMPARE(AlertView::visibleAlerts().size(), 1);
    QCOMPARE(AlertView::visibleAlerts().first()->message(), QStringLiteral("手势密码保存失败"));
    // On a store failure neither success label appears, and the switch and store keep their real
    // prior state.
    QVERIFY(m_screen->Lab_1->text() != QStringLiteral("手势密码创建成功"));
    QVERIFY(m_screen->Lab_1->text() != QStringLiteral("密码验证成功"));
    QVERIFY(m_screen->switch_1->isEnabled());
    QCOMPARE(m_screen->switch_1->isOn(), !creating);
    QCOMPARE(store.contains(kKey), !creating);
    QVERIFY(attempt.isNull() || !attempt->isVisible());
    // The screen stays open.
    passScreenDelays();
    QCOMPARE(m_navigation->topViewController(), m_screen.data());
}

void TestGesturePwdViewController::switchLockedDuringAttempt() {
    openScreen();
    flipSwitch();
    QPointer<LockView> attempt = grid();
    // A second click during the attempt is ignored because the switch is disabled.
    QTest::mouseClick(m_screen->switch_1, Qt::LeftButton);
    QVERIFY(m_screen->switch_1->isOn());
    QCOMPARE(grid(), attempt.data());
    QCOMPARE(m_screen->Lab_1->text(), QStringLiteral("请创建手势密码"));
}

void TestGesturePwdViewController::delayedPopOnlyWhenOnTop() {
    openScreen();
    flipSwitch();
    drawPattern(grid(), "3578");
    drawPattern(grid(), "3578");
    QTRY_COMPARE(m_screen->Lab_1->text(), QStringLiteral("手势密码创建成功"));
    // Another screen comes on top before the delayed pop.
    auto* other = new ViewController;
    m_navigation->pushViewController(other, false);
    pass(GesturePwdViewController::kEndDelayMs);
    // The delayed step still clears the label but does not pop. The stack stays as root, screen
    // and the other controller, which makes 3.
    QCOMPARE(m_screen->Lab_1->text(), QString());
    QVERIFY(m_screen->switch_1->isOn());
    QCOMPARE(m_navigation->topViewController(), other);
    QCOMPARE(m_navigation->viewControllers().size(), 3);
}

void TestGesturePwdViewController::closedDuringDelay() {
    m_f->services().secureStore().setValue(kKey, "14789");
    openScreen();
    flipSwitch();
    drawPattern(grid(), "14789");
    QTRY_COMPARE(m_screen->Lab_1->text(), QStringLiteral("密码验证成功"));
    // The user leaves through the back control before the delayed pop.
    m_navigation->popViewController(false);
    QTRY_VERIFY(m_screen.isNull());
    // Running the pending delays after the screen is gone pops nothing more, so only the root
    // remains.
    passScreenDelays();
    QCOMPARE(m_navigation->viewControllers().size(), 1);
}

QTEST_MAIN(TestGesturePwdViewController)
#include "TestGesturePwdViewController.moc"
