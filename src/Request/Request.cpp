/*
 * Builds and sends the client's station calls. Each public Request method lists its fields in a
 * StationQuery and hands it to station() with flags for signing and a busy overlay; station()
 * appends a Sign when asked, picks the host and passes the URL to send(). send() posts through a
 * new HttpClient and routes the answer, or a failure by way of failed(), to the completion;
 * failed() lowers the overlay and shows the installed RequestFeedback's notice before the
 * completion runs. The store lookup and the purchase submit make their own Call and go to send()
 * directly.
 */
#include "Request/Request.h"

#include "DataModel/DataModel.h"
#include "Platform/AppConfig.h"
#include "Platform/HttpClient.h"
#include "Request/RequestFeedback.h"
#include "Request/StationCodec.h"
#include "Request/StationQuery.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>

// Only operation names and outcomes are logged: URLs carry passwords and signatures, answers to login the key. Like
// every area, quiet below warnings unless QT_LOGGING_RULES turns it on ("cardclient.request.debug=true").
Q_LOGGING_CATEGORY(lcRequest, "cardclient.request", QtWarningMsg)

namespace {
// Every station operation posts to this one path; the MethodName field, not the path, names the
// operation.
const QString kStationPath = QStringLiteral("/openapi/ApiMobile/apiMobileProcess.aspx");
// Used only by the store lookup, against AppConfig::storeLookupHost().
const QString kLookupPath = QStringLiteral("/lookup");
// An item that always goes with nothing after its "=".
const Arg kEmpty = QString();

// Bits combined with | at each call: Signed makes station() append a Sign computed with the stored
// key, Overlay raises the busy overlay until the call is finished. Plain uses no key and no
// overlay.
enum Flag { Plain = 0, Signed = 1, Overlay = 2 };

// Which failure the user is told of. OrderFailure: an order or a payment, where a request that may have reached
// the station may have been carried out; only one that certainly never left is a plain network failure.
enum class Notice { NetworkFailure, StationCheckFailure, LookupFailure, OrderFailure };

// What send() and failed() need of one operation once it is under way; copied into each callback,
// so it outlives the station() call that made it. The name only reaches the log.
struct Call {
    // Defaults: an unnamed call with no overlay, the network notice and the station purpose; each
    // use spells out what differs.
    const char* name = "";
    bool overlay = false;
    Notice notice = Notice::NetworkFailure;
    HttpClient::Purpose purpose = HttpClient::Purpose::Station;
};

// Maps kind for kind, except that HttpClient's InvalidUrl becomes InvalidHost, the same kind
// send() reports for a host StationQuery::url refuses, so a screen sees one kind for both; the
// status and message are carried over as they are.
RequestError toRequestError(const HttpClient::Failure& failure) {
    RequestError error;
    switch (failure.kind) {
    case HttpClient::Failure::Kind::Network:
        error.kind = RequestError::Kind::Network;
        break;
    case HttpClient::Failure::Kind::Timeout:
        error.kind = RequestError::Kind::Timeout;
        break;
    case HttpClient::Failure::Kind::HttpStatus:
        error.kind = RequestError::Kind::HttpStatus;
        break;
    case HttpClient::Failure::Kind::ContentType:
        error.kind = RequestError::Kind::ContentType;
        break;
    case HttpClient::Failure::Kind::NotJson:
        error.kind = RequestError::Kind::NotJson;
        break;
    case HttpClient::Failure::Kind::TooLarge:
        error.kind = RequestError::Kind::TooLarge;
        break;
    case HttpClient::Failure::Kind::InvalidUrl:
        error.kind = RequestError::Kind::InvalidHost;
        break;
    case HttpClient::Failure::Kind::NotConnected:
        error.kind = RequestError::Kind::NotConnected;
        break;
    }
    error.httpStatus = failure.httpStatus;
    error.message = failure.message;
    return error;
}

// With no RequestFeedback installed both overlay calls do nothing and the request still runs;
// failed() likewise skips its notice.
void busyStarted() {
    if (RequestFeedback* feedback = RequestFeedback::installed())
        feedback->busyStarted();
}

void busyStopped() {
    if (RequestFeedback* feedback = RequestFeedback::installed())
        feedback->busyStopped();
}

// Overlay down first, then the notice, then the completion: the screen finds the user already told.
void failed(const Call& call, const RequestError& error, const RequestCompletion& completion) {
    qCDebug(lcRequest, "%s failed: %s", call.name, qUtf8Printable(error.message));
    // Lowered only for a call that raised it in station(), so a raised overlay comes down on the
    // failure path too.
    if (call.overlay)
        busyStopped();
    if (RequestFeedback* feedback = RequestFeedback::installed()) {
        switch (call.notice) {
        case Notice::NetworkFailure:
            feedback->networkFailure();
            break;
        case Notice::StationCheckFailure:
            feedback->stationCheckFailed();
            break;
        case Notice::LookupFailure:
            feedback->storeLookupFailed();
            break;
        case Notice::OrderFailure:
            // Here the same failure kind can bring either notice: error.notSent() alone chooses
            // between the plain network notice and the unknown-outcome one.
            if (error.notSent())
                feedback->networkFailure();
            else
                feedback->orderOutcomeUnknown();
            break;
        }
    }
    // The error is passed by pointer to an object that ends once failed() returns; a completion
    // that keeps it must copy it.
    completion(nullptr, &error);
}

// Sends a prepared URL. The overlay, when the call has one, is already asked for.
void send(const Call& call, const std::optional<QUrl>& url, const QStringList& contentTypes,
          RequestCompletion completion) {
    // An empty URL from StationQuery::url means the host was refused before any request was made.
    if (!url) {
        // No traffic for a host that is not a plain host; the failure still arrives later, like any other.
        QTimer::singleShot(0, QCoreApplication::instance(), [call, completion] {
            RequestError error;
            error.kind = RequestError::Kind::InvalidHost;
            error.message = QStringLiteral("the host is not a plain host or host:port");
            failed(call, error, completion);
        });
        return;
    }
    // A new client for each call, given the call's purpose and the content types it accepts.
    auto* client = new HttpClient(call.purpose);
    client->setAcceptableContentTypes(contentTypes);
    // The completion's reader goes to HttpClient, which hands its result back as read beside the
    // parsed answer.
    const RequestCompletion::Reader reader = completion.reader();
    client->POST(*url, reader,
                 [call, completion](const QJsonObject* answer, std::any* read, const HttpClient::Failure* failure) {
                     // On failure failed() lowers the overlay before the completion; on success it
                     // is lowered after, the opposite order.
                     if (failure) {
                         failed(call, toRequestError(*failure), completion);
                         return;
                     }
                     qCDebug(lcRequest, "%s: answered", call.name);
                     // Success passes the answer and the reader's result with no error.
                     completion(answer, read, nullptr);
                     // After the completion, so an overlay operation started from it shows no overlay of its own.
                     if (call.overlay)
                         busyStopped();
                 });
}

// Station answers are accepted only as text/html; built once on first use and shared by reference
// by every station send.
const QStringList& stationContentTypes() {
    static const QStringList kTypes = {QStringLiteral("text/html")};
    return kTypes;
}

// A fixed station operation. host: the station's host, DataModel::DomainName unless given.
void station(const char* name, int flags, const StationQuery& query, RequestCompletion completion,
             Notice notice = Notice::NetworkFailure, const std::optional<QString>& host = std::nullopt) {
    const Call call{name, (flags & Overlay) != 0, notice, HttpClient::Purpose::Station};
    // Raised before the URL is checked, so the early InvalidHost failure lowers an overlay that
    // exists.
    if (call.overlay)
        busyStarted();
    // The key and the domain are read from DataModel when the call is made, not when it is
    // answered.
    DataModel* model = DataModel::shareDataSource();
    QByteArray encoded = query.encoded();
    // The Sign item is computed over signatureText of the same query with SKStr and appended last,
    // as Latin-1 and unescaped; the Sign itself is not signed.
    if (flags & Signed)
        encoded += "&Sign=" + StationCodec::md5(query.signatureText(model->SKStr)).toLatin1();
    // An explicit host wins over the stored DomainName: CheckWithDomainName passes the domain
    // under test, GetlistOfSitesAndBlock the directory host.
    const QString target = host ? *host : StationQuery::text(model->DomainName);
    send(call, StationQuery::url(target, kStationPath, encoded), stationContentTypes(), std::move(completion));
}

// Starts a query with MethodName; calls that carry it after other fields build their StationQuery
// by hand.
StationQuery method(const QString& methodName) {
    return StationQuery().add(QStringLiteral("MethodName"), methodName);
}

// "name=value" escaped on both sides of its first "=", the "=" kept.
QByteArray escapeItem(const QString& item) {
    const qsizetype eq = item.indexOf(QLatin1Char('='));
    if (eq < 0)
        return StationQuery::escape(item);
    return StationQuery::escape(item.left(eq)) + '=' + StationQuery::escape(item.mid(eq + 1));
}
} // namespace

