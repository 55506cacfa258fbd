/*
 * Drives the often-bought products tab inside a logged-in test fixture and checks its list, its
 * empty and failed answers, its table frame, and buying from a row or from the search. Each test
 * first sets the fake station's answer for the list method, then opens the screen in a tab, then
 * waits for requests and animations before asserting. A fresh `ListScreenFixture` is built in
 * `init` and destroyed in `cleanup`, so answers and recorded requests never carry over between
 * tests. Buy screens are pushed onto the tab's own navigation stack, and the tab bar hides while
 * one is on top.
 */
#include "TabbarViewControllers/CommodityViewController.h"

#include "Cells/CommodityViewCell.h"
#include "Lists/ProductRowList.h"
#include "Tools/CustomLoading.h"
#include "Tools/NoDataView.h"
#include "Tools/Theme.h"
#include "Ui/NavigationController.h"
#include "Ui/TabBarController.h"
#include "Ui/TableView.h"
#include "ViewControllers/CommodityBuyViewController.h"
#include "ViewControllers/SearchViewController.h"
#include "support/FakeWebEngine.h"
#include "support/ListScreenFixture.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {
// Station method name the screen calls for its list. Tests use it both to set the answer and to
// count how often the list was requested.
const QString kOftenBought = QStringLiteral("apiMobile.Product.OffenBuy");

// Builds one product record, with its id under the key the caller names: `ProductID` for the list
// and `PID` for the search answer. Every product gets the same price, face value and button text.
QJsonObject product(const QString& idKey, const QString& id, const QString& name) {
    return {{idKey, id},
            {QStringLiteral("ProductName"), name},
            {QStringLiteral("SalePrice"), QStringLiteral("29.40")},
            {QStringLiteral("Parvalue"), QStringLiteral("30")},
            {QStringLiteral("btnBuy"), QStringLiteral("购买")}};
}
} // namespace

// The "推荐" tab: the often-bought products, their empty and failed answers, the frame, and buying from a row and
// through the search on this tab's stack without the tab bar.
class TestCommodityViewController : public QObject {
    Q_OBJECT

private:
    // Rebuilt for each test in `init`, so the station, its answers and the login start fresh each
    // time.
    std::unique_ptr<ListScreenFixture> m_f;

