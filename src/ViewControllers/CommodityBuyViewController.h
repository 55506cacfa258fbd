#pragma once

#include "BasicViewController.h"
#include "Request/RequestCompletion.h"
#include "Tools/LatestOnly.h"
#include "Ui/AlertView.h"

#include <QJsonObject>
#include <QPointer>
#include <QUrl>

#include <optional>

class PayLoading;
class ProgressHUD;
class QLabel;
class QPushButton;
class TransactionPwdAlv;
class WebView;

// Buys one product: its buy information from the station, and the station's template page for it, which collects
// the order's fields and computes the total. The buy button runs one sequence: the page hands over its order data,
// the station says whether the account uses a trade password (asked for in the sheet if so), the order is
// submitted, a short success overlay shows and the result screen opens. Every buy starts again from the page.
class CommodityBuyViewController : public BasicViewController, public AlertViewDelegate {
    Q_OBJECT
public:
    static constexpr int kBuyTag = 10;
    static constexpr int kBuyInfoAlertTag = 201;
    // The template page that submits through the customer template operation.
    static inline const QString kCustomerTemplate = QStringLiteral("GameBuy/GameTemplateCustomer.aspx");

    explicit CommodityBuyViewController(QWidget* parent = nullptr);
    ~CommodityBuyViewController() override;

    Arg ProductID; // the one input, set before the push

    // What a buy button does: opens the purchase of productID by the push a tap makes from opener. Nothing when the
    // opener has gone or there is no product (a row's button without its record).
    static void openFrom(ViewController* opener, const Arg& productID);

    QLabel* Lab_1 = nullptr; // product name
    QLabel* Lab_2 = nullptr; // product type
    QLabel* Lab_3 = nullptr; // face value
    WebView* webView = nullptr;
    QLabel* TotalLab = nullptr;
    QWidget* buyView = nullptr;
    QPushButton* BuyBtn = nullptr; // tag 10

    QString gameUrl() const { return GameUrl; }
    // The template page's address, once the buy information has given one.
    QUrl templateUrl() const { return m_templateUrl; }

    // The page answer's Data made into "name=value" items joined by "&" for the submission: written as compact
    // JSON, then braces and double quotes dropped, ":" made "=" and "," made "&". Items named MethodName or Sign (any
    // letter case) are dropped: a page does not choose the operation or the signature. No Data gives no items.
    static Arg ConfirmbuyInfo(const QJsonObject& pageAnswer);
    // The submit operation for a template page.
    static QString submitMethodName(const QString& GameUrl);

    void BtnAction(int tag);
    // The waits of a purchase, on the application's clock.
    static constexpr int kTotalDelayMs = 500;        // from a tap (or the keyboard going down) to reading the total
    static constexpr int kPayLoadingMs = 1000;       // a payment overlay shows this long before its request goes out
    static constexpr int kSuccessMs = 1000;          // the success overlay, before the page reloads and the result
    static constexpr int kPageLoadTimeoutMs = 30000; // a template page still loading after this long is stopped

    // One reading of the page's total, 0.5 s from now.
    void GetsTheTotal();
    void webViewtapViewTapped();
    void keyBoardWillHide();

    void alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    // Where a purchase stands; the buy button ignores taps unless it is idle, so one tap makes at most one order.
    enum class Phase { Idle, ReadingPage, CheckingTradePassword, AskingTradePassword, Submitting, Succeeded };

    void loadLayout();
    void buyInfoAnswered(const QJsonObject& answer);
    void refuseBuyInfo(const QString& message);
    void loadTemplatePage();
    // Asks the page for its total now and shows it when it comes.
    void readTotal();
    // A text field of the page has the keyboard up: its going down will read the total.
    bool pageFieldHoldsTheKeyboard() const;
    bool isTemplateUrl(const QUrl& url) const;
    // The template page has been loaded since it was last asked for, it shows now, and nothing else is loading.
    bool showsTemplatePage() const;
    void pageAnswered(const QString& text);
    void askTradePassword(const QJsonObject& pageAnswer);
    void tradePasswordAnswered(const QJsonObject& pageAnswer, const QJsonObject& answer);
    void payAfterOverlay(const QJsonObject& pageAnswer, const QString& tradePassword);
    void submit(const QJsonObject& pageAnswer, const QString& tradePassword);
    void submitSucceeded(const QJsonObject& answer);
    void endPurchase();
    void showPayLoading();
    void dismissPayLoading();
    void pageLoadStarted();
    void pageLoadFinished();

    QString GameUrl;
    QUrl m_templateUrl;
    Phase m_phase = Phase::Idle;
    bool m_pageLoading = false;
    bool m_templateLoaded = false;
    // Readings of the total scheduled and not yet made.
    int m_readingsDue = 0;
    // Each page load takes a ticket; its time-out counts only while that load is the newest.
    LatestOnly m_pageLoads;
    QPointer<PayLoading> m_payLoading;
    QPointer<TransactionPwdAlv> m_sheet;
    QPointer<ProgressHUD> m_successHUD;
    QMetaObject::Connection m_keyboardHide;
};
