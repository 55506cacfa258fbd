/*
 * Checks NavigationController inside a shown Window: push, pop, present and dismiss, the order of
 * appearance hooks, and where the navigation bar, its items and the pages sit, both at rest and
 * while a slide runs. init builds a fresh window, root screen and navigation controller for every
 * test. Each RecordingViewController appends "name:hook" entries to the shared m_log. Tests wait
 * with ScreenDriver::waitForTransitions before comparing the log or geometry. atMomentsOfTheSlide
 * pauses the running slide animation and runs a geometry check at fixed fractions of its duration.
 */
#include "support/RecordingViewController.h"
#include "support/ScreenDriver.h"
#include "Ui/Animator.h"
#include "Ui/NavigationController.h"
#include "Ui/Window.h"

#include <QLabel>
#include <QPixmapCache>
#include <QPushButton>
#include <QTest>
#include <QVariantAnimation>

#include <functional>

namespace {
// A screen that shows or hides the navigation bar when it appears, as the login screen hides it.
class BarScreen : public RecordingViewController {
public:
    // withBar decides whether the navigation bar shows while this screen is on top. The title is
    // the name, so the bar's title label shows which page it belongs to. The filled background
    // keeps a sliding page opaque over the page beneath it.
    BarScreen(const QString& name, QStringList* log, bool withBar)
        : RecordingViewController(name, log), m_bar(withBar) {
        navigationItem().title = name;
        setAutoFillBackground(true);
    }

protected:
    // The base hook runs first, so the log records willAppear before the bar changes. A screen in
    // no navigation stack gets null here and leaves any bar alone.
    void viewWillAppear(bool animated) override {
        RecordingViewController::viewWillAppear(animated);
        if (NavigationController* nav = navigationController())
            nav->setNavigationBarHidden(!m_bar);
    }

private:
    // True shows the navigation bar when this screen appears; false hides it.
    bool m_bar;
};

// Where a widget is in the navigation controller's coordinates.
QRect placeIn(QWidget* widget, QWidget* nav) {
    // mapTo gives the widget's top-left corner in the navigation controller's coordinates, and the
    // size is kept as it is. For example, a page below a 44-high bar in a 320x548 controller gives
    // (0, 44, 320, 504).
    return QRect(widget->mapTo(nav, QPoint(0, 0)), widget->size());
}

// Holds the running push or pop at a few moments along its way and checks each one.
void atMomentsOfTheSlide(NavigationController* nav, const std::function<void(double)>& check) {
    // The running QVariantAnimation among the controller's children is taken as the slide. If
    // several run, the last one found wins. If none runs, QVERIFY fails the test and returns from
    // this helper.
    QVariantAnimation* slide = nullptr;
    for (auto* animation : nav->findChildren<QVariantAnimation*>()) {
        if (animation->state() == QAbstractAnimation::Running)
            slide = animation;
    }
    QVERIFY(slide);
    // Paused, the slide stays where setCurrentTime puts it, so each check sees a still frame. With
    // a duration d, moment 0.5 sets the time to d/2.
    slide->pause();
    for (double moment : {0.0, 0.2, 0.5, 0.8, 0.95}) {
        slide->setCurrentTime(int(slide->duration() * moment));
        check(moment);
        // Stops at the first failing moment, so one fault does not pile up more failures. The
        // slide is then left paused, and the caller returns as well.
        if (QTest::currentTestFailed())
            return;
    }
    // Resumed, so the slide can end and waitForTransitions can see the transition finish.
    slide->resume();
}
} // namespace

// Push, pop, present and dismiss inside a shown window: each appearance hook fires exactly once, in order.
class TestNavigationController : public QObject {
    Q_OBJECT

private:
    // Shared by every screen the test makes, and cleared by tests before the steps they compare.
    QStringList m_log;
    // cleanup deletes only this window; the controllers and screens are expected to go with it.
    Window* m_window = nullptr;
    RecordingViewController* m_root = nullptr;
    NavigationController* m_nav = nullptr;

private Q_SLOTS:
    // Runs before each test: a fresh window whose root view controller is a navigation stack with
    // only the root screen.
    void init() {
        m_log.clear();
        m_window = new Window;
        m_root = new RecordingViewController(QStringLiteral("root"), &m_log);
        m_root->navigationItem().title = QStringLiteral("首页");
        m_nav = new NavigationController(m_root);
        m_window->setRootViewController(m_nav);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        // Showing the window loads the root and makes it appear exactly once. The log is then
        // cleared so each test compares only its own entries.
        QCOMPARE(m_log, QStringList({"root:load", "root:willAppear", "root:didAppear"}));
        m_log.clear();
    }

