#include "ViewControllers/CommodityBuyViewController.h"

#include "DataModel/DataModel.h"
#include "Platform/Clock.h"
#include "Platform/Services.h"
#include "Request/Answer.h"
#include "Request/Request.h"
#include "Request/StationQuery.h"
#include "Tools/AnswerHandler.h"
#include "Tools/CustomLoading.h"
#include "Tools/Images.h"
#include "Tools/PayLoading.h"
#include "Tools/Theme.h"
#include "Tools/TransactionPwdAlv.h"
#include "Tools/tooles.h"
#include "Ui/Keyboard.h"
#include "Ui/NavigationController.h"
#include "Ui/ProgressHUD.h"
#include "Ui/WebView.h"
#include "ViewControllers/RechargeResultsViewController.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>

namespace {
const QString kTotalFunction = QStringLiteral("totalPrice");
const QString kConfirmFunction = QStringLiteral("Confirmbuy");
constexpr double kPageRefusalSeconds = 1.0;
// The page lies between the product texts (80 points) and the bottom bar (64 points).
constexpr int kPageTop = 80;
constexpr int kBarHeight = 64;

QLabel* separator(QWidget* parent, const QString& name) {
    auto* line = new QLabel(parent);
    line->setObjectName(name);
    Theme::setBackground(line, Theme::borderGrey());
    return line;
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(80) == b.port(80);
}
} // namespace

CommodityBuyViewController::CommodityBuyViewController(QWidget* parent) : BasicViewController(parent) {
    setObjectName(QStringLiteral("CommodityBuyViewController"));
    // Read when the screen is pushed, which may come before its view loads.
    hidesBottomBarWhenPushed = true;
}

void CommodityBuyViewController::openFrom(ViewController* opener, const Arg& productID) {
    if (!opener || !productID)
        return;
    auto* buy = new CommodityBuyViewController;
    buy->ProductID = productID;
    opener->pushFromTap(buy);
}

CommodityBuyViewController::~CommodityBuyViewController() {
    disconnect(m_keyboardHide);
    // What this screen put over the application goes with it.
    dismissPayLoading();
    if (m_sheet)
        m_sheet->removeFromSuperview();
    if (m_successHUD)
        m_successHUD->hide(false);
    if (m_pageLoading)
        CustomLoading::StopLoadingHUD();
}

QString CommodityBuyViewController::submitMethodName(const QString& GameUrl) {
    return GameUrl == kCustomerTemplate ? QStringLiteral("apiMobile.Product.SubmitCustomerTemplateInfo")
                                        : QStringLiteral("apiMobile.Product.SubmitTemplateInfo");
}

Arg CommodityBuyViewController::ConfirmbuyInfo(const QJsonObject& pageAnswer) {
    const auto data = pageAnswer.constFind(QStringLiteral("Data"));
    if (data == pageAnswer.constEnd())
        return std::nullopt;
    // The writer takes objects and arrays only: the value goes in an array whose brackets are cut off again.
    const QByteArray json = QJsonDocument(QJsonArray{*data}).toJson(QJsonDocument::Compact);
    QString text = QString::fromUtf8(json.mid(1, json.size() - 2));
    text.remove(QLatin1Char('{'));
    text.remove(QLatin1Char('}'));
    text.remove(QLatin1Char('"'));
    text.replace(QLatin1Char(':'), QLatin1Char('='));
    text.replace(QLatin1Char(','), QLatin1Char('&'));

    QStringList kept;
    bool dropped = false;
    for (const QString& item : text.split(QLatin1Char('&'))) {
        const QString name = item.section(QLatin1Char('='), 0, 0);
        if (name.compare(QLatin1String("MethodName"), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String("Sign"), Qt::CaseInsensitive) == 0) {
            dropped = true;
            continue;
        }
        kept.append(item);
    }
    if (!dropped)
        return text;
    if (kept.isEmpty())
        return std::nullopt;
    return kept.join(QLatin1Char('&'));
}

void CommodityBuyViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    NavTitle->setText(QStringLiteral("商品购买"));
    loadLayout();

    connect(webView, &WebView::loadStarted, this, &CommodityBuyViewController::pageLoadStarted);
    connect(webView, &WebView::tapped, this, &CommodityBuyViewController::webViewtapViewTapped);
    connect(webView, &WebView::loadFinished, this, [this](bool ok) {
        pageLoadFinished();
        // A navigation the view refused ends as a failed load too, but leaves the page as it was.
        if (ok && isTemplateUrl(webView->url())) {
            m_templateLoaded = true;
            // The page has its total from the start (and a fresh one after the reload that follows a purchase):
            // the bar shows it without waiting for a tap.
            readTotal();
        }
    });

    if (ProductID) {
        Request::GetTemplateInfoWithCustomerID(
            DataModel::shareDataSource()->CustomerID, ProductID,
            AnswerHandler(this)
                .silentRefusal()
                .onRefused([this](const QJsonObject& answer) { refuseBuyInfo(Answer::message(answer)); })
                .onSuccess([this](const QJsonObject& answer) { buyInfoAnswered(answer); }));
    }

    m_keyboardHide =
        connect(Keyboard::instance(), &Keyboard::keyboardWillHide, this, &CommodityBuyViewController::keyBoardWillHide);
}

// The layout file: the product's name, type and face value above the page, and the bottom bar with the total and
// the buy button.
void CommodityBuyViewController::loadLayout() {
    Lab_1 = Theme::label(this, QStringLiteral("Lab_1"), QString(), Theme::kButtonSize, Theme::textColor());
    Lab_1->setFont(Theme::font(Theme::kButtonSize, true));
    Lab_1->setGeometry(15, 10, 290, 24);
    QLabel* typeCaption = Theme::label(this, QStringLiteral("typeCaption"), QStringLiteral("商品类型:"),
                                       Theme::kBodySize, Theme::captionColor());
    typeCaption->setGeometry(15, 46, 66, 20);
    Lab_2 = Theme::label(this, QStringLiteral("Lab_2"), QString(), Theme::kBodySize, Theme::textColor());
    Lab_2->setGeometry(81, 46, 94, 20);
    QLabel* valueCaption = Theme::label(this, QStringLiteral("valueCaption"), QStringLiteral("面值:"), Theme::kBodySize,
                                        Theme::captionColor());
    valueCaption->setGeometry(180, 46, 38, 20);
    Lab_3 = Theme::label(this, QStringLiteral("Lab_3"), QString(), Theme::kBodySize, Theme::textColor());
    Lab_3->setGeometry(218, 46, 87, 20);

    webView = new WebView(this);
    webView->setObjectName(QStringLiteral("webView"));

    buyView = new QWidget(this);
    buyView->setObjectName(QStringLiteral("buyView"));
    Theme::setBackground(buyView, Qt::white);
    QLabel* totalCaption = Theme::label(buyView, QStringLiteral("totalCaption"), QStringLiteral("总价:"),
                                        Theme::kBodySize, Theme::captionColor());
    totalCaption->setGeometry(15, 22, 40, 20);
    // Empty until the page reports its total: a figure shown before would read as a real price.
    TotalLab = Theme::label(buyView, QStringLiteral("TotalLab"), QString(), Theme::kTitleSize, Theme::codeOrange());
    TotalLab->setGeometry(55, 20, 125, 24);
    BuyBtn = Theme::primaryButton(buyView, QStringLiteral("BuyBtn"), QStringLiteral("立即购买"));
    Theme::setTag(BuyBtn, kBuyTag);
    BuyBtn->setGeometry(190, 12, 115, 40);
    // As a phone's button: a tap takes no focus from the page's field (the field gives it up itself, see BtnAction),
    // and the button disabled for the purchase sends none into the page, whose first field the engine would focus.
    BuyBtn->setFocusPolicy(Qt::NoFocus);
    connect(BuyBtn, &QPushButton::clicked, this, [this] { BtnAction(Theme::tagOf(BuyBtn)); });

    // Above the layout's views: one line just above the page, one just below it.
    separator(this, QStringLiteral("topLine"));
    separator(this, QStringLiteral("bottomLine"));
    viewDidLayoutSubviews();
}

