// The operations of the purchase screen: a product's buy information (its template page) and the submission of an
// order from the page's fields, with the trade password when the customer has it switched on.
//
// By hand: products 20001 and 20004 (cards), 20002 (a game account, "GameBuy/GameTemplate.aspx") and 20003 (a QQ
// number, "GameBuy/GameTemplateCustomer.aspx"). Each page has a "示例结果" field choosing the order's outcome.
#include "BuyCatalog.h"
#include "OrderBook.h"
#include "SampleStation.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace {
// The failure for requests without a logged-in customer, carrying the extra code "not_login".
QJsonObject noCustomer() {
    return SampleStation::failure(QStringLiteral("用户未登录"), QStringLiteral("not_login"));
}

// Formats with two decimals: 9.5 becomes "9.50" and 29.97 becomes "29.97".
QString money(double amount) {
    return QString::number(amount, 'f', 2);
}

// Maps an order status to the message shown after submitting. Status "1" reads differently for
// card and recharge products. "0" and any other code fall through to the "still being processed"
// message.
QString statusMessage(const QString& status, SampleBuyProduct::Delivery delivery) {
    const bool cards = delivery == SampleBuyProduct::Delivery::Cards;
    if (status == QLatin1String("1"))
        return cards ? QStringLiteral("购买成功,卡密已发放,请在订单明细中查看") : QStringLiteral("充值成功");
    if (status == QLatin1String("2"))
        return QStringLiteral("订单已处理完成");
    if (status == QLatin1String("-1"))
        return QStringLiteral("供货失败,货款已退回您的账户");
    if (status == QLatin1String("3"))
        return QStringLiteral("处理失败,货款已退回您的账户");
    return QStringLiteral("订单已提交,正在处理,请稍后在订单记录中查看结果");
}

// Draws random decimal digits from the global generator and keeps leading zeros, so a count of 4
// can give "0381".
QString cardDigits(int count) {
    QString digits;
    for (int i = 0; i < count; ++i)
        digits.append(QChar(u'0' + QRandomGenerator::global()->bounded(10)));
    return digits;
}

