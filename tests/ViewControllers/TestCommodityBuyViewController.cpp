/*
 * Drives the product purchase screen from start to finish against a scripted station and a
 * scripted web engine: the product's buy information is fetched, its template page is loaded into
 * the web view, the page's total and order are read through page functions, and the order is
 * submitted with or without a trade password. init gives each test a fresh ScreenFixture and
 * FakeWebEngine. The station's responder looks up each request's method name in m_answers, so a
 * test can change one answer before it opens the screen. Time moves only through pass, which
 * advances the fixture's clock. The screen's delays are crossed one millisecond short and then the
 * last millisecond, so each check shows the exact moment a step runs.
 */
#include "ViewControllers/CommodityBuyViewController.h"

#include "Request/Request.h"
#include "Tools/CustomLoading.h"
#include "Tools/PayLoading.h"
#include "Tools/Theme.h"
#include "Tools/TransactionPwdAlv.h"
#include "Ui/AlertView.h"
#include "Ui/Keyboard.h"
#include "Ui/ProgressHUD.h"
#include "Ui/WebView.h"
#include "ViewControllers/RechargeResultsViewController.h"
#include "support/AlertDriver.h"
#include "support/FakeWebEngine.h"
#include "support/Finger.h"
#include "support/ScreenDriver.h"
#include "support/ScreenFixture.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// Lets FakeStation::Reply be used as a QTest data column; buyInformationNotGiven_data and
// stationRefusals_data both depend on it.
Q_DECLARE_METATYPE(FakeStation::Reply)

namespace {
// The default GameUrl. The screen appends it to the station host under /openapi/ to build the
// page's address. It is not the customer template, so orders built from it go to
// SubmitTemplateInfo.
const QString kTemplate = QStringLiteral("GameBuy/GameTemplate.aspx");
// The default answer of the page's Confirmbuy function: a success status with a Data object. Its
// pairs become the submission's own fields; buyWithoutTradePassword checks that StrAccount
// arrives.
const QString kOrder = QStringLiteral("{\"Status\":{\"Code\":\"success\",\"Msg\":\"\"},\"Data\":{\"BuyNum\":\"2\","
                                      "\"StrAccount\":\"玩家1\",\"StrAccount1\":\"玩家1\"}}");

// Builds a success envelope whose named member holds a one-element array with the record. The buy
// information, trade-password and submission answers all use this shape.
FakeStation::Reply records(const QString& member, const QJsonObject& record) {
    return FakeStation::Reply::envelope(QStringLiteral("success"), QString(), {{member, QJsonArray{record}}});
}

// Builds a fail envelope; the screen shows its message as the alert text, as
// buyInformationNotGiven and stationRefusals expect.
FakeStation::Reply refused(const QString& message) {
    return FakeStation::Reply::envelope(QStringLiteral("fail"), message);
}
} // namespace

// Each slot gets a new fixture and engine from init and drops them in cleanup, so no window,
// overlay or recorded call carries over to the next test.
class TestCommodityBuyViewController : public QObject {
    Q_OBJECT

private:
    // Holds the window, the navigation stack, the station, the clock and the HUD helpers for one
    // test.
    std::unique_ptr<ScreenFixture> m_f;
    // Records the web view's page loads, script calls and stops, and answers the page functions
    // with the values set through setFunction.
    std::unique_ptr<FakeWebEngine> m_engine;
    // The station's answer to each operation (by method name); anything else is a bare success.
    QHash<QString, FakeStation::Reply> m_answers;

    // QHash::insert replaces an earlier answer for the same method, which is how a test overrides
    // the defaults that init set.
    void answer(const QString& method, const FakeStation::Reply& reply) { m_answers.insert(method, reply); }

    // The Product record's ProductName, ProductType and Parvalue fill Lab_1 to Lab_3. Its GameUrl
    // decides both the page that loads and the operation used for the submission.
    void answerBuyInfo(const QString& gameUrl) {
        answer(QStringLiteral("apiMobile.Product.GetProductBuyInfo"),
               records(QStringLiteral("Product"), {{QStringLiteral("ProductName"), QStringLiteral("魔兽世界 30天")},
                                                   {QStringLiteral("ProductType"), QStringLiteral("游戏直充")},
                                                   {QStringLiteral("Parvalue"), 75},
                                                   {QStringLiteral("GameUrl"), gameUrl}}));
    }

    // An undefined value gives a bare envelope with no record at all (the "no record" row). Any
    // other value is sent as it is, so text, number and boolean forms can each be tried.
    void answerTradePassword(const QJsonValue& value) {
        answer(QStringLiteral("apiMobile.Customer.IsTradePasswordInfo"),
               value.isUndefined() ? FakeStation::Reply::envelope()
                                   : records(QStringLiteral("Data"), {{QStringLiteral("IsTradePassword"), value}}));
    }

    // Both submit operations get the same reply, so a test that depends on the outcome works
    // whichever operation submitMethodName picks.
    void answerSubmit(const QJsonObject& order) {
        const FakeStation::Reply reply = records(QStringLiteral("Data"), order);
        answer(QStringLiteral("apiMobile.Product.SubmitTemplateInfo"), reply);
        answer(QStringLiteral("apiMobile.Product.SubmitCustomerTemplateInfo"), reply);
    }

    // The purchase screen for product 20002 with its template page loaded; waits shortened.
    CommodityBuyViewController* open(const QSize& screenSize = QSize(320, 568)) {
        // If the window cannot open, the result is null; every caller checks it with QVERIFY.
        if (!m_f->openWindow(screenSize))
            return nullptr;
        // ProductID must be set before the push, because the buy information request is made on
        // showing; without it nothing loads (see withoutAProductNothingLoads).
        auto* screen = new CommodityBuyViewController;
        screen->ProductID = QStringLiteral("20002");
        m_f->push(screen);
        // The buy information's call first, with the bound of a call: the page's load follows it in a turn or two.
        if (!ScreenFixture::waitForRequests() ||
            !QTest::qWaitFor([&] { return m_engine->finishedLoads == 1 && !screen->webView->isLoading(); }))
            return nullptr;
        // The busy overlay is gone (its fade finished, not waited out): taps reach the page.
        if (!ScreenDriver::settle())
            return nullptr;
        // At this point the page has finished exactly one load and has had its totalPrice read
        // once on loading.
        return screen;
    }

    // Matches by prefix and keeps the order in which the station received the requests;
    // submissions() uses it to catch both Submit operations.
    QList<FakeStation::Received> requestsOf(const QString& methodPrefix) const {
        QList<FakeStation::Received> found;
        for (const FakeStation::Received& request : m_f->station().requests()) {
            // A prefix match, so "apiMobile.Product.Submit" covers SubmitTemplateInfo and
            // SubmitCustomerTemplateInfo alike.
            if (request.methodName.startsWith(methodPrefix))
                found.append(request);
        }
        return found;
    }
    // The orders that reached the station, whichever template operation carried them.
    QList<FakeStation::Received> submissions() const { return requestsOf(QStringLiteral("apiMobile.Product.Submit")); }

    // Null whenever the top controller is not a results screen, for example while the purchase
    // screen is still on top.
    RechargeResultsViewController* result() const {
        return qobject_cast<RechargeResultsViewController*>(m_f->navigation()->topViewController());
    }