void CommodityBuyViewController::viewDidLayoutSubviews() {
    BasicViewController::viewDidLayoutSubviews();
    if (!buyView)
        return;
    const int w = width();
    const int bar = height() - kBarHeight;
    webView->setGeometry(0, kPageTop, w, qMax(0, bar - kPageTop));
    buyView->setGeometry(0, bar, w, kBarHeight);
    if (auto* top = findChild<QLabel*>(QStringLiteral("topLine"), Qt::FindDirectChildrenOnly)) {
        top->setGeometry(0, kPageTop - 1, w, 1);
        top->raise();
    }
    if (auto* bottom = findChild<QLabel*>(QStringLiteral("bottomLine"), Qt::FindDirectChildrenOnly)) {
        bottom->setGeometry(0, bar, w, 1);
        bottom->raise();
    }
}

void CommodityBuyViewController::refuseBuyInfo(const QString& message) {
    auto* alert = new AlertView(QString(), message, this, QStringLiteral("确定"));
    alert->tag = kBuyInfoAlertTag;
    alert->show();
}

void CommodityBuyViewController::buyInfoAnswered(const QJsonObject& answer) {
    // No product, nothing to buy: said as for a refusal, and the screen closes.
    if (!Answer::hasFirstRecord(answer, QStringLiteral("Product"))) {
        refuseBuyInfo(QStringLiteral("抱歉,没有找到符合条件的商品!"));
        return;
    }
    const QJsonObject product = Answer::firstRecord(answer, QStringLiteral("Product"));
    Theme::setStationText(Lab_1, Answer::text(product, QStringLiteral("ProductName")));
    Theme::setStationText(Lab_2, Answer::text(product, QStringLiteral("ProductType")));
    Theme::setStationText(Lab_3, Answer::text(product, QStringLiteral("Parvalue")));
    GameUrl = Answer::text(product, QStringLiteral("GameUrl"));

    DataModel* model = DataModel::shareDataSource();
    const QString address = QStringLiteral("http://%1/openapi/%2?CustomerID=%3&ProductID=%4")
                                .arg(StationQuery::text(model->DomainName), GameUrl,
                                     StationQuery::text(model->CustomerID), StationQuery::text(ProductID));
    const QUrl url(address);
    const QUrl station(QStringLiteral("http://") + StationQuery::text(model->DomainName));
    // The page is the station's own: an address that is not one, or that names another host or port, loads nothing.
    if (!url.isValid() || url.host().isEmpty() || !station.isValid() || !sameOrigin(url, station))
        return;
    m_templateUrl = url;
    loadTemplatePage();
}

void CommodityBuyViewController::loadTemplatePage() {
    m_templateLoaded = false;
    webView->loadRequest(m_templateUrl);
}

bool CommodityBuyViewController::isTemplateUrl(const QUrl& url) const {
    return m_templateUrl.isValid() && sameOrigin(url, m_templateUrl) && url.path() == m_templateUrl.path();
}

void CommodityBuyViewController::pageLoadStarted() {
    m_pageLoading = true;
    CustomLoading::StarLoadingHUD();
    const LatestOnly::Ticket load = m_pageLoads.take();
    Services::clock().singleShot(kPageLoadTimeoutMs, this, [this, load] {
        if (!load.isCurrent() || !m_pageLoading)
            return;
        // A page that never finishes must not keep the busy overlay up for ever.
        webView->stop();
        pageLoadFinished();
    });
}

void CommodityBuyViewController::pageLoadFinished() {
    m_pageLoads.supersede();
    if (!m_pageLoading)
        return;
    m_pageLoading = false;
    CustomLoading::StopLoadingHUD();
}

