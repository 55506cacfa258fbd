/*
 * Tests for SettingViewController, run through a ScreenFixture. Each test logs in and sets the
 * store page address in the environment. It then pushes a fresh screen into a window of a chosen
 * size and checks the screen's table, navigation stack and URL opener. The two row tests tap a row
 * and check whether a new screen reached the top of the navigation stack or the opener received a
 * page. reviewPage removes the environment address, so the page comes from the fixture's station
 * instead.
 */
#include "ViewControllers/SettingViewController.h"

#include "Cells/AccountSecurityViewCell.h"
#include "Ui/TableView.h"
#include "ViewControllers/FeedbackViewController.h"
#include "ViewControllers/PushSettingViewController.h"
#include "support/AlertDriver.h"
#include "support/ScreenFixture.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

#include <memory>

// The settings list: its rows and where each leads.
class TestSettingViewController : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScreenFixture> m_f;
    QPointer<SettingViewController> m_screen;

    // The default 320x568 size is the one the row tests use; the layout test passes its own sizes.
    void open(const QSize& screenSize = QSize(320, 568)) {
        QVERIFY(m_f->openWindow(screenSize));
        m_screen = m_f->push(new SettingViewController);
    }
    // Returns a placeholder instead of dereferencing null when the row's cell is missing or of
    // another type, so a wrong cell shows up as a readable QCOMPARE mismatch.
    QString title(int section, int row) const {
        auto* cell = qobject_cast<AccountSecurityViewCell*>(
            m_screen->tableView->cellForRowAtIndexPath(IndexPath::forRow(row, section)));
        return cell ? cell->Lab_1->text() : QStringLiteral("<no cell>");
    }

private Q_SLOTS:
    void init() {
        // The variable is set before the fixture is built, so every screen opened in a test sees
        // this page address unless the test unsets it.
        qputenv("CARDCLIENT_STORE_PAGE_URL", "http://store.example.com/app/id1001?action=write-review");
        m_f = std::make_unique<ScreenFixture>();
        m_f->logIn();
    }

    void cleanup() {
        // The fixture is destroyed first, so the screen and its services are gone before the
        // environment changes.
        m_f.reset();
        qunsetenv("CARDCLIENT_STORE_PAGE_URL");
    }

    void threeRowsInTwoSections_data() {
        QTest::addColumn<QSize>("screenSize");
        QTest::newRow("320x568") << QSize(320, 568);
        QTest::newRow("320x480") << QSize(320, 480);
    }

    void threeRowsInTwoSections() {
        QFETCH(QSize, screenSize);
        open(screenSize);
        QCOMPARE(m_screen->NavTitle->text(), QStringLiteral("设置"));
        QVERIFY(m_screen->hidesBottomBarWhenPushed);
        // The table fills the screen below a 64-pixel bar, e.g. 568 → 504 and 480 → 416.
        QCOMPARE(m_screen->tableView->height(), screenSize.height() - 64);
        QCOMPARE(m_screen->tableView->numberOfSections(), 2);
        QCOMPARE(m_screen->tableView->numberOfRowsInSection(0), 1);
        QCOMPARE(m_screen->tableView->numberOfRowsInSection(1), 2);
        QCOMPARE(title(0, 0), QStringLiteral("推送设置"));
        QCOMPARE(title(1, 0), QStringLiteral("意见反馈"));
        QCOMPARE(title(1, 1), QStringLiteral("给个好评吧~"));
    }

    void rowsOpenTheirScreens_data() {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("row");
        QTest::addColumn<QByteArray>("screen"); // empty: the review page opens outside
        QTest::newRow("push times") << 0 << 0 << QByteArray("PushSettingViewController");
        QTest::newRow("feedback") << 1 << 0 << QByteArray("FeedbackViewController");
        QTest::newRow("review") << 1 << 1 << QByteArray();
    }

    void rowsOpenTheirScreens() {
        QFETCH(int, section);
        QFETCH(int, row);
        QFETCH(QByteArray, screen);
        open();
        m_screen->tableView->tapRowAtIndexPath(IndexPath::forRow(row, section));
        // Settling and draining requests before the checks lets the push animation and any row
        // deselection finish first.
        QVERIFY(ScreenDriver::settle());
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(!m_screen->tableView->indexPathForSelectedRow());
        // An empty screen name marks the review row: the settings screen stays on top and the
        // opener holds exactly the environment address, once.
        if (screen.isEmpty()) {
            QCOMPARE(m_f->navigation()->topViewController(), m_screen.data());
            QCOMPARE(m_f->services().urlOpener().openedUrls,
                     QList<QUrl>{QUrl(QStringLiteral("http://store.example.com/app/id1001?action=write-review"))});
        } else {
            QCOMPARE(QByteArray(m_f->navigation()->topViewController()->metaObject()->className()), screen);
            QVERIFY(m_f->services().urlOpener().openedUrls.isEmpty());
        }
    }

    // Without a page address of its own the review page is the store's on the station directory in use; when the
    // desktop cannot open it, an alert says so.
    void reviewPage_data() {
        QTest::addColumn<bool>("opens");
        QTest::newRow("opened") << true;
        QTest::newRow("desktop cannot open it") << false;
    }

    void reviewPage() {
        QFETCH(bool, opens);
        // Without the environment address, the screen builds the page from the station directory
        // that useStationAsDirectory selects.
        qunsetenv("CARDCLIENT_STORE_PAGE_URL");
        m_f->useStationAsDirectory();
        // This decides what the fake opener reports, which chooses between the silent path and the
        // alert path.
        m_f->services().urlOpener().result = opens;
        open();
        m_screen->tableView->tapRowAtIndexPath(IndexPath::forRow(1, 1));
        const QList<QUrl> opened = m_f->services().urlOpener().openedUrls;
        QCOMPARE(opened.size(), 1);
        // The opened URL's host and port are joined as "host:port" to match the station's host
        // string.
        QCOMPARE(QStringLiteral("%1:%2").arg(opened.first().host()).arg(opened.first().port()), m_f->station().host());
        QCOMPARE(opened.first().scheme(), QStringLiteral("http"));
        if (opens) {
            QCOMPARE(AlertDriver::visibleCount(), 0);
        } else {
            QVERIFY(AlertDriver::waitForAlert(QStringLiteral("无法打开评价页面")));
            QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("确定")));
        }
        // Whether the opener succeeds or fails, the settings screen is never replaced.
        QCOMPARE(m_f->navigation()->topViewController(), m_screen.data());
    }
};

QTEST_MAIN(TestSettingViewController)
#include "TestSettingViewController.moc"
