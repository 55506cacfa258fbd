// The operations of the account screens: the SMS code of the mobile registration, the login password change and
// the trade password (its state, switching it on and off, setting and changing it).
//
// By hand: the SMS code is always 123456. The sample customer starts with the trade password 666666 switched on;
// a customer without one (a new registration) gets the password typed at the first switch-on (or set).
#include "SampleStation.h"

#include <QRegularExpression>

namespace {
const QString kSampleCode = QStringLiteral("123456");

// Shared by every operation that needs a logged-in customer and returned when customerOf finds
// none; it passes "not_login" to failure along with the message.
QJsonObject noCustomer() {
    return SampleStation::failure(QStringLiteral("用户未登录"), QStringLiteral("not_login"));
}

bool isMobile(const QString& text) {
    // Eleven digits, the first of them 1: "13800000000" matches, while "1380000000" (ten digits)
    // and "23800000000" do not. The pattern is static, so it is compiled only once.
    static const QRegularExpression kMobile(QStringLiteral("^1[0-9]{10}$"));
    return kMobile.match(text).hasMatch();
}

// Passes an empty value and the key "Data" to success with the given message; used by the
// operations that only report that they worked.
QJsonObject done(const QString& message) {
    return SampleStation::success({}, QStringLiteral("Data"), message);
}
} // namespace

SAMPLE_OPERATION("apiMobile.Customer.SendSecurityCode1", false,
                 [](SampleStation& station, const StationRequest& request) {
                     const QString mobile = request.value(QStringLiteral("UserMobile"));
                     if (!isMobile(mobile))
                         return SampleStation::failure(QStringLiteral("手机号码格式不正确"));
                     // A mobile that is already a customer's user name is refused here, so a
                     // second registration stops before any code is stored.
                     if (station.data().customerByUserName(mobile))
                         return SampleStation::failure(QStringLiteral("该手机号已注册"));
                     // insert replaces any earlier code for the mobile. Removing the mobile from
                     // verifiedMobiles means a fresh request cancels an earlier successful check,
                     // so the new code has to be checked again.
                     station.data().securityCodes.insert(mobile, kSampleCode);
                     station.data().verifiedMobiles.remove(mobile);
                     return done(QStringLiteral("验证码已发送"));
                 });

SAMPLE_OPERATION("apiMobile.Customer.CheckSecurityCode1", false,
                 [](SampleStation& station, const StationRequest& request) {
                     const QString mobile = request.value(QStringLiteral("UserMobile"));
                     // Without an earlier SendSecurityCode1 for this mobile there is no entry, and
                     // the check fails before any comparison.
                     const auto sent = station.data().securityCodes.constFind(mobile);
                     if (sent == station.data().securityCodes.constEnd())
                         return SampleStation::failure(QStringLiteral("请先获取验证码"));
                     // An exact string comparison, so a code with a space in it fails. The stored
                     // code is kept after success, so checking it again succeeds again.
                     if (*sent != request.value(QStringLiteral("SecurityCode")))
                         return SampleStation::failure(QStringLiteral("验证码错误"));
                     station.data().verifiedMobiles.insert(mobile);
                     return done(QStringLiteral("验证成功"));
                 });

SAMPLE_OPERATION("apiMobile.Customer.UpdatePassword", true, [](SampleStation& station, const StationRequest& request) {
    SampleCustomer* customer = station.customerOf(request);
    if (!customer)
        return noCustomer();
    // The old password has to match exactly before the new one's length is looked at.
    if (customer->password != request.value(QStringLiteral("OldPassword")))
        return SampleStation::failure(QStringLiteral("当前密码错误"));
    const QString newPassword = request.value(QStringLiteral("NewPassword"));
    // Length counted in QString units: "12345" is refused and "123456" is accepted. The new
    // password may equal the old one.
    if (newPassword.size() < 6)
        return SampleStation::failure(QStringLiteral("新密码长度不能少于6位"));
    customer->password = newPassword;
    return done(QStringLiteral("密码修改成功"));
});