// Orders, system data, network.

void Request::GetOrderSearchInfoWithCustomerID(const Arg& CustomerID, const Arg& StartTime, const Arg& EndTime,
                                               const Arg& Status, const Arg& PageIndex, RequestCompletion completion) {
    // Fields are added in an order of their own, not the parameter order: CustomerID last here.
    // Signed, no overlay, plain network notice on failure.
    station("GetOrderSearchInfoWithCustomerID", Signed,
            method(QStringLiteral("apiMobile.SaleOrder.OrderSearch"))
                .add(QStringLiteral("StartTime"), StartTime)
                .add(QStringLiteral("EndTime"), EndTime)
                .add(QStringLiteral("Status"), Status)
                .add(QStringLiteral("PageIndex"), PageIndex)
                .add(QStringLiteral("CustomerID"), CustomerID),
            std::move(completion));
}

void Request::GetMoneyDetailInfoWithCustomerID(const Arg& CustomerID, const Arg& SearchType, const Arg& PageIndex,
                                               RequestCompletion completion) {
    // No overlay here; SearchType is added after PageIndex though it comes before it among the
    // parameters.
    station("GetMoneyDetailInfoWithCustomerID", Signed,
            method(QStringLiteral("apiMobile.SaleOrder.MoneyDetail"))
                .add(QStringLiteral("CustomerID"), CustomerID)
                .add(QStringLiteral("PageIndex"), PageIndex)
                .add(QStringLiteral("SearchType"), SearchType),
            std::move(completion));
}

