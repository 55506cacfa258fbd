// Every station operation against answers written by hand: the exact query on the wire (order, values, escapes),
// the signature string (as the fake station rebuilds it on its own) and the Sign, whose digits were computed with
// md5sum outside this code base.

#include "DataModel/DataModel.h"
#include "Request/Request.h"

#include "support/FakeStation.h"

#include <QTest>

#include <functional>
#include <memory>

namespace {
// Signing key placed in the shared model's SKStr for every row whose keyAbsent is false; it then
// shows up as the closing "key=k3y" item of each expected signature text.
const QString kKey = QStringLiteral("k3y");
// Forty hex characters passed as the HMC argument of the login, register and security-code
// operations; the expected queries carry it verbatim, because hex digits need no escaping.
const QString kHmc = QStringLiteral("0123456789abcdef0123456789abcdef01234567");
// Set once in initTestCase, before any row's lambda runs. The CheckWithDomainName lambda reads it
// when it is called, not when the table is built, so the port chosen by m_other is already in it.
QString g_otherHost; // the station the check asks, "127.0.0.1:PORT"

// Where the call must go: the current station, or the other host (directory, store lookup, the station checked).
enum class Target { Station, Other };

// One row of the table: the operation to run and everything the fake station must have seen from
// it. Rows are rebuilt on every knownAnswers() call, so the test picks them by index and never
// stores the struct in QTest data.
struct KnownAnswer {
    // Row name shown by QTest and usable to run a single row from the command line.
    const char* tag;
    // Calls exactly one Request operation with fixed arguments, handing it the completion the test
    // builds. The test expects exactly one request, on exactly one of the two fake stations.
    std::function<void(RequestCompletion)> call;
    // Selects which fake station must receive the request; the other one must receive nothing.
    Target target;
    // Expected request path, compared byte for byte with what the station received.
    const char* path;
    // Expected raw query in wire order, with values percent-escaped. Order differs from one
    // operation to the next, so it is written out per row rather than derived. The test appends
    // "&Sign=" plus sign only when signature is non-empty.
    QByteArray query;  // without "&Sign=..."; "{other}" stands for the other host
    // Signature text as the fake station rebuilds it: items sorted by name, unescaped values,
    // "key=..." last. For example, OrderSearch's query ends in CustomerID, but its signature
    // starts with it.
    QString signature; // empty: unsigned
    // Hex digest expected after "&Sign="; empty for unsigned rows, where nothing is appended.
    QByteArray sign;
    // When true, the test leaves SKStr as DataModel's reset left it, so the expected signature
    // ends in "key=(null)" and the fake station is handed that same unset key.
    bool keyAbsent = false;
};

// Short aliases keep the rows on few lines; S is the path of every station, directory and check
// call, and L is used only by the store lookup.
const char* const S = FakeStation::kStationPath;
const char* const L = FakeStation::kLookupPath;

// Builds the full table of rows, grouped as the comments inside show. Each call makes fresh
// std::function objects, so the data function and the test function each build their own copy and
// agree only through row order.
QList<KnownAnswer> knownAnswers() {
    using C = RequestCompletion;
    return {
        // Orders, system data, network.
        {"GetOrderSearchInfo",
         [](C c) {
             // Arguments go in as customer, start, end, status and page. The expected wire order
             // puts CustomerID last, while the signature sorts it first.
             Request::GetOrderSearchInfoWithCustomerID("1001", "2015-01-01T00:00", "2015-01-31T23:59", "0", "1", c);
         },
         Target::Station, S,
         "MethodName=apiMobile.SaleOrder.OrderSearch&StartTime=2015-01-01T00:00&EndTime=2015-01-31T23:59&Status=0&"
         "PageIndex=1&CustomerID=1001",
         "CustomerID=1001&EndTime=2015-01-31T23:59&MethodName=apiMobile.SaleOrder.OrderSearch&PageIndex=1&"
         "StartTime=2015-01-01T00:00&Status=0&key=k3y",
         "8840a7894edfd5a777f41c1e3afdffb3"},
        {"GetMoneyDetailInfo", [](C c) { Request::GetMoneyDetailInfoWithCustomerID("1001", "2", "3", c); },
         Target::Station, S, "MethodName=apiMobile.SaleOrder.MoneyDetail&CustomerID=1001&PageIndex=3&SearchType=2",
         "CustomerID=1001&MethodName=apiMobile.SaleOrder.MoneyDetail&PageIndex=3&SearchType=2&key=k3y",
         "86126575863becc4309b5d3cfc4b8a2d"},
        {"OrderDetail", [](C c) { Request::OrderDetailWithCustomerID("1001", "T9", c); }, Target::Station, S,
         "MethodName=apiMobile.SaleOrder.OrderDetail&CustomerID=1001&TradeID=T9",
         "CustomerID=1001&MethodName=apiMobile.SaleOrder.OrderDetail&TradeID=T9&key=k3y",
         "4a6886eca979140fce7ed2925448363b"},
        {"GetAdLinkPictureUrl", [](C c) { Request::GetAdLinkPictureUrlWithCustomerID("1001", c); }, Target::Station, S,
         "MethodName=apiMobile.SystemData.GetAdLinkPictureUrl&CustomerID=1001",
         "CustomerID=1001&MethodName=apiMobile.SystemData.GetAdLinkPictureUrl&key=k3y",
         "93655375e0675ace90009de8e67a0e38"},
        {"GetSystemNewsList", [](C c) { Request::GetSystemNewsListWithCustomerID("1001", c); }, Target::Station, S,
         "MethodName=apiMobile.SystemData.GetSystemNewsList&CustomerID=1001",
         "CustomerID=1001&MethodName=apiMobile.SystemData.GetSystemNewsList&key=k3y",
         "72d4a154ef7a955de5dbfd66bee0724a"},
        {"GetSystemNewInfo", [](C c) { Request::GetSystemNewInfoWithCustomerID("1001", "42", c); }, Target::Station, S,
         "MethodName=apiMobile.SystemData.GetSystemNewInfo&CustomerID=1001&PID=42",
         "CustomerID=1001&MethodName=apiMobile.SystemData.GetSystemNewInfo&PID=42&key=k3y",
         "970f0a9373c0292cb5c0c2896f9b2a3e"},
        {"GetlistOfSites", [](C c) { Request::GetlistOfSitesAndBlock(c); }, Target::Other, S,
         "MethodName=apiMobile.Net.DomainName", "MethodName=apiMobile.Net.DomainName&key=k3y",
         "2a53cae8ccd6a168a9b8a18b1db54089"},
        {"Feedback", [](C c) { Request::FeedbackWithCustomerID("12", "t", "c", c); }, Target::Station, S,
         "MethodName=apiMobile.Net.Feedback&CustomerID=12&Complain=c&ComplainTitle=t",
         "Complain=c&ComplainTitle=t&CustomerID=12&MethodName=apiMobile.Net.Feedback&key=k3y",
         "3bbd6c4c4f3505c3725217a018b63cbe"},
        {"CheckWithDomainName", [](C c) { Request::CheckWithDomainName(g_otherHost, c); }, Target::Other, S,
         "MethodName=apiMobile.Net.Check&DomainName={other}", "", ""},
        {"DetectionOfUpgrade", [](C c) { Request::DetectionOfUpgradeWithAppId("123456789", c); }, Target::Other, L,
         "id=123456789", "", ""},

        // Customer account and messages.
        {"GetUserInfo", [](C c) { Request::GetUserInfoWithCustomerID("1001", c); }, Target::Station, S,
         "MethodName=apiMobile.Customer.Baseinfo&CustomerID=1001",
         "CustomerID=1001&MethodName=apiMobile.Customer.Baseinfo&key=k3y", "87ac26636dc8224159e567d0a70f254e"},
        {"GetFinanceinfo", [](C c) { Request::GetFinanceinfoWithCustomerID("1001", c); }, Target::Station, S,
         "MethodName=apiMobile.Customer.Financeinfo&CustomerID=1001",
         "CustomerID=1001&MethodName=apiMobile.Customer.Financeinfo&key=k3y", "3a345d93b9b82d4cb7fa01008d5b6e3d"},
        {"GetMailboxInfo", [](C c) { Request::GetMailboxInfoWithCustomerID("1001", "2", c); }, Target::Station, S,
         "MethodName=apiMobile.Customer.ReceiveBox&CustomerID=1001&PageIndex=2",
         "CustomerID=1001&MethodName=apiMobile.Customer.ReceiveBox&PageIndex=2&key=k3y",
         "29dc160559aaab87e2e2ef8115e209d0"},
        {"SeeMessage", [](C c) { Request::SeeMessageWithCustomerID("1001", "77", c); }, Target::Station, S,
         "MethodName=apiMobile.Customer.SeeMessage&CustomerID=1001&PID=77",
         "CustomerID=1001&MethodName=apiMobile.Customer.SeeMessage&PID=77&key=k3y", "5a1b139bcdc80f1b27c9a33d71f6c1fa"},
        {"GetSecurityCode", [](C c) { Request::GetSecurityCodeWithUserMobile("13800138000", c); }, Target::Station, S,
         "UserMobile=13800138000&MethodName=apiMobile.Customer.SendSecurityCode1", "", ""},
        {"VerificationCode", [](C c) { Request::VerificationCodeWithUserMobile("13800138000", "654321", c); },
         Target::Station, S,
         "UserMobile=13800138000&MethodName=apiMobile.Customer.CheckSecurityCode1&SecurityCode=654321", "", ""},
        {"MobileRegister",
         [](C c) { Request::MobileRegisterWithUserName("user1", "pw1", "tp2", "13800138000", kHmc, c); },
         Target::Station, S,
         "Address=&CompanyName=&ContactName=&Email=&IdentityCard=&MethodName=apiMobile.Customer.Register&"
         "Mobile=13800138000&Phone=&Password=pw1&ParentID=&QQ=&TradePassword=tp2&UserName=user1&"
         "MobileHMC=0123456789abcdef0123456789abcdef01234567",
         "", ""},
        {"UserLogin", [](C c) { Request::UserLoginWithUserName("user1", "pw1", kHmc, "<1a2b 3c4d>", c); },
         Target::Station, S,
         "MethodName=apiMobile.Customer.Login&UserName=user1&Token=1a2b3c4d&UserPassword=pw1&DynamicCode=&"
         "HMCInfo=0123456789abcdef0123456789abcdef01234567",
         "", ""},
        {"SendSecurityCode", [](C c) { Request::SendSecurityCodeWithCustomerID("1001", "13800138000", c); },
         Target::Station, S, "CustomerID=1001&MethodName=apiMobile.Customer.SendSecurityCode&UserMobile=13800138000",
         "CustomerID=1001&MethodName=apiMobile.Customer.SendSecurityCode&UserMobile=13800138000&key=k3y",
         "fb3d441855bd57f45dcfaa37933d95a0"},
        {"CheckSecurityCode",
         [](C c) { Request::CheckSecurityCodeWithCustomerID("1001", "654321", kHmc, "13800138000", c); },
         Target::Station, S,
         "CustomerID=1001&MethodName=apiMobile.Customer.CheckSecurityCode&"
         "MobileHMC=0123456789abcdef0123456789abcdef01234567&SecurityCode=654321&UserMobile=13800138000",
         "CustomerID=1001&MethodName=apiMobile.Customer.CheckSecurityCode&"
         "MobileHMC=0123456789abcdef0123456789abcdef01234567&SecurityCode=654321&UserMobile=13800138000&key=k3y",
         "dae886efda87d5c567db2beb6aa57db6"},
        {"IsTradePasswordInfo", [](C c) { Request::IsTradePasswordInfoWithCustomerID("1001", c); }, Target::Station, S,
         "CustomerID=1001&MethodName=apiMobile.Customer.IsTradePasswordInfo",
         "CustomerID=1001&MethodName=apiMobile.Customer.IsTradePasswordInfo&key=k3y",
         "18533788374da259c553e689aef3222c"},
        {"UpdatePassword", [](C c) { Request::UpdatePasswordWithCustomerID("1001", "old1", "new2", c); },
         Target::Station, S,
         "CustomerID=1001&MethodName=apiMobile.Customer.UpdatePassword&NewPassword=new2&OldPassword=old1",
         "CustomerID=1001&MethodName=apiMobile.Customer.UpdatePassword&NewPassword=new2&OldPassword=old1&key=k3y",
         "5270294eb7a52d72f26b9eb03aefa011"},
        {"TradePasswordSet", [](C c) { Request::TradePasswordSetWithCustomerID("1001", "tp1", "tp2", c); },
         Target::Station, S,
         "CustomerID=1001&MethodName=apiMobile.Customer.TradePasswordSet&NewPassword=tp2&TradePassword=tp1",
         "CustomerID=1001&MethodName=apiMobile.Customer.TradePasswordSet&NewPassword=tp2&TradePassword=tp1&key=k3y",
         "d9f8424bec33064787bfb360ec98157b"},
        {"CheckUserName", [](C c) { Request::CheckUserNameWithUserName("user1", c); }, Target::Station, S,
         "UserName=user1&MethodName=apiMobile.Customer.CheckUserName", "", ""},
        {"GetMessageUnreadCount", [](C c) { Request::GetMessageUnreadCountWithCustomerID("1001", c); }, Target::Station,
         S, "MethodName=apiMobile.Customer.GetMessageUnreadCount&CustomerID=1001",
         "CustomerID=1001&MethodName=apiMobile.Customer.GetMessageUnreadCount&key=k3y",
         "892325151d3422acc5be87e19dd893b7"},
        {"UserLoginOut", [](C c) { Request::UserLoginOutWithCustomerID("1001", c); }, Target::Station, S,
         "MethodName=apiMobile.Customer.CustomerQuitLogin&CustomerID=1001",
         "CustomerID=1001&MethodName=apiMobile.Customer.CustomerQuitLogin&key=k3y", "e6081eda860e6a89ea2fc85defc18ca5"},
        {"ReadMessage", [](C c) { Request::ReadMessageWithCustomerID("1001", "77", c); }, Target::Station, S,
         "MethodName=apiMobile.Customer.ReadMessage&CustomerID=1001&PID=77",
         "CustomerID=1001&MethodName=apiMobile.Customer.ReadMessage&PID=77&key=k3y",
         "3dcaa2470e97e3da5f4dcd0280c21343"},
        {"TradePasswordOpen", [](C c) { Request::TradePasswordOpenWithCustomerID("1001", "tp1", c); }, Target::Station,
         S, "CustomerID=1001&MethodName=apiMobile.Customer.TradePasswordOpen&TradePassword=tp1",
         "CustomerID=1001&MethodName=apiMobile.Customer.TradePasswordOpen&TradePassword=tp1&key=k3y",
         "f50d1a487ea75e026595deedc5e5900a"},
        {"TradePasswordClose", [](C c) { Request::TradePasswordCloseWithCustomerID("1001", "tp1", c); },
         Target::Station, S, "CustomerID=1001&MethodName=apiMobile.Customer.TradePasswordClose&TradePassword=tp1",
         "CustomerID=1001&MethodName=apiMobile.Customer.TradePasswordClose&TradePassword=tp1&key=k3y",
         "06448078f85969b1da9353b87f217205"},
        {"GetBaiduPushTime", [](C c) { Request::GetBaiduPushTimeWithCustomerID("1001", c); }, Target::Station, S,
         "MethodName=apiMobile.Customer.GetBaiduPushTime&CustomerID=1001",
         "CustomerID=1001&MethodName=apiMobile.Customer.GetBaiduPushTime&key=k3y", "22ab829ff84f241387a8ab7e98abf1a1"},
        {"SetBaiduPushTime", [](C c) { Request::SetBaiduPushTimeWithCustomerID("1001", "2", "14:30-17:30", c); },
         Target::Station, S,
         "MethodName=apiMobile.Customer.SetBaiduPushTime&CustomerID=1001&Type=2&TimePeriod=14:30-17:30",
         "CustomerID=1001&MethodName=apiMobile.Customer.SetBaiduPushTime&TimePeriod=14:30-17:30&Type=2&key=k3y",
         "42ca09a7149a3bb4aeafcd20d347fea8"},
        {"RegisterWithType",
         [](C c) {
             // The non-ASCII contact name is expected on the wire as its UTF-8 bytes, each
             // percent-escaped. This is an unsigned row, so no signature text is checked.
             Request::RegisterWithType("1", "13800138000", "pw1", "10001", "88", QStringLiteral("张三"), kHmc, c);
         },
         Target::Station, S,
         "MethodName=apiMobile.Customer.Register&Type=1&UserName=13800138000&Password=pw1&QQ=10001&ParentID=88&"
         "ContactName=%E5%BC%A0%E4%B8%89&MobileHMC=0123456789abcdef0123456789abcdef01234567",
         "", ""},

        // Catalogue, favourites, top-up and purchase.
        {"GetlistInfo first level", [](C c) { Request::GetlistInfoWithCustomerID("1001", QString(""), c); },
         Target::Station, S, "MethodName=apiMobile.Product.GetCategory&CategoryID=&CustomerID=1001",
         "CategoryID=&CustomerID=1001&MethodName=apiMobile.Product.GetCategory&key=k3y",
         "a5e53992b890af3c8a423983d8796c08"},
        {"GetCategoryCollection", [](C c) { Request::GetCategoryCollectionWithCustomerID("1001", c); }, Target::Station,
         S, "CustomerID=1001&MethodName=apiMobile.Product.GetCategoryCollection",
         "CustomerID=1001&MethodName=apiMobile.Product.GetCategoryCollection&key=k3y",
         "dafdcdefab87ffa38102c5da95bcf80d"},
        {"GetOffenBuyInfo", [](C c) { Request::GetOffenBuyInfoWithCustomerID("1001", c); }, Target::Station, S,
         "MethodName=apiMobile.Product.OffenBuy&CustomerID=1001",
         "CustomerID=1001&MethodName=apiMobile.Product.OffenBuy&key=k3y", "7c24b44d5bec151e5536e642d7cfabd7"},
        {"GetFavoriteInfo", [](C c) { Request::GetFavoriteInfoWithCustomerID("1001", c); }, Target::Station, S,
         "MethodName=apiMobile.Product.Favorite&CustomerID=1001",
         "CustomerID=1001&MethodName=apiMobile.Product.Favorite&key=k3y", "75a11b3bdfa4974fef07dd18abdb183a"},
        {"GetProduct", [](C c) { Request::GetProductWithCustomerID("1001", "5", "1", c); }, Target::Station, S,
         "CategoryID=5&CustomerID=1001&MethodName=apiMobile.Product.GetProduct&PageIndex=1",
         "CategoryID=5&CustomerID=1001&MethodName=apiMobile.Product.GetProduct&PageIndex=1&key=k3y",
         "ef981ce0d0c47c822e644a10fe5b9a9d"},
        {"GetProductInfo", [](C c) { Request::GetProductInfoWithCustomerID("1001", "55", c); }, Target::Station, S,
         "CustomerID=1001&MethodName=apiMobile.Product.GetProductInfo&ProductID=55",
         "CustomerID=1001&MethodName=apiMobile.Product.GetProductInfo&ProductID=55&key=k3y",
         "97b97a8f086db183d7603bcd014ded7a"},
        {"GetTemplateInfo", [](C c) { Request::GetTemplateInfoWithCustomerID("1001", "55", c); }, Target::Station, S,
         "CustomerID=1001&MethodName=apiMobile.Product.GetProductBuyInfo&ProductID=55",
         "CustomerID=1001&MethodName=apiMobile.Product.GetProductBuyInfo&ProductID=55&key=k3y",
         "281f8322e4cfdaf13d22dfbf84578af9"},
        {"CollectCategory", [](C c) { Request::CollectCategoryWithCategoryID("5", "1001", c); }, Target::Station, S,
         "CustomerID=1001&CategoryID=5&MethodName=apiMobile.Product.CollectCategory",
         "CategoryID=5&CustomerID=1001&MethodName=apiMobile.Product.CollectCategory&key=k3y",
         "f012805b1fba053480463bf165a56afc"},
        {"DeleteCategoryCollection", [](C c) { Request::DeleteCategoryCollectionWithCategoryID("5", "1001", c); },
         Target::Station, S, "CustomerID=1001&CategoryID=5&MethodName=apiMobile.Product.DeleteCategoryCollection",
         "CategoryID=5&CustomerID=1001&MethodName=apiMobile.Product.DeleteCategoryCollection&key=k3y",
         "76e4da75a3ff035d77f200fc1b3fb9da"},
        {"SearchCategory", [](C c) { Request::SearchCategoryWithCustomerID("1001", QStringLiteral("C++ 充值"), c); },
         Target::Station, S,
         "CustomerID=1001&KeyWord=C%2B%2B%20%E5%85%85%E5%80%BC&MethodName=apiMobile.Product.SearchCategory",
         QStringLiteral("CustomerID=1001&KeyWord=C++ 充值&MethodName=apiMobile.Product.SearchCategory&key=k3y"),
         "3d651c3462519b4f6dc05717a83d7669"},
        {"SearchProduct", [](C c) { Request::SearchProductWithCustomerID("1001", "2", QStringLiteral("充值"), c); },
         Target::Station, S,
         "CustomerID=1001&KeyWord=%E5%85%85%E5%80%BC&MethodName=apiMobile.Product.SearchProduct&PageIndex=2",
         QStringLiteral("CustomerID=1001&KeyWord=充值&MethodName=apiMobile.Product.SearchProduct&PageIndex=2&key=k3y"),
         "7c177c05f26196a2fe173615090d216e"},
        {"AddFavorite", [](C c) { Request::AddFavoriteWithCustomerID("1001", "55", c); }, Target::Station, S,
         "CustomerID=1001&ProductID=55&MethodName=apiMobile.Product.AddFavorite",
         "CustomerID=1001&MethodName=apiMobile.Product.AddFavorite&ProductID=55&key=k3y",
         "b83c8dd2dfe040b7375bd930378c5435"},
        {"DeleteFavorite", [](C c) { Request::DeleteFavoriteWithCustomerID("1001", "55", c); }, Target::Station, S,
         "CustomerID=1001&ProductID=55&MethodName=apiMobile.Product.DeleteFavorite",
         "CustomerID=1001&MethodName=apiMobile.Product.DeleteFavorite&ProductID=55&key=k3y",
         "dfe360b9635910e58a49df85bed3ad17"},
        {"MobileAttribution", [](C c) { Request::MobileAttributionWithCustomerID("1001", "13800138000", c); },
         Target::Station, S, "CustomerID=1001&MobilePhone=13800138000&MethodName=apiMobile.Product.MobileAttribution",
         "CustomerID=1001&MethodName=apiMobile.Product.MobileAttribution&MobilePhone=13800138000&key=k3y",
         "03c59c95859f8ca391383f9192d77c9f"},
        {"MobileRecharge",
         [](C c) { Request::MobileRechargeWithCustomerID("1001", "13800138000", "50", "tp1", QString(""), c); },
         Target::Station, S,
         "CustomerID=1001&DynamicCode=&MethodName=apiMobile.Product.MobileRecharge&MobilePhone=13800138000&"
         "ParValue=50&TradePwd=tp1",
         "CustomerID=1001&DynamicCode=&MethodName=apiMobile.Product.MobileRecharge&MobilePhone=13800138000&"
         "ParValue=50&TradePwd=tp1&key=k3y",
         "134088f7288a86ae5e3f7f6a0c665f64"},
        {"MobileParvalue", [](C c) { Request::MobileParvalueWithCustomerID("1001", c); }, Target::Station, S,
         "MethodName=apiMobile.Product.MobileParvalue&CustomerID=1001",
         "CustomerID=1001&MethodName=apiMobile.Product.MobileParvalue&key=k3y", "24782fe14f38fa2dc7eadb56191ae0a7"},
        {"CommoditySubmit both accounts",
         [](C c) {
             // The page fields arrive as one pre-joined string. The expected query splits them
             // into separate items and sorts them among the fixed ones, so StrAccount and
             // StrAccount1 land between ProductID and StrDynamicCode. The empty trade password and
             // dynamic code still appear as empty items.
             Request::CommoditySubmitWithMethodName("apiMobile.Product.SubmitTemplateInfo", "1001", "55", QString(""),
                                                    QString(""), "StrAccount=9001&StrAccount1=9001", c);
         },
         Target::Station, S,
         "CustomerID=1001&MethodName=apiMobile.Product.SubmitTemplateInfo&ProductID=55&StrAccount=9001&"
         "StrAccount1=9001&StrDynamicCode=&StrTradePassword=",
         "CustomerID=1001&MethodName=apiMobile.Product.SubmitTemplateInfo&ProductID=55&StrAccount=9001&"
         "StrAccount1=9001&StrDynamicCode=&StrTradePassword=&key=k3y",
         "1725f312f66b90ff773c973b85614515"},

        // The worked examples and the edges around them.
        {"GetlistOfSites before login", [](C c) { Request::GetlistOfSitesAndBlock(c); }, Target::Other, S,
         "MethodName=apiMobile.Net.DomainName", "MethodName=apiMobile.Net.DomainName&key=(null)",
         "5eb329b1576d51fc32b056e28531a4a0", true},
        {"Feedback escaped",
         [](C c) {
             // Title and complaint carry non-ASCII text, spaces and a literal percent sign. On the
             // wire a space is expected as %20, not "+", and "%" as %25. The signature text holds
             // the raw characters, so the digest covers the unescaped values.
             Request::FeedbackWithCustomerID("1001", QStringLiteral("标题"), QStringLiteral("网速 慢 100%"), c);
         },
         Target::Station, S,
         "MethodName=apiMobile.Net.Feedback&CustomerID=1001&Complain=%E7%BD%91%E9%80%9F%20%E6%85%A2%20100%25&"
         "ComplainTitle=%E6%A0%87%E9%A2%98",
         QStringLiteral("Complain=网速 慢 100%&ComplainTitle=标题&CustomerID=1001&MethodName=apiMobile.Net.Feedback&"
                        "key=k3y"),
         "c1207fcdf85e6341734dbfa0dfd53b3d"},
        {"absent customer id", [](C c) { Request::GetUserInfoWithCustomerID(std::nullopt, c); }, Target::Station, S,
         "MethodName=apiMobile.Customer.Baseinfo&CustomerID=(null)",
         "CustomerID=(null)&MethodName=apiMobile.Customer.Baseinfo&key=k3y", "b4b050d62caf45421c2d93cdb60df79a"},
        {"value cannot add an item", [](C c) { Request::GetUserInfoWithCustomerID("1&x=2", c); }, Target::Station, S,
         "MethodName=apiMobile.Customer.Baseinfo&CustomerID=1%26x%3D2",
         "CustomerID=1&x=2&MethodName=apiMobile.Customer.Baseinfo&key=k3y", "a3cb314eb881ac4a66cfbb180417ecfd"},
        {"absent key", [](C c) { Request::GetUserInfoWithCustomerID("1001", c); }, Target::Station, S,
         "MethodName=apiMobile.Customer.Baseinfo&CustomerID=1001",
         "CustomerID=1001&MethodName=apiMobile.Customer.Baseinfo&key=(null)", "950fbe42422995afefe59b2e01cb4111", true},
        {"login password with separators",
         [](C c) { Request::UserLoginWithUserName("user1", "a&b#c+d", kHmc, QString(""), c); }, Target::Station, S,
         "MethodName=apiMobile.Customer.Login&UserName=user1&Token=&UserPassword=a%26b%23c%2Bd&DynamicCode=&"
         "HMCInfo=0123456789abcdef0123456789abcdef01234567",
         "", ""},
        {"login absent token", [](C c) { Request::UserLoginWithUserName("user1", "pw1", kHmc, std::nullopt, c); },
         Target::Station, S,
         "MethodName=apiMobile.Customer.Login&UserName=user1&Token=(null)&UserPassword=pw1&DynamicCode=&"
         "HMCInfo=0123456789abcdef0123456789abcdef01234567",
         "", ""},
        {"login saved token", [](C c) { Request::UserLoginWithUserName("user1", "pw1", kHmc, "7631,4411\t<x>", c); },
         Target::Station, S,
         "MethodName=apiMobile.Customer.Login&UserName=user1&Token=7631,4411%09x&UserPassword=pw1&DynamicCode=&"
         "HMCInfo=0123456789abcdef0123456789abcdef01234567",
         "", ""},
        {"CommoditySubmit lower-case account",
         [](C c) {
             // Same page fields as the both-accounts row, except that the first name is lower
             // case. Lower-case "straccount" now sorts after ProductID, as in the other row.
             // StrAccount1 is expected last, after StrTradePassword, both on the wire and in the
             // signature, so this row pins where that item goes when its partner is not spelled
             // "StrAccount".
             Request::CommoditySubmitWithMethodName("apiMobile.Product.SubmitTemplateInfo", "1001", "55", QString(""),
                                                    QString(""), "straccount=9001&StrAccount1=9001", c);
         },
         Target::Station, S,
         "CustomerID=1001&MethodName=apiMobile.Product.SubmitTemplateInfo&ProductID=55&straccount=9001&"
         "StrDynamicCode=&StrTradePassword=&StrAccount1=9001",
         "CustomerID=1001&MethodName=apiMobile.Product.SubmitTemplateInfo&ProductID=55&straccount=9001&"
         "StrDynamicCode=&StrTradePassword=&StrAccount1=9001&key=k3y",
         "e7d9bdcf504da989f18cdf66e367930d"},
        {"CommoditySubmit one account",
         [](C c) {
             // A single account item: the expected output is the both-accounts row minus
             // StrAccount1, with no empty item left in its place.
             Request::CommoditySubmitWithMethodName("apiMobile.Product.SubmitTemplateInfo", "1001", "55", QString(""),
                                                    QString(""), "StrAccount=9001", c);
         },
         Target::Station, S,
         "CustomerID=1001&MethodName=apiMobile.Product.SubmitTemplateInfo&ProductID=55&StrAccount=9001&"
         "StrDynamicCode=&StrTradePassword=",
         "CustomerID=1001&MethodName=apiMobile.Product.SubmitTemplateInfo&ProductID=55&StrAccount=9001&"
         "StrDynamicCode=&StrTradePassword=&key=k3y",
         "2d3c67a1c30657a1e73f25eae4e84cf4"},
        {"CommoditySubmit empty page fields",
         [](C c) {
             // An empty page-field string is expected to yield one empty item. It sorts first, so
             // both the query and the signature open with a bare "&". Compare the next row, where
             // an absent value yields no item at all.
             Request::CommoditySubmitWithMethodName("apiMobile.Product.SubmitTemplateInfo", "1001", "55", QString(""),
                                                    QString(""), QString(""), c);
         },
         Target::Station, S,
         "&CustomerID=1001&MethodName=apiMobile.Product.SubmitTemplateInfo&ProductID=55&StrDynamicCode=&"
         "StrTradePassword=",
         "&CustomerID=1001&MethodName=apiMobile.Product.SubmitTemplateInfo&ProductID=55&StrDynamicCode=&"
         "StrTradePassword=&key=k3y",
         "5bde84ff8b179937654a678217d06315"},
        {"CommoditySubmit absent page fields",
         [](C c) {
             // std::nullopt for the page fields adds nothing. The output is the empty-string row
             // without its leading "&", so empty and absent are pinned as different inputs.
             Request::CommoditySubmitWithMethodName("apiMobile.Product.SubmitTemplateInfo", "1001", "55", QString(""),
                                                    QString(""), std::nullopt, c);
         },
         Target::Station, S,
         "CustomerID=1001&MethodName=apiMobile.Product.SubmitTemplateInfo&ProductID=55&StrDynamicCode=&"
         "StrTradePassword=",
         "CustomerID=1001&MethodName=apiMobile.Product.SubmitTemplateInfo&ProductID=55&StrDynamicCode=&"
         "StrTradePassword=&key=k3y",
         "ea0961fd5a782fb55d09f5979eb3a5f2"},
        {"CommoditySubmit repeated ProductID",
         [](C c) {
             // A page field that repeats a fixed name is expected to be kept, not to replace the
             // fixed one. Both ProductID items appear, 55 before 77, in the query and in the
             // signature.
             Request::CommoditySubmitWithMethodName("apiMobile.Product.SubmitTemplateInfo", "1001", "55", QString(""),
                                                    QString(""), "ProductID=77", c);
         },
         Target::Station, S,
         "CustomerID=1001&MethodName=apiMobile.Product.SubmitTemplateInfo&ProductID=55&ProductID=77&"
         "StrDynamicCode=&StrTradePassword=",
         "CustomerID=1001&MethodName=apiMobile.Product.SubmitTemplateInfo&ProductID=55&ProductID=77&"
         "StrDynamicCode=&StrTradePassword=&key=k3y",
         "c2f436b93d2cc164bb3c12d67f5d5596"},
        {"CommoditySubmit escaped fields",
         [](C c) {
             // The trade password "p w+" is expected as p%20w%2B. "Note=a=b" splits at its first
             // "=", so its value "a=b" goes out as a%3Db. The fields are sorted with the fixed
             // items, giving MethodName, Note, ProductID, Qty, Remark, StrDynamicCode; the
             // signature keeps every raw value.
             Request::CommoditySubmitWithMethodName("apiMobile.Product.SubmitTemplateInfo", "1001", "55", "p w+",
                                                    QString(""), QStringLiteral("Remark=充 值&Qty=1&Note=a=b"), c);
         },
         Target::Station, S,
         "CustomerID=1001&MethodName=apiMobile.Product.SubmitTemplateInfo&Note=a%3Db&ProductID=55&Qty=1&"
         "Remark=%E5%85%85%20%E5%80%BC&StrDynamicCode=&StrTradePassword=p%20w%2B",
         QStringLiteral("CustomerID=1001&MethodName=apiMobile.Product.SubmitTemplateInfo&Note=a=b&ProductID=55&"
                        "Qty=1&Remark=充 值&StrDynamicCode=&StrTradePassword=p w+&key=k3y"),
         "8bdcdfbcf1fef7bb48830d0e0c12e483"},
        {"CommoditySubmit customer template before login",
         [](C c) {
             // The customer-template method name flows straight into MethodName. With keyAbsent
             // set, the signed key is "(null)", which yields a different digest from the same
             // request made with a key.
             Request::CommoditySubmitWithMethodName("apiMobile.Product.SubmitCustomerTemplateInfo", "1001", "55",
                                                    QString(""), QString(""), "StrAccount=9001", c);
         },
         Target::Station, S,
         "CustomerID=1001&MethodName=apiMobile.Product.SubmitCustomerTemplateInfo&ProductID=55&StrAccount=9001&"
         "StrDynamicCode=&StrTradePassword=",
         "CustomerID=1001&MethodName=apiMobile.Product.SubmitCustomerTemplateInfo&ProductID=55&StrAccount=9001&"
         "StrDynamicCode=&StrTradePassword=&key=(null)",
         "f5cf16024d861eb0ba6c570dc55d63b2", true},
    };
}
} // namespace

