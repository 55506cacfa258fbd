// The operations of the order records, fund movements and message box: pages of ten, newest first.
//
// By hand: the sample customer's orders are spread over the last 30 days (by the station's clock at start), in every
// status; OrderSearch's Status "0" lists all, "1" the successful ones, "2" those being recharged, "3" those waiting,
// "4" the cancelled ones. MoneyDetail's SearchType "1" lists all movements, "2" money in, "3" money out. ReceiveBox
// lists the messages, 5003 to 4977; ReadMessage marks one read.
#include "OrderBook.h"
#include "SampleRecords.h"
#include "SampleStation.h"

#include <QJsonArray>

#include <algorithm>
#include <optional>

namespace {
// The failure for requests without a logged-in customer, carrying the extra code "not_login".
QJsonObject noCustomer() {
    return SampleStation::failure(QStringLiteral("用户未登录"), QStringLiteral("not_login"));
}

// The page number, 1 or more; nothing for anything else.
std::optional<int> pageOf(const StationRequest& request) {
    // toInt clears ok for a missing or non-numeric value, so "" and "x" give no page. So do "0"
    // and negative numbers, through the range check.
    bool ok = false;
    const int page = request.value(QStringLiteral("PageIndex")).toInt(&ok);
    return ok && page >= 1 ? std::optional<int>(page) : std::nullopt;
}

QJsonArray pageFrom(const QJsonArray& rows, int page) {
    QJsonArray slice;
    // Page 3 starts at row (3 - 1) * kPageSize, which is row 20 for a page size of ten. The cast
    // to qsizetype comes before the multiplication, so a very large page number does not overflow
    // int.
    const qsizetype first = qsizetype(page - 1) * SampleRecords::kPageSize;
    // A page past the last row gives an empty array, not a failure.
    for (qsizetype i = first; i < rows.size() && i < first + SampleRecords::kPageSize; ++i)
        slice.append(rows.at(i));
    return slice;
}

// The client sends "yyyy-MM-ddTHH:mm".
std::optional<QDateTime> timeOf(const QString& text) {
    // The T must appear literally. Text with seconds, or with a space in place of the T, does not
    // parse, and the search is refused.
    const QDateTime time = QDateTime::fromString(text, QStringLiteral("yyyy-MM-ddTHH:mm"));
    return time.isValid() ? std::optional<QDateTime>(time) : std::nullopt;
}

// Compares the order's statusText rather than its orderStatus, so each filter takes every status
// code that maps to the same text. Code "0", like anything unmatched, returns true and lists all
// orders.
bool statusMatches(const QString& code, const SampleOrder& order) {
    const QString text = order.statusText();
    if (code == QLatin1String("1"))
        return text == u"交易成功";
    if (code == QLatin1String("2"))
        return text == u"正在充值";
    if (code == QLatin1String("3"))
        return text == u"等待处理";
    if (code == QLatin1String("4"))
        return text == u"交易取消";
    return true;
}
} // namespace

