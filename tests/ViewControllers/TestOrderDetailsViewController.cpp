/*
 * Drives the order-details screen against a fake station and checks what it shows and sends. It
 * covers the header set from the opener's status before any answer arrives, the detail request,
 * the sections and rows built from the answered order for each content kind, and the empty state
 * after a refusal, a transport failure or an answer without a record. Each test gets a fresh
 * logged-in ScreenFixture in init, queues the station's reply, and only then calls open. It then
 * reads the screen through rowText, which scrolls a row into view before reading it, and
 * headerTitle, which builds a header view and reads its title.
 */
#include "ViewControllers/OrderDetailsViewController.h"

#include "Cells/OrderDetailsCell.h"
#include "Tools/Images.h"
#include "Tools/NoDataView.h"
#include "Ui/TableView.h"
#include "Ui/TableViewCell.h"
#include "support/AlertDriver.h"
#include "support/ScreenFixture.h"

#include <QJsonArray>
#include <QLabel>
#include <QTest>

#include <memory>

namespace {
// Order record that each content test copies and extends with IsBuycontent; its fields feed the
// expected product and order rows, e.g. Parvalue 50 becomes the row ending in :50 and PayMoney
// 48.5 the unit-price row, so numbers and strings alike must reach the screen as text.
const QJsonObject kOrder{
    {QStringLiteral("ProductName"), QStringLiteral("网易一卡通 50元")},
    {QStringLiteral("ProductType"), QStringLiteral("游戏点卡")},
    {QStringLiteral("Parvalue"), 50},
    {QStringLiteral("SaleOrderNO"), QStringLiteral("SO201506120001")},
    {QStringLiteral("SaleCount"), QStringLiteral("2")},
    {QStringLiteral("PayMoney"), 48.5},
    {QStringLiteral("SaleMoney"), QStringLiteral("97.00")},
    {QStringLiteral("SaleDate"), QStringLiteral("2015-06-12 09:40:11")},
    {QStringLiteral("ProcessDate"), QStringLiteral("2015-06-12 09:40:13")},
};

// Turns a label's pixmap into a QImage so it can be compared pixel for pixel with a named image.
QImage imageOf(const QLabel* label) {
    return label->pixmap().toImage();
}
} // namespace

class TestOrderDetailsViewController : public QObject {
    Q_OBJECT

private:
    // Recreated in init and reset in cleanup, so no queued reply, request or pushed screen carries
    // over between test functions or data rows.
    std::unique_ptr<ScreenFixture> m_f;

    // OrderID and Status are set before the push, so both the header and the first request can use
    // them at once; any station reply must already be enqueued when this is called.
    OrderDetailsViewController* open(const QString& status = QStringLiteral("交易成功")) {
        auto* screen = new OrderDetailsViewController;
        screen->OrderID = QStringLiteral("778899");
        screen->Status = status;
        return m_f->push(screen);
    }

    // The text of a row as the user sees it (without the marks that isolate the station's texts), scrolled into view
    // first.
    static QString rowText(OrderDetailsViewController* screen, int section, int row) {
        const IndexPath path = IndexPath::forRow(row, section);
        // Scrolling first makes the table create a cell for the row; if none comes back the text
        // <no cell> makes the comparison fail with a readable value.
        screen->tableView->scrollToRowAtIndexPath(path, TableView::ScrollPosition::Middle, false);
        TableViewCell* cell = screen->tableView->cellForRowAtIndexPath(path);
        if (!cell)
            return QStringLiteral("<no cell>");
        // Rows built as OrderDetailsCell join their two labels with '|', which is how expected
        // card rows such as 卡号|密码 are written.
        if (auto* card = qobject_cast<OrderDetailsCell*>(cell))
            return card->Lab_1->text() + QLatin1Char('|') + card->Lab_2->text();
        return cell->textLabel()->text().remove(QChar(0x2068)).remove(QChar(0x2069));
    }

