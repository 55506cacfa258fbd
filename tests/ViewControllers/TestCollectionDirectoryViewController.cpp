/*
 * Exercises CollectionDirectoryViewController with a ListScreenFixture that logs in for each test,
 * and whose open helper registers the favourite-categories reply before pushing the screen.
 * listsAndOpens follows one load: the loading overlay while the reply is held, the signed request
 * with the customer ID, two rows titled from "Name", and a tap pushing CommodityListViewController
 * with that row's PID. emptyAndFailed passes table rows of a reply, an expected empty-view flag
 * and an alert text to emptyViewProblems, which returns an empty string when everything matches.
 */
#include "ViewControllers/CollectionDirectoryViewController.h"

#include "Cells/CatalogViewCell.h"
#include "Lists/CategoryList.h"
#include "Tools/CustomLoading.h"
#include "Tools/NoDataView.h"
#include "Ui/SelectableButton.h"
#include "Ui/TableView.h"
#include "ViewControllers/CommodityListViewController.h"
#include "support/ListScreenFixture.h"

#include <QJsonArray>
#include <QLabel>
#include <QTest>

#include <memory>

namespace {
// The method the screen must call; it also keys the scripted answer and the request count.
const QString kFavourites = QStringLiteral("apiMobile.Product.GetCategoryCollection");
} // namespace

// The favourite categories: their query, rows by "Name" without stars, the empty and failed answers, a row opening
// its products.
class TestCollectionDirectoryViewController : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ListScreenFixture> m_f;

    // The reply is registered before the screen is built, so the screen's first load already finds
    // it.
    CollectionDirectoryViewController* open(const FakeStation::Reply& list) {
        m_f->answer(kFavourites, list);
        return m_f->open(new CollectionDirectoryViewController);
    }

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<ListScreenFixture>();
        m_f->logIn();
    }
    void cleanup() { m_f.reset(); }

    void listsAndOpens() {
        // The first row gives PID as text and the second as a number, with CategoryName and
        // IsCollect that the cell must ignore: its title comes from "Name" and its star stays
        // hidden.
        const FakeStation::Reply list = ListScreenFixture::rows(
            {QJsonObject{{QStringLiteral("Name"), QStringLiteral("魔兽世界")}, {QStringLiteral("PID"), "121"}},
             QJsonObject{{QStringLiteral("Name"), QStringLiteral("QQ币")},
                         {QStringLiteral("PID"), 31},
                         {QStringLiteral("CategoryName"), QStringLiteral("不是这个")},
                         {QStringLiteral("IsCollect"), QStringLiteral("true")}}},
            QStringLiteral("Data"));
        // Held until the overlay has been seen.
        CollectionDirectoryViewController* screen = open(list.held());
        QVERIFY(screen);
        QCOMPARE(screen->NavTitle->text(), QStringLiteral("收藏目录"));
        QVERIFY(screen->hidesBottomBarWhenPushed);
        // The overlay must be visible while the reply is held.
        QTRY_VERIFY(CustomLoading::Loading());
        QVERIFY(m_f->station().waitForHeld(kFavourites));
        m_f->answer(kFavourites, list);
        m_f->station().release();
        QVERIFY(ScreenFixture::waitForRequests());
        QTRY_VERIFY(!CustomLoading::Loading());
        // QList::value gives a default-built entry if nothing was received, so the checks below
        // fail instead of reading past the end.
        const FakeStation::Received sent = m_f->station().requests().value(0);
        QCOMPARE(sent.methodName, kFavourites);
        QCOMPARE(sent.value(QStringLiteral("CustomerID")), Arg(ScreenFixture::kCustomerID));
        QVERIFY(sent.signatureValid);

        QCOMPARE(ListScreenFixture::rowCount(screen->tableView), 2);
        auto* cell = qobject_cast<CatalogViewCell*>(screen->tableView->cellForRowAtIndexPath(IndexPath::forRow(1, 0)));
        QVERIFY(cell);
        QCOMPARE(cell->TitleLab->text(), QStringLiteral("QQ币"));
        // The title label sits at a fixed frame: x 15, y 12, 244 wide, 20 high.
        QCOMPARE(cell->TitleLab->geometry(), QRect(15, 12, 244, 20));
        // A hidden star and no delegate mean a directory row cannot change a favourite.
        QVERIFY(cell->CollectBtn->isHidden());
        QVERIFY(!cell->delegate);
        QVERIFY(!screen->noDataView->isVisibleTo(screen));
        // The table covers the whole screen.
        QCOMPARE(screen->tableView->geometry(), screen->rect());

        // A numeric PID is handed on as its text.
        screen->tableView->tapRowAtIndexPath(IndexPath::forRow(1, 0));
        QVERIFY(ScreenDriver::settle());
        auto* products = qobject_cast<CommodityListViewController*>(m_f->navigation()->topViewController());
        QVERIFY(products);
        QCOMPARE(products->NavTitleStr, QStringLiteral("QQ币"));
        // The numeric PID 31 reaches the product list as the text "31".
        QCOMPARE(products->CategoryID, Arg(QStringLiteral("31")));
        QVERIFY(ScreenFixture::waitForRequests());
        // Back from the products: nothing is asked again.
        m_f->navigation()->popViewController(false);
        QVERIFY(ScreenDriver::settle());
        // One favourites request in total, so returning to this screen does not reload it.
        QCOMPARE(m_f->requestsOf(kFavourites), 1);
    }

    void emptyAndFailed_data() {
        // Adds the table columns and the empty-answer row; the refused and dropped rows expect no
        // empty view, only an alert with the message or the network text.
        ListScreenFixture::addEmptyAnswerRows("no favourites");
        QTest::newRow("refused") << FakeStation::Reply::envelope(QStringLiteral("fail"), QStringLiteral("请先登录"))
                                 << false << QStringLiteral("请先登录");
        QTest::newRow("dropped") << FakeStation::Reply::dropped() << false << ScreenFixture::kNetworkAlert;
    }

    void emptyAndFailed() {
        QFETCH(FakeStation::Reply, reply);
        QFETCH(bool, emptyView);
        QFETCH(QString, alert);
        CollectionDirectoryViewController* screen = open(reply);
        QVERIFY(screen);
        QCOMPARE(ListScreenFixture::emptyViewProblems(screen->noDataView, emptyView, alert,
                                                      QStringLiteral("抱歉,没有找到符合条件的目录!")),
                 QString());
        QCOMPARE(ListScreenFixture::rowCount(screen->tableView), 0);
    }
};

QTEST_MAIN(TestCollectionDirectoryViewController)
#include "TestCollectionDirectoryViewController.moc"