bool CommodityBuyViewController::showsTemplatePage() const {
    return m_templateLoaded && !webView->isLoading() && isTemplateUrl(webView->url());
}

void CommodityBuyViewController::GetsTheTotal() {
    ++m_readingsDue;
    Services::clock().singleShot(kTotalDelayMs, this, [this] {
        --m_readingsDue;
        readTotal();
    });
}

void CommodityBuyViewController::readTotal() {
    webView->evaluateFunction(kTotalFunction, [label = QPointer<QLabel>(TotalLab)](const QString& total) {
        if (label)
            label->setText(total);
    });
}

bool CommodityBuyViewController::pageFieldHoldsTheKeyboard() const {
    const Keyboard* keyboard = Keyboard::instance();
    const QWidget* entry = keyboard ? keyboard->entry() : nullptr;
    return keyboard && keyboard->isVisible() && entry && (entry == webView || webView->isAncestorOf(entry));
}

void CommodityBuyViewController::webViewtapViewTapped() {
    GetsTheTotal();
}

void CommodityBuyViewController::keyBoardWillHide() {
    GetsTheTotal();
}

void CommodityBuyViewController::BtnAction(int tag) {
    if (tag != kBuyTag || m_phase != Phase::Idle)
        return;
    m_phase = Phase::ReadingPage;
    // On a phone the keyboard covers this button: it has been closed before the button could be tapped, and with it
    // the page's field has given up the focus and the page has taken in what was typed. The field gives it up here
    // too, before the page is asked for its order. A text field's keyboard going down reads the total; a drop-down
    // changed with the keys raised no keyboard, so the end of its editing reads the total here, the same way. A
    // reading already on its way (the keyboard went down with this tap) asks the page after the editing has ended,
    // so it is the one.
    const bool totalComing = m_readingsDue > 0 || pageFieldHoldsTheKeyboard();
    webView->endEditing();
    if (!totalComing)
        GetsTheTotal();
    // Only the station's own template page may hand over an order.
    if (!showsTemplatePage()) {
        pageAnswered(QString());
        return;
    }
    const QPointer<CommodityBuyViewController> self(this);
    webView->evaluateFunction(kConfirmFunction, [self](const QString& text) {
        if (self)
            self->pageAnswered(text);
    });
}

void CommodityBuyViewController::pageAnswered(const QString& text) {
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    const QJsonObject pageAnswer = document.object();
    if (!document.isObject() || !Answer::isSuccess(pageAnswer)) {
        // The page's own refusal, briefly; nothing goes to the station.
        tooles::showHUDWithText(Answer::message(pageAnswer), kPageRefusalSeconds);
        m_phase = Phase::Idle;
        return;
    }
    askTradePassword(pageAnswer);
}

void CommodityBuyViewController::askTradePassword(const QJsonObject& pageAnswer) {
    m_phase = Phase::CheckingTradePassword;
    BuyBtn->setEnabled(false);
    showPayLoading();
    Services::clock().singleShot(kPayLoadingMs, this, [this, pageAnswer] {
        Request::IsTradePasswordInfoWithCustomerID(
            DataModel::shareDataSource()->CustomerID,
            AnswerHandler(this)
                .always([this] { dismissPayLoading(); })
                .onSuccess([this, pageAnswer](const QJsonObject& answer) { tradePasswordAnswered(pageAnswer, answer); })
                .otherwise([this] { endPurchase(); }));
    });
}

