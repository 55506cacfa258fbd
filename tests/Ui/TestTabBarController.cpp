/*
 * Tests a tab bar controller holding two navigation stacks in a window, recording each screen's
 * appearance hooks in a shared log. Tab switches are checked for hook order and signal counts.
 * Pushes of screens that set hidesBottomBarWhenPushed are checked for the bar hiding, the stack's
 * height and, mid-transition, a picture of the bar that slides with its page. Transitions are
 * frozen halfway by pausing the stack's running animation, and layouts are compared in the tab
 * controller's coordinates.
 */
#include "support/RecordingViewController.h"
#include "support/ScreenDriver.h"
#include "Ui/NavigationController.h"
#include "Ui/TabBarController.h"
#include "Ui/Window.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>

namespace {
// Holds the running push or pop of the stack halfway along its way.
QVariantAnimation* holdHalfway(NavigationController* nav) {
    // Takes the first running animation among the stack's descendants. It returns null when none
    // runs, which the callers' QVERIFY turns into a failure.
    for (auto* animation : nav->findChildren<QVariantAnimation*>()) {
        if (animation->state() == QAbstractAnimation::Running) {
            animation->pause();
            animation->setCurrentTime(animation->duration() / 2);
            return animation;
        }
    }
    return nullptr;
}

QRect placeIn(QWidget* widget, QWidget* ancestor) {
    // Maps the origin only and keeps the size, so rectangles of widgets with different parents can
    // be compared in one ancestor's coordinates.
    return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
}
} // namespace

class TestTabBarController : public QObject {
    Q_OBJECT

private:
    QStringList m_log;
    Window* m_window = nullptr;
    TabBarController* m_tabs = nullptr;
    RecordingViewController* m_first = nullptr;
    RecordingViewController* m_second = nullptr;
    NavigationController* m_firstNav = nullptr;

private Q_SLOTS:
    void init() {
        m_log.clear();
        m_window = new Window;
        m_first = new RecordingViewController(QStringLiteral("first"), &m_log);
        m_first->tabBarItem().title = QStringLiteral("首页");
        m_second = new RecordingViewController(QStringLiteral("second"), &m_log);
        m_second->tabBarItem().title = QStringLiteral("我的");
        m_firstNav = new NavigationController(m_first);
        m_tabs = new TabBarController;
        m_tabs->setViewControllers({m_firstNav, new NavigationController(m_second)});
        m_window->setRootViewController(m_tabs);
        m_window->show();
        // Only the appear hooks are compared. The load entry is removed wherever it falls, and the
        // second tab, not yet shown, must have logged nothing.
        m_log.removeAll(QStringLiteral("first:load"));
        QCOMPARE(m_log, QStringList({"first:willAppear", "first:didAppear"}));
        m_log.clear();
    }

    void cleanup() {
        delete m_window;
        m_window = nullptr;
    }

