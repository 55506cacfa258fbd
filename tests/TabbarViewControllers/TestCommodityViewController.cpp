#include "TabbarViewControllers/CommodityViewController.h"

#include "Cells/CommodityViewCell.h"
#include "Cells/ProductRowList.h"
#include "Tools/CustomLoading.h"
#include "Tools/Theme.h"
#include "Ui/NavigationController.h"
#include "Ui/TabBarController.h"
#include "Ui/TableView.h"
#include "ViewControllers/CommodityBuyViewController.h"
#include "ViewControllers/SearchViewController.h"
#include "Views/NoDataView.h"
#include "support/AlertDriver.h"
#include "support/FakeWebEngine.h"
#include "support/ScreenFixture.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(FakeStation::Reply)

namespace {
QJsonObject product(const QString& idKey, const QString& id, const QString& name) {
    return {{idKey, id},
            {QStringLiteral("ProductName"), name},
            {QStringLiteral("SalePrice"), QStringLiteral("29.40")},
            {QStringLiteral("Parvalue"), QStringLiteral("30")},
            {QStringLiteral("btnBuy"), QStringLiteral("购买")}};
}

FakeStation::Reply products(const QJsonArray& data, int delayMs = 0) {
    FakeStation::Reply reply =
        FakeStation::Reply::envelope(QStringLiteral("success"), QString(), {{QStringLiteral("Data"), data}});
    reply.delayMs = delayMs;
    return reply;
}
} // namespace