void Request::OrderDetailWithCustomerID(const Arg& CustomerID, const Arg& TradeID, RequestCompletion completion) {
    // A detail read of an order: signed with an overlay and, unlike the recharge and the purchase,
    // the plain network notice on failure.
    station("OrderDetailWithCustomerID", Signed | Overlay,
            method(QStringLiteral("apiMobile.SaleOrder.OrderDetail"))
                .add(QStringLiteral("CustomerID"), CustomerID)
                .add(QStringLiteral("TradeID"), TradeID),
            std::move(completion));
}

void Request::GetAdLinkPictureUrlWithCustomerID(const Arg& CustomerID, RequestCompletion completion) {
    // Only CustomerID besides MethodName; this and the next two system-data calls each raise the
    // overlay.
    station("GetAdLinkPictureUrlWithCustomerID", Signed | Overlay,
            method(QStringLiteral("apiMobile.SystemData.GetAdLinkPictureUrl"))
                .add(QStringLiteral("CustomerID"), CustomerID),
            std::move(completion));
}

void Request::GetSystemNewsListWithCustomerID(const Arg& CustomerID, RequestCompletion completion) {
    station(
        "GetSystemNewsListWithCustomerID", Signed | Overlay,
        method(QStringLiteral("apiMobile.SystemData.GetSystemNewsList")).add(QStringLiteral("CustomerID"), CustomerID),
        std::move(completion));
}

void Request::GetSystemNewInfoWithCustomerID(const Arg& CustomerID, const Arg& PID, RequestCompletion completion) {
    // PID is added after CustomerID, as in SeeMessage and ReadMessage.
    station("GetSystemNewInfoWithCustomerID", Signed | Overlay,
            method(QStringLiteral("apiMobile.SystemData.GetSystemNewInfo"))
                .add(QStringLiteral("CustomerID"), CustomerID)
                .add(QStringLiteral("PID"), PID),
            std::move(completion));
}

// Goes to AppConfig::directoryHost() rather than any stored domain, and carries no field but
// MethodName before its Sign.
void Request::GetlistOfSitesAndBlock(RequestCompletion completion) {
    // The directory is asked before anyone logs in, so it usually signs with "(null)" as the key.
    station("GetlistOfSitesAndBlock", Signed | Overlay, method(QStringLiteral("apiMobile.Net.DomainName")),
            std::move(completion), Notice::NetworkFailure, AppConfig::directoryHost());
}

void Request::FeedbackWithCustomerID(const Arg& CustomerID, const Arg& ComplainTitle, const Arg& Complain,
                                     RequestCompletion completion) {
    // Complain is added before ComplainTitle, the reverse of the parameter order.
    station("FeedbackWithCustomerID", Signed | Overlay,
            method(QStringLiteral("apiMobile.Net.Feedback"))
                .add(QStringLiteral("CustomerID"), CustomerID)
                .add(QStringLiteral("Complain"), Complain)
                .add(QStringLiteral("ComplainTitle"), ComplainTitle),
            std::move(completion));
}

void Request::CheckWithDomainName(const Arg& DomainName, RequestCompletion completion) {
    // Unsigned, posted to the domain being checked itself rather than the stored one, and a
    // failure brings the station-check notice.
    station("CheckWithDomainName", Overlay,
            method(QStringLiteral("apiMobile.Net.Check")).add(QStringLiteral("DomainName"), DomainName),
            std::move(completion), Notice::StationCheckFailure, StationQuery::text(DomainName));
}

void Request::DetectionOfUpgradeWithAppId(const Arg& AppId, RequestCompletion completion) {
    // Not a station operation: no MethodName, no Sign, no overlay, the StoreLookup purpose and the
    // lookup notice on failure; only the id field goes in the query.
    const Call call{"DetectionOfUpgradeWithAppId", false, Notice::LookupFailure, HttpClient::Purpose::StoreLookup};
    const QByteArray query = StationQuery().add(QStringLiteral("id"), AppId).encoded();
    // The store answers as JSON: the client's default content types, not "text/html".
    send(call, StationQuery::url(AppConfig::storeLookupHost(), kLookupPath, query), HttpClient::defaultContentTypes(),
         std::move(completion));
}

// Customer account and messages.

void Request::GetUserInfoWithCustomerID(const Arg& CustomerID, RequestCompletion completion) {
    // Signed without an overlay, as are the finance, mailbox and unread-count reads below.
    station("GetUserInfoWithCustomerID", Signed,
            method(QStringLiteral("apiMobile.Customer.Baseinfo")).add(QStringLiteral("CustomerID"), CustomerID),
            std::move(completion));
}