    // findChildren also returns hidden overlays that are still alive, so only a visible one
    // counts. A null result means no payment overlay is up.
    static PayLoading* shownPayLoading() {
        const QList<PayLoading*> shown = Window::keyWindow()->findChildren<PayLoading*>();
        for (PayLoading* overlay : shown) {
            if (overlay->isVisible())
                return overlay;
        }
        return nullptr;
    }
    // The same rule for the trade-password sheet: only a visible sheet counts.
    static TransactionPwdAlv* shownSheet() {
        for (TransactionPwdAlv* sheet : Window::keyWindow()->findChildren<TransactionPwdAlv*>()) {
            if (sheet->isVisible())
                return sheet;
        }
        return nullptr;
    }

    // Clicks just inside the widget's top-left corner, which lies within every button and page
    // used here.
    static void tap(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, 5)); }

    static QWidget* shownPage(CommodityBuyViewController* screen) {
        // The engine's page widget goes by the name "fakeWebPage"; the result is null when the
        // view shows no page.
        return screen->webView->findChild<QWidget*>(QStringLiteral("fakeWebPage"));
    }

    // What of the mouse reaches a widget: presses, and moves with the button down.
    struct MouseCounter : QObject {
        // The filter stays on the widget for as long as the counter lives; each test keeps its
        // counter on the stack.
        explicit MouseCounter(QWidget* widget) { widget->installEventFilter(this); }
        // Only counts events and never consumes them, so the page still receives every press and
        // move.
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::MouseButtonPress)
                ++presses;
            // A move counts only while a button is down, so hovering does not count as a drag
            // reaching the page.
            if (event->type() == QEvent::MouseMove && static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton)
                ++dragMoves;
            // Returning false lets the event continue to the widget as if no filter were
            // installed.
            return false;
        }
        int presses = 0;
        int dragMoves = 0;
    };

    // Opens the screen and buys (the account without a trade password) until the order goes to the station;
    // beforeTheOrder runs just before it goes. Null when the purchase did not get that far.
    CommodityBuyViewController* buyUntilTheOrderGoes(const std::function<void()>& beforeTheOrder = {}) {
        // The first pass lets the trade-password check go out. With the check answered "off"
        // (init's "0"), the screen puts up a second overlay and sends the order one more
        // kPayLoadingMs later.
        CommodityBuyViewController* screen = open();
        if (!screen)
            return nullptr;
        // The tap makes the page answer Confirmbuy; the payment overlay appears only once that
        // answer is a success.
        tap(screen->BuyBtn);
        if (!QTest::qWaitFor([] { return shownPayLoading() != nullptr; }))
            return nullptr;
        // The trade-password check is due exactly now, and waitForRequests lets the station answer
        // it.
        pass(CommodityBuyViewController::kPayLoadingMs);
        if (!ScreenFixture::waitForRequests())
            return nullptr;
        // Runs between the check's answer and the order's departure, so a test can arrange how the
        // submission fails before it is sent.
        if (beforeTheOrder)
            beforeTheOrder();
        // The order falls due here. On return the submission has been made but not necessarily
        // answered, so callers wait for requests themselves.
        pass(CommodityBuyViewController::kPayLoadingMs);
        return screen;
    }

    // That much time passes: what falls due runs.
    void pass(int ms) { m_f->services().clock().advance(ms); }

