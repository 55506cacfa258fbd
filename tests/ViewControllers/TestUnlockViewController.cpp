/*
 * Tests the gesture unlock screen. Each test gets a freshly logged-in fixture whose secure store
 * holds kStored under GesturePwd and whose shared data model carries user and finance info. The
 * test opens the screen, waits until the grid accepts touches, and draws patterns with
 * LockViewDriver. An error display ends only when the fixture's clock is advanced, so drawWrong
 * pairs a miss with that advance. Tests cover the station label, a right pattern handing the
 * window to the main screen, the three-try countdown in num and Lab_3, the last miss clearing the
 * session and presenting login, patterns too short to count, the login button, an unreadable store
 * and the layout for each screen height.
 */
#include "ViewControllers/UnlockViewController.h"

#include "DataModel/DataModel.h"
#include "Platform/SettingsStore.h"
#include "RootViewController.h"
#include "Ui/NavigationController.h"
#include "Ui/Toast.h"
#include "Ui/Window.h"
#include "ViewControllers/LoginViewController.h"
#include "Views/LockView/LockView.h"
#include "Views/LockView/LockViewDriver.h"
#include "support/ScreenFixture.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace LockViewDriver;

namespace {

// The secure-store key under which init saves the pattern.
const QString kKey = QStringLiteral("GesturePwd");
const QString kStored = QStringLiteral("12369");
// A five-point pattern that differs from kStored. It is long enough to count as an attempt, and it
// includes point 1, whose error image the tests inspect.
const QString kWrong = QStringLiteral("14789");

} // namespace

class TestUnlockViewController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void stationName_data();
    void stationName();
    void storedPatternOpensMainScreen();
    void threeWrongPatternsThenStored();
    void fourthWrongPatternFallsBackToLogin();
    void shortPatternsAreNotCounted_data();
    void shortPatternsAreNotCounted();
    void buttonPresentsLoginOnce();
    void unreadableStoreNeverUnlocks_data();
    void unreadableStoreNeverUnlocks();
    void layout_data();
    void layout();

private:
    void openScreen(const QSize& screenSize = QSize(320, 568));
    // A wrong pattern, then the end of the grid's error display.
    void drawWrong();
    void endErrorDisplay();
    // Reads through m_screen, so it is only usable after openScreen.
    LockView* grid() const { return m_screen->lockView; }
    NavigationController* presentedLogin() const;

    // The main screen that a right pattern opens talks to the fixture's station.
    std::unique_ptr<ScreenFixture> m_f;
    // A QPointer so a test can see the screen deleted once the main screen replaces it, without
    // keeping a dangling pointer.
    QPointer<UnlockViewController> m_screen;
};

void TestUnlockViewController::init() {
    m_f = std::make_unique<ScreenFixture>();
    // The logged-in session whose fields fourthWrongPatternFallsBackToLogin later expects to be
    // cleared.
    m_f->logIn(QStringLiteral("1001"), QStringLiteral("signing-key"), QStringLiteral("13800000000"));
    m_f->services().secureStore().setValue(kKey, kStored);
    // Seeded so the tests can check that falling back to login empties both objects.
    DataModel::shareDataSource()->UserInfo = QJsonObject{{"CustomerName", "张三"}};
    DataModel::shareDataSource()->FinanceInfo = QJsonObject{{"Balance", "12.50"}};
}

void TestUnlockViewController::cleanup() {
    m_f.reset();
}

void TestUnlockViewController::openScreen(const QSize& screenSize) {
    // openWindow makes the new screen the window's root; fourthWrongPatternFallsBackToLogin later
    // checks that it stays root.
    m_screen = new UnlockViewController;
    QVERIFY(m_f->openWindow(m_screen, screenSize));
    QVERIFY(m_screen->isViewLoaded());
    // Patterns are judged once the store has answered.
    QTRY_VERIFY(grid()->isUserInteractionEnabled());
}

void TestUnlockViewController::drawWrong() {
    drawPattern(grid(), kWrong);
    endErrorDisplay();
}

void TestUnlockViewController::endErrorDisplay() {
    // Advancing by exactly kErrorDisplayMs is enough to end the display and give touches back to
    // the grid.
    m_f->services().clock().advance(LockView::kErrorDisplayMs);
    QVERIFY(grid()->isUserInteractionEnabled());
}

// Returns the presented navigation only when it holds exactly one controller and that controller
// is a LoginViewController; otherwise it returns null.
NavigationController* TestUnlockViewController::presentedLogin() const {
    auto* navigation = qobject_cast<NavigationController*>(m_screen->presentedViewController());
    if (!navigation || navigation->viewControllers().size() != 1 ||
        !qobject_cast<LoginViewController*>(navigation->viewControllers().first()))
        return nullptr;
    return navigation;
}

void TestUnlockViewController::stationName_data() {
    QTest::addColumn<QVariant>("station");
    QTest::addColumn<QString>("name");
    // The stored PTName is shown verbatim, markup and placeholder included. With no DomainName
    // setting the label is empty. num starts at 3 either way.
    QTest::newRow("current station") << QVariant(QVariantMap{{"PTName", "一号站 <b>%1</b>"}, {"Domain", "a.example"}})
                                     << "一号站 <b>%1</b>";
    QTest::newRow("no current station") << QVariant() << "";
}