void Request::GetFinanceinfoWithCustomerID(const Arg& CustomerID, RequestCompletion completion) {
    station("GetFinanceinfoWithCustomerID", Signed,
            method(QStringLiteral("apiMobile.Customer.Financeinfo")).add(QStringLiteral("CustomerID"), CustomerID),
            std::move(completion));
}

void Request::GetMailboxInfoWithCustomerID(const Arg& CustomerID, const Arg& PageIndex, RequestCompletion completion) {
    station("GetMailboxInfoWithCustomerID", Signed,
            method(QStringLiteral("apiMobile.Customer.ReceiveBox"))
                .add(QStringLiteral("CustomerID"), CustomerID)
                .add(QStringLiteral("PageIndex"), PageIndex),
            std::move(completion));
}

void Request::SeeMessageWithCustomerID(const Arg& CustomerID, const Arg& PID, RequestCompletion completion) {
    // Like ReadMessage below, same fields, but with the overlay raised.
    station("SeeMessageWithCustomerID", Signed | Overlay,
            method(QStringLiteral("apiMobile.Customer.SeeMessage"))
                .add(QStringLiteral("CustomerID"), CustomerID)
                .add(QStringLiteral("PID"), PID),
            std::move(completion));
}

void Request::GetSecurityCodeWithUserMobile(const Arg& UserMobile, RequestCompletion completion) {
    // Unsigned and without CustomerID, unlike SendSecurityCodeWithCustomerID; UserMobile goes
    // before MethodName, so the query is built by hand.
    station("GetSecurityCodeWithUserMobile", Plain,
            StationQuery()
                .add(QStringLiteral("UserMobile"), UserMobile)
                .add(QStringLiteral("MethodName"), QStringLiteral("apiMobile.Customer.SendSecurityCode1")),
            std::move(completion));
}

void Request::VerificationCodeWithUserMobile(const Arg& UserMobile, const Arg& SecurityCode,
                                             RequestCompletion completion) {
    // Unsigned counterpart of CheckSecurityCodeWithCustomerID: MethodName sits between UserMobile
    // and SecurityCode, and no MobileHMC is sent.
    station("VerificationCodeWithUserMobile", Plain,
            StationQuery()
                .add(QStringLiteral("UserMobile"), UserMobile)
                .add(QStringLiteral("MethodName"), QStringLiteral("apiMobile.Customer.CheckSecurityCode1"))
                .add(QStringLiteral("SecurityCode"), SecurityCode),
            std::move(completion));
}

// Unsigned though it carries both passwords; the eight kEmpty items go out as a name and '='
// alone, so all fourteen fields reach the station.
void Request::MobileRegisterWithUserName(const Arg& UserName, const Arg& Password, const Arg& TradePassword,
                                         const Arg& Mobile, const Arg& MobileHMC, RequestCompletion completion) {
    // The station expects this exact order, eight fields always empty.
    station("MobileRegisterWithUserName", Overlay,
            StationQuery()
                .add(QStringLiteral("Address"), kEmpty)
                .add(QStringLiteral("CompanyName"), kEmpty)
                .add(QStringLiteral("ContactName"), kEmpty)
                .add(QStringLiteral("Email"), kEmpty)
                .add(QStringLiteral("IdentityCard"), kEmpty)
                .add(QStringLiteral("MethodName"), QStringLiteral("apiMobile.Customer.Register"))
                .add(QStringLiteral("Mobile"), Mobile)
                .add(QStringLiteral("Phone"), kEmpty)
                .add(QStringLiteral("Password"), Password)
                .add(QStringLiteral("ParentID"), kEmpty)
                .add(QStringLiteral("QQ"), kEmpty)
                .add(QStringLiteral("TradePassword"), TradePassword)
                .add(QStringLiteral("UserName"), UserName)
                .add(QStringLiteral("MobileHMC"), MobileHMC),
            std::move(completion));
}

void Request::UserLoginWithUserName(const Arg& UserName, const Arg& UserPassword, const Arg& HMCInfo, const Arg& Token,
                                    RequestCompletion completion) {
    // A device token may come as "<hex hex ...>"; the station wants the digits alone.
    Arg token = Token;
    // Only a token that is given is cleaned: "<0a1b 2c3d>" becomes "0a1b2c3d"; an absent one stays
    // absent.
    if (token)
        token = QString(*token).remove(QLatin1Char('<')).remove(QLatin1Char('>')).remove(QLatin1Char(' '));
    // Unsigned: a successful answer to this call is what carries the signing key, read by
    // LoginAnswer::record. DynamicCode always goes empty.
    station("UserLoginWithUserName", Overlay,
            method(QStringLiteral("apiMobile.Customer.Login"))
                .add(QStringLiteral("UserName"), UserName)
                .add(QStringLiteral("Token"), token)
                .add(QStringLiteral("UserPassword"), UserPassword)
                .add(QStringLiteral("DynamicCode"), kEmpty)
                .add(QStringLiteral("HMCInfo"), HMCInfo),
            std::move(completion));
}

