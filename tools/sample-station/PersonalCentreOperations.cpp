// The operations of the personal centre: the push times, feedback and logout (the customer and funds records are
// answered with the main screen's operations).
//
// By hand: the sample customer may be pushed to from 19:30 to 22:30; the push-time screen changes that only on a
// client whose push channel is bound. Feedback is kept with the customer; logout ends the customer's session.
#include "SampleStation.h"

#include <QStringList>
#include <QTextStream>

namespace {
// The common answer when a request has no logged-in customer: a failure whose message is paired
// with the extra code "not_login".
QJsonObject noCustomer() {
    return SampleStation::failure(QStringLiteral("用户未登录"), QStringLiteral("not_login"));
}

// The only periods SetBaiduPushTime accepts for type "2". They are compared as exact text, so
// "08:30-12:30" with a leading zero is refused.
const QStringList kPeriods{QStringLiteral("8:30-12:30"), QStringLiteral("14:30-17:30"), QStringLiteral("19:30-22:30")};
} // namespace

SAMPLE_OPERATION(
    "apiMobile.Customer.GetBaiduPushTime", true, [](SampleStation& station, const StationRequest& request) {
        SampleCustomer* customer = station.customerOf(request);
        if (!customer)
            return noCustomer();
        // The type goes in the one success record, and the period goes in a separate "Time" array
        // of one object. That array is sent even when the type is "0" or "1", and then it carries
        // whatever period was last stored.
        QJsonObject answer = SampleStation::success({QJsonObject{{QStringLiteral("Type"), customer->pushType}}});
        answer.insert(QStringLiteral("Time"), QJsonArray{QJsonObject{{QStringLiteral("Time"), customer->pushPeriod}}});
        return answer;
    });

SAMPLE_OPERATION("apiMobile.Customer.SetBaiduPushTime", true,
                 [](SampleStation& station, const StationRequest& request) {
                     SampleCustomer* customer = station.customerOf(request);
                     if (!customer)
                         return noCustomer();
                     const QString type = request.value(QStringLiteral("Type"));
                     const QString period = request.value(QStringLiteral("TimePeriod"));
                     // Only type "2" checks and stores a period. Types "0" and "1" leave
                     // pushPeriod as it was, so a later GetBaiduPushTime still reports the last
                     // period.
                     if (type == QLatin1String("2")) {
                         if (!kPeriods.contains(period))
                             return SampleStation::failure(QStringLiteral("推送时段不正确"));
                         customer->pushPeriod = period;
                     } else if (type != QLatin1String("0") && type != QLatin1String("1")) {
                         return SampleStation::failure(QStringLiteral("推送类型不正确"));
                     }
                     // This is reached only for "0", "1" or a valid "2", so a refused request
                     // leaves both the stored type and the stored period unchanged.
                     customer->pushType = type;
                     return SampleStation::success({}, QStringLiteral("Data"), QStringLiteral("推送设置已保存"));
                 });

SAMPLE_OPERATION("apiMobile.Net.Feedback", true, [](SampleStation& station, const StationRequest& request) {
    SampleCustomer* customer = station.customerOf(request);
    if (!customer)
        return noCustomer();
    const QString text = request.value(QStringLiteral("Complain"));
    // An empty Complain is refused, but an empty or missing ComplainTitle is kept as it is.
    if (text.isEmpty())
        return SampleStation::failure(QStringLiteral("反馈内容不能为空"));
    customer->feedback.append({request.value(QStringLiteral("ComplainTitle")), text});
    // The log shows the customer pid and the length of the text, never the text itself.
    QTextStream(stdout) << "sample station: feedback from customer " << customer->pid << " (" << text.size()
                        << " characters)\n";
    return SampleStation::success({}, QStringLiteral("Data"), QStringLiteral("感谢您的反馈"));
});

SAMPLE_OPERATION("apiMobile.Customer.CustomerQuitLogin", true,
                 [](SampleStation& station, const StationRequest& request) {
                     SampleCustomer* customer = station.customerOf(request);
                     if (!customer)
                         return noCustomer();
                     // Only the session ends. The customer record, their feedback and their push
                     // settings stay in the station's data.
                     station.endSession(customer->pid);
                     return SampleStation::success({}, QStringLiteral("Data"), QStringLiteral("已退出登录"));
                 });
