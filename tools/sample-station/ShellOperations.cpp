// The operations of the start-up road and the main screen: station directory and check, login, the customer's
// records, the unread count, messages and system notices.
#include "SampleStation.h"

namespace {
// The answer when the request's CustomerID has no session on this station.
QJsonObject noCustomer() {
    return SampleStation::failure(QStringLiteral("用户未登录"), QStringLiteral("not_login"));
}

// Status is sent as the word for read or unread rather than as a flag.
QJsonObject messageRecord(const SampleMessage& message) {
    return {{QStringLiteral("PID"), message.pid},
            {QStringLiteral("MessageTitle"), message.title},
            {QStringLiteral("SendedTime"), message.sendedTime},
            {QStringLiteral("MessageContent"), message.content},
            {QStringLiteral("Status"), message.read ? QStringLiteral("已读") : QStringLiteral("未读")}};
}

// Points into the customer's own list, so a change made through it stays. Returns null when no
// message has that pid.
SampleMessage* findMessage(SampleCustomer& customer, const QString& pid) {
    for (SampleMessage& message : customer.messages) {
        if (message.pid == pid)
            return &message;
    }
    return nullptr;
}
} // namespace

// Only the directory station has a directory; any other station answers this with a failure.
SAMPLE_OPERATION("apiMobile.Net.DomainName", true, [](SampleStation& station, const StationRequest&) {
    if (station.directory.isEmpty())
        return SampleStation::failure(QStringLiteral("本站不提供站点目录"));
    return SampleStation::success(station.directory);
});

// Unsigned, so a client can check a station before it holds any key.
SAMPLE_OPERATION("apiMobile.Net.Check", false, [](SampleStation&, const StationRequest&) {
    return SampleStation::success({}, QStringLiteral("Data"), QStringLiteral("站点已开通手机服务"));
});

// Unsigned. An unknown user name and a wrong password give the same failure.
SAMPLE_OPERATION("apiMobile.Customer.Login", false, [](SampleStation& station, const StationRequest& request) {
    SampleCustomer* customer = station.data().customerByUserName(request.value(QStringLiteral("UserName")));
    if (!customer || customer->password != request.value(QStringLiteral("UserPassword")))
        return SampleStation::failure(QStringLiteral("用户名或密码错误"));
    // Reached only after the password matches, so a failed login leaves any existing session
    // alone. The returned SK is the key that later requests are signed with, and it replaces the
    // key of an earlier login.
    const QString key = station.startSession(customer->pid);
    return SampleStation::success({QJsonObject{{QStringLiteral("PID"), customer->pid},
                                               {QStringLiteral("SK"), key},
                                               {QStringLiteral("UserMobile"), customer->mobile}}},
                                  QStringLiteral("Data"), QStringLiteral("登录成功"));
});

// Both info operations return the customer's stored object as the single record.
SAMPLE_OPERATION("apiMobile.Customer.Baseinfo", true, [](SampleStation& station, const StationRequest& request) {
    SampleCustomer* customer = station.customerOf(request);
    return customer ? SampleStation::success({customer->baseInfo}) : noCustomer();
});

SAMPLE_OPERATION("apiMobile.Customer.Financeinfo", true, [](SampleStation& station, const StationRequest& request) {
    SampleCustomer* customer = station.customerOf(request);
    return customer ? SampleStation::success({customer->financeInfo}) : noCustomer();
});

SAMPLE_OPERATION("apiMobile.Customer.GetMessageUnreadCount", true,
                 [](SampleStation& station, const StationRequest& request) {
                     SampleCustomer* customer = station.customerOf(request);
                     if (!customer)
                         return noCustomer();
                     // Counts the messages not yet read; ReadMessage lowers this count.
                     qsizetype unread = 0;
                     for (const SampleMessage& message : customer->messages)
                         unread += message.read ? 0 : 1;
                     return SampleStation::success({QJsonObject{{QStringLiteral("MessageCount"), unread}}});
                 });

// Shows a message without marking it read, under "Message" instead of "Data".
SAMPLE_OPERATION("apiMobile.Customer.SeeMessage", true, [](SampleStation& station, const StationRequest& request) {
    SampleCustomer* customer = station.customerOf(request);
    if (!customer)
        return noCustomer();
    SampleMessage* message = findMessage(*customer, request.value(QStringLiteral("PID")));
    if (!message)
        return SampleStation::failure(QStringLiteral("消息不存在或已删除"));
    return SampleStation::success({messageRecord(*message)}, QStringLiteral("Message"));
});

SAMPLE_OPERATION("apiMobile.Customer.ReadMessage", true, [](SampleStation& station, const StationRequest& request) {
    SampleCustomer* customer = station.customerOf(request);
    if (!customer)
        return noCustomer();
    SampleMessage* message = findMessage(*customer, request.value(QStringLiteral("PID")));
    if (!message)
        return SampleStation::failure(QStringLiteral("消息不存在或已删除"));
    // The flag lives in the SampleData this station was built on, so every station sharing that
    // data sees the message as read.
    message->read = true;
    return SampleStation::success();
});

// Any logged-in customer may list the notices. The list leaves out the content, which
// GetSystemNewInfo returns.
SAMPLE_OPERATION("apiMobile.SystemData.GetSystemNewsList", true,
                 [](SampleStation& station, const StationRequest& request) {
                     if (!station.customerOf(request))
                         return noCustomer();
                     QJsonArray records;
                     for (const SampleNotice& notice : station.data().notices) {
                         records.append(QJsonObject{{QStringLiteral("PID"), notice.pid},
                                                    {QStringLiteral("NewsTitle"), notice.title},
                                                    {QStringLiteral("PublishTime"), notice.publishTime}});
                     }
                     return SampleStation::success(records);
                 });

SAMPLE_OPERATION("apiMobile.SystemData.GetSystemNewInfo", true,
                 [](SampleStation& station, const StationRequest& request) {
                     if (!station.customerOf(request))
                         return noCustomer();
                     for (const SampleNotice& notice : station.data().notices) {
                         // Notices are matched by PID, and the first match wins.
                         if (notice.pid == request.value(QStringLiteral("PID"))) {
                             return SampleStation::success(
                                 {QJsonObject{{QStringLiteral("NewsTitle"), notice.title},
                                              {QStringLiteral("PublishTime"), notice.publishTime},
                                              {QStringLiteral("NewsContent"), notice.content}}});
                         }
                     }
                     // An unknown or missing PID fails.
                     return SampleStation::failure(QStringLiteral("公告不存在"));
                 });
