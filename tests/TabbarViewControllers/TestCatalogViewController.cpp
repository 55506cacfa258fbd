/*
 * Drives the catalogue tab through a ListScreenFixture whose fake station answers requests by
 * method name. It checks the root category query and its signature, the rows and their layout, the
 * empty and failed answers, the table frame for each screen size, and navigation into
 * sub-categories and from search results. init() logs in a fresh fixture before each test and
 * cleanup() drops it, so every test starts with its own station and request log. open() registers
 * the root answer before building the screen, so the first request already finds it.
 */
#include "TabbarViewControllers/CatalogViewController.h"

#include "Cells/CatalogViewCell.h"
#include "Lists/CategoryList.h"
#include "Tools/CustomLoading.h"
#include "Tools/NoDataView.h"
#include "Tools/Theme.h"
#include "Ui/NavigationController.h"
#include "Ui/SelectableButton.h"
#include "Ui/TabBarController.h"
#include "Ui/TableView.h"
#include "ViewControllers/CommodityListViewController.h"
#include "ViewControllers/SearchViewController.h"
#include "ViewControllers/TwoDirectoryViewController.h"
#include "support/ListScreenFixture.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {
const QString kGetCategory = QStringLiteral("apiMobile.Product.GetCategory");

QJsonObject category(const QString& id, const QString& name) {
    // IsCollect is the string "true" so that rootQueryAndRows can show the root hides the
    // favourite button regardless.
    return {{QStringLiteral("PID"), id}, {QStringLiteral("CategoryName"), name}, {QStringLiteral("IsCollect"), "true"}};
}
} // namespace

// The "目录" tab: the root query and rows, the empty and failed answers, the frame, the road to the sub-categories
// and the search's results opening on this tab.
class TestCatalogViewController : public QObject {
    Q_OBJECT

private:
    // Recreated in init() and reset in cleanup(), so no request log or screen outlives a test.
    std::unique_ptr<ListScreenFixture> m_f;

