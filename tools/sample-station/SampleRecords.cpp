/*
 * Builds the sample customer's orders, messages and fund movements from fixed tables, so every run
 * gives the same rows except for times, which are counted back from a clock. orderHistory walks a
 * table of hour offsets and picks a product, a status and a count for each row by its running
 * number. It hands each row to order(), which fills the fields and adds cards or recharge details
 * according to how the product is delivered. earlierMessages counts back from one fixed time.
 * movements() builds its list once and keeps it.
 */
#include "SampleRecords.h"

#include "BuyCatalog.h"

namespace {
const QString kCustomer = QStringLiteral("100861");
const QString kDateTime = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Two decimals, rounded: 99.5 gives "99.50".
QString money(double amount) {
    return QString::number(amount, 'f', 2);
}

// Card numbers and passwords that stay the same from run to run.
QString digits(quint32 seed, int count) {
    // A linear congruential step per digit, with each digit taken from bit 16 up of the new seed,
    // so equal seeds always give equal strings.
    QString text;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        text.append(QChar(u'0' + int((seed >> 16) % 10)));
    }
    return text;
}

SampleOrder order(const SampleBuyProduct& product, int number, const QDateTime& saleTime, const QString& status,
                  int count) {
    SampleOrder order;
    // Order pids follow the running number, so number 3 is "7003". The sale number is "SO", then
    // the sale day as yyyyMMdd, then that pid.
    order.pid = QString::number(7000 + number);
    order.customerPid = kCustomer;
    order.productPid = product.pid;
    order.productName = product.name;
    order.productType = product.type;
    order.parvalue = product.parvalue;
    order.saleOrderNo = QStringLiteral("SO%1%2").arg(saleTime.toString(QStringLiteral("yyyyMMdd")), order.pid);
    order.saleCount = count;
    order.payMoney = money(product.price);
    order.saleMoney = money(product.price * count);
    order.saleDate = saleTime.toString(kDateTime);
    // Statuses 0 and 5 are still waiting and get no process date. Any other status is processed 40
    // to 89 seconds after the sale; number 7 gives 47 seconds.
    const bool waiting = status == QLatin1String("0") || status == QLatin1String("5");
    order.processDate = waiting ? QString() : saleTime.addSecs(40 + number % 50).toString(kDateTime);
    order.orderStatus = status;
    const bool delivered = status == QLatin1String("1") || status == QLatin1String("2");
    // Only successful orders (1 or 2) of card products get cards, one per unit sold. Each card
    // number is the sale number without "SO" plus four digits, and each password is four groups of
    // four digits, all seeded from the running number and the card's index.
    if (product.delivery == SampleBuyProduct::Delivery::Cards && delivered) {
        for (int i = 0; i < count; ++i) {
            const quint32 seed = quint32(number * 31 + i);
            order.cards.append(
                {order.saleOrderNo.mid(2) + digits(seed, 4),
                 QStringLiteral("%1-%2-%3-%4")
                     .arg(digits(seed + 1, 4), digits(seed + 2, 4), digits(seed + 3, 4), digits(seed + 4, 4))});
        }
    } else if (product.delivery == SampleBuyProduct::Delivery::Recharge && status != QLatin1String("-1")) {
        // Recharge details are added unless the order failed (-1). A product whose game page ends
        // in that template name asks for a QQ number, any other asks for an account and a server,
        // and both ask for a quantity.
        const bool qq = product.gameUrl.endsWith(QLatin1String("GameTemplateCustomer.aspx"));
        order.nameValue.append({qq ? QStringLiteral("QQ号码") : QStringLiteral("充值账号"),
                                qq ? QStringLiteral("10001") : QStringLiteral("demo_player@163.com")});
        if (!qq)
            order.nameValue.append({QStringLiteral("游戏区服"), QStringLiteral("电信一区 / 主宰之剑")});
        order.nameValue.append({QStringLiteral("充值数量"), QString::number(count)});
    }
    return order;
}
} // namespace

