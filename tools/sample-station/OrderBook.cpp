#include "OrderBook.h"

#include <QJsonArray>

int SampleOrder::isBuycontent() const {
    if (!cards.isEmpty())
        return 2;
    return nameValue.isEmpty() ? 0 : 1;
}

QString SampleOrder::statusText() const {
    if (orderStatus == QLatin1String("1") || orderStatus == QLatin1String("2"))
        return QStringLiteral("交易成功");
    if (orderStatus == QLatin1String("-1") || orderStatus == QLatin1String("3"))
        return QStringLiteral("交易取消");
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
    // Two earlier orders of the sample customer: cards bought, and a game account recharged.
    SampleOrder cards;
    cards.pid = QStringLiteral("8001");
    cards.customerPid = QStringLiteral("100861");
    cards.productPid = QStringLiteral("20001");
    cards.productName = QStringLiteral("网易一卡通 50元");
    cards.productType = QStringLiteral("游戏点卡");
    cards.parvalue = QStringLiteral("50");
    cards.saleOrderNo = QStringLiteral("SO201506100801");
    cards.saleCount = 2;
    cards.payMoney = QStringLiteral("48.50");
    cards.saleMoney = QStringLiteral("97.00");
    cards.saleDate = QStringLiteral("2015-06-10 20:14:03");
    cards.processDate = QStringLiteral("2015-06-10 20:14:05");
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
    recharge.saleOrderNo = QStringLiteral("SO201506110802");
    recharge.payMoney = QStringLiteral("72.00");
    recharge.saleMoney = QStringLiteral("72.00");
    recharge.saleDate = QStringLiteral("2015-06-11 09:02:47");
    recharge.processDate = QStringLiteral("2015-06-11 09:05:12");
    recharge.orderStatus = QStringLiteral("2");
    recharge.nameValue = {{QStringLiteral("充值账号"), QStringLiteral("demo_player@163.com")},
                          {QStringLiteral("游戏区服"), QStringLiteral("电信一区 / 主宰之剑")},
                          {QStringLiteral("到账时长"), QStringLiteral("30天")}};
    orders.append(recharge);
}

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

QString OrderBook::nextSaleOrderNo(const QString& date) {
    return QStringLiteral("SO%1%2").arg(date, QString::number(m_next).rightJustified(4, QLatin1Char('0')));
}
