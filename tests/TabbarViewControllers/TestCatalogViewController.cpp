#include "TabbarViewControllers/CatalogViewController.h"

#include "Cells/CatalogViewCell.h"
#include "Cells/CategoryList.h"
#include "Tools/CustomLoading.h"
#include "Tools/Theme.h"
#include "Ui/NavigationController.h"
#include "Ui/SelectableButton.h"
#include "Ui/TabBarController.h"
#include "Ui/TableView.h"
#include "ViewControllers/CommodityListViewController.h"
#include "ViewControllers/SearchViewController.h"
#include "ViewControllers/TwoDirectoryViewController.h"
#include "Views/NoDataView.h"
#include "support/AlertDriver.h"
#include "support/ScreenFixture.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(FakeStation::Reply)

namespace {
QJsonObject category(const QString& id, const QString& name) {
    return {{QStringLiteral("PID"), id}, {QStringLiteral("CategoryName"), name}, {QStringLiteral("IsCollect"), "true"}};
}

FakeStation::Reply categories(const QJsonArray& data, int delayMs = 0) {
    FakeStation::Reply reply =
        FakeStation::Reply::envelope(QStringLiteral("success"), QString(), {{QStringLiteral("Data"), data}});
    reply.delayMs = delayMs;
    return reply;
}
} // namespace

