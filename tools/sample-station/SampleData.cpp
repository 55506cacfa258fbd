/*
 * Builds the data a station starts with, two customers and four notices, and looks customers up by
 * user name or by pid. The second customer starts as a copy of the first and then has its
 * identity, contact fields, trade password and messages replaced. Both lookups scan the list in
 * order, so the first match wins. Each returns a pointer into the list, which is usable only until
 * the list changes, for example when a registration appends a customer.
 */
#include "SampleData.h"

#include "SampleRecords.h"

// Each call builds a new value, so stations started from it share no customers or records.
SampleData SampleData::initial() {
    SampleData data;

    SampleCustomer demo;
    demo.userName = QStringLiteral("demo");
    demo.password = QStringLiteral("demo123");
    demo.pid = QStringLiteral("100861");
    demo.mobile = QStringLiteral("13800138000");
    // Purchases ask for it until it is switched off on the account-security screen.
    demo.tradePassword = QStringLiteral("666666");
    // While this is on, submit compares StrTradePassword with the value above.
    demo.tradePasswordOn = true;
    // Type "2" limits pushes to pushPeriod, which is one of the three periods SetBaiduPushTime
    // accepts.
    demo.pushType = QStringLiteral("2");
    demo.pushPeriod = QStringLiteral("19:30-22:30");
    demo.baseInfo = {
        {QStringLiteral("PID"), demo.pid},
        {QStringLiteral("CustomerName"), QStringLiteral("张三")},
        {QStringLiteral("CustomerLevel"), QStringLiteral("金牌代理")},
        {QStringLiteral("RegisterTime"), QStringLiteral("2014-03-18 10:26:41")},
        {QStringLiteral("CompanyName"), QStringLiteral("深圳市示例科技有限公司")},
        {QStringLiteral("ContactName"), QStringLiteral("张三")},
        {QStringLiteral("FullRegionName"), QStringLiteral("广东省 深圳市 南山区")},
        {QStringLiteral("Mobile"), demo.mobile},
        {QStringLiteral("Email"), QStringLiteral("demo@example.com")},
        {QStringLiteral("IdentityCard"), QStringLiteral("440305198801011234")},
        {QStringLiteral("Phone"), QStringLiteral("0755-86001234")},
        {QStringLiteral("QQ"), QStringLiteral("10001")},
        {QStringLiteral("Address"), QStringLiteral("科技园南区高新南一道 8 号")},
    };
    demo.financeInfo = {
        {QStringLiteral("TotalAmount"), QStringLiteral("5280.00")},
        {QStringLiteral("Balance"), QStringLiteral("3126.50")},
        {QStringLiteral("Frozen"), QStringLiteral("200.00")},
        {QStringLiteral("Amount"), QStringLiteral("2926.50")},
        {QStringLiteral("ReturnMoney"), QStringLiteral("86.40")},
        {QStringLiteral("Income"), QStringLiteral("1853.50")},
        {QStringLiteral("CreditAmount"), QStringLiteral("1000.00")},
    };
    // Listed newest first, highest pid first. ReceiveBox keeps this order.
    demo.messages = {
        {QStringLiteral("5003"), QStringLiteral("充值到账通知"), QStringLiteral("2015-06-12 09:41:07"),
         QStringLiteral("您于 2015-06-12 09:40 提交的 100 元话费充值已到账，感谢您的使用。"), false},
        {QStringLiteral("5002"), QStringLiteral("端午节发货安排"), QStringLiteral("2015-06-10 16:20:00"),
         QStringLiteral("端午节期间自动发货照常进行，人工客服 6 月 20 日至 22 日暂停服务。"), false},
        {QStringLiteral("5001"), QStringLiteral("欢迎使用手机客户端"), QStringLiteral("2015-05-28 11:02:33"),
         QStringLiteral("您的账户已开通，可在\"我的\"中查看资金与订单记录。"), true},
    };
    // Older messages, for several pages of the message box.
    demo.messages.append(SampleRecords::earlierMessages());
    data.customers.append(demo);

    // A second customer who never set a trade password, so that purchases and top-ups go out without one.
    SampleCustomer plain = demo;
    // The copy starts with every field of the first customer, including password, finance info and
    // push settings. Only the fields set below differ.
    plain.userName = QStringLiteral("demo2");
    plain.pid = QStringLiteral("100862");
    plain.mobile = QStringLiteral("13900139000");
    // With the password emptied and the check off, submit skips the trade-password comparison for
    // this customer.
    plain.tradePassword.clear();
    plain.tradePasswordOn = false;
    // insert replaces the copied keys, so PID, names, mobile and email describe the second
    // customer. The rest of baseInfo stays the first customer's.
    plain.baseInfo.insert(QStringLiteral("PID"), plain.pid);
    plain.baseInfo.insert(QStringLiteral("CustomerName"), QStringLiteral("李四"));
    plain.baseInfo.insert(QStringLiteral("ContactName"), QStringLiteral("李四"));
    plain.baseInfo.insert(QStringLiteral("Mobile"), plain.mobile);
    plain.baseInfo.insert(QStringLiteral("Email"), QStringLiteral("demo2@example.com"));
    // The copied messages are cleared, so this customer's message box starts empty.
    plain.messages.clear();
    data.customers.append(plain);

    // Notices are listed newest first, highest pid first.
    data.notices = {
        {QStringLiteral("303"),
         QStringLiteral("关于调整手机话费充值面值及到账时间的重要通知，请各位代理商务必仔细阅读"),
         QStringLiteral("2015-06-15 09:00:00"),
         QStringLiteral(
             "尊敬的各位代理商：\n\n"
             "为了给您提供更稳定、更快捷的充值服务，本站自 2015 年 6 月 18 日起对手机话费充值业务作如下调整："
             "一、移动、联通、电信三网统一提供 30 元、50 元、100 元、200 元、300 元和 500 元面值，"
             "部分地区的号码暂不支持 300 元及以上面值，具体以充值页面查询到的面值为准；"
             "二、正常情况下话费在提交后 10 分钟内到账，月初、月末及运营商系统维护期间可能延迟至 2 小时；"
             "三、充值失败的订单，货款将在 24 小时内自动退回您的账户余额，无需另行申请。\n\n"
             "如您在充值过程中遇到任何问题，请通过\"我的\"页面中的意见反馈联系我们，"
             "客服人员将在工作时间内尽快为您处理。感谢您一直以来的支持与信任！")},
        {QStringLiteral("302"), QStringLiteral("端午节假期客服安排"), QStringLiteral("2015-06-14 15:30:00"),
         QStringLiteral("端午节假期（6 月 20 日至 6 月 22 日）期间，自动发货与话费充值照常进行，"
                        "人工客服暂停服务，节后第一个工作日恢复。假期内提交的售后申请将在节后按提交顺序依次处理，"
                        "由此给您带来的不便，敬请谅解。祝您节日快乐，阖家安康！")},
        {QStringLiteral("301"), QStringLiteral("关于系统升级维护的公告"), QStringLiteral("2015-06-11 18:00:00"),
         QStringLiteral("本站将于 6 月 13 日 02:00 至 04:00 进行系统升级，期间暂停交易。")},
        {QStringLiteral("300"), QStringLiteral("新增游戏点卡品类"), QStringLiteral("2015-06-02 10:30:00"),
         QStringLiteral("目录中新增网易一卡通、完美一卡通等点卡，欢迎选购。")},
    };
    return data;
}

// A linear search on exact user name. It returns nullptr when nothing matches.
SampleCustomer* SampleData::customerByUserName(const QString& userName) {
    for (SampleCustomer& customer : customers) {
        if (customer.userName == userName)
            return &customer;
    }
    return nullptr;
}

// The same linear search by pid, returning nullptr when no customer has it.
SampleCustomer* SampleData::customerByPid(const QString& pid) {
    for (SampleCustomer& customer : customers) {
        if (customer.pid == pid)
            return &customer;
    }
    return nullptr;
}
