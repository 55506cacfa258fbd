/*
 * Holds the station's orders in one shared book. At construction it is seeded with two hand-made
 * orders of the sample customer and a generated history, all dated relative to the current time.
 * SampleOrder builds an order's detail record, derives IsBuycontent from whether the order has
 * cards or name-value lines, and maps the status code to display text. find() looks an order up by
 * customer and order id together. nextSaleOrderNo() reads the counter without advancing it, and
 * nextOrderPid() returns the counter and then advances it, so calling nextSaleOrderNo() first
 * gives a sale number that ends in the new order's id.
 */
#include "OrderBook.h"

#include "SampleRecords.h"

#include <QDateTime>
#include <QJsonArray>

// Returns 2 when the order has cards, else 1 when it has name-value lines, else 0. Cards take
// precedence when both are set.
int SampleOrder::isBuycontent() const {
    if (!cards.isEmpty())
        return 2;
    return nameValue.isEmpty() ? 0 : 1;
}

// Codes 1 and 2 read as success, -1 and 3 as cancelled, and 5 as waiting. Any other code,
// including 0 or an empty one, reads as still recharging.
QString SampleOrder::statusText() const {
    if (orderStatus == QLatin1String("1") || orderStatus == QLatin1String("2"))
        return QStringLiteral("交易成功");
    if (orderStatus == QLatin1String("-1") || orderStatus == QLatin1String("3"))
        return QStringLiteral("交易取消");
    if (orderStatus == QLatin1String("5"))
        return QStringLiteral("等待处理");
    return QStringLiteral("正在充值");
}

QJsonObject SampleOrder::detailRecord() const {
    return {{QStringLiteral("PID"), pid},
            {QStringLiteral("ProductName"), productName},
            {QStringLiteral("ProductType"), productType},
            {QStringLiteral("Parvalue"), parvalue},
            {QStringLiteral("SaleOrderNO"), saleOrderNo},
            {QStringLiteral("SaleCount"), saleCount},
            {QStringLiteral("PayMoney"), payMoney},
            {QStringLiteral("SaleMoney"), saleMoney},
            {QStringLiteral("SaleDate"), saleDate},
            {QStringLiteral("ProcessDate"), processDate},
            {QStringLiteral("IsBuycontent"), isBuycontent()}};
}

OrderBook& OrderBook::shared() {
    static OrderBook book;
    return book;
}

OrderBook::OrderBook() {
    // Two earlier orders of the sample customer: cards bought yesterday, and a game account recharged five days ago,
    // so that the order records list them.
    const QDateTime now = QDateTime::currentDateTime();
    const QString kDateTime = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    // Going back 30 hours puts the order at least one calendar day back, and two days back when
    // the current time is before 06:00.
    const QDateTime cardsSold = now.addSecs(-30 * 3600);
    const QDateTime rechargeSold = now.addDays(-5);
    SampleOrder cards;
    cards.pid = QStringLiteral("8001");
    cards.customerPid = QStringLiteral("100861");
    cards.productPid = QStringLiteral("20001");
    cards.productName = QStringLiteral("网易一卡通 50元");
    cards.productType = QStringLiteral("游戏点卡");
    cards.parvalue = QStringLiteral("50");
    // The sale number is SO, then the sale date as yyyyMMdd, then the order id 8001.
    cards.saleOrderNo = QStringLiteral("SO%1%2").arg(cardsSold.toString(QStringLiteral("yyyyMMdd")), cards.pid);
    cards.saleCount = 2;
    // PayMoney is the unit price 48.50, and SaleMoney is the total for a count of two, 97.00.
    cards.payMoney = QStringLiteral("48.50");
    cards.saleMoney = QStringLiteral("97.00");
    cards.saleDate = cardsSold.toString(kDateTime);
    cards.processDate = cardsSold.addSecs(2).toString(kDateTime);
    cards.orderStatus = QStringLiteral("1");
    cards.cards = {{QStringLiteral("1506100801000231"), QStringLiteral("7392-1846-2250-6618")},
                   {QStringLiteral("1506100801000232"), QStringLiteral("5120-9937-4418-0371")}};
    orders.append(cards);

    SampleOrder recharge;
    recharge.pid = QStringLiteral("8002");
    recharge.customerPid = QStringLiteral("100861");
    recharge.productPid = QStringLiteral("20002");
    recharge.productName = QStringLiteral("魔兽世界 30天时长直充");
    recharge.productType = QStringLiteral("游戏直充");
    recharge.parvalue = QStringLiteral("75");
    recharge.saleOrderNo =
        QStringLiteral("SO%1%2").arg(rechargeSold.toString(QStringLiteral("yyyyMMdd")), recharge.pid);
    recharge.payMoney = QStringLiteral("72.00");
    recharge.saleMoney = QStringLiteral("72.00");
    recharge.saleDate = rechargeSold.toString(kDateTime);
    recharge.processDate = rechargeSold.addSecs(145).toString(kDateTime);
    recharge.orderStatus = QStringLiteral("2");
    recharge.nameValue = {{QStringLiteral("充值账号"), QStringLiteral("demo_player@163.com")},
                          {QStringLiteral("游戏区服"), QStringLiteral("电信一区 / 主宰之剑")},
                          {QStringLiteral("到账时长"), QStringLiteral("30天")}};
    orders.append(recharge);

    // Enough for several pages of order records, in every status.
    orders.append(SampleRecords::orderHistory(now));
}

// An order is found only together with its own customer's id; if either id differs, the result is
// nullptr. The pointer points into orders and must not be kept after orders grows.
SampleOrder* OrderBook::find(const QString& customerPid, const QString& orderPid) {
    for (SampleOrder& order : orders) {
        if (order.customerPid == customerPid && order.pid == orderPid)
            return &order;
    }
    return nullptr;
}

QString OrderBook::nextOrderPid() {
    return QString::number(m_next++);
}

// The counter is padded to at least four digits, so counter 12 gives SO, the date, then 0012.
// Longer counters are not cut.
QString OrderBook::nextSaleOrderNo(const QString& date) {
    return QStringLiteral("SO%1%2").arg(date, QString::number(m_next).rightJustified(4, QLatin1Char('0')));
}