// Drives every row through one data-driven slot against two local fake stations. initTestCase
// wires the hosts once, init clears state before each row, and everyOperation runs a single row
// and checks what arrived.
class TestRequestKnownAnswers : public QObject {
    Q_OBJECT

private:
    // Stands for the station whose host is written into DataModel::DomainName before each row; all
    // Target::Station rows must land here.
    FakeStation* m_station = nullptr;
    // Also receives the CheckWithDomainName request, since that row passes this station's host as
    // the domain to check.
    FakeStation* m_other = nullptr; // station directory, store lookup and the station being checked

private Q_SLOTS:
    // Both stations are children of the test object, so Qt deletes them with it. The environment
    // variables are set before any row runs, so the directory and store-lookup rows
    // (Target::Other) can reach m_other.
    void initTestCase() {
        m_station = new FakeStation(this);
        m_other = new FakeStation(this);
        g_otherHost = m_other->host();
        qputenv("CARDCLIENT_DIRECTORY_HOST", m_other->host().toLatin1());
        qputenv("CARDCLIENT_STORE_LOOKUP_HOST", m_other->host().toLatin1());
        // m_other answers two kinds of request. The store lookup gets a JSON body with one result,
        // and everything else gets the station's default envelope. Either reply must reach the
        // completion with an answer and no error for the row to pass.
        m_other->setResponder([](const FakeStation::Received& request) {
            if (request.path == FakeStation::kLookupPath)
                return FakeStation::Reply::raw(R"({"resultCount":1,"results":[{"version":"1.0"}]})",
                                               "application/json");
            return FakeStation::Reply::envelope();
        });
    }

