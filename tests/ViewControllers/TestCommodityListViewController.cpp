#include "ViewControllers/CommodityListViewController.h"

#include "Cells/CommodityViewCell.h"
#include "Lists/ProductRowList.h"
#include "Tools/CustomLoading.h"
#include "Tools/NoDataView.h"
#include "Tools/PagedList.h"
#include "Ui/RefreshControl.h"
#include "Ui/StationText.h"
#include "Ui/TableView.h"
#include "ViewControllers/CommodityBuyViewController.h"
#include "support/AlertDriver.h"
#include "support/FakeWebEngine.h"
#include "support/HostileText.h"
#include "support/ScreenFixture.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {
// A page whose products are named after it: "p2-0", "p2-1", ...
FakeStation::Reply page(const QString& pageIndex, int count) {
    QJsonArray data;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("p%1-%2").arg(pageIndex).arg(i);
        data.append(QJsonObject{{QStringLiteral("PID"), name},
                                {QStringLiteral("ProductName"), name},
                                {QStringLiteral("SalePrice"), QStringLiteral("9.70")},
                                {QStringLiteral("Parvalue"), QStringLiteral("10")},
                                {QStringLiteral("btnBuy"), QStringLiteral("购买")}});
    }
    return FakeStation::Reply::envelope(QStringLiteral("success"), QString(), {{QStringLiteral("Data"), data}});
}

FakeStation::Reply refused(const QString& message) {
    return FakeStation::Reply::envelope(QStringLiteral("fail"), message);
}
} // namespace