// Creates one order. customerTemplate tells which submit operation called it and must agree with
// the product's template page. The checks run in a fixed order: login, product, template, trade
// password, quantity, account. The first check that fails is answered, and nothing is stored.
QJsonObject submit(SampleStation& station, const StationRequest& request, bool customerTemplate) {
    SampleCustomer* customer = station.customerOf(request);
    if (!customer)
        return noCustomer();
    const SampleBuyProduct* product = BuyCatalog::product(request.value(QStringLiteral("ProductID")));
    if (!product)
        return SampleStation::failure(QStringLiteral("商品不存在或已下架"));
    // A product whose page is GameTemplateCustomer.aspx must come through
    // SubmitCustomerTemplateInfo. Every other product must come through SubmitTemplateInfo.
    if ((product->gameUrl == QLatin1String("GameBuy/GameTemplateCustomer.aspx")) != customerTemplate)
        return SampleStation::failure(QStringLiteral("提交方式与商品模板不符"));
    // The password is compared only while tradePasswordOn is set. A customer with it off may send
    // anything or nothing.
    if (customer->tradePasswordOn && request.value(QStringLiteral("StrTradePassword")) != customer->tradePassword)
        return SampleStation::failure(QStringLiteral("交易密码错误"));
    bool ok = false;
    // BuyNum must parse as a whole number from 1 to 10. "abc" fails toInt, and "0" or "11" is out
    // of range.
    const int count = request.value(QStringLiteral("BuyNum")).toInt(&ok);
    if (!ok || count < 1 || count > 10)
        return SampleStation::failure(QStringLiteral("购买数量不正确"));
    const QString account = request.value(QStringLiteral("StrAccount"));
    // Only recharge products need the account, entered twice and identical. Card products ignore
    // StrAccount.
    if (product->delivery == SampleBuyProduct::Delivery::Recharge &&
        (account.isEmpty() || account != request.value(QStringLiteral("StrAccount1"))))
        return SampleStation::failure(QStringLiteral("两次输入的账号不一致"));

    // These are the outcomes a sample page may choose. "5", and any unknown or missing value,
    // falls back to "1", an immediate success.
    static const QStringList kOutcomes = {QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("2"),
                                          QStringLiteral("-1"), QStringLiteral("3")};
    QString status = request.value(QStringLiteral("SampleOutcome"));
    if (!kOutcomes.contains(status))
        status = QStringLiteral("1");

    OrderBook& book = OrderBook::shared();
    const QDateTime now = QDateTime::currentDateTime();
    SampleOrder order;
    // The order number and the order id both come from OrderBook's counters, with the order number
    // built from today's date.
    order.saleOrderNo = book.nextSaleOrderNo(now.toString(QStringLiteral("yyyyMMdd")));
    order.pid = book.nextOrderPid();
    order.customerPid = customer->pid;
    order.productPid = product->pid;
    order.productName = product->name;
    order.productType = product->type;
    order.parvalue = product->parvalue;
    order.saleCount = count;
    order.payMoney = money(product->price);
    order.saleMoney = money(product->price * count);
    order.saleDate = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // A status "0" order, still being recharged, gets no process date. Every other outcome is
    // stamped with the sale time.
    order.processDate = status == QLatin1String("0") ? QString() : order.saleDate;
    order.orderStatus = status;
    // Cards are issued only for statuses "1" and "2". A failed or pending card order carries no
    // cards.
    const bool delivered = status == QLatin1String("1") || status == QLatin1String("2");
    if (product->delivery == SampleBuyProduct::Delivery::Cards && delivered) {
        for (int i = 0; i < count; ++i) {
            // Each card number is the order number without its first two characters, followed by
            // four random digits. Each password is four groups of four random digits, such as
            // "1234-5678-9012-3456".
            order.cards.append(
                {order.saleOrderNo.mid(2) + cardDigits(4),
                 QStringLiteral("%1-%2-%3-%4").arg(cardDigits(4), cardDigits(4), cardDigits(4), cardDigits(4))});
        }
    } else if (product->delivery == SampleBuyProduct::Delivery::Recharge && status != QLatin1String("-1")) {
        // Recharge data is kept for every outcome except "-1", so pending orders and orders that
        // failed after a wait still show the account. The first name depends on which template
        // submitted the order.
        order.nameValue.append({customerTemplate ? QStringLiteral("QQ号码") : QStringLiteral("充值账号"), account});
        // The game area is added whenever the request carries the field, even if it is empty.
        if (request.has(QStringLiteral("GameArea")))
            order.nameValue.append({QStringLiteral("游戏区服"), request.value(QStringLiteral("GameArea"))});
        order.nameValue.append({QStringLiteral("充值数量"), QString::number(count)});
    }
    // The order is stored in the shared book, so later OrderDetail and OrderSearch requests find
    // it.
    book.orders.append(order);
    return SampleStation::success(
        {QJsonObject{{QStringLiteral("OrderStatus"), status},
                     {QStringLiteral("PID"), order.pid},
                     {QStringLiteral("StatusMessage"), statusMessage(status, product->delivery)}}},
        QStringLiteral("Data"), QStringLiteral("提交成功"));
}
} // namespace

// A logged-in customer is required even though the answer is the same for everyone. GameUrl is the
// same field that submit compares to decide which submit operation a product belongs to.
SAMPLE_OPERATION("apiMobile.Product.GetProductBuyInfo", true,
                 [](SampleStation& station, const StationRequest& request) {
                     if (!station.customerOf(request))
                         return noCustomer();
                     const SampleBuyProduct* product = BuyCatalog::product(request.value(QStringLiteral("ProductID")));
                     if (!product)
                         return SampleStation::failure(QStringLiteral("商品不存在或已下架"));
                     return SampleStation::success({QJsonObject{{QStringLiteral("PID"), product->pid},
                                                                {QStringLiteral("ProductName"), product->name},
                                                                {QStringLiteral("ProductType"), product->type},
                                                                {QStringLiteral("Parvalue"), product->parvalue},
                                                                {QStringLiteral("GameUrl"), product->gameUrl}}},
                                                   QStringLiteral("Product"));
                 });

SAMPLE_OPERATION("apiMobile.Product.SubmitTemplateInfo", true,
                 [](SampleStation& station, const StationRequest& request) { return submit(station, request, false); });

SAMPLE_OPERATION("apiMobile.Product.SubmitCustomerTemplateInfo", true,
                 [](SampleStation& station, const StationRequest& request) { return submit(station, request, true); });
