#include "support/RecordingViewController.h"
#include "support/ScreenDriver.h"
#include "Ui/NavigationController.h"
#include "Ui/TabBarController.h"
#include "Ui/Window.h"

#include <QSignalSpy>
#include <QTest>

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
        QCOMPARE(m_log, QStringList({"second:load", "first:willDisappear", "second:willAppear", "first:didDisappear",
                                     "second:didAppear"}));
        QVERIFY(m_second->isVisible());
        QVERIFY(!m_first->isVisible());
        QCOMPARE(m_second->tabBarController(), m_tabs);

        m_log.clear();
        m_tabs->setSelectedIndex(1);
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
        QCOMPARE(m_firstNav->height(), 548);
        auto* more = new RecordingViewController(QStringLiteral("more"), &m_log);
        m_firstNav->pushViewController(more, false);
        QVERIFY(!m_tabs->tabBar()->isVisible());
        m_firstNav->popToRootViewController(false);
        QVERIFY(m_tabs->tabBar()->isVisible());
        QCOMPARE(m_firstNav->height(), 548 - TabBarController::kBarHeight);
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
        QVERIFY(!m_log.contains("detail:willAppear"));
        m_tabs->setSelectedIndex(0);
        QVERIFY(m_log.contains("detail:didAppear"));
        QVERIFY(!m_log.contains("first:willAppear"));
    }
};

QTEST_MAIN(TestTabBarController)
#include "TestTabBarController.moc"