void TestUnlockViewController::stationName() {
    QFETCH(QVariant, station);
    QFETCH(QString, name);
    if (station.isValid())
        m_f->services().settings().setValue("DomainName", station);
    openScreen();
    QCOMPARE(m_screen->Lab_1->text(), name);
    QCOMPARE(m_screen->Lab_1->textFormat(), Qt::PlainText);
    QCOMPARE(m_screen->num, 3);
}

void TestUnlockViewController::storedPatternOpensMainScreen() {
    openScreen();
    drawPattern(grid(), kStored);
    // The root becomes a RootViewController while a snapshot of this screen stays on top during
    // the transition. After settling, the unlock screen is deleted and the user is marked logged
    // in.
    QTRY_VERIFY(qobject_cast<RootViewController*>(m_f->window()->rootViewController()));
    // The main screen fades in over a picture of this one.
    QVERIFY(m_f->window()->isTransitioning());
    auto* snapshot = m_f->window()->findChild<QLabel*>(QStringLiteral("transitionSnapshot"));
    QVERIFY(snapshot);
    QVERIFY(!snapshot->pixmap().isNull());
    QVERIFY(ScreenDriver::settle());
    QTRY_VERIFY(m_screen.isNull());
    QVERIFY(DataModel::shareDataSource()->UserIsLogin);
}

void TestUnlockViewController::threeWrongPatternsThenStored() {
    openScreen();
    // The message shows one more than num. After the first miss the text reads 3 while num is
    // already 2, and after the third miss it reads 1 with num at 0; the stored pattern is still
    // accepted then.
    for (int left : {3, 2, 1}) {
        drawPattern(grid(), kWrong);
        QCOMPARE(m_screen->Lab_3->text(), QStringLiteral("密码错误，还可以输入%1次").arg(left));
        QCOMPARE(grid()->pointImageName(1), QStringLiteral("cuowImage.png"));
        QVERIFY(!grid()->isUserInteractionEnabled());
        endErrorDisplay();
    }
    QCOMPARE(m_screen->num, 0);
    drawPattern(grid(), kStored);
    QTRY_VERIFY(qobject_cast<RootViewController*>(m_f->window()->rootViewController()));
}

void TestUnlockViewController::fourthWrongPatternFallsBackToLogin() {
    // A non-zero badge, so the test can check that falling back to login resets it to 0.
    m_f->services().iconBadge().setBadgeNumber(4);
    openScreen();
    for (int i = 0; i < 3; ++i)
        drawWrong();
    QVERIFY(!m_screen->presentedViewController());
    // With num at 0 this miss is the fourth one.
    drawPattern(grid(), kWrong);
    // No error display and no new message: login comes at once.
    QCOMPARE(grid()->pointImageName(1), QStringLiteral("pointImage"));
    QCOMPARE(m_screen->Lab_3->text(), QStringLiteral("密码错误，还可以输入1次"));
    QVERIFY(presentedLogin());

    // The customer's id, key, mobile and login flag are cleared, and DomainName goes back to the
    // fixture station's host. The stored gesture pattern is kept, and login is presented over this
    // screen, which stays root.
    const DataModel* model = DataModel::shareDataSource();
    QVERIFY(!model->CustomerID);
    QVERIFY(!model->SKStr);
    QVERIFY(!model->UserMobile);
    QVERIFY(!model->UserIsLogin);
    QCOMPARE(model->DomainName, m_f->station().host());
    // Whoever logs in next may be someone else: nothing of this customer stays.
    QVERIFY(model->UserInfo.isEmpty());
    QVERIFY(model->FinanceInfo.isEmpty());
    QCOMPARE(m_f->services().iconBadge().badgeNumber(), 0);
    QCOMPARE(m_f->services().secureStore().value(kKey), kStored);
    QCOMPARE(m_f->window()->rootViewController(), m_screen.data());
}

// Both rows give five short attempts, more than the three allowed, so any counting would show up
// in num.
void TestUnlockViewController::shortPatternsAreNotCounted_data() {
    QTest::addColumn<QStringList>("patterns");
    QTest::newRow("taps beside the points") << QStringList{"", "", "", "", ""};
    QTest::newRow("one to three points") << QStringList{"5", "12", "123", "123", "159"};
}

void TestUnlockViewController::shortPatternsAreNotCounted() {
    QFETCH(QStringList, patterns);
    openScreen();
    // One counted miss first leaves num at 2 and the message at 3. The short patterns that follow
    // change neither, start no error display, and each shows the length toast.
    drawWrong();
    for (const QString& pattern : patterns) {
        drawPattern(grid(), pattern);
        QCOMPARE(Toast::currentText(), QStringLiteral("输入的手势密码必须大于4位"));
        QVERIFY(grid()->isUserInteractionEnabled());
    }
    QCOMPARE(m_screen->num, 2);
    QCOMPARE(m_screen->Lab_3->text(), QStringLiteral("密码错误，还可以输入3次"));
    QVERIFY(!m_screen->presentedViewController());
}