    // The tab as the main screen makes it: the root of a navigation controller inside the tab bar.
    CatalogViewController* open(const FakeStation::Reply& root, const QSize& screenSize = QSize(320, 568)) {
        m_f->answer(kGetCategory, root);
        return m_f->openInTab(new CatalogViewController, screenSize);
    }

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<ListScreenFixture>();
        m_f->logIn();
    }
    void cleanup() { m_f.reset(); }

    void rootQueryAndRows() {
        const FakeStation::Reply list = ListScreenFixture::rows(
            {category(QStringLiteral("1"), QStringLiteral("游戏点卡")), category(QStringLiteral("2"), "话费充值")},
            QStringLiteral("Data"));
        // Held until the overlay has been seen.
        CatalogViewController* screen = open(list.held());
        QVERIFY(screen);
        QCOMPARE(screen->NavTitle->text(), QStringLiteral("目 录"));
        QCOMPARE(Theme::tagOf(screen->searchButton), 10);
        QVERIFY(screen->searchButton->isVisible());
        QTRY_VERIFY(CustomLoading::Loading());
        QVERIFY(m_f->station().waitForHeld(kGetCategory));
        m_f->answer(kGetCategory, list);
        m_f->station().release();
        QVERIFY(ScreenFixture::waitForRequests());
        QTRY_VERIFY(!CustomLoading::Loading());

        QCOMPARE(m_f->station().requests().size(), 1);
        // Read by index after the count check has confirmed exactly one request was sent.
        const FakeStation::Received sent = m_f->station().requests().value(0);
        QCOMPARE(sent.methodName, kGetCategory);
        // The root is asked for with an empty category id, present in the query.
        QCOMPARE(sent.value(QStringLiteral("CategoryID")), Arg(QString()));
        // The raw bytes are checked as well, proving the empty id is sent as "CategoryID="
        // followed by another item rather than left out.
        QVERIFY(sent.rawQuery.contains("CategoryID=&"));
        QCOMPARE(sent.value(QStringLiteral("CustomerID")), Arg(ScreenFixture::kCustomerID));
        QVERIFY(sent.signatureValid);

        QCOMPARE(ListScreenFixture::rowCount(screen->tableView), 2);
        auto* cell = qobject_cast<CatalogViewCell*>(screen->tableView->cellForRowAtIndexPath(IndexPath::forRow(1, 0)));
        QVERIFY(cell);
        QCOMPARE(cell->TitleLab->text(), QStringLiteral("话费充值"));
        QCOMPARE(cell->TitleLab->geometry(), QRect(15, 12, 244, 20));
        // No favourite at the root, whatever the record says.
        QVERIFY(cell->CollectBtn->isHidden());
        QVERIFY(!screen->noDataView->isVisibleTo(screen));

        // A root category opens its sub-categories without the tab bar; back here the bar returns.
        QVERIFY(m_f->tabBarShown());
        screen->tableView->tapRowAtIndexPath(IndexPath::forRow(1, 0));
        QVERIFY(ScreenDriver::settle());
        auto* children = qobject_cast<TwoDirectoryViewController*>(m_f->tabStack()->topViewController());
        QVERIFY(children);
        QCOMPARE(children->NavTitleStr, QStringLiteral("话费充值"));
        QCOMPARE(children->CategoryID, Arg(QStringLiteral("2")));
        QVERIFY(!m_f->tabBarShown());
        // The tapped row is deselected, so it is not highlighted when the user comes back.
        QVERIFY(!screen->tableView->indexPathForSelectedRow());
        m_f->tabStack()->popViewController(false);
        QVERIFY(ScreenDriver::settle());
        QVERIFY(m_f->tabBarShown());
        // Loaded once: coming back asks nothing.
        int rootLoads = 0;
        for (const FakeStation::Received& request : m_f->station().requests())
            rootLoads += request.value(QStringLiteral("CategoryID")) == Arg(QString());
        QCOMPARE(rootLoads, 1);
    }

    void emptyAndFailedRoot_data() {
        // The shared empty-answer rows come first; the failure rows below add a reply, whether the
        // empty view shows, and the expected alert: the station's own message on a refusal, none
        // for a non-envelope body, and the network alert when the connection drops.
        ListScreenFixture::addEmptyAnswerRows("no categories");
        QTest::newRow("refused") << FakeStation::Reply::envelope(QStringLiteral("fail"), QStringLiteral("请重新登录"))
                                 << false << QStringLiteral("请重新登录");
        QTest::newRow("not an envelope") << FakeStation::Reply::raw("<html>busy</html>") << false << QString();
        QTest::newRow("dropped") << FakeStation::Reply::dropped() << false << ScreenFixture::kNetworkAlert;
    }

    void emptyAndFailedRoot() {
        QFETCH(FakeStation::Reply, reply);
        QFETCH(bool, emptyView);
        QFETCH(QString, alert);
        CatalogViewController* screen = open(reply);
        QVERIFY(screen);
        // The helper's result is compared with an empty string, so any text it returns names a
        // mismatch between the view, the alert and the expected message.
        QCOMPARE(ListScreenFixture::emptyViewProblems(screen->noDataView, emptyView, alert,
                                                      QStringLiteral("抱歉,没有找到符合条件的目录!")),
                 QString());
        QCOMPARE(ListScreenFixture::rowCount(screen->tableView), 0);
    }

    void tableFrame_data() {
        QTest::addColumn<QSize>("screenSize");
        QTest::addColumn<int>("height");
        // 568 gives 455 and 480 gives 367, both 113 less than the screen, while 600 still gives
        // 455, so the table never grows past the tall-phone height.
        QTest::newRow("tall phone") << QSize(320, 568) << 455;
        QTest::newRow("short phone") << QSize(320, 480) << 367;
        QTest::newRow("taller screen") << QSize(320, 600) << 455;
    }

    void tableFrame() {
        QFETCH(QSize, screenSize);
        QFETCH(int, height);
        CatalogViewController* screen = open(ListScreenFixture::rows({}), screenSize);
        QVERIFY(screen);
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(screen->tableView->geometry(), QRect(0, 0, screenSize.width(), height));
    }

    // The search is presented at once, a new one each time; a category chosen there opens its products on this
    // tab's stack once the search has gone, without the tab bar.
    void searchResultOpensHere() {
        // Registered before anything is opened so that the search made later finds its answer.
        m_f->answer(QStringLiteral("apiMobile.Product.SearchCategory"),
                    ListScreenFixture::rows({category(QStringLiteral("31"), QStringLiteral("QQ币"))}));
        CatalogViewController* screen = open(ListScreenFixture::rows({}));
        QVERIFY(screen);
        QVERIFY(ScreenFixture::waitForRequests());

        QTest::mouseClick(screen->searchButton, Qt::LeftButton);
        // Not animated: on top at once.
        auto* searchNav = qobject_cast<NavigationController*>(m_f->tabs()->presentedViewController());
        QVERIFY(searchNav);
        auto* search = qobject_cast<SearchViewController*>(searchNav->topViewController());
        QVERIFY(search);
        // The catalogue fills all three callbacks on the search it presents, which is how a chosen
        // category later opens on this tab.
        QVERIFY(search->CatalogCellAction && search->BuyAction && search->CommodityCellAction);
        QVERIFY(ScreenDriver::settle());
        // Cancelling dismisses the presented navigation controller and leaves only the catalogue
        // root on the tab stack.
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("取消")));
        QVERIFY(ScreenDriver::settle());
        QVERIFY(!m_f->tabs()->presentedViewController());
        QCOMPARE(m_f->tabStack()->viewControllers().size(), 1);

        QTest::mouseClick(screen->searchButton, Qt::LeftButton);
        searchNav = qobject_cast<NavigationController*>(m_f->tabs()->presentedViewController());
        QVERIFY(searchNav);
        QVERIFY(searchNav->topViewController() != search); // a new one
        search = qobject_cast<SearchViewController*>(searchNav->topViewController());
        QVERIFY(ScreenDriver::settle());
        search->searchBar->setText(QStringLiteral("QQ"));
        search->searchBarSearchButtonClicked();
        QVERIFY(ScreenFixture::waitForRequests());
        QTRY_COMPARE(ListScreenFixture::rowCount(search->tableView), 1);
        // Tapping the found category dismisses the search first and then pushes the product list
        // onto this tab's stack.
        search->tableView->tapRowAtIndexPath(IndexPath::forRow(0, 0));
        QVERIFY(ScreenDriver::settle());
        QVERIFY(!m_f->tabs()->presentedViewController());
        auto* products = qobject_cast<CommodityListViewController*>(m_f->tabStack()->topViewController());
        QVERIFY(products);
        QCOMPARE(m_f->tabStack()->viewControllers().size(), 2); // right above the catalogue root
        QCOMPARE(products->NavTitleStr, QStringLiteral("QQ币"));
        QCOMPARE(products->CategoryID, Arg(QStringLiteral("31")));
        QVERIFY(!m_f->tabBarShown());
        // The product list's own request is let finish before popping back, so the bar's return is
        // checked on a settled stack.
        QVERIFY(ScreenFixture::waitForRequests());
        m_f->tabStack()->popViewController(false);
        QVERIFY(ScreenDriver::settle());
        QVERIFY(m_f->tabBarShown());
    }
};

QTEST_MAIN(TestCatalogViewController)
#include "TestCatalogViewController.moc"
