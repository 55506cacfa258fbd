// The operation of the registration screen: a new customer on this station, who can log in at once.
#include "SampleStation.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>

namespace {
// The new id is one above the highest numeric pid and never below 100001. With the initial 100861
// and 100862, the next is 100863. A pid that does not parse counts as 0 through toLongLong.
QString nextCustomerId(const SampleData& data) {
    qlonglong highest = 100000;
    for (const SampleCustomer& customer : data.customers)
        highest = std::max(highest, customer.pid.toLongLong());
    return QString::number(highest + 1);
}
} // namespace

SAMPLE_OPERATION("apiMobile.Customer.Register", false, [](SampleStation& station, const StationRequest& request) {
    // The mobile form (registration with an SMS code) sends no Type; its number must have passed the code check.
    const bool mobileForm = !request.has(QStringLiteral("Type"));
    // The mobile form needs its Mobile field in verifiedMobiles and is always treated as type "1".
    if (mobileForm && !station.data().verifiedMobiles.contains(request.value(QStringLiteral("Mobile"))))
        return SampleStation::failure(QStringLiteral("请先验证手机号"));
    const QString type = mobileForm ? QStringLiteral("1") : request.value(QStringLiteral("Type"));
    const QString userName = request.value(QStringLiteral("UserName"));
    const QString password = request.value(QStringLiteral("Password"));
    if (type != QLatin1String("1") && type != QLatin1String("2"))
        return SampleStation::failure(QStringLiteral("注册类型错误"));
    // Eleven digits starting with 1, such as "13800138000". The expression is static, so the
    // pattern is built only once.
    static const QRegularExpression kMobile(QStringLiteral("^1[0-9]{10}$"));
    if (type == QLatin1String("1") && !kMobile.match(userName).hasMatch())
        return SampleStation::failure(QStringLiteral("手机号码格式不正确"));
    // The email check requires only an '@' somewhere in the user name.
    if (type == QLatin1String("2") && !userName.contains(QLatin1Char('@')))
        return SampleStation::failure(QStringLiteral("邮箱格式不正确"));
    if (password.size() < 6)
        return SampleStation::failure(QStringLiteral("密码长度不能少于6位"));
    // A user name already in use is refused. The comparison is on exact text, so a name that
    // differs only in case counts as new.
    if (station.data().customerByUserName(userName))
        return SampleStation::failure(QStringLiteral("该用户名已被注册"));

    SampleCustomer customer;
    customer.userName = userName;
    customer.password = password;
    customer.pid = nextCustomerId(station.data());
    // Only a mobile registration fills mobile. An email registration leaves it empty and sets the
    // Email field instead.
    customer.mobile = type == QLatin1String("1") ? userName : QString();
    const QString contactName = request.value(QStringLiteral("ContactName"));
    // When ContactName is empty, CustomerName falls back to the user name, while ContactName
    // itself stays empty.
    customer.baseInfo = {
        {QStringLiteral("PID"), customer.pid},
        {QStringLiteral("CustomerName"), contactName.isEmpty() ? userName : contactName},
        {QStringLiteral("CustomerLevel"), QStringLiteral("普通会员")},
        {QStringLiteral("RegisterTime"), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
        {QStringLiteral("CompanyName"), QString()},
        {QStringLiteral("ContactName"), contactName},
        {QStringLiteral("FullRegionName"), QString()},
        {QStringLiteral("Mobile"), customer.mobile},
        {QStringLiteral("Email"), type == QLatin1String("2") ? userName : QString()},
        {QStringLiteral("IdentityCard"), QString()},
        {QStringLiteral("Phone"), QString()},
        {QStringLiteral("QQ"), request.value(QStringLiteral("QQ"))},
        {QStringLiteral("Address"), QString()},
    };
    // A new customer starts with every amount at "0.00".
    customer.financeInfo = {
        {QStringLiteral("TotalAmount"), QStringLiteral("0.00")},  {QStringLiteral("Balance"), QStringLiteral("0.00")},
        {QStringLiteral("Frozen"), QStringLiteral("0.00")},       {QStringLiteral("Amount"), QStringLiteral("0.00")},
        {QStringLiteral("ReturnMoney"), QStringLiteral("0.00")},  {QStringLiteral("Income"), QStringLiteral("0.00")},
        {QStringLiteral("CreditAmount"), QStringLiteral("0.00")},
    };
    // The new customer takes the struct defaults: no trade password, the check switched off, push
    // type "1" and no messages. Purchases therefore ask for no password.
    station.data().customers.append(customer);
    // Removing the number makes one verification good for one registration. When the user name was
    // never verified, nothing is removed.
    station.data().verifiedMobiles.remove(userName);
    return SampleStation::success({}, QStringLiteral("Data"), QStringLiteral("注册成功"));
});