void Request::SendSecurityCodeWithCustomerID(const Arg& CustomerID, const Arg& UserMobile,
                                             RequestCompletion completion) {
    // The signed variant: CustomerID, MethodName, UserMobile, with no MobileHMC.
    station("SendSecurityCodeWithCustomerID", Signed,
            StationQuery()
                .add(QStringLiteral("CustomerID"), CustomerID)
                .add(QStringLiteral("MethodName"), QStringLiteral("apiMobile.Customer.SendSecurityCode"))
                .add(QStringLiteral("UserMobile"), UserMobile),
            std::move(completion));
}

void Request::CheckSecurityCodeWithCustomerID(const Arg& CustomerID, const Arg& SecurityCode, const Arg& MobileHMC,
                                              const Arg& UserMobile, RequestCompletion completion) {
    // MobileHMC goes with the code here but not in VerificationCodeWithUserMobile.
    station("CheckSecurityCodeWithCustomerID", Signed,
            StationQuery()
                .add(QStringLiteral("CustomerID"), CustomerID)
                .add(QStringLiteral("MethodName"), QStringLiteral("apiMobile.Customer.CheckSecurityCode"))
                .add(QStringLiteral("MobileHMC"), MobileHMC)
                .add(QStringLiteral("SecurityCode"), SecurityCode)
                .add(QStringLiteral("UserMobile"), UserMobile),
            std::move(completion));
}

void Request::IsTradePasswordInfoWithCustomerID(const Arg& CustomerID, RequestCompletion completion) {
    // Only CustomerID and MethodName, added by hand so CustomerID comes first.
    station("IsTradePasswordInfoWithCustomerID", Signed,
            StationQuery()
                .add(QStringLiteral("CustomerID"), CustomerID)
                .add(QStringLiteral("MethodName"), QStringLiteral("apiMobile.Customer.IsTradePasswordInfo")),
            std::move(completion));
}

void Request::UpdatePasswordWithCustomerID(const Arg& CustomerID, const Arg& OldPassword, const Arg& NewPassword,
                                           RequestCompletion completion) {
    // NewPassword is added before OldPassword, the reverse of the parameters.
    station("UpdatePasswordWithCustomerID", Signed,
            StationQuery()
                .add(QStringLiteral("CustomerID"), CustomerID)
                .add(QStringLiteral("MethodName"), QStringLiteral("apiMobile.Customer.UpdatePassword"))
                .add(QStringLiteral("NewPassword"), NewPassword)
                .add(QStringLiteral("OldPassword"), OldPassword),
            std::move(completion));
}

void Request::TradePasswordSetWithCustomerID(const Arg& CustomerID, const Arg& TradePassword, const Arg& NewPassword,
                                             RequestCompletion completion) {
    // Same shape as UpdatePassword: NewPassword before TradePassword, the reverse of the
    // parameters.
    station("TradePasswordSetWithCustomerID", Signed,
            StationQuery()
                .add(QStringLiteral("CustomerID"), CustomerID)
                .add(QStringLiteral("MethodName"), QStringLiteral("apiMobile.Customer.TradePasswordSet"))
                .add(QStringLiteral("NewPassword"), NewPassword)
                .add(QStringLiteral("TradePassword"), TradePassword),
            std::move(completion));
}

void Request::CheckUserNameWithUserName(const Arg& UserName, RequestCompletion completion) {
    // Unsigned and with no CustomerID; MethodName follows UserName.
    station("CheckUserNameWithUserName", Plain,
            StationQuery()
                .add(QStringLiteral("UserName"), UserName)
                .add(QStringLiteral("MethodName"), QStringLiteral("apiMobile.Customer.CheckUserName")),
            std::move(completion));
}

void Request::GetMessageUnreadCountWithCustomerID(const Arg& CustomerID, RequestCompletion completion) {
    station("GetMessageUnreadCountWithCustomerID", Signed,
            method(QStringLiteral("apiMobile.Customer.GetMessageUnreadCount"))
                .add(QStringLiteral("CustomerID"), CustomerID),
            std::move(completion));
}

void Request::UserLoginOutWithCustomerID(const Arg& CustomerID, RequestCompletion completion) {
    // Signed with an overlay; a failure gives the plain network notice.
    station(
        "UserLoginOutWithCustomerID", Signed | Overlay,
        method(QStringLiteral("apiMobile.Customer.CustomerQuitLogin")).add(QStringLiteral("CustomerID"), CustomerID),
        std::move(completion));
}

void Request::ReadMessageWithCustomerID(const Arg& CustomerID, const Arg& PID, RequestCompletion completion) {
    station("ReadMessageWithCustomerID", Signed,
            method(QStringLiteral("apiMobile.Customer.ReadMessage"))
                .add(QStringLiteral("CustomerID"), CustomerID)
                .add(QStringLiteral("PID"), PID),
            std::move(completion));
}