// The "目录" tab: the root query and rows, the empty and failed answers, the frame, the road to the sub-categories
// and the search's results opening on this tab.
class TestCatalogViewController : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScreenFixture> m_f;
    QHash<QString, FakeStation::Reply> m_answers;
    TabBarController* m_tabs = nullptr;
    NavigationController* m_nav = nullptr;

    // The tab as the main screen makes it: the root of a navigation controller inside the tab bar.
    CatalogViewController* open(const FakeStation::Reply& root, const QSize& screenSize = QSize(320, 568)) {
        m_answers.insert(QStringLiteral("apiMobile.Product.GetCategory"), root);
        m_f->station().setResponder([this](const FakeStation::Received& request) {
            return m_answers.value(request.methodName, FakeStation::Reply::envelope());
        });
        auto* screen = new CatalogViewController;
        m_nav = new NavigationController(screen);
        m_tabs = new TabBarController;
        m_tabs->setViewControllers({m_nav});
        if (!m_f->openWindow(m_tabs, screenSize))
            return nullptr;
        return screen;
    }

    bool tabBarShown() const { return m_tabs->tabBar()->isVisible(); }

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<ScreenFixture>();
        m_f->logIn();
        m_answers.clear();
    }
    void cleanup() { m_f.reset(); }

    void rootQueryAndRows() {
        CatalogViewController* screen = open(categories(
            {category(QStringLiteral("1"), QStringLiteral("游戏点卡")), category(QStringLiteral("2"), "话费充值")},
            300));
        QVERIFY(screen);
        QCOMPARE(screen->NavTitle->text(), QStringLiteral("目 录"));
        QCOMPARE(Theme::tagOf(screen->searchButton), 10);
        QVERIFY(screen->searchButton->isVisible());
        QTRY_VERIFY(CustomLoading::Loading());
        QVERIFY(ScreenFixture::waitForRequests());
        QTRY_VERIFY(!CustomLoading::Loading());

        QCOMPARE(m_f->station().requests().size(), 1);
        const FakeStation::Received sent = m_f->station().requests().value(0);
        QCOMPARE(sent.methodName, QStringLiteral("apiMobile.Product.GetCategory"));
        // The root is asked for with an empty category id, present in the query.
        QCOMPARE(sent.value(QStringLiteral("CategoryID")), Arg(QString()));
        QVERIFY(sent.rawQuery.contains("CategoryID=&"));
        QCOMPARE(sent.value(QStringLiteral("CustomerID")), Arg(ScreenFixture::kCustomerID));
        QVERIFY(sent.signatureValid);

        QCOMPARE(screen->tableView->numberOfRowsInSection(0), 2);
        auto* cell = qobject_cast<CatalogViewCell*>(screen->tableView->cellForRowAtIndexPath(IndexPath::forRow(1, 0)));
        QVERIFY(cell);
        QCOMPARE(cell->TitleLab->text(), QStringLiteral("话费充值"));
        QCOMPARE(cell->TitleLab->geometry(), QRect(15, 12, 244, 20));
        // No favourite at the root, whatever the record says.
        QVERIFY(cell->CollectBtn->isHidden());
        QVERIFY(!screen->noDataView->isVisibleTo(screen));

        // A root category opens its sub-categories without the tab bar; back here the bar returns.
        QVERIFY(tabBarShown());
        screen->tableView->tapRowAtIndexPath(IndexPath::forRow(1, 0));
        QVERIFY(ScreenDriver::settle());
        auto* children = qobject_cast<TwoDirectoryViewController*>(m_nav->topViewController());
        QVERIFY(children);
        QCOMPARE(children->NavTitleStr, QStringLiteral("话费充值"));
        QCOMPARE(children->CategoryID, Arg(QStringLiteral("2")));
        QVERIFY(!tabBarShown());
        QVERIFY(!screen->tableView->indexPathForSelectedRow());
        m_nav->popViewController(false);
        QVERIFY(ScreenDriver::settle());
        QVERIFY(tabBarShown());
        // Loaded once: coming back asks nothing.
        int rootLoads = 0;
        for (const FakeStation::Received& request : m_f->station().requests())
            rootLoads += request.value(QStringLiteral("CategoryID")) == Arg(QString());
        QCOMPARE(rootLoads, 1);
    }

    void emptyAndFailedRoot_data() {
        QTest::addColumn<FakeStation::Reply>("reply");
        QTest::addColumn<bool>("emptyView");
        QTest::addColumn<QString>("alert");
        QTest::newRow("no categories") << categories({}) << true << QString();
        QTest::newRow("no Data") << FakeStation::Reply::envelope() << true << QString();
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
        QVERIFY(ScreenFixture::waitForRequests());
        if (!alert.isEmpty())
            QVERIFY(AlertDriver::waitForAlert(alert));
        QTRY_COMPARE(screen->noDataView->isVisibleTo(screen), emptyView);
        if (emptyView) {
            QCOMPARE(screen->noDataView->Lab_1->text(), QStringLiteral("抱歉,没有找到符合条件的目录!"));
            QCOMPARE(screen->noDataView->imageName(), QStringLiteral("NoDataViewImage_2"));
        }
        QCOMPARE(screen->tableView->numberOfRowsInSection(0), 0);
    }

    void tableFrame_data() {
        QTest::addColumn<QSize>("screenSize");
        QTest::addColumn<int>("height");
        QTest::newRow("tall phone") << QSize(320, 568) << 455;
        QTest::newRow("short phone") << QSize(320, 480) << 367;
        QTest::newRow("another screen") << QSize(375, 667) << 367;
    }

    void tableFrame() {
        QFETCH(QSize, screenSize);
        QFETCH(int, height);
        CatalogViewController* screen = open(categories({}), screenSize);
        QVERIFY(screen);
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(screen->tableView->geometry(), QRect(0, 0, screenSize.width(), height));
    }

    // The search is presented at once, a new one each time; a category chosen there opens its products on this
    // tab's stack once the search has gone, without the tab bar.
    void searchResultOpensHere() {
        m_answers.insert(QStringLiteral("apiMobile.Product.SearchCategory"),
                         categories({category(QStringLiteral("31"), QStringLiteral("QQ币"))}));
        CatalogViewController* screen = open(categories({}));
        QVERIFY(screen);
        QVERIFY(ScreenFixture::waitForRequests());

        QTest::mouseClick(screen->searchButton, Qt::LeftButton);
        // Not animated: on top at once.
        auto* searchNav = qobject_cast<NavigationController*>(m_tabs->presentedViewController());
        QVERIFY(searchNav);
        auto* search = qobject_cast<SearchViewController*>(searchNav->topViewController());
        QVERIFY(search);
        QVERIFY(search->CatalogCellAction && search->BuyAction && search->CommodityCellAction);
        QVERIFY(ScreenDriver::settle());
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("取消")));
        QVERIFY(ScreenDriver::settle());
        QVERIFY(!m_tabs->presentedViewController());
        QCOMPARE(m_nav->viewControllers().size(), 1);

        QTest::mouseClick(screen->searchButton, Qt::LeftButton);
        searchNav = qobject_cast<NavigationController*>(m_tabs->presentedViewController());
        QVERIFY(searchNav);
        QVERIFY(searchNav->topViewController() != search); // a new one
        search = qobject_cast<SearchViewController*>(searchNav->topViewController());
        QVERIFY(ScreenDriver::settle());
        search->searchBar->setText(QStringLiteral("QQ"));
        search->searchBarSearchButtonClicked();
        QVERIFY(ScreenFixture::waitForRequests());
        QTRY_COMPARE(search->tableView->numberOfRowsInSection(0), 1);
        search->tableView->tapRowAtIndexPath(IndexPath::forRow(0, 0));
        QVERIFY(ScreenDriver::settle());
        QVERIFY(!m_tabs->presentedViewController());
        auto* products = qobject_cast<CommodityListViewController*>(m_nav->topViewController());
        QVERIFY(products);
        QCOMPARE(m_nav->viewControllers().size(), 2); // right above the catalogue root
        QCOMPARE(products->NavTitleStr, QStringLiteral("QQ币"));
        QCOMPARE(products->CategoryID, Arg(QStringLiteral("31")));
        QVERIFY(!tabBarShown());
        QVERIFY(ScreenFixture::waitForRequests());
        m_nav->popViewController(false);
        QVERIFY(ScreenDriver::settle());
        QVERIFY(tabBarShown());
    }
};

QTEST_MAIN(TestCatalogViewController)
#include "TestCatalogViewController.moc"