// The category product list: its paging, its empty view, its buy button and its frame.
class TestCommodityListViewController : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScreenFixture> m_f;
    // The answers to the next pages asked for, in order; a page asked for without one gets two products.
    QList<FakeStation::Reply> m_pages;

    CommodityListViewController* open(const QSize& screenSize = QSize(320, 568),
                                      const QString& title = QStringLiteral("骏网一卡通")) {
        m_f->station().setResponder([this](const FakeStation::Received& request) {
            if (request.methodName != QLatin1String("apiMobile.Product.GetProduct"))
                return FakeStation::Reply::envelope();
            if (!m_pages.isEmpty())
                return m_pages.takeFirst();
            return page(request.value(QStringLiteral("PageIndex")).value_or(QString()), 2);
        });
        if (!m_f->openWindow(screenSize))
            return nullptr;
        auto* screen = new CommodityListViewController;
        screen->NavTitleStr = title;
        screen->CategoryID = QStringLiteral("104");
        return m_f->push(screen);
    }

    QStringList pagesAsked() const {
        QStringList pages;
        for (const FakeStation::Received& request : m_f->station().requests()) {
            if (request.methodName == QLatin1String("apiMobile.Product.GetProduct"))
                pages.append(request.value(QStringLiteral("PageIndex")).value_or(QStringLiteral("<absent>")));
        }
        return pages;
    }

    // Product names in row order, "+" after an open one, "D" for a detail row.
    static QStringList rows(const CommodityListViewController* screen) {
        QStringList shape;
        for (const QJsonObject& record : screen->DataSource->records()) {
            if (record.value(QStringLiteral("Cell")).toString() != ProductRowList::kMainCell) {
                shape.append(QStringLiteral("D"));
                continue;
            }
            shape.append(record.value(QStringLiteral("ProductName")).toString() +
                         (record.value(QStringLiteral("isAttached")).toBool() ? QStringLiteral("+") : QString()));
        }
        return shape;
    }

    // Waits until the pull's request has been answered and the header and footer are idle again.
    static bool settled(CommodityListViewController* screen) {
        return ScreenFixture::waitForRequests() && QTest::qWaitFor([screen] {
                   return !screen->tableView->isHeaderRefreshing() && !screen->tableView->isFooterRefreshing();
               }) &&
               ScreenDriver::settle();
    }

    static void pullUp(CommodityListViewController* screen) {
        screen->tableView->footerBeginRefreshing();
        QVERIFY(settled(screen));
    }
    static void pullDown(CommodityListViewController* screen) {
        screen->tableView->headerBeginRefreshing();
        QVERIFY(settled(screen));
    }
    static void tap(CommodityListViewController* screen, int row) {
        screen->tableView->tapRowAtIndexPath(IndexPath::forRow(row, 0));
        QVERIFY(ScreenDriver::settle());
    }
    static bool emptyViewShown(CommodityListViewController* screen) { return screen->noDataView->isVisibleTo(screen); }

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<ScreenFixture>();
        m_f->logIn();
        m_pages.clear();
    }
    void cleanup() { m_f.reset(); }

    // The category's name comes from the station: its title shows a line's worth of it.
    void hugeTitleIsCut() {
        const QString title = HostileText::hugeCjk();
        CommodityListViewController* screen = open(QSize(320, 568), title);
        QVERIFY(screen);
        const QString shown = screen->NavTitle->text();
        QVERIFY2(shown.size() <= StationText::kMaxLineLength, qPrintable(QString::number(shown.size())));
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QVERIFY(title.startsWith(shown.chopped(1)));
        QCOMPARE(screen->NavTitleStr, title);
        QVERIFY(settled(screen));
    }

    void opensWithPageOneUnderTheHeader() {
        m_pages = {page(QStringLiteral("1"), 2).held()};
        CommodityListViewController* screen = open();
        QVERIFY(screen);
        QCOMPARE(screen->NavTitle->text(), QStringLiteral("骏网一卡通"));
        QVERIFY(screen->hidesBottomBarWhenPushed);
        QVERIFY(screen->tableView->isHeaderRefreshing());
        QVERIFY(screen->tableView->footer());
        QVERIFY(!CustomLoading::Loading());
        QVERIFY(m_f->station().waitForHeld());
        m_f->station().release();
        QVERIFY(settled(screen));
        QCOMPARE(rows(screen), (QStringList{"p1-0", "p1-1"}));
        QVERIFY(!emptyViewShown(screen));

        const FakeStation::Received sent = m_f->station().requests().value(0);
        QCOMPARE(sent.methodName, QStringLiteral("apiMobile.Product.GetProduct"));
        QCOMPARE(sent.value(QStringLiteral("CustomerID")), Arg(ScreenFixture::kCustomerID));
        QCOMPARE(sent.value(QStringLiteral("CategoryID")), Arg(QStringLiteral("104")));
        QCOMPARE(sent.value(QStringLiteral("PageIndex")), Arg(QStringLiteral("1")));
        QVERIFY(sent.signatureValid);
        QCOMPARE(m_f->station().requests().size(), 1);
    }

    // Pages go as "1", "2", ...; only a successful page uses its number, an empty one too; page 1 replaces.
    void pagingScript() {
        CommodityListViewController* screen = open();
        QVERIFY(screen);
        QVERIFY(settled(screen));
        pullUp(screen);
        QCOMPARE(rows(screen), (QStringList{"p1-0", "p1-1", "p2-0", "p2-1"}));

        tap(screen, 1); // an open row stays open below the next page
        pullUp(screen);
        QCOMPARE(rows(screen), (QStringList{"p1-0", "p1-1+", "D", "p2-0", "p2-1", "p3-0", "p3-1"}));
        QCOMPARE(screen->tableView->numberOfRowsInSection(0), 7);

        m_pages = {refused(QStringLiteral("查询太频繁")), FakeStation::Reply::raw("oops", "text/html", 500)};
        pullUp(screen); // refused: page 4 is asked for again
        QVERIFY(AlertDriver::alertWithMessage(QStringLiteral("查询太频繁")));
        QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("确定")));
        pullUp(screen); // the connection drops: again
        QVERIFY(AlertDriver::alertWithMessage(ScreenFixture::kNetworkAlert));
        QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("确定")));
        QCOMPARE(rows(screen).size(), 7);

        m_pages = {page(QStringLiteral("4"), 0)};
        pullUp(screen); // past the last page: nothing appended, and the next pull-up asks for page 5
        pullUp(screen);
        QCOMPARE(rows(screen), (QStringList{"p1-0", "p1-1+", "D", "p2-0", "p2-1", "p3-0", "p3-1", "p5-0", "p5-1"}));
        QCOMPARE(pagesAsked(), (QStringList{"1", "2", "3", "4", "4", "4", "5"}));

        pullDown(screen); // page 1 again: its rows only, all closed
        QCOMPARE(rows(screen), (QStringList{"p1-0", "p1-1"}));
        QCOMPARE(screen->tableView->numberOfRowsInSection(0), 2);
        pullUp(screen);
        QCOMPARE(pagesAsked().mid(7), (QStringList{"1", "2"}));
        QVERIFY(!emptyViewShown(screen));
    }

    // A page 1 started again drops the answer of the one before it; a pull-up waits for page 1.
    void stalePageOneAndEarlyPullUp() {
        m_pages = {page(QStringLiteral("old"), 3).held(), page(QStringLiteral("new"), 1)};
        CommodityListViewController* screen = open();
        QVERIFY(screen);
        screen->tableView->footerBeginRefreshing(); // while page 1 loads: ignored
        QVERIFY(!screen->tableView->isFooterRefreshing());
        QVERIFY(m_f->station().waitForHeld());
        screen->pagedList->reload(); // the list loaded again while the first answer is on its way
        QTRY_COMPARE(rows(screen), QStringList{"pnew-0"});
        m_f->station().release(); // the first answer comes last
        QVERIFY(settled(screen));
        QCOMPARE(rows(screen), QStringList{"pnew-0"});
        QCOMPARE(pagesAsked(), (QStringList{"1", "1"}));
    }

    void emptyViewRules() {
        m_pages = {page(QStringLiteral("1"), 0)};
        CommodityListViewController* screen = open();
        QVERIFY(screen);
        QVERIFY(settled(screen));
        QVERIFY(emptyViewShown(screen));
        QCOMPARE(screen->noDataView->Lab_1->text(), CommodityListViewController::kEmptyText);
        QCOMPARE(screen->noDataView->imageName(), QStringLiteral("NoDataViewImage_2"));
        // The empty view is drawn over the white table, whatever the table holds (clicks go through it).
        const QObjectList order = screen->children();
        QVERIFY(order.indexOf(screen->noDataView) > order.indexOf(screen->tableView));

        pullUp(screen); // a later page brings products: the empty view stays until a page 1 has some
        QCOMPARE(rows(screen), (QStringList{"p2-0", "p2-1"}));
        QVERIFY(emptyViewShown(screen));
        m_pages = {refused(QStringLiteral("系统维护中"))};
        pullDown(screen);
        QVERIFY(AlertDriver::alertWithMessage(QStringLiteral("系统维护中")));
        QVERIFY(emptyViewShown(screen));
        QCOMPARE(rows(screen).size(), 2);
        pullDown(screen);
        QVERIFY(!emptyViewShown(screen));
        QCOMPARE(rows(screen), (QStringList{"p1-0", "p1-1"}));
    }

    void failedFirstPageLeavesTheScreen() {
        m_pages = {refused(QStringLiteral("目录不存在"))};
        CommodityListViewController* screen = open();
        QVERIFY(screen);
        QVERIFY(settled(screen));
        QVERIFY(AlertDriver::alertWithMessage(QStringLiteral("目录不存在")));
        QVERIFY(!emptyViewShown(screen));
        QCOMPARE(rows(screen), QStringList());
        QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("确定")));
        m_pages = {FakeStation::Reply::raw("oops", "text/html", 500)};
        pullDown(screen);
        QVERIFY(AlertDriver::alertWithMessage(ScreenFixture::kNetworkAlert));
        QVERIFY(!emptyViewShown(screen));
        // Page 1 never came: a pull-up has no page to follow.
        pullUp(screen);
        QCOMPARE(pagesAsked(), (QStringList{"1", "1"}));
    }

    // The buy button of a row below an open detail row pushes the purchase screen for that row's product.
    void buyOpensThePurchaseScreen() {
        FakeWebEngine engine;
        CommodityListViewController* screen = open();
        QVERIFY(screen);
        QVERIFY(settled(screen));
        tap(screen, 0);
        auto* cell =
            qobject_cast<CommodityViewCell*>(screen->tableView->cellForRowAtIndexPath(IndexPath::forRow(2, 0)));
        QVERIFY(cell);
        QCOMPARE(cell->TitleLab->text(), QStringLiteral("p1-1"));
        QTest::mouseClick(cell->BuyBtn, Qt::LeftButton);
        QVERIFY(ScreenDriver::settle());
        auto* buy = qobject_cast<CommodityBuyViewController*>(m_f->navigation()->topViewController());
        QVERIFY(buy);
        QCOMPARE(buy->ProductID, Arg(QStringLiteral("p1-1")));
        QVERIFY(buy->hidesBottomBarWhenPushed);
        // Back on the list, it hides the tab bar still and its rows are as they were.
        m_f->navigation()->popViewController(false);
        QVERIFY(ScreenDriver::settle());
        QVERIFY(screen->hidesBottomBarWhenPushed);
        QCOMPARE(rows(screen), (QStringList{"p1-0+", "D", "p1-1"}));
    }

    void tableFrame_data() {
        QTest::addColumn<QSize>("screenSize");
        QTest::addColumn<int>("height");
        QTest::newRow("tall phone") << QSize(320, 568) << 504;
        QTest::newRow("short phone") << QSize(320, 480) << 416;
        QTest::newRow("taller screen") << QSize(320, 600) << 504;
    }

    void tableFrame() {
        QFETCH(QSize, screenSize);
        QFETCH(int, height);
        CommodityListViewController* screen = open(screenSize);
        QVERIFY(screen);
        QVERIFY(settled(screen));
        QCOMPARE(screen->tableView->geometry(), QRect(0, 0, screenSize.width(), height));
    }

    void scrollStepPaintsOnlyTheRowsComingIntoView() {
        // What is drawn moves with the content; only the rows under the strip that came into view are painted again
        // (a list that repainted every row in view would cost ten times as much per step).
        m_pages = {page(QStringLiteral("1"), 20)};
        CommodityListViewController* screen = open();
        QVERIFY(screen);
        QVERIFY(settled(screen));
        QCoreApplication::processEvents();
        struct RowPaints : QObject {
            int count = 0;
            bool eventFilter(QObject* watched, QEvent* event) override {
                if (event->type() == QEvent::Paint && qobject_cast<CommodityViewCell*>(watched))
                    ++count;
                return false;
            }
        } paints;
        qApp->installEventFilter(&paints);
        for (int step = 1; step <= 5; ++step) {
            screen->tableView->setContentOffset(step * 7);
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        qApp->removeEventFilter(&paints);
        QVERIFY2(paints.count > 0 && paints.count <= 2 * 5, qPrintable(QString::number(paints.count)));
    }
};

QTEST_MAIN(TestCommodityListViewController)
#include "TestCommodityListViewController.moc"