    void switchingTabsFiresTheHooksOnce() {
        QSignalSpy changed(m_tabs, &TabBarController::selectedIndexChanged);
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("我的")));
        QCOMPARE(m_tabs->selectedIndex(), 1);
        QCOMPARE(changed.count(), 1);
        // The second screen loads only when first selected. After that, both will-hooks come
        // before both did-hooks.
        QCOMPARE(m_log, QStringList({"second:load", "first:willDisappear", "second:willAppear", "first:didDisappear",
                                     "second:didAppear"}));
        QVERIFY(m_second->isVisible());
        QVERIFY(!m_first->isVisible());
        QCOMPARE(m_second->tabBarController(), m_tabs);

        m_log.clear();
        m_tabs->setSelectedIndex(1);
        // Reselecting the current tab and an index past the two tabs both leave the hooks and the
        // signal untouched.
        m_tabs->setSelectedIndex(7);
        QVERIFY(m_log.isEmpty());
        QCOMPARE(changed.count(), 1);
        m_tabs->setSelectedIndex(0);
        QCOMPARE(m_log,
                 QStringList({"second:willDisappear", "first:willAppear", "second:didDisappear", "first:didAppear"}));
    }

    void barHidesWhilePushedScreenAsks() {
        QVERIFY(m_tabs->tabBar()->isVisible());
        auto* detail = new RecordingViewController(QStringLiteral("detail"), &m_log);
        detail->hidesBottomBarWhenPushed = true;
        m_firstNav->pushViewController(detail, false);
        QVERIFY(!m_tabs->tabBar()->isVisible());
        // With the bar hidden, the stack takes the full height the test expects, 548. Once the bar
        // is back, the stack is kBarHeight shorter.
        QCOMPARE(m_firstNav->height(), 548);
        auto* more = new RecordingViewController(QStringLiteral("more"), &m_log);
        // The bar stays hidden with a screen on top that lacks the flag, as long as the flagged
        // one is still below it.
        m_firstNav->pushViewController(more, false);
        QVERIFY(!m_tabs->tabBar()->isVisible());
        m_firstNav->popToRootViewController(false);
        QVERIFY(m_tabs->tabBar()->isVisible());
        QCOMPARE(m_firstNav->height(), 548 - TabBarController::kBarHeight);
    }

    void barSlidesAwayAndBackWithItsPage() {
        // The bar leaves with the covered page on a push that hides it and comes back with it on the pop; the
        // pages keep their bottoms meanwhile, and nothing of the screen is left uncovered.
        const int full = m_tabs->height();
        const int tabBar = TabBarController::kBarHeight;
        // Runs at the midpoint of both the push and the pop, with the first page carrying the bar
        // and detail reaching the bottom.
        auto checkHalfway = [&](ViewController* withBar, ViewController* without) {
            QVERIFY(holdHalfway(m_firstNav));
            QVERIFY(!m_tabs->tabBar()->isVisible());
            QCOMPARE(m_firstNav->height(), full);
            auto* picture = m_firstNav->findChild<QLabel*>(QStringLiteral("tabBarTransition"));
            QVERIFY(picture && picture->isVisible());
            const QRect barPlace = placeIn(picture, m_tabs);
            const QRect pagePlace = placeIn(withBar, m_tabs);
            // Partway out, level with its page.
            QVERIFY2(barPlace.left() < 0 && barPlace.left() > -barPlace.width(),
                     qPrintable(QString::number(barPlace.left())));
            QCOMPARE(barPlace.left(), pagePlace.left());
            // QRect bottom is top plus height minus one. So the bar's picture fills the last
            // kBarHeight rows, the page it goes with ends one row above it, and the other page
            // runs to the bottom row.
            QCOMPARE(barPlace.top(), full - tabBar);
            QCOMPARE(barPlace.height(), tabBar);
            QCOMPARE(pagePlace.bottom(), full - tabBar - 1);
            QCOMPARE(placeIn(without, m_tabs).bottom(), full - 1);
            // Under the page that slides over it.
            QVERIFY(m_firstNav->childAt(m_firstNav->mapFrom(m_tabs, QPoint(m_tabs->width() - 1, full - 1))) != picture);
        };

        auto* detail = new RecordingViewController(QStringLiteral("detail"), &m_log);
        detail->setAutoFillBackground(true);
        detail->hidesBottomBarWhenPushed = true;
        m_firstNav->pushViewController(detail, true);
        checkHalfway(m_first, detail);
        // A failed QVERIFY only leaves the lambda, so the test checks for failure here and stops.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(ScreenDriver::settle());
        QVERIFY(!m_tabs->tabBar()->isVisible());
        QCOMPARE(m_firstNav->height(), full);
        QCOMPARE(placeIn(detail, m_tabs).bottom(), full - 1);
        QVERIFY(!m_firstNav->findChild<QLabel*>(QStringLiteral("tabBarTransition")));

        m_firstNav->popViewController(true);
        checkHalfway(m_first, detail);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(ScreenDriver::settle());
        QVERIFY(m_tabs->tabBar()->isVisible());
        QCOMPARE(m_firstNav->height(), full - tabBar);
        QCOMPARE(placeIn(m_first, m_tabs).left(), 0);
        QVERIFY(!m_firstNav->findChild<QLabel*>(QStringLiteral("tabBarTransition")));
    }

    void switchingTabsMidSlideEndsIt() {
        auto* detail = new RecordingViewController(QStringLiteral("detail"), &m_log);
        detail->hidesBottomBarWhenPushed = true;
        m_firstNav->pushViewController(detail, true);
        QVERIFY(holdHalfway(m_firstNav));
        // Switching away mid-slide ends the transition: the other tab shows its bar and the
        // picture is removed. Back on the first tab the push counts as done, so the bar stays
        // hidden and the stack is full height.
        m_tabs->setSelectedIndex(1);
        QVERIFY(m_tabs->tabBar()->isVisible());
        QVERIFY(!m_firstNav->findChild<QLabel*>(QStringLiteral("tabBarTransition")));
        m_tabs->setSelectedIndex(0);
        QVERIFY(!m_tabs->tabBar()->isVisible());
        QCOMPARE(m_firstNav->height(), m_tabs->height());
    }

    void deletingTheStackMidSlideBringsTheBarBack() {
        auto* detail = new RecordingViewController(QStringLiteral("detail"), &m_log);
        detail->hidesBottomBarWhenPushed = true;
        m_firstNav->pushViewController(detail, true);
        QVERIFY(holdHalfway(m_firstNav));
        QVERIFY(!m_tabs->tabBar()->isVisible());
        delete m_firstNav;
        m_firstNav = nullptr;
        // Polled rather than checked once, as the bar is allowed to reappear after pending events
        // run.
        QTRY_VERIFY(m_tabs->tabBar()->isVisible());
    }

    void pushedScreenWithoutTheFlagKeepsTheBar() {
        m_firstNav->pushViewController(new RecordingViewController(QStringLiteral("detail"), &m_log), false);
        QVERIFY(m_tabs->tabBar()->isVisible());
    }

    void hiddenTabGetsNoHooksOnPush() {
        m_tabs->setSelectedIndex(1);
        m_log.clear();
        auto* detail = new RecordingViewController(QStringLiteral("detail"), &m_log);
        m_firstNav->pushViewController(detail, false);
        // A push on the unselected tab fires no appear hooks. They come when the tab is selected,
        // and only for the screen on top, not for the covered root.
        QVERIFY(!m_log.contains("detail:willAppear"));
        m_tabs->setSelectedIndex(0);
        QVERIFY(m_log.contains("detail:didAppear"));
        QVERIFY(!m_log.contains("first:willAppear"));
    }
};

QTEST_MAIN(TestTabBarController)
#include "TestTabBarController.moc"