void Request::TradePasswordOpenWithCustomerID(const Arg& CustomerID, const Arg& TradePassword,
                                              RequestCompletion completion) {
    // Open and close below differ only in the operation name.
    station("TradePasswordOpenWithCustomerID", Signed,
            StationQuery()
                .add(QStringLiteral("CustomerID"), CustomerID)
                .add(QStringLiteral("MethodName"), QStringLiteral("apiMobile.Customer.TradePasswordOpen"))
                .add(QStringLiteral("TradePassword"), TradePassword),
            std::move(completion));
}

void Request::TradePasswordCloseWithCustomerID(const Arg& CustomerID, const Arg& TradePassword,
                                               RequestCompletion completion) {
    station("TradePasswordCloseWithCustomerID", Signed,
            StationQuery()
                .add(QStringLiteral("CustomerID"), CustomerID)
                .add(QStringLiteral("MethodName"), QStringLiteral("apiMobile.Customer.TradePasswordClose"))
                .add(QStringLiteral("TradePassword"), TradePassword),
            std::move(completion));
}

void Request::GetBaiduPushTimeWithCustomerID(const Arg& CustomerID, RequestCompletion completion) {
    // The get raises the overlay; the matching set below does not.
    station("GetBaiduPushTimeWithCustomerID", Signed | Overlay,
            method(QStringLiteral("apiMobile.Customer.GetBaiduPushTime")).add(QStringLiteral("CustomerID"), CustomerID),
            std::move(completion));
}

void Request::SetBaiduPushTimeWithCustomerID(const Arg& CustomerID, const Arg& Type, const Arg& TimePeriod,
                                             RequestCompletion completion) {
    // Type then TimePeriod after CustomerID, as the parameters come; no overlay, unlike the get.
    station("SetBaiduPushTimeWithCustomerID", Signed,
            method(QStringLiteral("apiMobile.Customer.SetBaiduPushTime"))
                .add(QStringLiteral("CustomerID"), CustomerID)
                .add(QStringLiteral("Type"), Type)
                .add(QStringLiteral("TimePeriod"), TimePeriod),
            std::move(completion));
}

void Request::RegisterWithType(const Arg& Type, const Arg& UserName, const Arg& Password, const Arg& QQ,
                               const Arg& ParentID, const Arg& ContactName, const Arg& MobileHMC,
                               RequestCompletion completion) {
    // A second register path: starts with MethodName, unsigned, with the overlay, and sends only
    // the seven fields given, none forced empty.
    station("RegisterWithType", Overlay,
            method(QStringLiteral("apiMobile.Customer.Register"))
                .add(QStringLiteral("Type"), Type)
                .add(QStringLiteral("UserName"), UserName)
                .add(QStringLiteral("Password"), Password)
                .add(QStringLiteral("QQ"), QQ)
                .add(QStringLiteral("ParentID"), ParentID)
                .add(QStringLiteral("ContactName"), ContactName)
                .add(QStringLiteral("MobileHMC"), MobileHMC),
            std::move(completion));
}

// Catalogue, favourites, top-up and purchase.

void Request::GetlistInfoWithCustomerID(const Arg& CustomerID, const Arg& CategoryID, RequestCompletion completion) {
    // CategoryID is added before CustomerID, the reverse of the parameters.
    station("GetlistInfoWithCustomerID", Signed | Overlay,
            method(QStringLiteral("apiMobile.Product.GetCategory"))
                .add(QStringLiteral("CategoryID"), CategoryID)
                .add(QStringLiteral("CustomerID"), CustomerID),
            std::move(completion));
}

void Request::GetCategoryCollectionWithCustomerID(const Arg& CustomerID, RequestCompletion completion) {
    // Built by hand so CustomerID comes before MethodName; overlay raised.
    station("GetCategoryCollectionWithCustomerID", Signed | Overlay,
            StationQuery()
                .add(QStringLiteral("CustomerID"), CustomerID)
                .add(QStringLiteral("MethodName"), QStringLiteral("apiMobile.Product.GetCategoryCollection")),
            std::move(completion));
}

void Request::GetOffenBuyInfoWithCustomerID(const Arg& CustomerID, RequestCompletion completion) {
    station("GetOffenBuyInfoWithCustomerID", Signed | Overlay,
            method(QStringLiteral("apiMobile.Product.OffenBuy")).add(QStringLiteral("CustomerID"), CustomerID),
            std::move(completion));
}

void Request::GetFavoriteInfoWithCustomerID(const Arg& CustomerID, RequestCompletion completion) {
    station("GetFavoriteInfoWithCustomerID", Signed | Overlay,
            method(QStringLiteral("apiMobile.Product.Favorite")).add(QStringLiteral("CustomerID"), CustomerID),
            std::move(completion));
}

void Request::GetProductWithCustomerID(const Arg& CustomerID, const Arg& CategoryID, const Arg& PageIndex,
                                       RequestCompletion completion) {
    // CategoryID leads here, before CustomerID and MethodName; no overlay.
    station("GetProductWithCustomerID", Signed,
            StationQuery()
                .add(QStringLiteral("CategoryID"), CategoryID)
                .add(QStringLiteral("CustomerID"), CustomerID)
                .add(QStringLiteral("MethodName"), QStringLiteral("apiMobile.Product.GetProduct"))
                .add(QStringLiteral("PageIndex"), PageIndex),
            std::move(completion));
}