    // The answer is registered before the controller is created, so the request the screen sends
    // on load already finds it. The default size is the 320×568 phone.
    CommodityViewController* open(const FakeStation::Reply& list, const QSize& screenSize = QSize(320, 568)) {
        m_f->answer(kOftenBought, list);
        return m_f->openInTab(new CommodityViewController, screenSize);
    }

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<ListScreenFixture>();
        m_f->logIn();
    }
    void cleanup() { m_f.reset(); }

    void oftenBoughtProductsAndBuy() {
        FakeWebEngine engine;
        const FakeStation::Reply list = ListScreenFixture::rows(
            {product(QStringLiteral("ProductID"), QStringLiteral("30001"), QStringLiteral("QQ币 10元")),
             product(QStringLiteral("ProductID"), QStringLiteral("30002"), QStringLiteral("盛大 30元"))},
            QStringLiteral("Data"));
        // Held until the overlay has been seen.
        CommodityViewController* screen = open(list.held());
        // From here on, the list request is held at the station, so the loading overlay can be
        // checked before any rows arrive.
        QVERIFY(screen);
        QCOMPARE(screen->NavTitle->text(), QStringLiteral("推荐商品"));
        QCOMPARE(Theme::tagOf(screen->searchButton), 10);
        // While the request is held, the loading overlay must be up.
        QTRY_VERIFY(CustomLoading::Loading());
        // This waits until the held request has really reached the station. The method is then
        // answered again with the unheld list before the held reply is released.
        QVERIFY(m_f->station().waitForHeld(kOftenBought));
        m_f->answer(kOftenBought, list);
        m_f->station().release();
        QVERIFY(ScreenFixture::waitForRequests());
        QTRY_VERIFY(!CustomLoading::Loading());
        // The first recorded request must be the list call, carrying the logged-in customer's id
        // and a valid signature.
        const FakeStation::Received sent = m_f->station().requests().value(0);
        QCOMPARE(sent.methodName, kOftenBought);
        QCOMPARE(sent.value(QStringLiteral("CustomerID")), Arg(ScreenFixture::kCustomerID));
        QVERIFY(sent.signatureValid);
        // The rows were built with `ProductID` keys, so the data source reports that key as its
        // product key.
        QCOMPARE(screen->DataSource->productKey(), ProductRowList::kProductIDKey);
        QCOMPARE(screen->DataSource->count(), 2);
        QVERIFY(!screen->noDataView->isVisibleTo(screen));

        // The first row opened: the second row's buy button still buys the second product.
        screen->tableView->tapRowAtIndexPath(IndexPath::forRow(0, 0));
        // Tapping row 0 opens it and adds a row under it. The count goes from 2 to 3, so the
        // second product's cell is now at row 2, not row 1.
        QVERIFY(ScreenDriver::settle());
        auto* row = qobject_cast<CommodityViewCell*>(screen->tableView->cellForRowAtIndexPath(IndexPath::forRow(2, 0)));
        QVERIFY(row);
        QCOMPARE(row->TitleLab->text(), QStringLiteral("盛大 30元"));
        // The tab bar is visible before buying. Pushing the buy screen hides it, and popping back
        // shows it again.
        QVERIFY(m_f->tabBarShown());
        QTest::mouseClick(row->BuyBtn, Qt::LeftButton);
        QVERIFY(ScreenDriver::settle());
        auto* buy = qobject_cast<CommodityBuyViewController*>(m_f->tabStack()->topViewController());
        QVERIFY(buy);
        QCOMPARE(buy->ProductID, Arg(QStringLiteral("30002")));
        QVERIFY(!m_f->tabBarShown());
        // Lets the buy screen's own requests finish before it is popped.
        QVERIFY(ScreenFixture::waitForRequests());
        m_f->tabStack()->popViewController(false);
        QVERIFY(ScreenDriver::settle());
        QVERIFY(m_f->tabBarShown());
        // Never loaded again; the open row stays open.
        QCOMPARE(m_f->requestsOf(kOftenBought), 1);
        // Still 3 rows: 2 products plus the row opened by the earlier tap. Coming back neither
        // reloads the list nor closes that row.
        QCOMPARE(screen->DataSource->count(), 3);
    }

    // The fixture's shared empty-answer rows declare the `reply`, `emptyView` and `alert` columns.
    // The two rows added here are a refusal, whose message becomes the alert, and a dropped
    // connection, which gives the network alert. Neither of them shows the empty view.
    void emptyAndFailedList_data() {
        ListScreenFixture::addEmptyAnswerRows("nothing bought");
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
        // `emptyViewProblems` describes any mismatch of the empty view and the alert as text. An
        // empty string means the screen matched the expected state.
        QCOMPARE(ListScreenFixture::emptyViewProblems(screen->noDataView, emptyView, alert,
                                                      QStringLiteral("抱歉,没有找到符合条件的商品!")),
                 QString());
        QCOMPARE(screen->DataSource->count(), 0);
    }

    void tableFrame_data() {
        QTest::addColumn<QSize>("screenSize");
        QTest::addColumn<int>("height");
        // The table starts at the top and is the screen height minus 113: 568 gives 455 and 480
        // gives 367. The 414×736 screen still gets 455, while the width follows the screen.
        QTest::newRow("tall phone") << QSize(320, 568) << 455;
        QTest::newRow("short phone") << QSize(320, 480) << 367;
        QTest::newRow("taller screen") << QSize(414, 736) << 455;
    }

    void tableFrame() {
        QFETCH(QSize, screenSize);
        QFETCH(int, height);
        // An empty list is enough here; only the frame is checked, after the load has finished.
        CommodityViewController* screen = open(ListScreenFixture::rows({}), screenSize);
        QVERIFY(screen);
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(screen->tableView->geometry(), QRect(0, 0, screenSize.width(), height));
    }

    // A product bought through the search lands on this tab's stack, without the tab bar.
    void buyThroughTheSearch() {
        FakeWebEngine engine;
        // The search answer uses `PID` as its id key, unlike the list's `ProductID`. The buy
        // screen must still get 40001 from it.
        m_f->answer(QStringLiteral("apiMobile.Product.SearchProduct"),
                    ListScreenFixture::rows(
                        {product(QStringLiteral("PID"), QStringLiteral("40001"), QStringLiteral("征途 50元"))}));
        CommodityViewController* screen = open(ListScreenFixture::rows({}));
        QVERIFY(screen);
        QVERIFY(ScreenFixture::waitForRequests());
        // The search is presented modally on the tab controller, wrapped in its own navigation
        // controller.
        QTest::mouseClick(screen->searchButton, Qt::LeftButton);
        auto* searchNav = qobject_cast<NavigationController*>(m_f->tabs()->presentedViewController());
        QVERIFY(searchNav);
        auto* search = qobject_cast<SearchViewController*>(searchNav->topViewController());
        QVERIFY(search);
        QVERIFY(ScreenDriver::settle());
        QTest::mouseClick(search->Btn_2, Qt::LeftButton);
        search->searchBar->setText(QStringLiteral("征途"));
        // Triggers the search directly after setting the text. The test then waits for its request
        // and for exactly one result row.
        search->searchBarSearchButtonClicked();
        QVERIFY(ScreenFixture::waitForRequests());
        QTRY_COMPARE(ListScreenFixture::rowCount(search->tableView), 1);
        QVERIFY(ScreenDriver::settle());
        auto* row = qobject_cast<CommodityViewCell*>(search->tableView->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
        QVERIFY(row);
        QTest::mouseClick(row->BuyBtn, Qt::LeftButton);
        QVERIFY(ScreenDriver::settle());
        // Buying dismisses the presented search and pushes the buy screen onto the home tab's
        // stack instead. That stack then holds 2 controllers: this screen and the buy screen.
        QVERIFY(!m_f->tabs()->presentedViewController());
        auto* buy = qobject_cast<CommodityBuyViewController*>(m_f->tabStack()->topViewController());
        QVERIFY(buy);
        QCOMPARE(buy->ProductID, Arg(QStringLiteral("40001")));
        QCOMPARE(m_f->tabStack()->viewControllers().size(), 2);
        QVERIFY(!m_f->tabBarShown());
        QVERIFY(ScreenFixture::waitForRequests());
        m_f->tabStack()->popViewController(false);
        QVERIFY(ScreenDriver::settle());
        QVERIFY(m_f->tabBarShown());
    }
};

QTEST_MAIN(TestCommodityViewController)
#include "TestCommodityViewController.moc"