    // Runs before each row. Stale requests would break the exact request counts. Resetting the
    // model clears the SKStr a previous row set, which the keyAbsent rows rely on to sign with
    // "(null)".
    void init() {
        m_station->clearRequests();
        m_other->clearRequests();
        DataModel::shareDataSource()->reset();
    }

    // Each QTest row holds only the table index. The row struct holds a std::function, so passing
    // the struct itself would need it registered as a Qt metatype.
    void everyOperation_data() {
        QTest::addColumn<int>("row");
        const QList<KnownAnswer> rows = knownAnswers();
        for (int i = 0; i < rows.size(); ++i)
            QTest::newRow(rows.at(i).tag) << i;
    }

    // Runs one row: point the model at m_station, set or omit the key, give the target station the
    // same key, then make the call. Once the reply arrives, it checks routing, method, path, the
    // exact query with Sign appended, the signature text and its validity.
    void everyOperation() {
        QFETCH(int, row);
        const KnownAnswer expected = knownAnswers().at(row);
        DataModel* model = DataModel::shareDataSource();
        model->DomainName = m_station->host();
        if (!expected.keyAbsent)
            model->SKStr = kKey;
        FakeStation* target = expected.target == Target::Station ? m_station : m_other;
        // The target verifies the Sign with whatever key the model now holds. For keyAbsent rows
        // that is the value the reset left, matching the "key=(null)" in the expected signature.
        target->setSigningKey(model->SKStr);

        // The flag is shared, not a local captured by reference. A completion that fires after
        // this slot has returned, for example after a QTRY timeout, still writes to live memory.
        auto answered = std::make_shared<bool>(false);
        expected.call(RequestCompletion(
            this, [answered](const QJsonObject* answer, const RequestError* error) { *answered = answer && !error; }));
        // QTRY_VERIFY spins the event loop until the flag turns true or the timeout expires, which
        // gives the asynchronous request time to reach the fake station and return.
        QTRY_VERIFY(*answered);

        // The bystander check catches a request sent to the wrong host. For example,
        // GetlistOfSites must use the directory host, m_other, even though DomainName points at
        // m_station.
        FakeStation* bystander = target == m_station ? m_other : m_station;
        QCOMPARE(bystander->requests().size(), 0);
        QCOMPARE(target->requests().size(), 1);
        const FakeStation::Received request = target->lastRequest();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QByteArray(expected.path));
        QByteArray query = expected.query;
        query.replace("{other}", m_other->host().toLatin1());
        // Unsigned rows append nothing, so their expected query is compared as written. Their
        // expected signature is an empty string, and signatureValid must still be true, so the row
        // passes only if the station reports an unsigned request that way.
        if (!expected.signature.isEmpty())
            query += "&Sign=" + expected.sign;
        QCOMPARE(request.rawQuery, query);
        QCOMPARE(request.signatureText, expected.signature);
        QVERIFY(request.signatureValid);
    }
};

// QTEST_MAIN supplies main(), creating the application object the event loop and network code
// need. The .moc include is required because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestRequestKnownAnswers)
#include "TestRequestKnownAnswers.moc"