void Request::GetProductInfoWithCustomerID(const Arg& CustomerID, const Arg& ProductID, RequestCompletion completion) {
    station("GetProductInfoWithCustomerID", Signed,
            StationQuery()
                .add(QStringLiteral("CustomerID"), CustomerID)
                .add(QStringLiteral("MethodName"), QStringLiteral("apiMobile.Product.GetProductInfo"))
                .add(QStringLiteral("ProductID"), ProductID),
            std::move(completion));
}

void Request::GetTemplateInfoWithCustomerID(const Arg& CustomerID, const Arg& ProductID, RequestCompletion completion) {
    // Same fields as GetProductInfo above, but the operation GetProductBuyInfo and an overlay.
    station("GetTemplateInfoWithCustomerID", Signed | Overlay,
            StationQuery()
                .add(QStringLiteral("CustomerID"), CustomerID)
                .add(QStringLiteral("MethodName"), QStringLiteral("apiMobile.Product.GetProductBuyInfo"))
                .add(QStringLiteral("ProductID"), ProductID),
            std::move(completion));
}

void Request::CollectCategoryWithCategoryID(const Arg& CategoryID, const Arg& CustomerID,
                                            RequestCompletion completion) {
    // CategoryID is added after CustomerID here, though it is the first parameter.
    station("CollectCategoryWithCategoryID", Signed,
            StationQuery()
                .add(QStringLiteral("CustomerID"), CustomerID)
                .add(QStringLiteral("CategoryID"), CategoryID)
                .add(QStringLiteral("MethodName"), QStringLiteral("apiMobile.Product.CollectCategory")),
            std::move(completion));
}

void Request::DeleteCategoryCollectionWithCategoryID(const Arg& CategoryID, const Arg& CustomerID,
                                                     RequestCompletion completion) {
    // Same fields and order as CollectCategory; only the operation differs.
    station("DeleteCategoryCollectionWithCategoryID", Signed,
            StationQuery()
                .add(QStringLiteral("CustomerID"), CustomerID)
                .add(QStringLiteral("CategoryID"), CategoryID)
                .add(QStringLiteral("MethodName"), QStringLiteral("apiMobile.Product.DeleteCategoryCollection")),
            std::move(completion));
}

void Request::SearchCategoryWithCustomerID(const Arg& CustomerID, const Arg& Keyword, RequestCompletion completion) {
    // The field is sent as KeyWord, with a capital W, whatever the parameter is called.
    station("SearchCategoryWithCustomerID", Signed,
            StationQuery()
                .add(QStringLiteral("CustomerID"), CustomerID)
                .add(QStringLiteral("KeyWord"), Keyword)
                .add(QStringLiteral("MethodName"), QStringLiteral("apiMobile.Product.SearchCategory")),
            std::move(completion));
}

void Request::SearchProductWithCustomerID(const Arg& CustomerID, const Arg& PageIndex, const Arg& Keyword,
                                          RequestCompletion completion) {
    // KeyWord before MethodName and PageIndex, though PageIndex is the second parameter.
    station("SearchProductWithCustomerID", Signed,
            StationQuery()
                .add(QStringLiteral("CustomerID"), CustomerID)
                .add(QStringLiteral("KeyWord"), Keyword)
                .add(QStringLiteral("MethodName"), QStringLiteral("apiMobile.Product.SearchProduct"))
                .add(QStringLiteral("PageIndex"), PageIndex),
            std::move(completion));
}

void Request::AddFavoriteWithCustomerID(const Arg& CustomerID, const Arg& ProductID, RequestCompletion completion) {
    station("AddFavoriteWithCustomerID", Signed,
            StationQuery()
                .add(QStringLiteral("CustomerID"), CustomerID)
                .add(QStringLiteral("ProductID"), ProductID)
                .add(QStringLiteral("MethodName"), QStringLiteral("apiMobile.Product.AddFavorite")),
            std::move(completion));
}

void Request::DeleteFavoriteWithCustomerID(const Arg& CustomerID, const Arg& ProductID, RequestCompletion completion) {
    // Same fields and order as AddFavorite, with MethodName after ProductID.
    station("DeleteFavoriteWithCustomerID", Signed,
            StationQuery()
                .add(QStringLiteral("CustomerID"), CustomerID)
                .add(QStringLiteral("ProductID"), ProductID)
                .add(QStringLiteral("MethodName"), QStringLiteral("apiMobile.Product.DeleteFavorite")),
            std::move(completion));
}

void Request::MobileAttributionWithCustomerID(const Arg& CustomerID, const Arg& MobilePhone,
                                              RequestCompletion completion) {
    // MobilePhone goes before MethodName; overlay raised, plain network notice on failure.
    station("MobileAttributionWithCustomerID", Signed | Overlay,
            StationQuery()
                .add(QStringLiteral("CustomerID"), CustomerID)
                .add(QStringLiteral("MobilePhone"), MobilePhone)
                .add(QStringLiteral("MethodName"), QStringLiteral("apiMobile.Product.MobileAttribution")),
            std::move(completion));
}