SAMPLE_OPERATION("apiMobile.Customer.IsTradePasswordInfo", true,
                 [](SampleStation& station, const StationRequest& request) {
                     SampleCustomer* customer = station.customerOf(request);
                     if (!customer)
                         return noCustomer();
                     // Reports the switch as 1 or 0, not whether a password is stored: switching
                     // off keeps tradePassword.
                     return SampleStation::success(
                         {QJsonObject{{QStringLiteral("IsTradePassword"), customer->tradePasswordOn ? 1 : 0}}});
                 });

SAMPLE_OPERATION("apiMobile.Customer.TradePasswordOpen", true,
                 [](SampleStation& station, const StationRequest& request) {
                     SampleCustomer* customer = station.customerOf(request);
                     if (!customer)
                         return noCustomer();
                     const QString password = request.value(QStringLiteral("TradePassword"));
                     if (customer->tradePasswordOn)
                         return SampleStation::failure(QStringLiteral("交易密码已启用"));
                     // The length is checked before the match, so a short wrong password gets the
                     // length message.
                     if (password.size() < 6)
                         return SampleStation::failure(QStringLiteral("交易密码长度不能少于6位"));
                     // A customer who never had one sets it here; otherwise the earlier one confirms.
                     if (!customer->tradePassword.isEmpty() && customer->tradePassword != password)
                         return SampleStation::failure(QStringLiteral("交易密码错误"));
                     // For a customer who had a password before, this writes back the same value.
                     customer->tradePassword = password;
                     customer->tradePasswordOn = true;
                     return done(QStringLiteral("交易密码已启用"));
                 });

SAMPLE_OPERATION("apiMobile.Customer.TradePasswordClose", true,
                 [](SampleStation& station, const StationRequest& request) {
                     SampleCustomer* customer = station.customerOf(request);
                     if (!customer)
                         return noCustomer();
                     if (!customer->tradePasswordOn)
                         return SampleStation::failure(QStringLiteral("交易密码未启用"));
                     if (customer->tradePassword != request.value(QStringLiteral("TradePassword")))
                         return SampleStation::failure(QStringLiteral("交易密码错误"));
                     // Only the switch changes; the stored password stays, so a later
                     // TradePasswordOpen has to give the same one.
                     customer->tradePasswordOn = false;
                     return done(QStringLiteral("交易密码已关闭"));
                 });

// One operation for three forms: change (both values), set (no current one) and switch off (no new one).
SAMPLE_OPERATION("apiMobile.Customer.TradePasswordSet", true,
                 [](SampleStation& station, const StationRequest& request) {
                     SampleCustomer* customer = station.customerOf(request);
                     if (!customer)
                         return noCustomer();
                     const QString current = request.value(QStringLiteral("TradePassword"));
                     const QString next = request.value(QStringLiteral("NewPassword"));
                     // An empty NewPassword is the switch-off form, and it needs the switch on and
                     // the current password matching.
                     if (next.isEmpty()) {
                         if (!customer->tradePasswordOn || customer->tradePassword != current)
                             return SampleStation::failure(QStringLiteral("交易密码错误"));
                         customer->tradePasswordOn = false;
                         return done(QStringLiteral("交易密码已关闭"));
                     }
                     if (next.size() < 6)
                         return SampleStation::failure(QStringLiteral("交易密码长度不能少于6位"));
                     // While the switch is off the current value is not compared, so this form
                     // sets a first password and also replaces a stored one.
                     if (customer->tradePasswordOn && customer->tradePassword != current)
                         return SampleStation::failure(QStringLiteral("当前交易密码错误"));
                     // Sets the password and switches it on in one step.
                     customer->tradePassword = next;
                     customer->tradePasswordOn = true;
                     return done(QStringLiteral("交易密码已设置"));
                 });