private Q_SLOTS:
    // The logged-in customer's CustomerID (10001) appears in every query below. The page's total
    // starts at "97.00" and its order is kOrder.
    void init() {
        m_f = std::make_unique<ScreenFixture>();
        m_f->logIn();
        m_engine = std::make_unique<FakeWebEngine>();
        m_engine->setFunction(QStringLiteral("totalPrice"), QStringLiteral("97.00"));
        m_engine->setFunction(QStringLiteral("Confirmbuy"), kOrder);
        // m_answers is a member of the test object, which survives from one test to the next, so
        // it is cleared before the defaults go back in.
        m_answers.clear();
        // Defaults: the non-customer template, trade password off, and an order with status "1"
        // and PID 9001.
        answerBuyInfo(kTemplate);
        answerTradePassword(QStringLiteral("0"));
        answerSubmit({{QStringLiteral("OrderStatus"), QStringLiteral("1")},
                      {QStringLiteral("PID"), QStringLiteral("9001")},
                      {QStringLiteral("StatusMessage"), QStringLiteral("充值成功")}});
        // The lambda reads m_answers at the time of each request, so answers changed after this
        // point still apply. An unlisted method gets a bare success envelope.
        m_f->station().setResponder([this](const FakeStation::Received& request) {
            return m_answers.value(request.methodName, FakeStation::Reply::envelope());
        });
    }

    // The fixture is dropped first, taking the screen and its windows with it, and then the engine
    // the page used.
    void cleanup() {
        m_f.reset();
        m_engine.reset();
    }

    // The page's Data becomes the submission's fields: the exact query and signature the station receives.
    void confirmbuyInfo_data() {
        // Each row gives the page's full answer, the info ConfirmbuyInfo should make from it, and
        // the query string the station should receive.
        QTest::addColumn<QString>("pageAnswer");
        QTest::addColumn<QString>("info");  // "<none>": no items of the page's own
        QTest::addColumn<QString>("query"); // as sent, before "&Sign="
        // The operation's name is always one of the sent items, and it sorts among the others by
        // name.
        const QString fixed = QStringLiteral("MethodName=apiMobile.Product.SubmitTemplateInfo");
        // The items are ordered by name in byte order: upper-case initials before lower-case ones.
        // The Chinese value goes out percent-encoded as UTF-8, next to the fixed CustomerID,
        // ProductID and the two empty password fields.
        QTest::newRow("flat values, Chinese")
            << "{\"Status\":{\"Code\":\"success\"},\"Data\":{\"GameArea\":\"电信一区\",\"BuyNum\":\"2\"}}"
            << "BuyNum=2&GameArea=电信一区"
            << "BuyNum=2&CustomerID=10001&GameArea=%E7%94%B5%E4%BF%A1%E4%B8%80%E5%8C%BA&" + fixed +
                   "&ProductID=20002&StrDynamicCode=&StrTradePassword=";
        // In the info, colons become '=' and commas become '&'. So "c" is sent as an item of its
        // own with no '=', and since 'c' follows every upper-case initial it sorts last. The '='
        // inside N's value is sent as %3D.
        QTest::newRow("colon and comma in a value")
            << "{\"Data\":{\"N\":\"a:b,c\"}}"
            << "N=a=b&c"
            << "CustomerID=10001&" + fixed + "&N=a%3Db&ProductID=20002&StrDynamicCode=&StrTradePassword=&c";
        // A nested object's pairs end up inside A's value. After the split at '&', only x=1 stays
        // with A, and y=2 becomes a separate item that sorts after the upper-case names.
        QTest::newRow("nested object") << "{\"Data\":{\"A\":{\"x\":\"1\",\"y\":\"2\"},\"B\":\"3\"}}"
                                       << "A=x=1&y=2&B=3"
                                       << "A=x%3D1&B=3&CustomerID=10001&" + fixed +
                                              "&ProductID=20002&StrDynamicCode=&StrTradePassword=&y=2";
        // The brackets stay in the text, and the comma between the elements splits them, so "b]"
        // becomes a separate item and '[' and ']' are sent as %5B and %5D.
        QTest::newRow("array") << "{\"Data\":{\"L\":[\"a\",\"b\"]}}"
                               << "L=[a&b]"
                               << "CustomerID=10001&L=%5Ba&" + fixed +
                                      "&ProductID=20002&StrDynamicCode=&StrTradePassword=&b%5D";
        // Numbers, booleans and null are written as their JSON text, without quotes.
        QTest::newRow("numbers and words")
            << "{\"Data\":{\"n\":12,\"f\":1.5,\"t\":true,\"z\":null}}"
            << "f=1.5&n=12&t=true&z=null"
            << "CustomerID=10001&" + fixed +
                   "&ProductID=20002&StrDynamicCode=&StrTradePassword=&f=1.5&n=12&t=true&z=null";
        // The JSON here is q = say "hi" \. The expected info keeps the backslashes from the
        // escapes and loses the quote marks. Spaces go out as %20 and backslashes as %5C.
        QTest::newRow("escaped quote and backslash")
            << "{\"Data\":{\"q\":\"say \\\"hi\\\" \\\\\"}}"
            << "q=say \\hi\\ \\\\"
            << "CustomerID=10001&" + fixed +
                   "&ProductID=20002&StrDynamicCode=&StrTradePassword=&q=say%20%5Chi%5C%20%5C%5C";
        // An empty Data gives an empty but present Arg. Its empty item sorts first, which is why
        // the expected query starts with '&'.
        QTest::newRow("empty object") << "{\"Data\":{}}"
                                      << ""
                                      << "&CustomerID=10001&" + fixed +
                                             "&ProductID=20002&StrDynamicCode=&StrTradePassword=";
        // With no Data at all, the result is a null Arg, and only the fixed items are sent.
        QTest::newRow("no Data") << "{\"Status\":{\"Code\":\"success\"}}"
                                 << "<none>"
                                 << "CustomerID=10001&" + fixed + "&ProductID=20002&StrDynamicCode=&StrTradePassword=";
        // The account and its repetition are both kept, and each sorts by its own name.
        QTest::newRow("account and its repetition")
            << "{\"Data\":{\"StrAccount1\":\"u1\",\"StrAccount\":\"u1\"}}"
            << "StrAccount=u1&StrAccount1=u1"
            << "CustomerID=10001&" + fixed +
                   "&ProductID=20002&StrAccount=u1&StrAccount1=u1&StrDynamicCode=&StrTradePassword=";
        // A page chooses neither the operation nor the signature, in any letter case, nor by a value's comma.
        QTest::newRow("MethodName and Sign dropped")
            << "{\"Data\":{\"MethodName\":\"apiMobile.Customer.Login\",\"a\":\"1\",\"sign\":\"x\",\"SIGN2\":\"y\"}}"
            << "SIGN2=y&a=1"
            << "CustomerID=10001&" + fixed + "&ProductID=20002&SIGN2=y&StrDynamicCode=&StrTradePassword=&a=1";
        // Once the value is split at its commas, the pieces named Sign or methodname are dropped
        // like top-level keys, whatever their case, and only N=1 remains.
        QTest::newRow("smuggled in a value")
            << "{\"Data\":{\"N\":\"1,Sign=abc,methodname=x\"}}"
            << "N=1"
            << "CustomerID=10001&" + fixed + "&N=1&ProductID=20002&StrDynamicCode=&StrTradePassword=";
        // When the only item is dropped, nothing of the page's own is left, which is the same as a
        // page with no Data.
        QTest::newRow("nothing else left")
            << "{\"Data\":{\"METHODNAME\":\"x\"}}"
            << "<none>"
            << "CustomerID=10001&" + fixed + "&ProductID=20002&StrDynamicCode=&StrTradePassword=";
    }

    // Checks two things for each row: the info ConfirmbuyInfo builds, and the exact signed query
    // that results when it goes through the request path the screen uses.
    void confirmbuyInfo() {
        QFETCH(QString, pageAnswer);
        QFETCH(QString, info);
        QFETCH(QString, query);
        // A fromJson that fails, and any non-object document, give an empty QJsonObject here.
        const Arg made =
            CommodityBuyViewController::ConfirmbuyInfo(QJsonDocument::fromJson(pageAnswer.toUtf8()).object());
        QCOMPARE(made, info == QLatin1String("<none>") ? Arg() : Arg(info));

        // Sent with the default template's operation, an empty trade password and an empty dynamic
        // code, matching the fixed items in every expected query.
        Request::CommoditySubmitWithMethodName(CommodityBuyViewController::submitMethodName(kTemplate),
                                               ScreenFixture::kCustomerID, QStringLiteral("20002"), QString(),
                                               QString(), made, {});
        QVERIFY(ScreenFixture::waitForRequests());
        const FakeStation::Received sent = m_f->station().lastRequest();
        // The signature covers the items as sent, unescaped, and the key.
        QStringList plain;
        // Rebuilds the items as they were signed by splitting the expected query on '&' and
        // percent-decoding each piece. For "empty object" the first piece is empty, so the signed
        // text also begins with '&'.
        for (const QByteArray& piece : query.toUtf8().split('&'))
            plain.append(QString::fromUtf8(QByteArray::fromPercentEncoding(piece)));
        // The signature is the hex MD5 of the joined items followed by "&key=" and the fixture's
        // signing key.
        const QByteArray sign =
            QCryptographicHash::hash(
                (plain.join(QLatin1Char('&')) + QStringLiteral("&key=") + ScreenFixture::kSigningKey).toUtf8(),
                QCryptographicHash::Md5)
                .toHex();
        // Sign is appended after the sorted items, so it is never part of the text it signs.
        QCOMPARE(QString::fromUtf8(sent.rawQuery), query + QStringLiteral("&Sign=") + QString::fromLatin1(sign));
        // The station's own check of the signature must agree with the one rebuilt here.
        QVERIFY(sent.signatureValid);
    }

    // Only the exact path "GameBuy/GameTemplateCustomer.aspx" picks the customer operation. A
    // different letter case, any other template and an empty URL all fall back to
    // SubmitTemplateInfo.
    void submitOperationByTemplate_data() {
        QTest::addColumn<QString>("gameUrl");
        QTest::addColumn<QString>("method");
        QTest::newRow("customer template") << "GameBuy/GameTemplateCustomer.aspx"
                                           << "apiMobile.Product.SubmitCustomerTemplateInfo";
        QTest::newRow("other letter case") << "gamebuy/gametemplatecustomer.aspx"
                                           << "apiMobile.Product.SubmitTemplateInfo";
        QTest::newRow("other template") << "CardBuy/CardTemplate.aspx"
                                        << "apiMobile.Product.SubmitTemplateInfo";
        QTest::newRow("none") << ""
                              << "apiMobile.Product.SubmitTemplateInfo";
    }

    void submitOperationByTemplate() {
        QFETCH(QString, gameUrl);
        QFETCH(QString, method);
        // submitMethodName is static, so no screen needs to be opened for this check.
        QCOMPARE(CommodityBuyViewController::submitMethodName(gameUrl), method);
    }

    void opensTheProductsTemplatePage_data() {
        // Two screen heights, so the page's height is shown to follow the screen while the bottom
        // bar stays at the bottom.
        QTest::addColumn<QSize>("screenSize");
        QTest::newRow("tall phone") << QSize(320, 568);
        QTest::newRow("short phone") << QSize(320, 480);
    }

    void opensTheProductsTemplatePage() {
        QFETCH(QSize, screenSize);
        // Held loads keep the page loading, so the busy overlay and the empty total can be checked
        // before finishLoads.
        m_engine->holdLoads(true);
        CommodityBuyViewController* screen = nullptr;
        QVERIFY(m_f->openWindow(screenSize));
        screen = new CommodityBuyViewController;
        screen->ProductID = QStringLiteral("20002");
        m_f->push(screen);
        // The title and the hidden bottom bar are set as soon as the screen is pushed, before any
        // answer arrives.
        QCOMPARE(screen->NavTitle->text(), QStringLiteral("商品购买"));
        QVERIFY(screen->hidesBottomBarWhenPushed);

        QVERIFY(ScreenFixture::waitForRequests());
        // The page load starts only after the buy information's answer has been handled, so this
        // waits for it.
        QTRY_COMPARE(m_engine->loads.size(), 1);
        // The buy information request is the first thing the screen sends.
        const FakeStation::Received request = m_f->station().requests().constFirst();
        QCOMPARE(request.methodName, QStringLiteral("apiMobile.Product.GetProductBuyInfo"));
        QCOMPARE(request.value(QStringLiteral("CustomerID")), Arg(ScreenFixture::kCustomerID));
        QCOMPARE(request.value(QStringLiteral("ProductID")), Arg(QStringLiteral("20002")));
        QCOMPARE(screen->Lab_1->text(), QStringLiteral("魔兽世界 30天"));
        QCOMPARE(screen->Lab_2->text(), QStringLiteral("游戏直充"));
        // The number Parvalue 75 is shown as the text "75".
        QCOMPARE(screen->Lab_3->text(), QStringLiteral("75"));
        // The page's address is the station host, /openapi/, the GameUrl, and the customer and
        // product as query items.
        QCOMPARE(m_engine->loads.constFirst(),
                 QUrl(QStringLiteral("http://%1/openapi/GameBuy/GameTemplate.aspx?CustomerID=10001&ProductID=20002")
                          .arg(m_f->station().host())));
        // The busy overlay covers the page's loading, and goes when it ends.
        QTRY_VERIFY(CustomLoading::Loading());
        // No figure before the page has given one.
        QCOMPARE(screen->TotalLab->text(), QString());
        m_engine->finishLoads();
        // The overlay is gone as soon as the load finishes; a plain QVERIFY is used here, without
        // any wait.
        QVERIFY(!CustomLoading::Loading());
        // The loaded page's total shows at once, without a tap.
        QTRY_COMPARE(screen->TotalLab->text(), QStringLiteral("97.00"));
        // The total is read once on loading and not again.
        QCOMPARE(m_engine->calls.count(QStringLiteral("totalPrice")), 1);

        // The page lies between the product texts and the bottom bar, which sits at the bottom of the screen.
        const int height = screen->height();
        // The web view starts at y 80 and ends 64 above the bottom. On the 568-high screen that is
        // 0, 80, 320, 424, with the bar at 504.
        QCOMPARE(screen->webView->geometry(), QRect(0, 80, 320, height - 144));
        QCOMPARE(screen->buyView->geometry(), QRect(0, height - 64, 320, 64));
        // An empty string means the given widgets raise no layout problem within the screen.
        QCOMPARE(ScreenFixture::layoutProblems(
                     {screen->Lab_1, screen->Lab_2, screen->Lab_3, screen->webView, screen->buyView}, screen),
                 QString());
        QCOMPARE(Theme::tagOf(screen->BuyBtn), 10);
    }

    // Shows the three things that trigger a read of the total: a tap on the page, the keyboard
    // going down, and a page without the function, which clears the label.
    void readsTheTotalAfterATapOrTheKeyboard() {
        CommodityBuyViewController* screen = open();
        QVERIFY(screen);
        QWidget* page = shownPage(screen);
        QVERIFY(page);
        QTRY_COMPARE(m_engine->calls.count(QStringLiteral("totalPrice")), 1); // on loading
        // A new value, so the delayed read can be told apart from the one on loading.
        m_engine->setFunction(QStringLiteral("totalPrice"), QStringLiteral("194.00"));
        tap(page);
        // Not at once, nor before half a second has passed: the page takes the tap first.
        pass(CommodityBuyViewController::kTotalDelayMs - 1);
        QCOMPARE(m_engine->calls.count(QStringLiteral("totalPrice")), 1);
        pass(1);
        QTRY_COMPARE(screen->TotalLab->text(), QStringLiteral("194.00"));

        m_engine->setFunction(QStringLiteral("totalPrice"), QStringLiteral("145.50"));
        // The keyboard's hide signal alone schedules a read, the same kTotalDelayMs later.
        Q_EMIT Keyboard::instance()->keyboardWillHide(Keyboard::kAnimationDurationMs);
        pass(CommodityBuyViewController::kTotalDelayMs);
        QTRY_COMPARE(screen->TotalLab->text(), QStringLiteral("145.50"));
        // A page without the function leaves the label empty.
        m_engine->removeFunction(QStringLiteral("totalPrice"));
        tap(page);
        pass(CommodityBuyViewController::kTotalDelayMs);
        QTRY_COMPARE(screen->TotalLab->text(), QString());
        // Four reads in all: on loading, after the first tap, after the keyboard went down, and
        // after the tap with no function.
        QCOMPARE(m_engine->calls.count(QStringLiteral("totalPrice")), 4);
    }

    void eachTapReadsTheTotalOnce_data() {
        // "readings" is how many delayed reads the gesture should cause beyond the one on loading.
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<int>("readings");
        QTest::newRow("quick click") << "quick" << 1;
        QTest::newRow("press held until the page has it") << "held" << 1;
        // Two clicks give two reads at the same moment, so each tap schedules a read of its own
        // instead of restarting a single timer.
        QTest::newRow("two quick clicks") << "twice" << 2;
        QTest::newRow("drag that scrolls") << "drag" << 0;
        QTest::newRow("sideways drag") << "sideways" << 0;
    }

    // However short the press, and whether the page has it at once or once the view knows it is no drag, a tap on the
    // page reads the total once, half a second later; a drag reads nothing, and the page sees nothing of it moving.
    void eachTapReadsTheTotalOnce() {
        QFETCH(QString, gesture);
        QFETCH(int, readings);
        CommodityBuyViewController* screen = open();
        QVERIFY(screen);
        QWidget* page = shownPage(screen);
        QVERIFY(page);
        QTRY_COMPARE(m_engine->calls.count(QStringLiteral("totalPrice")), 1); // on loading
        // Watches what reaches the page itself, as opposed to what the web view takes in.
        MouseCounter onPage(page);
        const QPoint at(60, 40);
        // Press and release at one point with no move in between; "twice" repeats this at once.
        if (gesture == QLatin1String("quick") || gesture == QLatin1String("twice")) {
            for (int click = 0; click < readings; ++click) {
                QTest::mousePress(page, Qt::LeftButton, {}, at);
                QTest::mouseRelease(page, Qt::LeftButton, {}, at);
            }
        } else if (gesture == QLatin1String("held")) {
            // Release only after the press has reached the page. This covers the view handing the
            // press on late, once it knows no drag is under way.
            QTest::mousePress(page, Qt::LeftButton, {}, at);
            QTRY_COMPARE(onPage.presses, 1);
            QTest::mouseRelease(page, Qt::LeftButton, {}, at);
        } else {
            // Both drags go well past any tap slop: 80 down for a scroll, or 120 sideways.
            Finger finger(page);
            finger.press(at);
            finger.moveTo(at + (gesture == QLatin1String("drag") ? QPoint(0, 80) : QPoint(120, 0)));
            finger.release();
            // No move with the button held reached the page, so the view kept the drag for itself.
            QCOMPARE(onPage.dragMoves, 0);
        }
        // The extra reads land together exactly at kTotalDelayMs.
        pass(CommodityBuyViewController::kTotalDelayMs - 1);
        QCOMPARE(m_engine->calls.count(QStringLiteral("totalPrice")), 1);
        pass(1);
        QCOMPARE(m_engine->calls.count(QStringLiteral("totalPrice")), 1 + readings);
        // Ten more delays bring no further reads, so nothing repeats once a read has run.
        pass(10 * CommodityBuyViewController::kTotalDelayMs);
        QCOMPARE(m_engine->calls.count(QStringLiteral("totalPrice")), 1 + readings);
    }

    void leavingAPageFieldIsTheKeyboardGoingDown_data() {
        QTest::addColumn<QString>("takenBy");
        QTest::newRow("another element of the page") << "page";
        QTest::newRow("another window") << "window";
    }

    // A text field of the page that loses the focus takes the keyboard down: the total is read once, half a second
    // later, wherever the focus went (the buy button takes none: see buyingEndsTheEditingAndReadsTheTotalOnce).
    void leavingAPageFieldIsTheKeyboardGoingDown() {
        QFETCH(QString, takenBy);
        CommodityBuyViewController* screen = open();
        QVERIFY(screen);
        QWidget* page = shownPage(screen);
        QVERIFY(page);
        QTRY_COMPARE(m_engine->calls.count(QStringLiteral("totalPrice")), 1); // on loading
        Keyboard* keyboard = Keyboard::instance();
        // The page must hold Qt's focus before its field can take the keyboard.
        page->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), page);
        // A field of the page taking the focus brings the keyboard up.
        m_engine->focusField(true);
        QVERIFY(keyboard->isVisible());
        QSignalSpy hidden(keyboard, &Keyboard::keyboardWillHide);
        m_engine->setFunction(QStringLiteral("totalPrice"), QStringLiteral("194.00"));
        // A plain top-level widget that takes the focus away in the "window" row; it lives until
        // the end of the test.
        QWidget other;
        if (takenBy == QLatin1String("page")) {
            m_engine->focusField(false);
        } else {
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
        }
        // Either way the keyboard's hide is announced exactly once.
        QCOMPARE(hidden.count(), 1);
        // The page says so too when Qt's focus went elsewhere: the keyboard is down already.
        if (m_engine->fieldFocused())
            m_engine->focusField(false);
        QCOMPARE(hidden.count(), 1);
        // The single hide leads to a single read, kTotalDelayMs later.
        pass(CommodityBuyViewController::kTotalDelayMs - 1);
        QCOMPARE(m_engine->calls.count(QStringLiteral("totalPrice")), 1);
        pass(1);
        QCOMPARE(m_engine->calls.count(QStringLiteral("totalPrice")), 2);
        QTRY_COMPARE(screen->TotalLab->text(), QStringLiteral("194.00"));
    }

    void buyingEndsTheEditingAndReadsTheTotalOnce_data() {
        QTest::addColumn<bool>("fieldFocused");
        QTest::addColumn<bool>("tapped"); // else the button's action comes without a tap, the keyboard still up
        QTest::newRow("a text field holds the keyboard") << true << true;
        QTest::newRow("a drop-down changed with the keys, no keyboard") << false << true;
        QTest::newRow("the keyboard up as the action comes") << true << false;
    }

    // The buy button tapped while the page is being edited: the editing ends before the page is asked for the order,
    // as the phone's keyboard (or picker) is closed before the button can be reached, and the total is read once,
    // half a second later, before the trade-password sheet opens: by the text field's keyboard going down, or by the
    // button itself when no keyboard was up.
    void buyingEndsTheEditingAndReadsTheTotalOnce() {
        QFETCH(bool, fieldFocused);
        QFETCH(bool, tapped);
        // Trade password on, so the purchase stops at the sheet instead of sending an order.
        answerTradePassword(1);
        CommodityBuyViewController* screen = open();
        QVERIFY(screen);
        QWidget* page = shownPage(screen);
        QVERIFY(page);
        QTRY_COMPARE(m_engine->calls.count(QStringLiteral("totalPrice")), 1); // on loading
        page->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), page);
        if (fieldFocused)
            m_engine->focusField(true);
        QCOMPARE(Keyboard::instance()->isVisible(), fieldFocused);
        m_engine->setFunction(QStringLiteral("totalPrice"), QStringLiteral("194.00"));
        QSignalSpy hidden(Keyboard::instance(), &Keyboard::keyboardWillHide);
        // Cleared so that the calls made by the buy action can be compared as an exact list.
        m_engine->calls.clear();
        if (tapped)
            tap(screen->BuyBtn);
        else
            screen->BtnAction(CommodityBuyViewController::kBuyTag);
        QTRY_VERIFY(shownPayLoading());
        // The page is told to end its editing before it is asked for the order.
        QCOMPARE(m_engine->calls, (QStringList{"endEditing", "Confirmbuy"}));
        QTRY_VERIFY(!m_engine->fieldFocused());
        // Only a keyboard that was up announces its hide; for the drop-down row the button itself
        // schedules the read.
        QCOMPARE(hidden.count(), fieldFocused ? 1 : 0);
        pass(CommodityBuyViewController::kTotalDelayMs - 1);
        QCOMPARE(m_engine->calls.count(QStringLiteral("totalPrice")), 0);
        pass(1);
        QCOMPARE(m_engine->calls, (QStringList{"endEditing", "Confirmbuy", "totalPrice"}));
        QTRY_COMPARE(screen->TotalLab->text(), QStringLiteral("194.00"));
        // The trade-password check waits for the payment overlay's own delay, which has not run
        // out yet.
        QVERIFY(requestsOf(QStringLiteral("apiMobile.Customer.IsTradePasswordInfo")).isEmpty());
        // Passes the rest of the payment overlay's wait, counted from the read that just ran.
        pass(CommodityBuyViewController::kPayLoadingMs - CommodityBuyViewController::kTotalDelayMs);
        QVERIFY(ScreenFixture::waitForRequests());
        QTRY_VERIFY(shownSheet());
        QCOMPARE(screen->TotalLab->text(), QStringLiteral("194.00"));
        // The sheet opens with the total read once and unchanged.
        QCOMPARE(m_engine->calls.count(QStringLiteral("totalPrice")), 1);
    }

    void aPageThatNeverLoadsIsStopped() {
        // With loads held, the page never finishes, so only the screen's timeout can end the load.
        m_engine->holdLoads(true);
        QVERIFY(m_f->openWindow());
        auto* screen = new CommodityBuyViewController;
        screen->ProductID = QStringLiteral("20002");
        m_f->push(screen);
        QVERIFY(ScreenFixture::waitForRequests());
        QTRY_VERIFY(screen->webView->isLoading());
        QTRY_VERIFY(CustomLoading::Loading());
        // Nothing is stopped one millisecond before the timeout, and the overlay is still up.
        pass(CommodityBuyViewController::kPageLoadTimeoutMs - 1);
        QCOMPARE(m_engine->stops, 0);
        QVERIFY(CustomLoading::Loading());
        // The load is stopped at the timeout itself, the overlay goes, and the view stops
        // reporting a load.
        pass(1);
        QTRY_COMPARE(m_engine->stops, 1);
        QVERIFY(!CustomLoading::Loading());
        QVERIFY(!screen->webView->isLoading());
    }

    void withoutAProductNothingLoads() {
        QVERIFY(m_f->openWindow());
        // No ProductID is set, so nothing is requested and nothing is loaded.
        auto* screen = m_f->push(new CommodityBuyViewController);
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(m_f->station().requests().size(), 0);
        QVERIFY(m_engine->loads.isEmpty());
        // The buy button finds no page: an empty overlay, nothing sent.
        tap(screen->BuyBtn);
        // A single HUD with empty text is all the buy button shows when there is no page.
        QCOMPARE(ScreenFixture::shownHudTexts(), QStringList{QString()});
        QVERIFY(ScreenFixture::noRequestInFlight());
        // No page means no script call, not even endEditing.
        QVERIFY(m_engine->calls.isEmpty());
    }

    void buyInformationNotGiven_data() {
        QTest::addColumn<FakeStation::Reply>("reply");
        QTest::addColumn<QString>("message");
        // A refusal shows the station's own message; an empty envelope shows the screen's fixed
        // not-found text.
        QTest::newRow("refused") << refused(QStringLiteral("商品已下架")) << "商品已下架";
        QTest::newRow("no product") << FakeStation::Reply::envelope() << "抱歉,没有找到符合条件的商品!";
        QTest::newRow("transport failure")
            << FakeStation::Reply::raw("oops", "text/html", 500) << ScreenFixture::kNetworkAlert;
    }

    void buyInformationNotGiven() {
        QFETCH(FakeStation::Reply, reply);
        QFETCH(QString, message);
        answer(QStringLiteral("apiMobile.Product.GetProductBuyInfo"), reply);
        QVERIFY(m_f->openWindow());
        auto* screen = new CommodityBuyViewController;
        screen->ProductID = QStringLiteral("20002");
        m_f->push(screen);
        QVERIFY(ScreenFixture::waitForRequests());
        AlertView* alert = AlertDriver::waitForAlert(message);
        QVERIFY(alert);
        QVERIFY(m_engine->loads.isEmpty());
        QCOMPARE(screen->Lab_1->text(), QString());
        // Every alert except the network one carries tag 201, and its OK pops back to the hub. The
        // network alert has tag 0 and leaves the screen in place.
        const bool closes = message != ScreenFixture::kNetworkAlert;
        QCOMPARE(alert->tag, closes ? 201 : 0);
        QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("确定")));
        QVERIFY(ScreenDriver::settle());
        QCOMPARE(m_f->navigation()->topViewController() == m_f->hub(), closes);
    }

    void buyWithoutTradePassword_data() {
        // The trade-password value and the order status are tried in several JSON forms; kind is
        // the result screen's type that the status should map to.
        QTest::addColumn<QJsonValue>("isTradePassword");
        QTest::addColumn<QJsonValue>("orderStatus");
        QTest::addColumn<int>("kind");
        // For example, status "2" gives kind 3; an unknown "7" or a missing status gives 2; and
        // "1" gives 0.
        QTest::newRow("off, succeeded later") << QJsonValue("0") << QJsonValue("2") << 3;
        QTest::newRow("no record, unknown status") << QJsonValue(QJsonValue::Undefined) << QJsonValue("7") << 2;
        QTest::newRow("2, no status") << QJsonValue(2) << QJsonValue(QJsonValue::Undefined) << 2;
        QTest::newRow("false, succeeded") << QJsonValue(false) << QJsonValue("1") << 0;
    }

    void buyWithoutTradePassword() {
        QFETCH(QJsonValue, isTradePassword);
        QFETCH(QJsonValue, orderStatus);
        QFETCH(int, kind);
        answerTradePassword(isTradePassword);
        // The "%1" is checked verbatim on the result, so the message is passed on as it is.
        QJsonObject order{{QStringLiteral("PID"), QStringLiteral("9001")},
                          {QStringLiteral("StatusMessage"), QStringLiteral("订单已处理 %1")}};
        if (!orderStatus.isUndefined())
            order.insert(QStringLiteral("OrderStatus"), orderStatus);
        answerSubmit(order);
        CommodityBuyViewController* screen = open();
        QVERIFY(screen);

        tap(screen->BuyBtn);
        // The page's order is read; a payment overlay covers a second before the trade-password question.
        QTRY_VERIFY(shownPayLoading());
        // The button stays disabled from the tap until the order's outcome.
        QVERIFY(!screen->BuyBtn->isEnabled());
        QCOMPARE(m_engine->calls.count(QStringLiteral("Confirmbuy")), 1);
        // The trade-password check goes out exactly at kPayLoadingMs and not before.
        pass(CommodityBuyViewController::kPayLoadingMs - 1);
        QVERIFY(ScreenFixture::noRequestInFlight());
        pass(1);
        QCOMPARE(ScreenFixture::requestsInFlight(), 1);
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(requestsOf(QStringLiteral("apiMobile.Customer.IsTradePasswordInfo")).size(), 1);
        // No sheet: a new overlay, and the order a second later with an empty trade password.
        QVERIFY(!shownSheet());
        QVERIFY(shownPayLoading());
        QVERIFY(submissions().isEmpty());
        pass(CommodityBuyViewController::kPayLoadingMs);
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(submissions().size(), 1);
        const FakeStation::Received submit = submissions().constFirst();
        // The default template gives the non-customer operation.
        QCOMPARE(submit.methodName, QStringLiteral("apiMobile.Product.SubmitTemplateInfo"));
        QCOMPARE(submit.value(QStringLiteral("StrTradePassword")), Arg(QString()));
        QCOMPARE(submit.value(QStringLiteral("StrDynamicCode")), Arg(QString()));
        // The page's own fields from kOrder arrive next to the fixed ones.
        QCOMPARE(submit.value(QStringLiteral("StrAccount")), Arg(QStringLiteral("玩家1")));
        QVERIFY(submit.signatureValid);

        // Success: the tick for a second, then the page afresh and the result.
        QPointer<ProgressHUD> success = Window::keyWindow()->findChild<ProgressHUD*>(QStringLiteral("successHUD"));
        // The success HUD is found by its object name in the key window.
        QVERIFY(success && success->isShowing());
        QCOMPARE(success->labelText(), QStringLiteral("处理成功"));
        QCOMPARE(success->mode(), ProgressHUD::Mode::CustomView);
        // The success HUD's look: 0.6 panel opacity and a margin of 10.
        QCOMPARE(success->panelOpacity(), 0.6);
        QCOMPARE(success->margin(), 10);
        // Once the order's answer has come, the payment overlay is gone and the button is enabled
        // again.
        QVERIFY(!shownPayLoading());
        QVERIFY(screen->BuyBtn->isEnabled());
        // The result screen and the page reload both wait for the full kSuccessMs.
        pass(CommodityBuyViewController::kSuccessMs - 1);
        QVERIFY(!result());
        // The page has not been reloaded yet.
        QCOMPARE(m_engine->loads.size(), 1);
        // The fresh page starts from its own default order: its total shows, not the one just bought.
        QTRY_COMPARE(screen->TotalLab->text(), QStringLiteral("97.00"));
        // Changed before the reload, so the reload's read on loading shows the new figure.
        m_engine->setFunction(QStringLiteral("totalPrice"), QStringLiteral("48.50"));
        pass(1);
        // The reload happens at kSuccessMs and uses the same address as the first load.
        QCOMPARE(m_engine->loads.size(), 2);
        QCOMPARE(m_engine->loads.at(1), m_engine->loads.at(0));
        QTRY_COMPARE(screen->TotalLab->text(), QStringLiteral("48.50"));
        // Lets the push of the result screen finish before the result is inspected.
        QVERIFY(ScreenDriver::settle());
        QVERIFY(result());
        // The result gets the kind mapped from OrderStatus, the PID as the order id, and the
        // StatusMessage as is.
        QCOMPARE(result()->payResultsType, kind);
        QCOMPARE(result()->OrderID, Arg(QStringLiteral("9001")));
        QCOMPARE(result()->ExplainStr, QStringLiteral("订单已处理 %1"));
        QVERIFY(result()->isShowBtn);
        // The success HUD has been removed or hidden once the result screen is up.
        QVERIFY(!success || !success->isShowing());
    }

    void buyWithTradePassword_data() {
        QTest::addColumn<QJsonValue>("isTradePassword");
        QTest::addColumn<QString>("gameUrl");
        QTest::addColumn<QString>("method");
        // The trade password counts as on when given as the number 1, true, or the text "1".
        QTest::newRow("on") << QJsonValue(1) << kTemplate << "apiMobile.Product.SubmitTemplateInfo";
        QTest::newRow("on as true") << QJsonValue(true) << kTemplate << "apiMobile.Product.SubmitTemplateInfo";
        QTest::newRow("on as text, customer template") << QJsonValue("1") << "GameBuy/GameTemplateCustomer.aspx"
                                                       << "apiMobile.Product.SubmitCustomerTemplateInfo";
    }

    void buyWithTradePassword() {
        QFETCH(QJsonValue, isTradePassword);
        QFETCH(QString, gameUrl);
        QFETCH(QString, method);
        answerTradePassword(isTradePassword);
        answerBuyInfo(gameUrl);
        CommodityBuyViewController* screen = open();
        QVERIFY(screen);
        tap(screen->BuyBtn);
        QTRY_VERIFY(shownPayLoading());
        pass(CommodityBuyViewController::kPayLoadingMs);
        QVERIFY(ScreenFixture::waitForRequests());
        // The sheet opens after the check's answer, in place of the overlay.
        QTRY_VERIFY(shownSheet());
        TransactionPwdAlv* sheet = shownSheet();
        QVERIFY(!shownPayLoading());
        // The button stays disabled while the sheet is open.
        QVERIFY(!screen->BuyBtn->isEnabled());
        // Leading and trailing spaces are kept, and the password is sent exactly as typed.
        QTest::keyClicks(sheet->TextF_1, QStringLiteral(" pass 1 "));
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("PayBtn"), sheet));
        QVERIFY(!shownSheet());
        // Paid: an overlay, and the order with the text exactly as typed a second later.
        QVERIFY(shownPayLoading());
        QVERIFY(submissions().isEmpty());
        pass(CommodityBuyViewController::kPayLoadingMs);
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(submissions().size(), 1);
        QCOMPARE(submissions().constFirst().methodName, method);
        QCOMPARE(submissions().constFirst().value(QStringLiteral("StrTradePassword")), Arg(QStringLiteral(" pass 1 ")));
        QVERIFY(submissions().constFirst().signatureValid);
        // The result screen is pushed after the success HUD's time has passed.
        pass(CommodityBuyViewController::kSuccessMs);
        QVERIFY(ScreenDriver::settle());
        QVERIFY(result());
    }

    void cancelAndForgotPasswordSendNothing_data() {
        QTest::addColumn<QString>("button");
        // Both buttons close the sheet without sending an order.
        QTest::newRow("cancel") << "CancelBtn";
        QTest::newRow("forgot password") << "ForgetBtn";
    }

    void cancelAndForgotPasswordSendNothing() {
        QFETCH(QString, button);
        answerTradePassword(1);
        CommodityBuyViewController* screen = open();
        QVERIFY(screen);
        tap(screen->BuyBtn);
        QTRY_VERIFY(shownPayLoading());
        pass(CommodityBuyViewController::kPayLoadingMs);
        QVERIFY(ScreenFixture::waitForRequests());
        QTRY_VERIFY(shownSheet());
        QVERIFY(ScreenDriver::tapButton(button, shownSheet()));
        QVERIFY(!shownSheet());
        // Closing the sheet enables the button again at once.
        QVERIFY(screen->BuyBtn->isEnabled());
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(submissions().isEmpty());
        QCOMPARE(m_f->navigation()->topViewController(), screen);
        // No order falls due later from the abandoned purchase.
        pass(CommodityBuyViewController::kPayLoadingMs);
        QVERIFY(ScreenFixture::noRequestInFlight());
        // The next tap starts again from the page.
        tap(screen->BuyBtn);
        QTRY_VERIFY(shownPayLoading());
        QCOMPARE(m_engine->calls.count(QStringLiteral("Confirmbuy")), 2);
    }

    void pageRefusesTheOrder_data() {
        // A QVariant column, so an invalid value can stand for a page with no Confirmbuy function
        // at all.
        QTest::addColumn<QVariant>("pageAnswer");
        QTest::addColumn<QString>("shown");
        QTest::newRow("refused") << QVariant(
                                        QStringLiteral("{\"Status\":{\"Code\":\"fail\",\"Msg\":\"请输入充值账号\"}}"))
                                 << "请输入充值账号";
        // Any answer that is not a success object shows an empty HUD text: text that is not JSON,
        // an empty answer, a missing function or an array.
        QTest::newRow("not JSON") << QVariant(QStringLiteral("oops")) << "";
        QTest::newRow("empty") << QVariant(QString()) << "";
        QTest::newRow("no function") << QVariant() << "";
        QTest::newRow("an array") << QVariant(QStringLiteral("[{\"Status\":{\"Code\":\"success\"}}]")) << "";
        // The success code is compared with its exact case, so "Success" counts as a failure.
        QTest::newRow("success of another case")
            << QVariant(QStringLiteral("{\"Status\":{\"Code\":\"Success\"},\"Data\":{}}")) << "";
    }

    void pageRefusesTheOrder() {
        QFETCH(QVariant, pageAnswer);
        QFETCH(QString, shown);
        if (pageAnswer.isValid())
            m_engine->setFunction(QStringLiteral("Confirmbuy"), pageAnswer);
        else
            m_engine->removeFunction(QStringLiteral("Confirmbuy"));
        CommodityBuyViewController* screen = open();
        QVERIFY(screen);
        // The requests made while opening the screen are counted, so any request sent after the
        // tap would show.
        const qsizetype sent = m_f->station().requests().size();
        tap(screen->BuyBtn);
        QTRY_COMPARE(ScreenFixture::shownHudTexts(), QStringList{shown});
        QVERIFY(screen->BuyBtn->isEnabled());
        QVERIFY(!shownPayLoading());
        QVERIFY(ScreenFixture::noRequestInFlight());
        // A refused order sends nothing, and the button is ready again.
        QCOMPARE(m_f->station().requests().size(), sent);
    }

    void stationRefusals_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<FakeStation::Reply>("reply");
        QTest::addColumn<QString>("alert");
        QTest::newRow("trade-password check refused")
            << "apiMobile.Customer.IsTradePasswordInfo" << refused(QStringLiteral("账户已冻结")) << "账户已冻结";
        QTest::newRow("trade-password check failed")
            << "apiMobile.Customer.IsTradePasswordInfo" << FakeStation::Reply::raw("oops", "text/html", 500)
            << ScreenFixture::kNetworkAlert;
        QTest::newRow("submission refused")
            << "apiMobile.Product.SubmitTemplateInfo" << refused(QStringLiteral("账户余额不足")) << "账户余额不足";
        // The station may have placed the order before failing.
        QTest::newRow("submission failed")
            << "apiMobile.Product.SubmitTemplateInfo" << FakeStation::Reply::raw("oops", "text/html", 500)
            << ScreenFixture::kOrderAlert;
    }

    void stationRefusals() {
        QFETCH(QString, method);
        QFETCH(FakeStation::Reply, reply);
        QFETCH(QString, alert);
        answer(method, reply);
        // The other operations keep their defaults, so the purchase runs until the failing step.
        CommodityBuyViewController* screen = buyUntilTheOrderGoes();
        QVERIFY(screen);
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(AlertDriver::waitForAlert(alert));
        // The overlay has gone and the button can be used again; no result is shown.
        QVERIFY(!shownPayLoading());
        QVERIFY(screen->BuyBtn->isEnabled());
        QCOMPARE(m_f->navigation()->topViewController(), screen);
        // When the check fails, the purchase ends before any submission is sent.
        QCOMPARE(submissions().size(), method.contains(QLatin1String("Submit")) ? 1 : 0);
    }

    // A submission whose answer never came may have placed the order: the customer is sent to the order records
    // instead of being told to try again, nothing shows as a success or a refusal, and the buy button can be used
    // again. One that never left keeps the network alert.
    void submissionWithoutAnAnswer_data() { ScreenFixture::addOrderFailureRows(); }

    // The rows and the ways of failing come from the fixture; alert is the text that should be
    // shown for each row.
    void submissionWithoutAnAnswer() {
        QFETCH(QString, failure);
        QFETCH(QString, alert);
        // What the station would have said, had its answer arrived whole.
        answer(QStringLiteral("apiMobile.Product.SubmitTemplateInfo"),
               ScreenFixture::orderFailureReply(
                   failure, records(QStringLiteral("Data"), {{QStringLiteral("OrderStatus"), QStringLiteral("1")},
                                                             {QStringLiteral("PID"), QStringLiteral("9001")}})));
        // The fixture arranges the failure just before the order is sent and completes it
        // afterwards.
        CommodityBuyViewController* screen = buyUntilTheOrderGoes([this, failure] { m_f->beforeTheOrder(failure); });
        QVERIFY(screen);
        QVERIFY(m_f->afterTheOrder(failure));
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(AlertDriver::waitForAlert(alert));
        // Exactly one alert shows, with no refusal or success shown next to it.
        QCOMPARE(AlertDriver::visibleCount(), 1);
        // In the "refused" row, the order never reached the station.
        QCOMPARE(submissions().size(), failure == QLatin1String("refused") ? 0 : 1);
        QVERIFY(!shownPayLoading());
        QVERIFY(!Window::keyWindow()->findChild<ProgressHUD*>(QStringLiteral("successHUD")));
        QVERIFY(ScreenFixture::shownHudTexts().isEmpty());
        // After the success time, no result screen has appeared and the page has not been
        // reloaded.
        pass(CommodityBuyViewController::kSuccessMs);
        QCOMPARE(m_f->navigation()->topViewController(), screen);
        QCOMPARE(m_engine->loads.size(), 1);
        // The buy button can be used again.
        QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("确定")));
        QVERIFY(screen->BuyBtn->isEnabled());
        // The next purchase starts from the page again.
        tap(screen->BuyBtn);
        QTRY_VERIFY(shownPayLoading());
        QCOMPARE(m_engine->calls.count(QStringLiteral("Confirmbuy")), 2);
    }

    void oneTapOneOrder() {
        CommodityBuyViewController* screen = open();
        QVERIFY(screen);
        // The page answers late: taps meanwhile are ignored.
        m_engine->holdScripts(true);
        tap(screen->BuyBtn);
        tap(screen->BuyBtn);
        screen->BtnAction(CommodityBuyViewController::kBuyTag);
        // Three triggers produced only one held call; the other two were ignored.
        QCOMPARE(m_engine->heldScripts(), 1);
        m_engine->holdScripts(false);
        m_engine->releaseScripts();
        QTRY_VERIFY(shownPayLoading());
        // Taps while the order is under way go nowhere, whatever sends them: under the overlays and during the
        // success overlay, when the button is enabled again.
        for (int step = 0; step < 2; ++step) {
            // Once under the first payment overlay, then under the second; each pass lets the due
            // step run.
            screen->BtnAction(CommodityBuyViewController::kBuyTag);
            pass(CommodityBuyViewController::kPayLoadingMs);
            QVERIFY(ScreenFixture::waitForRequests());
        }
        // The order's answer has come, and the success HUD is up with the button enabled.
        QVERIFY(screen->BuyBtn->isEnabled());
        // This tap falls during the success HUD and starts nothing.
        tap(screen->BuyBtn);
        pass(CommodityBuyViewController::kSuccessMs);
        QVERIFY(result());
        QCOMPARE(submissions().size(), 1);
        // The page was asked for its order once, and the station received exactly one order.
        QCOMPARE(m_engine->calls.count(QStringLiteral("Confirmbuy")), 1);
        // Other tags do nothing.
        m_f->navigation()->popViewController(false);
        QVERIFY(ScreenDriver::settle());
        // Tag 11 is not the buy tag, so nothing is asked of the page and no HUD shows.
        screen->BtnAction(11);
        QCOMPARE(m_engine->calls.count(QStringLiteral("Confirmbuy")), 1);
        QVERIFY(ScreenFixture::shownHudTexts().isEmpty());
    }

    void leavingMidPurchaseTakesItsOverlaysAlong_data() {
        // 0 payment overlay, 1 trade-password sheet, 2 success overlay.
        QTest::addColumn<int>("stage"); // 0 payment overlay, 1 sheet, 2 success overlay
        QTest::newRow("payment overlay") << 0;
        QTest::newRow("trade-password sheet") << 1;
        QTest::newRow("success overlay") << 2;
    }

    void leavingMidPurchaseTakesItsOverlaysAlong() {
        QFETCH(int, stage);
        // The sheet appears only when the trade password is on.
        answerTradePassword(stage == 1 ? 1 : 0);
        CommodityBuyViewController* screen = open();
        QVERIFY(screen);
        tap(screen->BuyBtn);
        QTRY_VERIFY(shownPayLoading());
        // Each later stage is reached by letting one more payment wait run out and answering its
        // request.
        if (stage > 0) {
            pass(CommodityBuyViewController::kPayLoadingMs);
            QVERIFY(ScreenFixture::waitForRequests());
        }
        if (stage == 2) {
            pass(CommodityBuyViewController::kPayLoadingMs);
            QVERIFY(ScreenFixture::waitForRequests());
        }
        // Held in a QPointer, so whether the widget was deleted or only hidden can be told after
        // the screen goes.
        QPointer<QWidget> shown = stage == 0 ? static_cast<QWidget*>(shownPayLoading())
                                  : stage == 1
                                      ? static_cast<QWidget*>(shownSheet())
                                      : Window::keyWindow()->findChild<ProgressHUD*>(QStringLiteral("successHUD"));
        QVERIFY(shown && shown->isVisible());
        // Counted before deletion, so any order sent afterwards would show.
        const qsizetype sent = submissions().size();
        // The screen goes (a root switch, say): what it put over the application goes too, nothing more is sent
        // and nothing more opens.
        delete screen;
        // Each overlay goes with the screen, either deleted or hidden.
        QTRY_VERIFY(!shown || !shown->isVisible());
        QVERIFY(!shownPayLoading());
        QVERIFY(!shownSheet());
        // Both delays pass, and nothing left over from the screen sends or opens anything.
        pass(CommodityBuyViewController::kPayLoadingMs + CommodityBuyViewController::kSuccessMs);
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(submissions().size(), sent);
        QVERIFY(!result());
        QVERIFY(!CustomLoading::Loading());
    }
};

// QTEST_MAIN creates the application with its event loop, which the widgets, timers and signal
// spies need.
QTEST_MAIN(TestCommodityBuyViewController)
#include "TestCommodityBuyViewController.moc"