void Request::MobileRechargeWithCustomerID(const Arg& CustomerID, const Arg& MobilePhone, const Arg& ParValue,
                                           const Arg& TradePwd, const Arg& DynamicCode, RequestCompletion completion) {
    // The only station() call with Notice::OrderFailure: once the request may have left, a failure
    // brings the unknown-outcome notice instead of a network one.
    station("MobileRechargeWithCustomerID", Signed | Overlay,
            StationQuery()
                .add(QStringLiteral("CustomerID"), CustomerID)
                .add(QStringLiteral("DynamicCode"), DynamicCode)
                .add(QStringLiteral("MethodName"), QStringLiteral("apiMobile.Product.MobileRecharge"))
                .add(QStringLiteral("MobilePhone"), MobilePhone)
                .add(QStringLiteral("ParValue"), ParValue)
                .add(QStringLiteral("TradePwd"), TradePwd),
            std::move(completion), Notice::OrderFailure);
}

void Request::MobileParvalueWithCustomerID(const Arg& CustomerID, RequestCompletion completion) {
    station("MobileParvalueWithCustomerID", Signed,
            method(QStringLiteral("apiMobile.Product.MobileParvalue")).add(QStringLiteral("CustomerID"), CustomerID),
            std::move(completion));
}

// Signs differently from station(): the page's raw items and five fixed ones are sorted, joined
// and hashed with "&key=" and the key, then each item is escaped for the query and Sign appended.
void Request::CommoditySubmitWithMethodName(const Arg& MethodName, const Arg& CustomerID, const Arg& ProductID,
                                            const Arg& StrTradePassword, const Arg& StrDynamicCode,
                                            const Arg& ConfirmbuyInfo, RequestCompletion completion) {
    // No overlay: the purchase screen covers the wait with its own.
    const Call call{"CommoditySubmitWithMethodName", false, Notice::OrderFailure, HttpClient::Purpose::Station};

    // The page's fields come as they are: an empty text is one empty item, a repeated name goes out twice.
    QStringList items;
    // With no ConfirmbuyInfo the page adds nothing; given, its items are kept unescaped for the
    // signature and escaped only at the end.
    if (ConfirmbuyInfo)
        items = ConfirmbuyInfo->split(QLatin1Char('&'));
    // These five items are always added, whatever their arguments hold.
    items << QStringLiteral("MethodName=") + StationQuery::text(MethodName)
          << QStringLiteral("CustomerID=") + StationQuery::text(CustomerID)
          << QStringLiteral("ProductID=") + StationQuery::text(ProductID)
          << QStringLiteral("StrTradePassword=") + StationQuery::text(StrTradePassword)
          << QStringLiteral("StrDynamicCode=") + StationQuery::text(StrDynamicCode);

    // Whole texts by character codes, independent of the locale.
    std::sort(items.begin(), items.end());
    // The sort puts "StrAccount1=" before "StrAccount="; the station wants the account first. Each position is
    // tested once, before its pass over the partners, and every partner is read afresh after earlier exchanges.
    for (qsizetype i = 0; i < items.size(); ++i) {
        // Worked example: after the sort, "StrAccount1=x" at 3 and "StrAccount=y" at 4; at i = 4
        // the test matches, since "StrAccount1=" never contains "StrAccount=", and j = 3 swaps
        // them, giving the account at 3 and account1 at 4.
        if (!items.at(i).contains(QLatin1String("StrAccount="), Qt::CaseInsensitive))
            continue;
        // After the swap, j reaches i, which now holds "StrAccount1=" itself, and swaps it with
        // itself, which changes nothing.
        for (qsizetype j = 0; j < items.size(); ++j) {
            if (items.at(j).contains(QLatin1String("StrAccount1="), Qt::CaseInsensitive))
                items.swapItemsAt(i, j);
        }
    }

    // The signature covers the items as they are, before escaping; the query carries the escaped
    // form.
    const QString parameters = items.join(QLatin1Char('&'));
    // For example, items "A=1" and "B=2" with key K are hashed as "A=1&B=2&key=K"; the key appears
    // only in the hash, never in the query.
    const QString sign = StationCodec::md5(parameters + QStringLiteral("&key=") +
                                           StationQuery::text(DataModel::shareDataSource()->SKStr));
    QByteArray query;
    // Items escaped one by one and joined with a bare '&'; an empty item leaves two '&' together,
    // as "a=1&&b=2".
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            query += '&';
        query += escapeItem(items.at(i));
    }
    // Sign goes last, after every item, unescaped.
    query += "&Sign=" + sign.toLatin1();
    // Always the stored DomainName: unlike station(), no host can be given, and no overlay was
    // raised.
    send(call, StationQuery::url(StationQuery::text(DataModel::shareDataSource()->DomainName), kStationPath, query),
         stationContentTypes(), std::move(completion));
}
