#pragma once

#include "Request/RequestCompletion.h"

// The one way to a station. Every operation is a POST without a body to the current station's
// "/openapi/ApiMobile/apiMobileProcess.aspx" with all parameters in the query, signed with DataModel::SKStr where
// the station wants a signature, and hands (answer, null) or (null, error) to the completion on the GUI thread, or
// (null, null) when the station answered with an empty body. A transport failure is told to the installed
// RequestFeedback (the application shows the network alert, at most once per 3 s) before the completion runs;
// operations marked "overlay" tell it busy before the call and done after the completion on success, before it on
// failure. Request never looks into an answer: judging Status is the caller's work.
//
// Every value goes into the query percent-escaped so that no value can add, end or change an item; values made of
// letters, digits and "-._~()" go as they are. Signatures are made over the raw values. An absent argument (and an
// absent signing key) is written "(null)"; an empty one as nothing. A host that is not a plain host or host:port
// fails the call without any traffic.
class Request {
public:
    Request() = delete;

    // Orders, system data, network.
    static void GetOrderSearchInfoWithCustomerID(const Arg& CustomerID, const Arg& StartTime, const Arg& EndTime,
                                                 const Arg& Status, const Arg& PageIndex, RequestCompletion completion);
    static void GetMoneyDetailInfoWithCustomerID(const Arg& CustomerID, const Arg& SearchType, const Arg& PageIndex,
                                                 RequestCompletion completion);
    static void OrderDetailWithCustomerID(const Arg& CustomerID, const Arg& TradeID, RequestCompletion completion);
    static void GetAdLinkPictureUrlWithCustomerID(const Arg& CustomerID, RequestCompletion completion);
    static void GetSystemNewsListWithCustomerID(const Arg& CustomerID, RequestCompletion completion);
    static void GetSystemNewInfoWithCustomerID(const Arg& CustomerID, const Arg& PID, RequestCompletion completion);
    // The station directory, on AppConfig::directoryHost(); signed with whatever key is held ("(null)" before login).
    static void GetlistOfSitesAndBlock(RequestCompletion completion);
    static void FeedbackWithCustomerID(const Arg& CustomerID, const Arg& ComplainTitle, const Arg& Complain,
                                       RequestCompletion completion);
    // Asks the host DomainName itself whether it serves the mobile interface; a failure is told as a failed station
    // check (the application shows "该站点未开通手机服务" every time) instead of a network failure.
    static void CheckWithDomainName(const Arg& DomainName, RequestCompletion completion);
    // The application store's lookup ("/lookup?id=") on AppConfig::storeLookupHost(), JSON content types; a failure
    // is told as a failed lookup (the application shows the 1.5 s text "网络请求失败,请检查网络!") instead of a network
    // failure.
    static void DetectionOfUpgradeWithAppId(const Arg& AppId, RequestCompletion completion);

    // Customer account and messages.
    static void GetUserInfoWithCustomerID(const Arg& CustomerID, RequestCompletion completion);
    static void GetFinanceinfoWithCustomerID(const Arg& CustomerID, RequestCompletion completion);
    static void GetMailboxInfoWithCustomerID(const Arg& CustomerID, const Arg& PageIndex, RequestCompletion completion);
    static void SeeMessageWithCustomerID(const Arg& CustomerID, const Arg& PID, RequestCompletion completion);
    static void GetSecurityCodeWithUserMobile(const Arg& UserMobile, RequestCompletion completion);
    static void VerificationCodeWithUserMobile(const Arg& UserMobile, const Arg& SecurityCode,
                                               RequestCompletion completion);
    static void MobileRegisterWithUserName(const Arg& UserName, const Arg& Password, const Arg& TradePassword,
                                           const Arg& Mobile, const Arg& MobileHMC, RequestCompletion completion);
    // Token loses every "<", ">" and blank before it is sent; the login is never signed.
    static void UserLoginWithUserName(const Arg& UserName, const Arg& UserPassword, const Arg& HMCInfo,
                                      const Arg& Token, RequestCompletion completion);
    static void SendSecurityCodeWithCustomerID(const Arg& CustomerID, const Arg& UserMobile,
                                               RequestCompletion completion);
    static void CheckSecurityCodeWithCustomerID(const Arg& CustomerID, const Arg& SecurityCode, const Arg& MobileHMC,
                                                const Arg& UserMobile, RequestCompletion completion);
    static void IsTradePasswordInfoWithCustomerID(const Arg& CustomerID, RequestCompletion completion);
    static void UpdatePasswordWithCustomerID(const Arg& CustomerID, const Arg& OldPassword, const Arg& NewPassword,
                                             RequestCompletion completion);
    static void TradePasswordSetWithCustomerID(const Arg& CustomerID, const Arg& TradePassword, const Arg& NewPassword,
                                               RequestCompletion completion);
    static void CheckUserNameWithUserName(const Arg& UserName, RequestCompletion completion);
    static void GetMessageUnreadCountWithCustomerID(const Arg& CustomerID, RequestCompletion completion);
    static void UserLoginOutWithCustomerID(const Arg& CustomerID, RequestCompletion completion);
    static void ReadMessageWithCustomerID(const Arg& CustomerID, const Arg& PID, RequestCompletion completion = {});
    static void TradePasswordOpenWithCustomerID(const Arg& CustomerID, const Arg& TradePassword,
                                                RequestCompletion completion);
    static void TradePasswordCloseWithCustomerID(const Arg& CustomerID, const Arg& TradePassword,
                                                 RequestCompletion completion);
    static void GetBaiduPushTimeWithCustomerID(const Arg& CustomerID, RequestCompletion completion);
    static void SetBaiduPushTimeWithCustomerID(const Arg& CustomerID, const Arg& Type, const Arg& TimePeriod,
                                               RequestCompletion completion);
    static void RegisterWithType(const Arg& Type, const Arg& UserName, const Arg& Password, const Arg& QQ,
                                 const Arg& ParentID, const Arg& ContactName, const Arg& MobileHMC,
                                 RequestCompletion completion);

