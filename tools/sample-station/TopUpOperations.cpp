// The operations of the phone top-up: a number's attribution with the face values that can be bought for it, and the
// recharge itself, with the trade password when the customer has it switched on.
//
// By hand: 13800138000 (30, 50, 100, 200, 300 and 500 元), 18912345678 (its face values end in ",", so the picker
// has an empty last row) and 13512345678 (a number the station does not know). The face value chooses how the
// recharge ends: 30 成功, 50 充值中, 100 稍后成功, 200 失败, 300 稍后失败, 500 a status this client does not know.
#include "OrderBook.h"
#include "SampleStation.h"

#include <QDateTime>

namespace {
struct SampleMobile {
    const char* number;
    const char* attribution;
    const char* parvalues;
};

const SampleMobile kMobiles[] = {
    {"13800138000", "广东 深圳 移动", "30,50,100,200,300,500"},
    {"18912345678", "江苏 南京 电信 (面值列表以逗号结尾)", "50,100,"},
};

QJsonObject noCustomer() {
    return SampleStation::failure(QStringLiteral("用户未登录"), QStringLiteral("not_login"));
}

const SampleMobile* findMobile(const QString& number) {
    for (const SampleMobile& mobile : kMobiles) {
        if (number == QLatin1String(mobile.number))
            return &mobile;
    }
    return nullptr;
}

// The outcome a face value stands for; "7" is a status the client has never heard of.
QString outcomeOf(const QString& parvalue) {
    static const QHash<QString, QString> kOutcomes = {
        {QStringLiteral("30"), QStringLiteral("1")},  {QStringLiteral("50"), QStringLiteral("0")},
        {QStringLiteral("100"), QStringLiteral("2")}, {QStringLiteral("200"), QStringLiteral("-1")},
        {QStringLiteral("300"), QStringLiteral("3")}, {QStringLiteral("500"), QStringLiteral("7")},
    };
    return kOutcomes.value(parvalue, QStringLiteral("1"));
}

QString statusMessage(const QString& status, const QString& number, const QString& parvalue) {
    if (status == QLatin1String("1"))
        return QStringLiteral("号码 %1 已成功充值 %2 元话费，请留意运营商的到账短信。").arg(number, parvalue);
    if (status == QLatin1String("2"))
        return QStringLiteral("充值已处理完成，话费预计在 10 分钟内到账。");
    if (status == QLatin1String("-1"))
        return QStringLiteral("运营商暂时无法为该号码充值，货款已退回您的账户。");
    if (status == QLatin1String("3"))
        return QStringLiteral("充值处理失败，货款已退回您的账户，请稍后再试。");
    if (status == QLatin1String("0"))
        return QStringLiteral("充值订单已提交，正在处理，请稍后在订单记录中查看结果。");
    return QStringLiteral("订单状态待确认，请稍后在订单记录中查看。");
}
} // namespace

SAMPLE_OPERATION("apiMobile.Product.MobileAttribution", true,
                 [](SampleStation& station, const StationRequest& request) {
                     if (!station.customerOf(request))
                         return noCustomer();
                     const SampleMobile* mobile = findMobile(request.value(QStringLiteral("MobilePhone")));
                     if (!mobile)
                         return SampleStation::failure(QStringLiteral("未查询到该号码的归属地，暂不支持充值"));
                     return SampleStation::success(
                         {QJsonObject{{QStringLiteral("PName"), QString::fromUtf8(mobile->attribution)},
                                      {QStringLiteral("Parvalue"), QString::fromUtf8(mobile->parvalues)}}});
                 });

SAMPLE_OPERATION("apiMobile.Product.MobileRecharge", true, [](SampleStation& station, const StationRequest& request) {
    SampleCustomer* customer = station.customerOf(request);
    if (!customer)
        return noCustomer();
    const QString number = request.value(QStringLiteral("MobilePhone"));
    const SampleMobile* mobile = findMobile(number);
    if (!mobile)
        return SampleStation::failure(QStringLiteral("该号码暂不支持充值"));
    const QString parvalue = request.value(QStringLiteral("ParValue"));
    const QStringList offered = QString::fromUtf8(mobile->parvalues).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (!offered.contains(parvalue))
        return SampleStation::failure(QStringLiteral("该号码不支持 %1 元面值").arg(parvalue));
    if (customer->tradePasswordOn && request.value(QStringLiteral("TradePwd")) != customer->tradePassword)
        return SampleStation::failure(QStringLiteral("交易密码错误"));

    const QString status = outcomeOf(parvalue);
    OrderBook& book = OrderBook::shared();
    const QDateTime now = QDateTime::currentDateTime();
    SampleOrder order;
    order.saleOrderNo = book.nextSaleOrderNo(now.toString(QStringLiteral("yyyyMMdd")));
    order.pid = book.nextOrderPid();
    order.customerPid = customer->pid;
    order.productPid = QStringLiteral("30001");
    order.productName = QStringLiteral("手机话费充值 %1元").arg(parvalue);
    order.productType = QStringLiteral("话费充值");
    order.parvalue = parvalue;
    order.payMoney = QString::number(parvalue.toDouble() * 0.995, 'f', 2);
    order.saleMoney = order.payMoney;
    order.saleDate = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    order.processDate = status == QLatin1String("0") ? QString() : order.saleDate;
    order.orderStatus = status;
    if (status != QLatin1String("-1"))
        order.nameValue = {{QStringLiteral("充值号码"), number}, {QStringLiteral("充值面值"), parvalue}};
    book.orders.append(order);
    return SampleStation::success(
        {QJsonObject{{QStringLiteral("OrderStatus"), status},
                     {QStringLiteral("PID"), order.pid},
                     {QStringLiteral("StatusMessage"), statusMessage(status, number, parvalue)}}},
        QStringLiteral("Data"), QStringLiteral("提交成功"));
});