void TestUnlockViewController::buttonPresentsLoginOnce() {
    m_f->services().iconBadge().setBadgeNumber(4);
    openScreen();
    drawWrong();
    // The button clears the login flag, CustomerID and badge, and presents a single login.
    QTest::mouseClick(m_screen->Btn_1, Qt::LeftButton);
    NavigationController* login = presentedLogin();
    QVERIFY(login);
    QVERIFY(!DataModel::shareDataSource()->UserIsLogin);
    QVERIFY(!DataModel::shareDataSource()->CustomerID);
    QCOMPARE(m_f->services().iconBadge().badgeNumber(), 0);

    // Neither a second tap nor the fourth wrong pattern presents another login screen.
    QPointer<NavigationController> first(login);
    // A second button press, then a miss that brings num to 0.
    m_screen->BtnAction();
    drawWrong();
    drawWrong();
    QCOMPARE(m_screen->num, 0);
    // The fourth miss that would present login finds one already presented, so the first stays and
    // nothing is stacked on it.
    drawPattern(grid(), kWrong);
    QVERIFY(first);
    QCOMPARE(m_screen->presentedViewController(), first.data());
    QVERIFY(!first->presentedViewController());
}

// Whether the read fails or nothing is stored, even kStored is treated as wrong. It counts down
// like any miss, and the fourth attempt presents login.
void TestUnlockViewController::unreadableStoreNeverUnlocks_data() {
    QTest::addColumn<bool>("failRead");
    QTest::newRow("read error") << true;
    QTest::newRow("no pattern stored") << false;
}

void TestUnlockViewController::unreadableStoreNeverUnlocks() {
    QFETCH(bool, failRead);
    if (failRead)
        m_f->services().secureStore().failReads = true;
    else
        m_f->services().secureStore().clear();
    openScreen();
    for (int i = 0; i < 3; ++i) {
        drawPattern(grid(), kStored);
        endErrorDisplay();
    }
    QCOMPARE(m_screen->Lab_3->text(), QStringLiteral("密码错误，还可以输入1次"));
    drawPattern(grid(), kStored);
    QVERIFY(presentedLogin());
    QVERIFY(!DataModel::shareDataSource()->UserIsLogin);
    QCOMPARE(m_f->window()->rootViewController(), m_screen.data());
}

// A 480-high screen moves the grid up from 192 to 152 and lifts Lab_3 by 15 and Btn_1 by 80. A
// 568-high screen and a 600-high one both keep the tall positions unchanged.
void TestUnlockViewController::layout_data() {
    QTest::addColumn<QSize>("screenSize");
    QTest::addColumn<int>("gridTop");
    QTest::addColumn<int>("lift3");
    QTest::addColumn<int>("liftButton");
    QTest::newRow("tall") << QSize(320, 568) << 192 << 0 << 0;
    QTest::newRow("short") << QSize(320, 480) << 152 << 15 << 80;
    QTest::newRow("taller") << QSize(320, 600) << 192 << 0 << 0;
}

void TestUnlockViewController::layout() {
    QFETCH(QSize, screenSize);
    QFETCH(int, gridTop);
    QFETCH(int, lift3);
    QFETCH(int, liftButton);

    // Where the tall layout puts the message and the button.
    UnlockViewController reference;
    // The reference controller is never shown in a window, so it keeps the tall-layout geometry
    // that the lifts are measured from.
    const QRect lab3 = reference.Lab_3->geometry();
    const QRect btn1 = reference.Btn_1->geometry();

    openScreen(screenSize);
    // The grid is always a 265 square at x 28, whatever the screen height.
    QTRY_COMPARE(grid()->geometry(), QRect(28, gridTop, 265, 265));
    QCOMPARE(m_screen->Lab_3->geometry(), lab3.translated(0, -lift3));
    QCOMPARE(m_screen->Btn_1->geometry(), btn1.translated(0, -liftButton));

    // Another layout pass leaves them where they are.
    m_screen->resize(m_screen->width(), m_screen->height() + 1);
    QCoreApplication::processEvents();
    QCOMPARE(grid()->geometry(), QRect(28, gridTop, 265, 265));
    QCOMPARE(m_screen->Btn_1->geometry(), btn1.translated(0, -liftButton));

    // Everything stays inside the screen and clear of the grid.
    QVERIFY(m_screen->Lab_3->geometry().bottom() < grid()->y());
    QVERIFY(m_screen->Btn_1->geometry().top() > grid()->geometry().bottom());
    // The button's bottom must sit above the screen height less the status bar.
    QVERIFY(m_screen->Btn_1->geometry().bottom() < screenSize.height() - Window::kStatusBarHeight);
}

// QTEST_MAIN supplies main() and runs each private slot with init and cleanup around it.
QTEST_MAIN(TestUnlockViewController)
#include "TestUnlockViewController.moc"