// The "推荐" tab: the often-bought products, their empty and failed answers, the frame, and buying from a row and
// through the search on this tab's stack without the tab bar.
class TestCommodityViewController : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScreenFixture> m_f;
    QHash<QString, FakeStation::Reply> m_answers;
    TabBarController* m_tabs = nullptr;
    NavigationController* m_nav = nullptr;

    CommodityViewController* open(const FakeStation::Reply& list, const QSize& screenSize = QSize(320, 568)) {
        m_answers.insert(QStringLiteral("apiMobile.Product.OffenBuy"), list);
        m_f->station().setResponder([this](const FakeStation::Received& request) {
            return m_answers.value(request.methodName, FakeStation::Reply::envelope());
        });
        auto* screen = new CommodityViewController;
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

    void oftenBoughtProductsAndBuy() {
        FakeWebEngine engine;
        CommodityViewController* screen =
            open(products({product(QStringLiteral("ProductID"), QStringLiteral("30001"), QStringLiteral("QQ币 10元")),
                           product(QStringLiteral("ProductID"), QStringLiteral("30002"), QStringLiteral("盛大 30元"))},
                          300));
        QVERIFY(screen);
        QCOMPARE(screen->NavTitle->text(), QStringLiteral("推荐商品"));
        QCOMPARE(Theme::tagOf(screen->searchButton), 10);
        QTRY_VERIFY(CustomLoading::Loading());
        QVERIFY(ScreenFixture::waitForRequests());
        QTRY_VERIFY(!CustomLoading::Loading());
        const FakeStation::Received sent = m_f->station().requests().value(0);
        QCOMPARE(sent.methodName, QStringLiteral("apiMobile.Product.OffenBuy"));
        QCOMPARE(sent.value(QStringLiteral("CustomerID")), Arg(ScreenFixture::kCustomerID));
        QVERIFY(sent.signatureValid);
        QCOMPARE(screen->DataSource->productKey(), ProductRowList::kProductIDKey);
        QCOMPARE(screen->DataSource->count(), 2);
        QVERIFY(!screen->noDataView->isVisibleTo(screen));

        // The first row opened: the second row's buy button still buys the second product.
        screen->tableView->tapRowAtIndexPath(IndexPath::forRow(0, 0));
        QVERIFY(ScreenDriver::settle());
        auto* row = qobject_cast<CommodityViewCell*>(screen->tableView->cellForRowAtIndexPath(IndexPath::forRow(2, 0)));
        QVERIFY(row);
        QCOMPARE(row->TitleLab->text(), QStringLiteral("盛大 30元"));
        QVERIFY(tabBarShown());
        QTest::mouseClick(row->BuyBtn, Qt::LeftButton);
        QVERIFY(ScreenDriver::settle());
        auto* buy = qobject_cast<CommodityBuyViewController*>(m_nav->topViewController());
        QVERIFY(buy);
        QCOMPARE(buy->ProductID, Arg(QStringLiteral("30002")));
        QVERIFY(!tabBarShown());
        QVERIFY(ScreenFixture::waitForRequests());
        m_nav->popViewController(false);
        QVERIFY(ScreenDriver::settle());
        QVERIFY(tabBarShown());
        // Never loaded again; the open row stays open.
        int loads = 0;
        for (const FakeStation::Received& request : m_f->station().requests())
            loads += request.methodName == QLatin1String("apiMobile.Product.OffenBuy");
        QCOMPARE(loads, 1);
        QCOMPARE(screen->DataSource->count(), 3);
    }

    void emptyAndFailedList_data() {
        QTest::addColumn<FakeStation::Reply>("reply");
        QTest::addColumn<bool>("emptyView");
        QTest::addColumn<QString>("alert");
        QTest::newRow("nothing bought") << products({}) << true << QString();
        QTest::newRow("no Data") << FakeStation::Reply::envelope() << true << QString();
        QTest::newRow("refused") << FakeStation::Reply::envelope(QStringLiteral("fail"), QStringLiteral("会话已过期"))
                                 << false << QStringLiteral("会话已过期");
        QTest::newRow("dropped") << FakeStation::Reply::dropped() << false << ScreenFixture::kNetworkAlert;
    }

    void emptyAndFailedList() {
        QFETCH(FakeStation::Reply, reply);
        QFETCH(bool, emptyView);
        QFETCH(QString, alert);
        CommodityViewController* screen = open(reply);
        QVERIFY(screen);
        QVERIFY(ScreenFixture::waitForRequests());
        if (!alert.isEmpty())
            QVERIFY(AlertDriver::waitForAlert(alert));
        QTRY_COMPARE(screen->noDataView->isVisibleTo(screen), emptyView);
        if (emptyView)
            QCOMPARE(screen->noDataView->Lab_1->text(), QStringLiteral("抱歉,没有找到符合条件的商品!"));
        QCOMPARE(screen->DataSource->count(), 0);
    }

    void tableFrame_data() {
        QTest::addColumn<QSize>("screenSize");
        QTest::addColumn<int>("height");
        QTest::newRow("tall phone") << QSize(320, 568) << 455;
        QTest::newRow("short phone") << QSize(320, 480) << 367;
        QTest::newRow("another screen") << QSize(414, 736) << 367;
    }

    void tableFrame() {
        QFETCH(QSize, screenSize);
        QFETCH(int, height);
        CommodityViewController* screen = open(products({}), screenSize);
        QVERIFY(screen);
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(screen->tableView->geometry(), QRect(0, 0, screenSize.width(), height));
    }

    // A product bought through the search lands on this tab's stack, without the tab bar.
    void buyThroughTheSearch() {
        FakeWebEngine engine;
        m_answers.insert(
            QStringLiteral("apiMobile.Product.SearchProduct"),
            products({product(QStringLiteral("PID"), QStringLiteral("40001"), QStringLiteral("征途 50元"))}));
        CommodityViewController* screen = open(products({}));
        QVERIFY(screen);
        QVERIFY(ScreenFixture::waitForRequests());
        QTest::mouseClick(screen->searchButton, Qt::LeftButton);
        auto* searchNav = qobject_cast<NavigationController*>(m_tabs->presentedViewController());
        QVERIFY(searchNav);
        auto* search = qobject_cast<SearchViewController*>(searchNav->topViewController());
        QVERIFY(search);
        QVERIFY(ScreenDriver::settle());
        QTest::mouseClick(search->Btn_2, Qt::LeftButton);
        search->searchBar->setText(QStringLiteral("征途"));
        search->searchBarSearchButtonClicked();
        QVERIFY(ScreenFixture::waitForRequests());
        QTRY_COMPARE(search->tableView->numberOfRowsInSection(0), 1);
        QVERIFY(ScreenDriver::settle());
        auto* row = qobject_cast<CommodityViewCell*>(search->tableView->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
        QVERIFY(row);
        QTest::mouseClick(row->BuyBtn, Qt::LeftButton);
        QVERIFY(ScreenDriver::settle());
        QVERIFY(!m_tabs->presentedViewController());
        auto* buy = qobject_cast<CommodityBuyViewController*>(m_nav->topViewController());
        QVERIFY(buy);
        QCOMPARE(buy->ProductID, Arg(QStringLiteral("40001")));
        QCOMPARE(m_nav->viewControllers().size(), 2);
        QVERIFY(!tabBarShown());
        QVERIFY(ScreenFixture::waitForRequests());
        m_nav->popViewController(false);
        QVERIFY(ScreenDriver::settle());
        QVERIFY(tabBarShown());
    }
};

QTEST_MAIN(TestCommodityViewController)
#include "TestCommodityViewController.moc"
