/*
 * Tests the three-page welcome guide. It checks the page images chosen by screen height and each
 * page's place in the scroll view, and that images load lazily. It also checks that the button
 * fades in and takes taps only on the last page, and that it leads to a login screen while
 * clearing the logged-in flag. showGuide shows the guide as the root of a new window of the given
 * size. scrollTo moves the horizontal scroll bar by whole or fractional page widths.
 */
#include "WelcomePageViewController.h"

#include "AppDelegate.h"
#include "DataModel/DataModel.h"
#include "Ui/NavigationController.h"
#include "Ui/PageControl.h"
#include "Ui/Window.h"
#include "ViewControllers/LoginViewController.h"
#include "support/TestServices.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>

class TestWelcomePageViewController : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestServices> m_services;
    // Switches the window's root, as in the application.
    AppDelegate m_router;
    std::unique_ptr<Window> m_window;

    WelcomePageViewController* showGuide(const QSize& screen = QSize(320, 568)) {
        m_window = std::make_unique<Window>(screen);
        auto* guide = new WelcomePageViewController;
        m_window->setRootViewController(guide);
        m_window->show();
        return guide;
    }

    static void scrollTo(WelcomePageViewController* guide, double pages) {
        // Scrolls by page widths. For example, 1.5 pages on a 320-wide view sets the bar to 480.
        guide->scrollView->horizontalScrollBar()->setValue(int(pages * guide->scrollView->width()));
    }

private Q_SLOTS:
    void init() { m_services = std::make_unique<TestServices>(); }

    void cleanup() {
        m_window.reset();
        m_services.reset();
    }

    void pagesFollowTheScreenHeight_data() {
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("suffix");
        // Heights of 480 use the "_960" images; 568 and anything taller, such as 600, use "_1136".
        QTest::newRow("480") << 480 << "_960";
        QTest::newRow("568") << 568 << "_1136";
        QTest::newRow("600") << 600 << "_1136";
    }

    void pagesFollowTheScreenHeight() {
        QFETCH(int, height);
        QFETCH(QString, suffix);
        WelcomePageViewController* guide = showGuide(QSize(320, height));
        QCOMPARE(guide->pageImageNames(),
                 QStringList({"WelcomePageView1" + suffix, "WelcomePageView2" + suffix, "WelcomePageView3" + suffix}));
        const QSize page = guide->size();
        QCOMPARE(guide->scrollView->viewport()->size(), page);
        // The content is three pages wide and one page high.
        QCOMPARE(guide->scrollView->widget()->size(), QSize(3 * page.width(), page.height()));
        QList<QLabel*> images;
        for (int i = 0; i < 3; ++i) {
            auto* image = guide->scrollView->widget()->findChild<QLabel*>(QStringLiteral("page%1").arg(i));
            QVERIFY(image);
            // Page i starts at i times the page width, e.g. page2 at x = 640 when pages are 320
            // wide.
            QCOMPARE(image->geometry(), QRect(QPoint(i * page.width(), 0), page));
            images.append(image);
        }
        QCOMPARE(guide->pageControl->numberOfPages(), 3);
        // The page in view is there for the first paint, the next one once that has been drawn, the last one when
        // the user reaches the page before it.
        // Each decoded at its page's size, so that the page keeps no second, scaled copy.
        QCOMPARE(images.at(0)->pixmap().size(), page);
        QTRY_COMPARE(images.at(1)->pixmap().size(), page);
        // The third image is not loaded until the second page is reached. It is then checked
        // without waiting, so it must be there as soon as the scroll is done.
        QVERIFY(images.at(2)->pixmap().isNull());
        scrollTo(guide, 1);
        QCOMPARE(images.at(2)->pixmap().size(), page);
    }

    void buttonShowsOnTheLastPageOnly() {
        WelcomePageViewController* guide = showGuide();
        QCOMPARE(guide->buttonOpacity(), 0.0);
        // Halfway between the second and third pages still counts as page 1, and the button stays
        // hidden.
        scrollTo(guide, 1.5);
        QCOMPARE(guide->pageControl->currentPage(), 1);
        QCOMPARE(guide->buttonOpacity(), 0.0);

        scrollTo(guide, 2);
        QCOMPARE(guide->pageControl->currentPage(), 2);
        // The button fades in over time, hence the waiting compare.
        QTRY_COMPARE(guide->buttonOpacity(), 1.0);
        QVERIFY(!guide->Btn->testAttribute(Qt::WA_TransparentForMouseEvents));

        scrollTo(guide, 1);
        QCOMPARE(guide->pageControl->currentPage(), 1);
        QTRY_COMPARE(guide->buttonOpacity(), 0.0);
        // An invisible button takes no taps.
        QVERIFY(guide->Btn->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    void buttonLeadsToLogin() {
        // Set first, so the check at the end shows the button itself cleared it.
        DataModel::shareDataSource()->UserIsLogin = true;
        WelcomePageViewController* guide = showGuide();
        scrollTo(guide, 2);
        QTRY_COMPARE(guide->buttonOpacity(), 1.0);
        QTest::mouseClick(guide->Btn, Qt::LeftButton);

        auto* navigation = qobject_cast<NavigationController*>(m_window->rootViewController());
        QVERIFY(navigation);
        QVERIFY(qobject_cast<LoginViewController*>(navigation->topViewController()));
        // The login screen replaces the guide at once, with no transition left running.
        QVERIFY(!m_window->isTransitioning());
        QCOMPARE(DataModel::shareDataSource()->UserIsLogin, false);
    }
};

QTEST_MAIN(TestWelcomePageViewController)
#include "TestWelcomePageViewController.moc"