    void cleanup() {
        // Nulled after deleting, so a test that already deleted the window leaves a null pointer,
        // and deleting null does nothing.
        delete m_window;
        m_window = nullptr;
    }

    void pushAndPop_data() {
        QTest::addColumn<bool>("animated");
        QTest::newRow("immediate") << false;
        QTest::newRow("animated") << true;
    }

    // Run once immediate and once animated. The new screen loads first. The old screen's
    // willDisappear comes before the new screen's willAppear, and each didDisappear comes before
    // the matching didAppear.
    void pushAndPop() {
        QFETCH(bool, animated);
        auto* second = new RecordingViewController(QStringLiteral("second"), &m_log);
        m_nav->pushViewController(second, animated);
        QVERIFY(ScreenDriver::waitForTransitions());
        QCOMPARE(m_log, QStringList({"second:load", "root:willDisappear", "second:willAppear", "root:didDisappear",
                                     "second:didAppear"}));
        QCOMPARE(m_nav->topViewController(), second);
        QCOMPARE(second->navigationController(), m_nav);
        QVERIFY(second->isVisible());
        QVERIFY(!m_root->isVisible());
        // Below the bar, filling the rest of the window.
        QCOMPARE(second->mapTo(m_nav, QPoint(0, 0)), QPoint(0, NavigationController::kBarHeight));
        // The window content here is 320x548, so with the 44-high bar the pushed page is 320x504.
        QCOMPARE(second->size(), QSize(320, 548 - NavigationController::kBarHeight));

        m_log.clear();
        // A QPointer watches the popped screen; it goes only after event processing, hence the
        // QTRY_VERIFY below.
        QPointer<ViewController> popped = m_nav->popViewController(animated);
        QCOMPARE(popped.data(), second);
        QVERIFY(ScreenDriver::waitForTransitions());
        QCOMPARE(m_log,
                 QStringList({"second:willDisappear", "root:willAppear", "second:didDisappear", "root:didAppear"}));
        QTRY_VERIFY(popped.isNull());
        QCOMPARE(m_nav->viewControllers(), QList<ViewController*>({m_root}));
        QVERIFY(m_root->isVisible());
        // With only the root left, a pop pops nothing and returns null.
        QCOMPARE(m_nav->popViewController(animated), nullptr);
    }

    // An animated push returns with willAppear logged and didAppear still pending until the slide
    // ends.
    void animatedPushIsStillRunningAfterTheCall() {
        auto* second = new RecordingViewController(QStringLiteral("second"), &m_log);
        m_nav->pushViewController(second, true);
        QCOMPARE(m_log.last(), QStringLiteral("second:willAppear"));
        QVERIFY(!second->hooks().contains("didAppear"));
        QVERIFY(ScreenDriver::waitForTransitions());
        QCOMPARE(second->hooks().last(), QStringLiteral("didAppear"));
    }

    // The second push finishes the first at once: second gets its full appear-then-disappear
    // hooks, and third ends at (0, 0) in its parent, with no slide offset left.
    void pushDuringATransitionCompletesTheFirst() {
        auto* second = new RecordingViewController(QStringLiteral("second"), &m_log);
        auto* third = new RecordingViewController(QStringLiteral("third"), &m_log);
        m_nav->pushViewController(second, true);
        m_nav->pushViewController(third, true);
        QVERIFY(ScreenDriver::waitForTransitions());
        QCOMPARE(second->hooks(), QStringList({"load", "willAppear", "didAppear", "willDisappear", "didDisappear"}));
        QCOMPARE(third->hooks(), QStringList({"load", "willAppear", "didAppear"}));
        QVERIFY(!second->isVisible());
        QCOMPARE(third->pos(), QPoint(0, 0));
    }