void CommodityBuyViewController::tradePasswordAnswered(const QJsonObject& pageAnswer, const QJsonObject& answer) {
    if (Answer::integer(Answer::firstRecord(answer), QStringLiteral("IsTradePassword")) != 1) {
        payAfterOverlay(pageAnswer, QString());
        return;
    }
    m_phase = Phase::AskingTradePassword;
    TransactionPwdAlv* sheet = TransactionPwdAlv::init();
    m_sheet = sheet;
    sheet->showWithKeyboardisShow(true);
    const QPointer<CommodityBuyViewController> self(this);
    sheet->setPaymentBtn([self, pageAnswer](const QString& tradePassword) {
        if (self)
            self->payAfterOverlay(pageAnswer, tradePassword);
    });
    sheet->setCancelBtn([self] {
        if (self)
            self->endPurchase();
    });
    sheet->setForgetPwdBtn([self] {
        if (self)
            self->endPurchase();
    });
}

void CommodityBuyViewController::payAfterOverlay(const QJsonObject& pageAnswer, const QString& tradePassword) {
    m_phase = Phase::Submitting;
    showPayLoading();
    Services::clock().singleShot(kPayLoadingMs, this,
                                 [this, pageAnswer, tradePassword] { submit(pageAnswer, tradePassword); });
}

void CommodityBuyViewController::submit(const QJsonObject& pageAnswer, const QString& tradePassword) {
    DataModel* model = DataModel::shareDataSource();
    Request::CommoditySubmitWithMethodName(
        submitMethodName(GameUrl), model->CustomerID, ProductID, tradePassword, QString(), ConfirmbuyInfo(pageAnswer),
        AnswerHandler(this)
            // No answer says nothing of the order, which may stand.
            .noAnswerText(tooles::kOrderOutcomeUnknown)
            .always([this] {
                dismissPayLoading();
                BuyBtn->setEnabled(true);
            })
            .onSuccess([this](const QJsonObject& answer) { submitSucceeded(answer); })
            .otherwise([this] { m_phase = Phase::Idle; }));
}

void CommodityBuyViewController::submitSucceeded(const QJsonObject& answer) {
    m_phase = Phase::Succeeded;
    const QJsonObject order = Answer::firstRecord(answer);
    QWidget* host = navigationController() ? static_cast<QWidget*>(navigationController()) : this;
    auto* hud = new ProgressHUD(host);
    hud->setObjectName(QStringLiteral("successHUD"));
    hud->setMode(ProgressHUD::Mode::CustomView);
    hud->setCustomImage(Images::named(QStringLiteral("37x-Checkmark.png")));
    hud->setLabelText(QStringLiteral("处理成功"));
    hud->setPanelOpacity(0.6);
    hud->setMargin(10);
    hud->show(true);
    m_successHUD = hud;

    Services::clock().singleShot(kSuccessMs, this, [this, order] {
        if (m_successHUD)
            m_successHUD->hide(true);
        m_phase = Phase::Idle;
        // The template page starts afresh, before the result screen covers it.
        if (m_templateUrl.isValid())
            loadTemplatePage();
        NavigationController* navigation = navigationController();
        if (!navigation || !navigation->viewControllers().contains(this))
            return;
        auto* result = new RechargeResultsViewController;
        result->payResultsType =
            RechargeResultsViewController::payResultsTypeForOrderStatus(order.value(QStringLiteral("OrderStatus")));
        result->OrderID = Answer::text(order, QStringLiteral("PID"));
        result->ExplainStr = Answer::text(order, QStringLiteral("StatusMessage"));
        result->isShowBtn = true;
        navigation->pushViewController(result, true);
    });
}

void CommodityBuyViewController::endPurchase() {
    BuyBtn->setEnabled(true);
    m_phase = Phase::Idle;
}

void CommodityBuyViewController::showPayLoading() {
    dismissPayLoading();
    m_payLoading = PayLoading::init();
    m_payLoading->show();
}

void CommodityBuyViewController::dismissPayLoading() {
    if (m_payLoading)
        m_payLoading->dismiss();
    m_payLoading = nullptr;
}

void CommodityBuyViewController::alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex) {
    if (!alertView || alertView->tag != kBuyInfoAlertTag || buttonIndex != 0)
        return;
    NavigationController* navigation = navigationController();
    if (navigation && navigation->topViewController() == this)
        navigation->popViewController(true);
}