    // Catalogue, favourites, top-up and purchase.
    static void GetlistInfoWithCustomerID(const Arg& CustomerID, const Arg& CategoryID, RequestCompletion completion);
    static void GetCategoryCollectionWithCustomerID(const Arg& CustomerID, RequestCompletion completion);
    static void GetOffenBuyInfoWithCustomerID(const Arg& CustomerID, RequestCompletion completion);
    static void GetFavoriteInfoWithCustomerID(const Arg& CustomerID, RequestCompletion completion);
    static void GetProductWithCustomerID(const Arg& CustomerID, const Arg& CategoryID, const Arg& PageIndex,
                                         RequestCompletion completion);
    static void GetProductInfoWithCustomerID(const Arg& CustomerID, const Arg& ProductID, RequestCompletion completion);
    static void GetTemplateInfoWithCustomerID(const Arg& CustomerID, const Arg& ProductID,
                                              RequestCompletion completion);
    static void CollectCategoryWithCategoryID(const Arg& CategoryID, const Arg& CustomerID,
                                              RequestCompletion completion);
    static void DeleteCategoryCollectionWithCategoryID(const Arg& CategoryID, const Arg& CustomerID,
                                                       RequestCompletion completion);
    static void SearchCategoryWithCustomerID(const Arg& CustomerID, const Arg& Keyword, RequestCompletion completion);
    static void SearchProductWithCustomerID(const Arg& CustomerID, const Arg& PageIndex, const Arg& Keyword,
                                            RequestCompletion completion);
    static void AddFavoriteWithCustomerID(const Arg& CustomerID, const Arg& ProductID, RequestCompletion completion);
    static void DeleteFavoriteWithCustomerID(const Arg& CustomerID, const Arg& ProductID, RequestCompletion completion);
    static void MobileAttributionWithCustomerID(const Arg& CustomerID, const Arg& MobilePhone,
                                                RequestCompletion completion);
    // The recharge and the purchase below are orders: a failure after the request may have reached the station is
    // told as orderOutcomeUnknown, not as a network failure (the order may stand).
    static void MobileRechargeWithCustomerID(const Arg& CustomerID, const Arg& MobilePhone, const Arg& ParValue,
                                             const Arg& TradePwd, const Arg& DynamicCode, RequestCompletion completion);
    static void MobileParvalueWithCustomerID(const Arg& CustomerID, RequestCompletion completion);
    // The purchase: ConfirmbuyInfo ("name=value" items joined with "&") and the five arguments as items, sorted by
    // their whole texts with "StrAccount" put back before "StrAccount1"; signed and sent in that order.
    static void CommoditySubmitWithMethodName(const Arg& MethodName, const Arg& CustomerID, const Arg& ProductID,
                                              const Arg& StrTradePassword, const Arg& StrDynamicCode,
                                              const Arg& ConfirmbuyInfo, RequestCompletion completion);
};