    // The header comes straight from the delegate method and is not placed in any layout, so the
    // test deletes it once its sectionTitle label has been read.
    static QString headerTitle(OrderDetailsViewController* screen, int section) {
        QWidget* header = screen->viewForHeaderInSection(screen->tableView, section);
        const QString title = header->findChild<QLabel*>(QStringLiteral("sectionTitle"))->text();
        delete header;
        return title;
    }

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<ScreenFixture>();
        m_f->logIn();
    }
    void cleanup() { m_f.reset(); }

    // Four known statuses map to their images; any other text, including a known status with a
    // leading space, gets neither image nor label text, so matching is exact.
    void headerFollowsTheStatusBeforeTheAnswer_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("image");
        QTest::newRow("success") << "交易成功"
                                 << "RechargeResultsImage_1";
        QTest::newRow("cancelled") << "交易取消"
                                   << "RechargeResultsImage_2";
        QTest::newRow("recharging") << "正在充值"
                                    << "RechargeResultsImage_3";
        QTest::newRow("waiting") << "等待处理"
                                 << "RechargeResultsImage_4";
        QTest::newRow("other text") << "已退款"
                                    << "";
        QTest::newRow("padded") << " 交易成功"
                                << "";
    }

    void headerFollowsTheStatusBeforeTheAnswer() {
        QFETCH(QString, status);
        QFETCH(QString, image);
        // The reply is held until release(), so the checks below see the screen while the request
        // is still open.
        m_f->station().enqueue(FakeStation::Reply::envelope().held());
        OrderDetailsViewController* screen = open(status);
        QCOMPARE(screen->NavTitle->text(), QStringLiteral("订单明细"));
        // Shown at once, while the order is still on its way; the list has no sections yet.
        QVERIFY(!ScreenFixture::noRequestInFlight());
        // The label shows the status only when an image matches it; for unknown or padded statuses
        // both label and image stay empty.
        QCOMPARE(screen->StatusLab->text(), image.isEmpty() ? QString() : status);
        if (image.isEmpty())
            QVERIFY(screen->StatusImage->pixmap().isNull());
        else
            QCOMPARE(imageOf(screen->StatusImage), Images::named(image).toImage());
        QCOMPARE(screen->tableView->numberOfSections(), 0);

        // waitForHeld confirms the request reached the station; exactly one request is expected
        // before it is let through.
        QVERIFY(m_f->station().waitForHeld());
        QCOMPARE(m_f->station().requests().size(), 1);
        m_f->station().release();
        const FakeStation::Received request = m_f->station().lastRequest();
        // The request names the detail method, passes the logged-in customer and the opener's
        // OrderID as TradeID, and must carry a valid signature.
        QCOMPARE(request.methodName, QStringLiteral("apiMobile.SaleOrder.OrderDetail"));
        QCOMPARE(request.value(QStringLiteral("CustomerID")), Arg(ScreenFixture::kCustomerID));
        QCOMPARE(request.value(QStringLiteral("TradeID")), Arg(QStringLiteral("778899")));
        QVERIFY(request.signatureValid);
    }

    // IsBuycontent picks the third section: 1 in any form (number, "1", true) adds the name-value
    // section, 2 adds the card section, 0, false or a missing field give only two sections, and an
    // unknown value such as 7 adds a third section with an empty title and no rows.
    void sectionsByContentKind_data() {
        QTest::addColumn<QJsonValue>("isBuycontent");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("content");
        const QStringList two{"商品信息", "订单信息"};
        QTest::newRow("plain order") << QJsonValue(0) << two << QStringList();
        QTest::newRow("missing kind") << QJsonValue(QJsonValue::Undefined) << two << QStringList();
        QTest::newRow("recharge data") << QJsonValue(1) << QStringList(two + QStringList{"充值信息"})
                                       << QStringList{"充值账号:13800138000", "到账金额:100", "备注:"};
        QTest::newRow("recharge data as text") << QJsonValue("1") << QStringList(two + QStringList{"充值信息"})
                                               << QStringList{"充值账号:13800138000", "到账金额:100", "备注:"};
        QTest::newRow("recharge data as true") << QJsonValue(true) << QStringList(two + QStringList{"充值信息"})
                                               << QStringList{"充值账号:13800138000", "到账金额:100", "备注:"};
        QTest::newRow("plain order as false") << QJsonValue(false) << two << QStringList();
        // The card section starts with a title row; the second card's number is a JSON number yet
        // must show as 1100223345, and its password must keep %1 and the tags literally.
        QTest::newRow("cards") << QJsonValue(2) << QStringList(two + QStringList{"卡密信息"})
                               << QStringList{"卡号|密码", "1100223344|8877-6655", "1100223345|%1 <b>x</b>"};
        QTest::newRow("unknown kind") << QJsonValue(7) << QStringList(two + QStringList{""}) << QStringList();
    }

    void sectionsByContentKind() {
        QFETCH(QJsonValue, isBuycontent);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, content);
        QJsonObject order = kOrder;
        // Undefined means the field is left out of the order entirely, not set to null.
        if (!isBuycontent.isUndefined())
            order.insert(QStringLiteral("IsBuycontent"), isBuycontent);
        // The value 100 is a number, and the last record has no Value, so its row ends right after
        // the colon.
        const QJsonArray nameValue{
            QJsonObject{{QStringLiteral("Name"), QStringLiteral("充值账号")}, {QStringLiteral("Value"), "13800138000"}},
            QJsonObject{{QStringLiteral("Name"), QStringLiteral("到账金额")}, {QStringLiteral("Value"), 100}},
            7, // an item that is not a record would be a blank row: left out, here and among the cards
            QJsonObject{{QStringLiteral("Name"), QStringLiteral("备注")}},
        };
        // Only the two objects become rows; the string and the empty array are skipped, as the
        // expected content shows.
        const QJsonArray cards{
            QJsonObject{{QStringLiteral("CardNo"), "1100223344"}, {QStringLiteral("CardPassword"), "8877-6655"}},
            QStringLiteral("卡"),
            QJsonArray{},
            QJsonObject{{QStringLiteral("CardNo"), 1100223345}, {QStringLiteral("CardPassword"), "%1 <b>x</b>"}},
        };
        m_f->station().enqueue(FakeStation::Reply::envelope(QStringLiteral("success"), QString(),
                                                            {{QStringLiteral("OrderDetail"), QJsonArray{order}},
                                                             {QStringLiteral("NameValue"), nameValue},
                                                             {QStringLiteral("DataCard"), cards}}));
        OrderDetailsViewController* screen = open();
        // QTRY_COMPARE polls until the answer has been applied; the section count changing from 0
        // is the sign that the table was rebuilt.
        QTRY_COMPARE(screen->tableView->numberOfSections(), int(titles.size()));
        for (int section = 0; section < titles.size(); ++section)
            QCOMPARE(headerTitle(screen, section), titles.at(section));

        const QStringList product{"商品名称:网易一卡通 50元", "商品类型:游戏点卡", "商品面值:50"};
        const QStringList orderRows{"订单号:SO201506120001",
                                    "购买数量:2",
                                    "购买单价:48.5",
                                    "购买总价:97.00",
                                    "购买时间:2015-06-12 09:40:11",
                                    "处理时间:2015-06-12 09:40:13"};
        // The product and order sections keep 3 and 6 rows whatever the content kind.
        QCOMPARE(screen->tableView->numberOfRowsInSection(0), 3);
        QCOMPARE(screen->tableView->numberOfRowsInSection(1), 6);
        for (int row = 0; row < product.size(); ++row)
            QCOMPARE(rowText(screen, 0, row), product.at(row));
        for (int row = 0; row < orderRows.size(); ++row)
            QCOMPARE(rowText(screen, 1, row), orderRows.at(row));
        // The third section is checked only for kinds that add one; for the unknown kind content
        // is empty, so it must have zero rows.
        if (titles.size() == 3) {
            QCOMPARE(screen->tableView->numberOfRowsInSection(2), int(content.size()));
            for (int row = 0; row < content.size(); ++row)
                QCOMPARE(rowText(screen, 2, row), content.at(row));
        }
        // With an order present, the no-data view stays hidden.
        QVERIFY(screen->noDataView->isHidden());
    }

    // A card record with only a number still yields a row; the title row gets its own background
    // while card rows keep the cell default.
    void cardTitleRowStandsOut() {
        QJsonObject order = kOrder;
        order.insert(QStringLiteral("IsBuycontent"), 2);
        m_f->station().enqueue(FakeStation::Reply::envelope(
            QStringLiteral("success"), QString(),
            {{QStringLiteral("OrderDetail"), QJsonArray{order}},
             {QStringLiteral("DataCard"), QJsonArray{QJsonObject{{QStringLiteral("CardNo"), "1"}}}}}));
        OrderDetailsViewController* screen = open();
        QTRY_COMPARE(screen->tableView->numberOfSections(), 3);
        QCOMPARE(screen->tableView->numberOfRowsInSection(2), 2);
        QCOMPARE(rowText(screen, 2, 0), QStringLiteral("卡号|密码"));
        auto* title =
            qobject_cast<OrderDetailsCell*>(screen->tableView->cellForRowAtIndexPath(IndexPath::forRow(0, 2)));
        auto* card = qobject_cast<OrderDetailsCell*>(screen->tableView->cellForRowAtIndexPath(IndexPath::forRow(1, 2)));
        QVERIFY(title && card);
        QCOMPARE(title->backgroundColor(), QColor(254, 255, 246));
        QCOMPARE(card->backgroundColor(), OrderDetailsCell::defaultBackground());
        // Card texts are plain text, so markup in a password is shown and not rendered.
        QCOMPARE(card->Lab_2->textFormat(), Qt::PlainText);
    }

    // With kind "2" given as text and no DataCard key at all, the card section still appears,
    // holding only its title row.
    void emptyCardListKeepsTheTitleRow() {
        QJsonObject order = kOrder;
        order.insert(QStringLiteral("IsBuycontent"), QStringLiteral("2"));
        m_f->station().enqueue(FakeStation::Reply::envelope(QStringLiteral("success"), QString(),
                                                            {{QStringLiteral("OrderDetail"), QJsonArray{order}}}));
        OrderDetailsViewController* screen = open();
        QTRY_COMPARE(screen->tableView->numberOfSections(), 3);
        QCOMPARE(screen->tableView->numberOfRowsInSection(2), 1);
        QCOMPARE(rowText(screen, 2, 0), QStringLiteral("卡号|密码"));
    }

    void noOrderMeansNoSections_data() {
        QTest::addColumn<int>("kind"); // 0 refused, 1 transport failure, 2 success without a record
        QTest::newRow("refused") << 0;
        QTest::newRow("transport failure") << 1;
        QTest::newRow("success without a record") << 2;
    }

    void noOrderMeansNoSections() {
        QFETCH(int, kind);
        if (kind == 0)
            m_f->station().enqueue(FakeStation::Reply::envelope(QStringLiteral("fail"), QStringLiteral("订单不存在")));
        else if (kind == 1)
            m_f->station().enqueue(FakeStation::Reply::raw("oops", "text/html", 500));
        else
            m_f->station().enqueue(FakeStation::Reply::envelope(QStringLiteral("success"), QStringLiteral("操作成功"),
                                                                {{QStringLiteral("OrderDetail"), QJsonArray()}}));
        OrderDetailsViewController* screen = open(QStringLiteral("正在充值"));
        QVERIFY(ScreenFixture::waitForRequests());
        // A refusal shows the station's own message and a transport failure the fixture's network
        // alert; a success without a record shows no alert and the no-data view instead.
        const QString alert = kind == 0 ? QStringLiteral("订单不存在") : ScreenFixture::kNetworkAlert;
        if (kind < 2)
            QVERIFY(AlertDriver::waitForAlert(alert));
        else
            QCOMPARE(AlertDriver::visibleCount(), 0);
        QCOMPARE(screen->tableView->numberOfSections(), 0);
        // OrderDetail stays null when no record arrived, and the list keeps zero sections.
        QVERIFY(!screen->OrderDetail);
        QCOMPARE(screen->noDataView->isVisible(), kind == 2);
        // The header stays as the opener's status made it.
        QCOMPARE(screen->StatusLab->text(), QStringLiteral("正在充值"));
    }
};

QTEST_MAIN(TestOrderDetailsViewController)
#include "TestOrderDetailsViewController.moc"