SAMPLE_OPERATION("apiMobile.SaleOrder.OrderSearch", true, [](SampleStation& station, const StationRequest& request) {
    SampleCustomer* customer = station.customerOf(request);
    if (!customer)
        return noCustomer();
    const QString code = request.value(QStringLiteral("Status"));
    static const QStringList kCodes = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                       QStringLiteral("3"), QStringLiteral("4")};
    // Only "0" to "4" are accepted, and the code is checked before the times are parsed.
    if (!kCodes.contains(code))
        return SampleStation::failure(QStringLiteral("订单状态不正确"));
    const std::optional<QDateTime> start = timeOf(request.value(QStringLiteral("StartTime")));
    const std::optional<QDateTime> end = timeOf(request.value(QStringLiteral("EndTime")));
    if (!start || !end)
        return SampleStation::failure(QStringLiteral("查询时间格式不正确"));
    const std::optional<int> page = pageOf(request);
    if (!page)
        return SampleStation::failure(QStringLiteral("页码不正确"));

    QList<const SampleOrder*> found;
    for (const SampleOrder& order : OrderBook::shared().orders) {
        // The sale text is parsed back into a time for the range check. An end of 10:15 admits
        // sales up to 10:15:59, because the bound is 10:16:00, exclusive.
        const QDateTime sold = QDateTime::fromString(order.saleDate, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // The end minute counts in full.
        if (order.customerPid == customer->pid && statusMatches(code, order) && sold >= *start &&
            sold < end->addSecs(60))
            found.append(&order);
    }
    // Text in "yyyy-MM-dd HH:mm:ss" form sorts the same way as the times it holds, so a descending
    // string comparison puts the newest first. stable_sort keeps book order among sales made in
    // the same second.
    std::stable_sort(found.begin(), found.end(),
                     [](const SampleOrder* a, const SampleOrder* b) { return a->saleDate > b->saleDate; });
    QJsonArray rows;
    // std::as_const stops the Qt list from detaching while it is iterated.
    for (const SampleOrder* order : std::as_const(found)) {
        rows.append(QJsonObject{{QStringLiteral("OrderID"), order->pid},
                                {QStringLiteral("ProductName"), order->productName},
                                {QStringLiteral("ProductType"), order->productType},
                                {QStringLiteral("SaleDate"), order->saleDate},
                                {QStringLiteral("Status"), order->statusText()}});
    }
    // Rows are built for every match before slicing, and only the requested page is sent.
    return SampleStation::success(pageFrom(rows, *page), QStringLiteral("Record"));
});

SAMPLE_OPERATION("apiMobile.SaleOrder.MoneyDetail", true, [](SampleStation& station, const StationRequest& request) {
    SampleCustomer* customer = station.customerOf(request);
    if (!customer)
        return noCustomer();
    const QString type = request.value(QStringLiteral("SearchType"));
    if (type != QLatin1String("1") && type != QLatin1String("2") && type != QLatin1String("3"))
        return SampleStation::failure(QStringLiteral("查询类型不正确"));
    const std::optional<int> page = pageOf(request);
    if (!page)
        return SampleStation::failure(QStringLiteral("页码不正确"));
    QJsonArray rows;
    for (const SampleMovement& movement : SampleRecords::movements()) {
        // A movement counts as money in when its income text is non-empty. Type "2" keeps those,
        // "3" keeps the rest and "1" keeps all, in the order SampleRecords returns them.
        const bool in = !movement.income.isEmpty();
        if (movement.customerPid != customer->pid || (type == QLatin1String("2") && !in) ||
            (type == QLatin1String("3") && in))
            continue;
        rows.append(QJsonObject{{QStringLiteral("BalanceTypeName"), movement.typeName},
                                {QStringLiteral("HistoryDate"), movement.historyDate},
                                {QStringLiteral("Income"), movement.income},
                                {QStringLiteral("Expend"), movement.expend}});
    }
    return SampleStation::success(pageFrom(rows, *page));
});

SAMPLE_OPERATION("apiMobile.Customer.ReceiveBox", true, [](SampleStation& station, const StationRequest& request) {
    SampleCustomer* customer = station.customerOf(request);
    if (!customer)
        return noCustomer();
    const std::optional<int> page = pageOf(request);
    if (!page)
        return SampleStation::failure(QStringLiteral("页码不正确"));
    QJsonArray rows;
    // Messages keep the order of the customer's list, and read and unread messages are listed
    // alike.
    for (const SampleMessage& message : customer->messages) {
        rows.append(
            QJsonObject{{QStringLiteral("PID"), message.pid},
                        {QStringLiteral("MessageTitle"), message.title},
                        {QStringLiteral("SendedTime"), message.sendedTime},
                        {QStringLiteral("Status"), message.read ? QStringLiteral("已读") : QStringLiteral("未读")}});
    }
    return SampleStation::success(pageFrom(rows, *page), QStringLiteral("Message"));
});
