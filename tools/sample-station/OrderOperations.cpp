// The operations of the order screens: an order's detail with its recharge data or its cards.
//
// By hand: the sample customer has the orders 8001 (two cards) and 8002 (a recharged game account); every purchase
// adds one.
#include "OrderBook.h"
#include "SampleStation.h"

#include <QJsonArray>

SAMPLE_OPERATION("apiMobile.SaleOrder.OrderDetail", true, [](SampleStation& station, const StationRequest& request) {
    SampleCustomer* customer = station.customerOf(request);
    if (!customer)
        return SampleStation::failure(QStringLiteral("用户未登录"), QStringLiteral("not_login"));
    const SampleOrder* order = OrderBook::shared().find(customer->pid, request.value(QStringLiteral("TradeID")));
    if (!order)
        return SampleStation::failure(QStringLiteral("订单不存在"));
    QJsonObject answer = SampleStation::success({order->detailRecord()}, QStringLiteral("OrderDetail"));
    QJsonArray nameValue;
    for (const auto& [name, value] : order->nameValue)
        nameValue.append(QJsonObject{{QStringLiteral("Name"), name}, {QStringLiteral("Value"), value}});
    QJsonArray cards;
    for (const auto& [number, password] : order->cards)
        cards.append(QJsonObject{{QStringLiteral("CardNo"), number}, {QStringLiteral("CardPassword"), password}});
    answer.insert(QStringLiteral("NameValue"), nameValue);
    answer.insert(QStringLiteral("DataCard"), cards);
    return answer;
});