    // The push a tap makes comes only from the top screen: a second tap while the first push slides in pushes
    // nothing, and the screen it made goes.
    void pushFromTapOnlyFromTheTop() {
        // pushFromTap returns true when it pushed. A refused screen is gone right after the call,
        // as the check with no wait shows.
        auto* second = new RecordingViewController(QStringLiteral("second"), &m_log);
        QVERIFY(m_root->pushFromTap(second));
        QCOMPARE(m_nav->topViewController(), second);
        QPointer<ViewController> third = new RecordingViewController(QStringLiteral("third"), &m_log);
        QVERIFY(!m_root->pushFromTap(third));
        QVERIFY(third.isNull());
        QVERIFY(ScreenDriver::waitForTransitions());
        QCOMPARE(m_nav->viewControllers(), (QList<ViewController*>{m_root, second}));
        // A screen on no navigation stack pushes nothing either.
        ViewController loose;
        QPointer<ViewController> fourth = new ViewController;
        QVERIFY(!loose.pushFromTap(fourth));
        QVERIFY(fourth.isNull());
    }

    // Only the top screen (third) and the root get hooks; second never appears again and logs
    // nothing. Both pushed screens are deleted.
    void popToRootDeletesTheScreensInBetween() {
        QPointer<RecordingViewController> second = new RecordingViewController(QStringLiteral("second"), &m_log);
        QPointer<RecordingViewController> third = new RecordingViewController(QStringLiteral("third"), &m_log);
        m_nav->pushViewController(second, false);
        m_nav->pushViewController(third, false);
        m_log.clear();
        m_nav->popToRootViewController(true);
        QVERIFY(ScreenDriver::waitForTransitions());
        QCOMPARE(m_log,
                 QStringList({"third:willDisappear", "root:willAppear", "third:didDisappear", "root:didAppear"}));
        QTRY_VERIFY(second.isNull() && third.isNull());
        QCOMPARE(m_nav->viewControllers().size(), 1);
    }

    void backButtonShowsOnlyForPushedScreens() {
        // The root has no back button. The bar's title label, found by its object name, follows
        // the top screen's title.
        QVERIFY(!ScreenDriver::findButton(QStringLiteral("返回")));
        auto* title = m_nav->navigationBar()->findChild<QLabel*>(QStringLiteral("navigationTitle"));
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("首页"));