// Each offset makes one order, numbered from 1. The number picks the product (number modulo
// catalog size), the status (number modulo 7) and, for card products, a count of 1 to 3. Number 1
// is product 1 with status "0", and two units if that product is a card product.
QList<SampleOrder> SampleRecords::orderHistory(const QDateTime& now) {
    // Hours before now: twelve within the last 24 hours ("今天"), eight in the 24 before ("昨天"), the rest within 30
    // days ("本月"), one a little older than that.
    static const double kHoursAgo[] = {0.4,  1.2,  2.0,  3.1,  4.5,  6.0,  7.7,  9.9,  12.5, 15.2, 18.8,
                                       22.6, 25.5, 28.0, 31.4, 34.9, 37.3, 40.8, 43.1, 46.6, 52,   61,
                                       75,   90,   110,  130,  155,  180,  205,  230,  260,  290,  320,
                                       350,  380,  410,  450,  490,  530,  580,  630,  680,  700,  760};
    // Every status in every part: success, being recharged, failed, waiting, success and failure after a wait.
    static const char* const kStatuses[] = {"1", "0", "-1", "5", "2", "3", "1"};
    const QList<SampleBuyProduct>& products = BuyCatalog::products();
    QList<SampleOrder> orders;
    int number = 1;
    for (const double hours : kHoursAgo) {
        const SampleBuyProduct& product = products.at(number % products.size());
        const QString status = QString::fromLatin1(kStatuses[number % std::size(kStatuses)]);
        const int count = product.delivery == SampleBuyProduct::Delivery::Cards ? 1 + number % 3 : 1;
        // Seconds are truncated toward zero, so 0.4 hours is 1440 seconds before now.
        orders.append(order(product, number, now.addSecs(-qint64(hours * 3600)), status, count));
        ++number;
    }
    return orders;
}

// Makes twenty-four messages with pids 5000 down to 4977, each 37 hours before the previous one,
// with titles cycling through the six above. The content numbers them so that the oldest is 1.
QList<SampleMessage> SampleRecords::earlierMessages() {
    static const char16_t* const kTitles[] = {u"充值到账通知", u"订单处理完成", u"账户安全提醒",
                                              u"新品上架",     u"退款到账通知", u"系统维护通知"};
    QList<SampleMessage> messages;
    const QDateTime first(QDate(2015, 5, 27), QTime(18, 40, 12));
    for (int i = 0; i < 24; ++i) {
        SampleMessage message;
        message.pid = QString::number(5000 - i);
        message.title = QString::fromUtf16(kTitles[i % std::size(kTitles)]);
        const QDateTime sent = first.addSecs(-qint64(i) * 37 * 3600);
        message.sendedTime = sent.toString(kDateTime);
        message.content =
            QStringLiteral("%1: 这是发送于 %2 的第 %3 条示例消息。")
                .arg(message.title, sent.toString(QStringLiteral("yyyy-MM-dd HH:mm")), QString::number(24 - i));
        // Most older messages have been read; a few were left unread.
        message.read = i % 5 != 2;
        messages.append(message);
    }
    return messages;
}

QList<SampleMovement>& SampleRecords::movements() {
    // Built on the first call with that call's clock and returned by reference, so a caller's
    // changes stay for every later call.
    static QList<SampleMovement> movements = [] {
        struct Kind {
            const char16_t* name;
            bool in;
            double amount;
        };
        static const Kind kKinds[] = {
            {u"购买商品", false, 97.00},  {u"账户充值", true, 500.00}, {u"话费充值", false, 99.50},
            {u"购买商品", false, 48.50},  {u"订单退款", true, 72.00},  {u"推广返利", true, 3.60},
            {u"购买商品", false, 288.00}, {u"话费充值", false, 49.80},
        };
        const QDateTime now = QDateTime::currentDateTime();
        QList<SampleMovement> list;
        for (int i = 0; i < 34; ++i) {
            const Kind& kind = kKinds[i % std::size(kKinds)];
            // Each pass through the eight kinds adds 10: i = 9 is the second 账户充值, 510.00 as
            // income, dated 171 hours and 10 minutes before now.
            const QString amount = money(kind.amount + (i / int(std::size(kKinds))) * 10);
            list.append({kCustomer, QString::fromUtf16(kind.name),
                         now.addSecs(-qint64(i) * 19 * 3600 - 600).toString(kDateTime), kind.in ? amount : QString(),
                         kind.in ? QString() : amount});
        }
        return list;
    }();
    return movements;
}
