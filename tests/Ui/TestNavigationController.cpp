#include "support/RecordingViewController.h"
#include "support/ScreenDriver.h"
#include "Ui/Animator.h"
#include "Ui/NavigationController.h"
#include "Ui/Window.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

// Push, pop, present and dismiss inside a shown window: each appearance hook fires exactly once, in order.
class TestNavigationController : public QObject {
    Q_OBJECT

private:
    QStringList m_log;
    Window* m_window = nullptr;
    RecordingViewController* m_root = nullptr;
    NavigationController* m_nav = nullptr;

private Q_SLOTS:
    void init() {
        m_log.clear();
        m_window = new Window;
        m_root = new RecordingViewController(QStringLiteral("root"), &m_log);
        m_root->navigationItem().title = QStringLiteral("首页");
        m_nav = new NavigationController(m_root);
        m_window->setRootViewController(m_nav);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QCOMPARE(m_log, QStringList({"root:load", "root:willAppear", "root:didAppear"}));
        m_log.clear();
    }

    void cleanup() {
        delete m_window;
        m_window = nullptr;
    }

    void pushAndPop_data() {
        QTest::addColumn<bool>("animated");
        QTest::newRow("immediate") << false;
        QTest::newRow("animated") << true;
    }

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
        QCOMPARE(second->size(), QSize(320, 548 - NavigationController::kBarHeight));

        m_log.clear();
        QPointer<ViewController> popped = m_nav->popViewController(animated);
        QCOMPARE(popped.data(), second);
        QVERIFY(ScreenDriver::waitForTransitions());
        QCOMPARE(m_log,
                 QStringList({"second:willDisappear", "root:willAppear", "second:didDisappear", "root:didAppear"}));
        QTRY_VERIFY(popped.isNull());
        QCOMPARE(m_nav->viewControllers(), QList<ViewController*>({m_root}));
        QVERIFY(m_root->isVisible());
        QCOMPARE(m_nav->popViewController(animated), nullptr);
    }

    void animatedPushIsStillRunningAfterTheCall() {
        auto* second = new RecordingViewController(QStringLiteral("second"), &m_log);
        m_nav->pushViewController(second, true);
        QCOMPARE(m_log.last(), QStringLiteral("second:willAppear"));
        QVERIFY(!second->hooks().contains("didAppear"));
        QVERIFY(ScreenDriver::waitForTransitions());
        QCOMPARE(second->hooks().last(), QStringLiteral("didAppear"));
    }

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
        QVERIFY(!ScreenDriver::findButton(QStringLiteral("返回")));
        auto* title = m_nav->navigationBar()->findChild<QLabel*>(QStringLiteral("navigationTitle"));
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("首页"));

        auto* second = new RecordingViewController(QStringLiteral("second"), &m_log);
        second->navigationItem().title = QStringLiteral("详情");
        m_nav->pushViewController(second, false);
        QCOMPARE(title->text(), QStringLiteral("详情"));
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("返回")));
        QVERIFY(ScreenDriver::waitForTransitions());
        QCOMPARE(m_nav->topViewController(), m_root);
        QCOMPARE(title->text(), QStringLiteral("首页"));
    }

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
        m_nav->resize(full.width() - 1, full.height());
        QTRY_COMPARE(title->width(), 120);
    }

    void itemsOfTheTopScreenOnly() {
        auto* second = new RecordingViewController(QStringLiteral("second"), &m_log);
        QPointer<QPushButton> save = new QPushButton(QStringLiteral("保存"));
        QPointer<QPushButton> close = new QPushButton(QStringLiteral("关闭"));
        second->navigationItem().rightItems.append(save.data());
        second->navigationItem().leftItems.append(close.data());
        m_nav->pushViewController(second, false);
        QVERIFY(save->isVisible());
        QVERIFY(close->isVisible());
        // A left item replaces the back button; the bar holds the items on the right side.
        QVERIFY(!ScreenDriver::findButton(QStringLiteral("返回")));
        QVERIFY(save->geometry().right() < 320 && save->geometry().left() > 160);

        m_nav->popViewController(false);
        // The popped screen's items go with it.
        QTRY_VERIFY(save.isNull() && close.isNull());
    }

    void barColoursAndHiding() {
        m_nav->setBarTintColor(QColor(Qt::red));
        QCOMPARE(m_nav->navigationBar()->palette().color(QPalette::Window), QColor(Qt::red));
        m_nav->setTintColor(QColor(Qt::white));
        QCOMPARE(m_nav->tintColor(), QColor(Qt::white));
        m_nav->setNavigationBarHidden(true);
        QVERIFY(!m_nav->navigationBar()->isVisible());
        QCOMPARE(m_root->geometry(), QRect(0, 0, 320, 548));
    }

    void presentAndDismiss_data() {
        QTest::addColumn<bool>("animated");
        QTest::newRow("immediate") << false;
        QTest::newRow("animated") << true;
    }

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

    void presentOverAPresentedScreenAndDismissBoth() {
        auto* first = new RecordingViewController(QStringLiteral("first"), &m_log);
        auto* second = new RecordingViewController(QStringLiteral("second"), &m_log);
        m_root->presentViewController(first, false);
        m_root->presentViewController(second, false);
        QCOMPARE(first->presentedViewController(), second);
        QCOMPARE(m_window->topViewController(), second);
        m_log.clear();
        QPointer<ViewController> firstGuard(first), secondGuard(second);
        m_root->dismissViewController(true);
        QVERIFY(ScreenDriver::waitForTransitions());
        QCOMPARE(m_log,
                 QStringList({"second:willDisappear", "root:willAppear", "second:didDisappear", "root:didAppear"}));
        QTRY_VERIFY(firstGuard.isNull() && secondGuard.isNull());
    }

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