        auto* second = new RecordingViewController(QStringLiteral("second"), &m_log);
        second->navigationItem().title = QStringLiteral("详情");
        m_nav->pushViewController(second, false);
        QCOMPARE(title->text(), QStringLiteral("详情"));
        // Tapping the button labelled 返回 pops back to the root and restores the root's title.
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("返回")));
        QVERIFY(ScreenDriver::waitForTransitions());
        QCOMPARE(m_nav->topViewController(), m_root);
        QCOMPARE(title->text(), QStringLiteral("首页"));
    }

    // QPixmapCache limits are in kilobytes. A 32x32 pixmap at 32 bits per pixel is about 4 KB, so
    // a 64 KB cache holds only a few more pictures, and extra inserts evict the kept one.
    void backButtonRepaintsFillNoCache() {
        auto* second = new RecordingViewController(QStringLiteral("second"), &m_log);
        m_nav->pushViewController(second, false);
        auto* back = m_nav->navigationBar()->findChild<QWidget*>(QStringLiteral("backButton"));
        QVERIFY(back && back->isVisible());
        // A picture kept in a small pixmap cache survives a few hundred paints of the back button only if the button
        // does not add a picture of its own at each paint (the least recently used picture goes first).
        const int limit = QPixmapCache::cacheLimit();
        QPixmapCache::setCacheLimit(64);
        QPixmap kept(32, 32);
        kept.fill(Qt::red);
        const QString key = QStringLiteral("test-kept");
        QVERIFY(QPixmapCache::insert(key, kept));
        for (int i = 0; i < 300; ++i)
            back->repaint();
        QPixmap found;
        const bool survived = QPixmapCache::find(key, &found);
        // The limit is restored before the verdict, so a failure does not leave a small cache to
        // later tests.
        QPixmapCache::setCacheLimit(limit);
        QVERIFY(survived);
    }

    // At 200 wide the bar squeezes the 100-wide title. Widened back to 320, the title returns to
    // 100 and is centred at x = (320 - 100) / 2 = 110.
    void titleViewRegainsItsWidthWhenTheBarWidens() {
        // A screen's title view laid out first in a narrow bar (before the window has sized the stack) must get its
        // own width back once the bar is wide.
        auto* title = new QLabel(QStringLiteral("账户安全设置"));
        title->resize(100, 44);
        auto* second = new RecordingViewController(QStringLiteral("second"), &m_log);
        second->navigationItem().titleView = title;
        const QSize full = m_nav->size();
        m_nav->resize(200, full.height());
        m_nav->pushViewController(second, false);
        QVERIFY(title->width() < 100);
        m_nav->resize(full);
        QTRY_COMPARE(title->width(), 100);
        QCOMPARE(title->x(), (full.width() - 100) / 2);

        // A width the screen sets itself is its new wish.
        title->resize(120, 44);
        // Any resize makes the bar lay out again; the width of 320 - 1 only forces that, and the
        // title then keeps the 120 it set itself.
        m_nav->resize(full.width() - 1, full.height());
        QTRY_COMPARE(title->width(), 120);
    }

    // A title longer than the width its screen gave it takes the width it needs, up to the room between the bar's
    // items, also when the text comes after the push.
    void titleViewTakesTheWidthOfItsText() {
        // A fixed pixel size makes the needed width the same on any screen density.
        auto* title = new QLabel;
        QFont font = title->font();
        font.setPixelSize(18);
        title->setFont(font);
        title->resize(100, 44);
        auto* second = new RecordingViewController(QStringLiteral("second"), &m_log);
        second->navigationItem().titleView = title;
        m_nav->pushViewController(second, false);
        QCOMPARE(title->width(), 100); // no text yet: the given width

        const QString longTitle = QStringLiteral("修改登录密码");
        title->setText(longTitle);
        // sizeHint is the width the text needs; the title then grows to it and is centred, e.g.
        // needed 110 in a 320 bar gives x = 105.
        const int needed = title->sizeHint().width();
        QVERIFY(needed > 100);
        QTRY_COMPARE(title->width(), needed);
        QCOMPARE(title->x(), (m_nav->width() - needed) / 2);

        // A short text keeps the given width.
        title->setText(QStringLiteral("设置"));
        QTRY_COMPARE(title->width(), 100);

        // Items on both sides leave less room: the title takes what is left between them, and all of its text
        // once they are gone.
        title->setText(longTitle);
        // A fixed 120-wide right item leaves less room between it and the back button than the
        // long title needs.
        auto* wide = new QPushButton(QStringLiteral("很长的右边按钮"));
        wide->setFixedWidth(120);
        second->navigationItem().rightItems.append(wide);
        // Changing rightItems alone does not move the bar; navigationItemChanged makes it lay out
        // the items again.
        second->navigationItemChanged();
        const QRect back = ScreenDriver::findButton(QStringLiteral("返回"))->geometry();
        QTRY_VERIFY(title->geometry().right() < wide->geometry().left());
        QVERIFY(title->geometry().left() > back.right());
        QVERIFY(title->width() < needed);
        second->navigationItem().rightItems.clear();
        second->navigationItemChanged();
        // Deleted only after the bar was told its items changed, so the bar no longer holds it.
        delete wide;
        QTRY_COMPARE(title->width(), needed);
    }

    void itemsOfTheTopScreenOnly() {
        auto* second = new RecordingViewController(QStringLiteral("second"), &m_log);
        QPointer<QPushButton> save = new QPushButton(QStringLiteral("保存"));
        QPointer<QPushButton> close = new QPushButton(QStringLiteral("关闭"));
        second->navigationItem().rightItems.append(save.data());
        second->navigationItem().leftItems.append(close.data());
        // The close button in leftItems takes the back button's place.
        m_nav->pushViewController(second, false);
        QVERIFY(save->isVisible());
        QVERIFY(close->isVisible());
        // A left item replaces the back button; the bar holds the items on the right side.
        QVERIFY(!ScreenDriver::findButton(QStringLiteral("返回")));
        // In a 320-wide bar, a right item lies in the right half: left above 160, right below 320.
        QVERIFY(save->geometry().right() < 320 && save->geometry().left() > 160);

        // A popped screen's bar items are deleted along with it, which may happen only after event
        // processing.
        m_nav->popViewController(false);
        // The popped screen's items go with it.
        QTRY_VERIFY(save.isNull() && close.isNull());
    }

    void barColoursAndHiding() {
        // The bar tint is the bar palette's Window colour.
        m_nav->setBarTintColor(QColor(Qt::red));
        QCOMPARE(m_nav->navigationBar()->palette().color(QPalette::Window), QColor(Qt::red));
        m_nav->setTintColor(QColor(Qt::white));
        QCOMPARE(m_nav->tintColor(), QColor(Qt::white));
        m_nav->setNavigationBarHidden(true);
        QVERIFY(!m_nav->navigationBar()->isVisible());
        // With the bar hidden, the root fills the whole 320x548 content.
        QCOMPARE(m_root->geometry(), QRect(0, 0, 320, 548));
    }

    // A hidden bar is not laid out: items and a title given while it is hidden are placed once it shows.
    void hiddenBarPlacesWhatItGotOnceShown() {
        m_nav->setNavigationBarHidden(true);
        auto* title = new QLabel(QStringLiteral("账户安全设置"));
        title->resize(100, 44);
        auto* save = new QPushButton(QStringLiteral("保存"));
        save->resize(60, 30);
        m_root->navigationItem().titleView = title;
        m_root->navigationItem().rightItems.append(save);
        m_root->navigationItemChanged();
        // Lets any pending layout run while the bar is hidden, so a layout skipped while hidden
        // can be told apart from one done on show.
        QCoreApplication::processEvents();

        m_nav->setNavigationBarHidden(false);
        QVERIFY(m_nav->navigationBar()->isVisible());
        QVERIFY(title->isVisible() && save->isVisible());
        // Centred title at x = (320 - 100) / 2 = 110. The save button sits 8 from the right edge,
        // at x = 320 - 8 - 60 = 252, and is centred vertically at y = (44 - 30) / 2 = 7.
        QCOMPARE(title->geometry(), QRect((320 - 100) / 2, 0, 100, 44));
        QCOMPARE(save->geometry(), QRect(320 - 8 - 60, (44 - 30) / 2, 60, 30));
        QCOMPARE(placeIn(m_root, m_nav), QRect(0, 44, 320, 548 - 44));
    }

    // Each row gives whether the root screen and the pushed screen show the bar; the first two
    // cover the bar appearing and going with a page.
    void barShownOnOneSideSlidesWithItsPage_data() {
        QTest::addColumn<bool>("rootBar");
        QTest::addColumn<bool>("pushedBar");
        QTest::newRow("into the bar (login to add station)") << false << true;
        QTest::newRow("out of the bar") << true << false;
        QTest::newRow("bar on both") << true << true;
        QTest::newRow("no bar") << false << false;
    }

    void barShownOnOneSideSlidesWithItsPage() {
        // During a push and the pop back, no page jumps (each keeps its top, with or without the bar), the bar
        // moves with the page that has it, and nothing of the screen is left uncovered.
        QFETCH(bool, rootBar);
        QFETCH(bool, pushedBar);
        // A new stack of BarScreens replaces the window's root view controller, so each screen
        // sets the bar itself when it appears.
        auto* root = new BarScreen(QStringLiteral("登录"), &m_log, rootBar);
        auto* nav = new NavigationController(root);
        m_window->setRootViewController(nav);
        QVERIFY(ScreenDriver::waitForTransitions());
        QCOMPARE(nav->isNavigationBarHidden(), !rootBar);
        const int bar = NavigationController::kBarHeight;
        const QRect full = nav->rect();

        // Builds the check for one slide: from is the page leaving, to the page arriving, and push
        // says which page is on top. Values are copied into the returned check, so it stays valid
        // while atMomentsOfTheSlide calls it.
        auto checkMoment = [&](ViewController* from, ViewController* to, bool fromBar, bool toBar, bool push) {
            return [=](double moment) {
                const QRect fromPlace = placeIn(from, nav);
                const QRect toPlace = placeIn(to, nav);
                QCOMPARE(fromPlace.top(), fromBar ? bar : 0);
                QCOMPARE(fromPlace.bottom(), full.bottom());
                QCOMPARE(toPlace.top(), toBar ? bar : 0);
                QCOMPARE(toPlace.bottom(), full.bottom());
                // The page on top slides over the other one from the right edge.
                const QRect upper = push ? toPlace : fromPlace;
                QVERIFY2(upper.left() >= 0 && upper.left() <= full.width(), qPrintable(QString::number(moment)));
                QRegion covered = QRegion(fromPlace) + QRegion(toPlace);
                if (fromBar || toBar) {
                    QList<QWidget*> bars;
                    // Labels named navigationBarTransition are the bar pictures shown while pages
                    // slide; only visible ones count.
                    for (auto* picture : nav->findChildren<QLabel*>(QStringLiteral("navigationBarTransition"))) {
                        if (picture->isVisible())
                            bars.append(picture);
                    }
                    if (nav->navigationBar()->isVisible())
                        bars.append(nav->navigationBar());
                    QVERIFY(!bars.isEmpty());
                    for (QWidget* shown : bars) {
                        const QRect place = placeIn(shown, nav);
                        QCOMPARE(place.top(), 0);
                        QCOMPARE(place.height(), bar);
                        // With the bar on one side only, it belongs to that page and moves with it.
                        if (fromBar != toBar)
                            QCOMPARE(place.left(), fromBar ? fromPlace.left() : toPlace.left());
                        covered += place;
                    }
                }
                if (!fromBar && !toBar)
                    QVERIFY(!nav->navigationBar()->isVisible());
                // The pages and bars together must cover the full rect; either the union contains
                // it or nothing of it is left over.
                QVERIFY2(covered.contains(full) || (QRegion(full) - covered).isEmpty(),
                         qPrintable(QStringLiteral("uncovered at %1").arg(moment)));
            };
        };

        auto* pushed = new BarScreen(QStringLiteral("添加主站"), &m_log, pushedBar);
        nav->pushViewController(pushed, true);
        atMomentsOfTheSlide(nav, checkMoment(root, pushed, rootBar, pushedBar, true));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(ScreenDriver::waitForTransitions());
        QCOMPARE(nav->navigationBar()->isVisible(), pushedBar);
        // At rest the pushed page starts below the bar only if it shows one, e.g. (0, 44, 320,
        // 504) or (0, 0, 320, 548).
        QCOMPARE(placeIn(pushed, nav),
                 QRect(0, pushedBar ? bar : 0, full.width(), full.height() - (pushedBar ? bar : 0)));
        // No transition pictures remain once the slide has ended.
        QCOMPARE(nav->findChildren<QLabel*>(QStringLiteral("navigationBarTransition")).size(), 0);

        nav->popViewController(true);
        atMomentsOfTheSlide(nav, checkMoment(pushed, root, pushedBar, rootBar, false));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(ScreenDriver::waitForTransitions());
        QCOMPARE(nav->navigationBar()->isVisible(), rootBar);
        QCOMPARE(placeIn(root, nav), QRect(0, rootBar ? bar : 0, full.width(), full.height() - (rootBar ? bar : 0)));
        QCOMPARE(nav->findChildren<QLabel*>(QStringLiteral("navigationBarTransition")).size(), 0);
        auto* title = nav->navigationBar()->findChild<QLabel*>(QStringLiteral("navigationTitle"));
        QCOMPARE(title->text(), QStringLiteral("登录"));
    }

    void presentAndDismiss_data() {
        QTest::addColumn<bool>("animated");
        QTest::newRow("immediate") << false;
        QTest::newRow("animated") << true;
    }

    // The completion runs after the modal's didAppear, as its place at the end of the log shows.
    void presentAndDismiss() {
        QFETCH(bool, animated);
        auto* modal = new RecordingViewController(QStringLiteral("modal"), &m_log);
        bool presented = false;
        m_root->presentViewController(modal, animated, [&] {
            presented = true;
            m_log.append(QStringLiteral("presented"));
        });
        QVERIFY(ScreenDriver::waitForTransitions());
        QVERIFY(presented);
        QCOMPARE(m_log, QStringList({"modal:load", "root:willDisappear", "modal:willAppear", "root:didDisappear",
                                     "modal:didAppear", "presented"}));
        // The presented screen covers the window's content, above the navigation bar.
        QCOMPARE(modal->parentWidget(), m_window->contentArea());
        // The modal is placed in the window's content area, not in the navigation stack, so it
        // covers the bar too. The presenting controller is the navigation controller, not the root
        // that called present.
        QCOMPARE(modal->geometry(), m_window->contentArea()->rect());
        QCOMPARE(m_window->topViewController(), modal);
        QCOMPARE(m_nav->presentedViewController(), modal);
        QCOMPARE(modal->presentingViewController(), m_nav);

        m_log.clear();
        QPointer<ViewController> guard(modal);
        bool dismissed = false;
        modal->dismissViewController(animated, [&] {
            dismissed = true;
            m_log.append(QStringLiteral("dismissed"));
        });
        // A second dismissal while the first runs changes nothing.
        modal->dismissViewController(animated);
        QVERIFY(ScreenDriver::waitForTransitions());
        QVERIFY(dismissed);
        QCOMPARE(m_log, QStringList({"modal:willDisappear", "root:willAppear", "modal:didDisappear", "root:didAppear",
                                     "dismissed"}));
        QTRY_VERIFY(guard.isNull());
        QCOMPARE(m_window->topViewController(), m_nav);
        QCOMPARE(m_nav->presentedViewController(), nullptr);
    }

    // A second present from the root goes on top of the first, so the first presents the second.
    void presentOverAPresentedScreenAndDismissBoth() {
        auto* first = new RecordingViewController(QStringLiteral("first"), &m_log);
        auto* second = new RecordingViewController(QStringLiteral("second"), &m_log);
        m_root->presentViewController(first, false);
        m_root->presentViewController(second, false);
        QCOMPARE(first->presentedViewController(), second);
        QCOMPARE(m_window->topViewController(), second);
        m_log.clear();
        QPointer<ViewController> firstGuard(first), secondGuard(second);
        // Dismissing from the root removes both screens. Only the top one logs disappearing;
        // first, hidden beneath it, logs nothing, yet is deleted too.
        m_root->dismissViewController(true);
        QVERIFY(ScreenDriver::waitForTransitions());
        QCOMPARE(m_log,
                 QStringList({"second:willDisappear", "root:willAppear", "second:didDisappear", "root:didAppear"}));
        QTRY_VERIFY(firstGuard.isNull() && secondGuard.isNull());
    }

    // A screen inside a presented navigation controller dismisses the whole controller. Without
    // animation its hooks come at once, with no wait.
    void presentedNavigationDismissesFromInside() {
        auto* inner = new RecordingViewController(QStringLiteral("inner"), &m_log);
        auto* modalNav = new NavigationController(inner);
        m_root->presentViewController(modalNav, false);
        QCOMPARE(inner->hooks(), QStringList({"load", "willAppear", "didAppear"}));
        QPointer<NavigationController> guard(modalNav);
        inner->dismissViewController(false);
        QCOMPARE(inner->hooks().mid(3), QStringList({"willDisappear", "didDisappear"}));
        QTRY_VERIFY(guard.isNull());
        QVERIFY(m_root->isVisibleScreen());
    }

    // Deleting the window while a push and a present are both animating must leave Animator with
    // no running animation.
    void deletingTheWindowMidTransitionIsClean() {
        auto* second = new RecordingViewController(QStringLiteral("second"), &m_log);
        m_nav->pushViewController(second, true);
        m_root->presentViewController(new RecordingViewController(QStringLiteral("modal"), &m_log), true);
        delete m_window;
        m_window = nullptr;
        QCOMPARE(Animator::runningCount(), 0);
    }
};

QTEST_MAIN(TestNavigationController)
#include "TestNavigationController.moc"
