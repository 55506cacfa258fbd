/*
 * Exercises CollectionGoodsViewController with a ListScreenFixture that logs in for each test, and
 * whose open helper registers the favourites reply before pushing the screen at a chosen size. One
 * test checks a single signed load under the loading overlay and rows keyed by ProductID. A
 * data-driven test checks empty and failed answers along with the table frame on a shorter screen.
 * The last test opens a detail row, clears its star, and buys from the shifted product row,
 * checking that neither step removes rows or reloads the list.
 */
#include "ViewControllers/CollectionGoodsViewController.h"

#include "Cells/CommodityViewCell.h"
#include "Cells/ProductDetailsCell.h"
#include "Lists/ProductRowList.h"
#include "Tools/CustomLoading.h"
#include "Tools/NoDataView.h"
#include "Ui/ProgressHUD.h"
#include "Ui/SelectableButton.h"
#include "Ui/TableView.h"
#include "ViewControllers/CommodityBuyViewController.h"
#include "support/FakeWebEngine.h"
#include "support/ListScreenFixture.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {
// The favourites method; it also keys the scripted answer and the request count.
const QString kFavourites = QStringLiteral("apiMobile.Product.Favorite");

// Only ID and name vary between rows; price, par value and button text are fixed.
QJsonObject favourite(const QString& id, const QString& name) {
    return {{QStringLiteral("ProductID"), id},
            {QStringLiteral("ProductName"), name},
            {QStringLiteral("SalePrice"), QStringLiteral("48.50")},
            {QStringLiteral("Parvalue"), QStringLiteral("50")},
            {QStringLiteral("btnBuy"), QStringLiteral("购买")}};
}

} // namespace

