/*
 * Checks the about screen at two screen heights: its title, the hidden bottom bar, the version
 * text built from the bundle version, a non-empty icon on a red background, the table's frame, and
 * an empty layout-problem report. It then walks all four rows. For each row it checks the title,
 * taps the row and requires that the selection clears, nothing new is pushed, no request reaches
 * the station and no URL is opened.
 */
#include "ViewControllers/AboutViewController.h"

#include "Cells/AccountSecurityViewCell.h"
#include "Platform/AppConfig.h"
#include "Ui/TableView.h"
#include "support/ScreenFixture.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

#include <memory>

// The about screen: icon, version and four rows that do nothing.
class TestAboutViewController : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScreenFixture> m_f;

private Q_SLOTS:
    void init() {
        // A fresh logged-in fixture is built for each data row, so requests and opened URLs from
        // one screen size never count against the other.
        m_f = std::make_unique<ScreenFixture>();
        m_f->logIn();
    }

    void cleanup() { m_f.reset(); }

    void iconVersionAndRowsThatDoNothing_data() {
        QTest::addColumn<QSize>("screenSize");
        QTest::newRow("320x568") << QSize(320, 568);
        QTest::newRow("320x480") << QSize(320, 480);
    }

    void iconVersionAndRowsThatDoNothing() {
        QFETCH(QSize, screenSize);
        QVERIFY(m_f->openWindow(screenSize));
        auto* screen = m_f->push(new AboutViewController);
        QCOMPARE(screen->NavTitle->text(), QStringLiteral("关于"));
        QVERIFY(screen->hidesBottomBarWhenPushed);
        QCOMPARE(screen->VersionLab->text(), QStringLiteral("版本号 %1").arg(AppConfig::bundleVersion()));
        QVERIFY(!screen->IconImage->pixmap().isNull());
        QCOMPARE(screen->IconImage->palette().color(QPalette::Window), QColor(Qt::red));
        // 384 or 296 points below the icon and the version.
        QCOMPARE(screen->tableView->geometry(),
                 QRect(0, AboutViewController::kTableTop, screenSize.width(), screenSize.height() - 64 - 120));
        // An empty string means the layout check found no problem among the icon, the version
        // label and the table.
        QCOMPARE(ScreenFixture::layoutProblems({screen->IconImage, screen->VersionLab, screen->tableView}, screen),
                 QString());

        const QStringList titles{"检测更新", "软件介绍", "意见反馈", "给个好评吧~"};
        QCOMPARE(screen->tableView->numberOfRowsInSection(0), 4);
        for (int row = 0; row < 4; ++row) {
            auto* cell = qobject_cast<AccountSecurityViewCell*>(
                screen->tableView->cellForRowAtIndexPath(IndexPath::forRow(row, 0)));
            QVERIFY(cell && cell->isVisible());
            QCOMPARE(cell->Lab_1->text(), titles.at(row));
            // Each tap is settled before the checks, so a push or a lingering selection is seen
            // before the next row is tapped.
            screen->tableView->tapRowAtIndexPath(IndexPath::forRow(row, 0));
            QVERIFY(ScreenDriver::settle());
            QVERIFY(!screen->tableView->indexPathForSelectedRow());
            QCOMPARE(m_f->navigation()->topViewController(), screen);
        }
        // Pending requests are waited for first, so the zero count also covers any request a tap
        // may have started asynchronously.
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(m_f->station().requests().size(), 0);
        QVERIFY(m_f->services().urlOpener().openedUrls.isEmpty());
    }
};

QTEST_MAIN(TestAboutViewController)
#include "TestAboutViewController.moc"