// The favourite products: one load per opening, its empty text, rows that stay when their star is cleared, and buy.
class TestCollectionGoodsViewController : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ListScreenFixture> m_f;

    // Defaults to a 320×568 screen; emptyViewRule passes a shorter one.
    CollectionGoodsViewController* open(const FakeStation::Reply& list, const QSize& screenSize = QSize(320, 568)) {
        m_f->answer(kFavourites, list);
        return m_f->open(new CollectionGoodsViewController, screenSize);
    }

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<ListScreenFixture>();
        m_f->logIn();
    }
    void cleanup() { m_f.reset(); }

    void loadsOnceUnderTheOverlay() {
        const FakeStation::Reply list =
            ListScreenFixture::rows({favourite(QStringLiteral("20001"), QStringLiteral("网易一卡通 50元")),
                                     favourite(QStringLiteral("20002"), QStringLiteral("魔兽世界 30天"))});
        // Held until the overlay has been seen.
        CollectionGoodsViewController* screen = open(list.held());
        QVERIFY(screen);
        QCOMPARE(screen->NavTitle->text(), QStringLiteral("收藏商品"));
        QVERIFY(screen->hidesBottomBarWhenPushed);
        QTRY_VERIFY(CustomLoading::Loading());
        QVERIFY(m_f->station().waitForHeld(kFavourites));
        m_f->answer(kFavourites, list);
        m_f->station().release();
        QVERIFY(ScreenFixture::waitForRequests());
        QTRY_VERIFY(!CustomLoading::Loading());
        // Two rows, with DataSource using ProductRowList's ProductID key to tell products apart.
        QCOMPARE(screen->DataSource->count(), 2);
        QCOMPARE(screen->DataSource->productKey(), ProductRowList::kProductIDKey);
        QVERIFY(!screen->noDataView->isVisibleTo(screen));
        auto* cell =
            qobject_cast<CommodityViewCell*>(screen->tableView->cellForRowAtIndexPath(IndexPath::forRow(1, 0)));
        QVERIFY(cell);
        QCOMPARE(cell->TitleLab->text(), QStringLiteral("魔兽世界 30天"));

        // Exactly one request across the whole opening: one load per opening.
        QCOMPARE(m_f->station().requests().size(), 1);
        const FakeStation::Received sent = m_f->station().requests().value(0);
        QCOMPARE(sent.methodName, kFavourites);
        QCOMPARE(sent.value(QStringLiteral("CustomerID")), Arg(ScreenFixture::kCustomerID));
        QVERIFY(sent.signatureValid);
        QCOMPARE(screen->tableView->geometry(), screen->rect());
    }

    void emptyViewRule_data() {
        ListScreenFixture::addEmptyAnswerRows("no favourites");
        QTest::newRow("refused") << FakeStation::Reply::envelope(QStringLiteral("fail"), QStringLiteral("请先登录"))
                                 << false << QStringLiteral("请先登录");
        // An HTML body with status 500 counts as a transport failure and shows the network alert.
        QTest::newRow("dropped") << FakeStation::Reply::raw("oops", "text/html", 500) << false
                                 << ScreenFixture::kNetworkAlert;
    }

    void emptyViewRule() {
        QFETCH(FakeStation::Reply, reply);
        QFETCH(bool, emptyView);
        QFETCH(QString, alert);
        CollectionGoodsViewController* screen = open(reply, QSize(320, 480));
        QVERIFY(screen);
        QCOMPARE(ListScreenFixture::emptyViewProblems(screen->noDataView, emptyView, alert,
                                                      QStringLiteral("抱歉,没有找到符合条件的商品!")),
                 QString());
        QCOMPARE(screen->DataSource->count(), 0);
        // On a 320×480 screen the table is 416 high, which leaves 64 points of the height outside
        // it.
        QCOMPARE(screen->tableView->geometry(), QRect(0, 0, 320, 416));
    }

    // A star cleared in a detail row leaves the product listed, its star empty; buying it still works.
    void clearedStarKeepsTheRow() {
        FakeWebEngine engine;
        // The product-info answer sets IsCollect to "true", so the detail row's star starts out
        // selected.
        m_f->answer(QStringLiteral("apiMobile.Product.GetProductInfo"),
                    ListScreenFixture::rows({QJsonObject{{QStringLiteral("IsCollect"), QStringLiteral("true")}}},
                                            QStringLiteral("Product")));
        CollectionGoodsViewController* screen =
            open(ListScreenFixture::rows({favourite(QStringLiteral("20001"), QStringLiteral("网易一卡通 50元")),
                                          favourite(QStringLiteral("20002"), QStringLiteral("魔兽世界 30天"))}));
        QVERIFY(screen);
        QTRY_COMPARE(screen->DataSource->count(), 2);
        // Tapping product row 0 inserts its detail row at index 1.
        screen->tableView->tapRowAtIndexPath(IndexPath::forRow(0, 0));
        QVERIFY(ScreenDriver::settle());
        auto* detail =
            qobject_cast<ProductDetailsCell*>(screen->tableView->cellForRowAtIndexPath(IndexPath::forRow(1, 0)));
        QVERIFY(detail);
        QTRY_VERIFY(detail->CollectionBtn->isSelected());
        // Clearing the star sends DeleteFavorite for 20001, shows one HUD text and unselects the
        // star.
        QTest::mouseClick(detail->CollectionBtn, Qt::LeftButton);
        QTRY_VERIFY(!detail->CollectionBtn->isSelected());
        QCOMPARE(ScreenFixture::shownHudTexts(), QStringList{QStringLiteral("取消收藏")});
        QCOMPARE(m_f->station().lastRequest().methodName, QStringLiteral("apiMobile.Product.DeleteFavorite"));
        QCOMPARE(m_f->station().lastRequest().value(QStringLiteral("ProductID")), Arg(QStringLiteral("20001")));
        // Two products plus the open detail row give 3; the product whose star was cleared is not
        // removed.
        QCOMPARE(screen->DataSource->count(), 3);

        // The overlay's second is over.
        for (ProgressHUD* hud : m_f->window()->findChildren<ProgressHUD*>(QStringLiteral("textHUD")))
            hud->hide(false);
        // The second product has moved to row 2, because the detail row now occupies row 1.
        auto* row = qobject_cast<CommodityViewCell*>(screen->tableView->cellForRowAtIndexPath(IndexPath::forRow(2, 0)));
        QVERIFY(row);
        QTest::mouseClick(row->BuyBtn, Qt::LeftButton);
        QVERIFY(ScreenDriver::settle());
        auto* buy = qobject_cast<CommodityBuyViewController*>(m_f->navigation()->topViewController());
        QVERIFY(buy);
        // The purchase screen receives the ID of the product whose row was tapped.
        QCOMPARE(buy->ProductID, Arg(QStringLiteral("20002")));
        m_f->navigation()->popViewController(false);
        QVERIFY(ScreenDriver::settle());
        // Back from the purchase: nothing reloads.
        QCOMPARE(m_f->requestsOf(kFavourites), 1);
        // Still 3 rows: the detail row stays open and the list was not reloaded.
        QCOMPARE(screen->DataSource->count(), 3);
    }
};

QTEST_MAIN(TestCollectionGoodsViewController)
#include "TestCollectionGoodsViewController.moc"
