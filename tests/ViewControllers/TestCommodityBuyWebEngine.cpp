#include "ViewControllers/CommodityBuyViewController.h"

#include "Tools/CustomLoading.h"
#include "Tools/TransactionPwdAlv.h"
#include "Ui/Keyboard.h"
#include "Ui/TapRecognizer.h"
#include "Ui/WebEngineLoader.h"
#include "Ui/WebView.h"
#include "Ui/Window.h"
#include "ViewControllers/RechargeResultsViewController.h"
#include "support/Finger.h"
#include "support/ScreenDriver.h"
#include "support/ScreenFixture.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <memory>

// The purchase screen with the real web engine, against a template page the station serves on loopback: the page's
// total and order data reach the screen, a link to another host is refused, and only the template page itself may
// hand over an order; the page's drop-down lists open under their fields, and a page taller than its area is dragged
// as a list is; every tap reads the total, leaving a field is the keyboard going down, the buy button reads the total
// of a drop-down changed with the keys, and no drag selects text.
class TestCommodityBuyWebEngine : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScreenFixture> m_f;

    static constexpr int kLoadMs = 30000;
    static constexpr int kClickWaitMs = 5000;

    QByteArray templatePage() const {
        return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>\n"
                              "<input id=\"BuyNum\" value=\"2\"><a id=\"away\" "
                              "href=\"http://localhost:%1/openapi/away.html\">别处</a>\n"
                              "<script>\n"
                              "function totalPrice() { return (12.5 * "
                              "Number(document.getElementById('BuyNum').value)).toFixed(2); }\n"
                              "function Confirmbuy() {\n"
                              "  return JSON.stringify({Status: {Code: 'success', Msg: ''},\n"
                              "                         Data: {StrAccount1: '玩家1', StrAccount: '玩家1', BuyNum: "
                              "document.getElementById('BuyNum').value,\n"
                              "                                MethodName: 'apiMobile.Customer.Login'}});\n"
                              "}\n"
                              "function setNumber() { document.getElementById('BuyNum').value = '4'; return 'ok'; "
                              "}\n"
                              "function goAway() { document.getElementById('away').click(); return 'ok'; }\n"
                              "function goNext() { location.href = '/openapi/other.html'; return 'ok'; }\n"
                              "</script></body></html>\n")
            .arg(m_f->station().port())
            .toUtf8();
    }

    static QString evaluate(WebView* view, const QString& function) {
        QString result;
        bool answered = false;
        view->evaluateFunction(function, [&](const QString& text) {
            result = text;
            answered = true;
        });
        return QTest::qWaitFor([&] { return answered; }, kLoadMs) ? result : QStringLiteral("<no answer>");
    }

    // That much time passes on the application's clock.
    void pass(int ms) { m_f->services().clock().advance(ms); }

    // A template page of the game kind: the outcome's drop-down at the top, then the account twice and enough lines to
    // make the page taller than the short phone's screen, and a last field at its end. Its functions say where a
    // field is (left, top, width, height in the view), how far the page is scrolled and can be, what is focused and
    // what is selected.
    static QByteArray formPage() {
        QString lines;
        for (int i = 0; i < 30; ++i)
            lines += QStringLiteral("<p>充值说明第 %1 行:请仔细核对游戏账号。</p>\n").arg(i);
        return QStringLiteral(
                   "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body style=\"margin:8px\">\n"
                   "<select id=\"outcome\" style=\"width:150px;height:28px\"><option>成功</option>"
                   "<option>处理中</option><option>失败</option></select>\n"
                   "<input id=\"account\"><input id=\"account2\">\n%1"
                   "<input id=\"last\" style=\"width:200px;height:30px\">\n"
                   "<script>\n"
                   "function rectOf(id) { const r = document.getElementById(id).getBoundingClientRect();\n"
                   "  return JSON.stringify([r.left, r.top, r.width, r.height]); }\n"
                   "function outcomeRect() { return rectOf('outcome'); }\n"
                   "function outcomeText() { const e = document.getElementById('outcome');\n"
                   "  return e.options[e.selectedIndex].text; }\n"
                   "function lastRect() { return rectOf('last'); }\n"
                   "function scrolledBy() { return String(Math.round(window.scrollY)); }\n"
                   "function scrollEnd() { return String(document.documentElement.scrollHeight - window.innerHeight); "
                   "}\n"
                   "function barWidth() { return String(window.innerWidth - document.documentElement.clientWidth); }\n"
                   "function focusedId() { return document.activeElement ? document.activeElement.id : ''; }\n"
                   "function selectedText() { return String(window.getSelection()); }\n"
                   "function totalPrice() { return '75.00'; }\n"
                   "</script></body></html>\n")
            .arg(lines)
            .toUtf8();
    }

    // A field's place in the view, from the page.
    static QRect fieldRect(WebView* view, const QString& function) {
        const QJsonArray r = QJsonDocument::fromJson(evaluate(view, function).toUtf8()).array();
        if (r.size() != 4)
            return {};
        return QRectF(r.at(0).toDouble(), r.at(1).toDouble(), r.at(2).toDouble(), r.at(3).toDouble()).toRect();
    }

    // The engine's own widget under a point of the view: where the page takes its mouse events.
    static QWidget* pageWidgetAt(WebView* view, QPoint at) {
        QWidget* widget = view->childAt(at);
        return widget ? widget : view;
    }

    // The buy information of the game template's product, at the given face value.
    static FakeStation::Reply buyInfo(const QString& parvalue) {
        return FakeStation::Reply::envelope(
            QStringLiteral("success"), QString(),
            {{QStringLiteral("Product"),
              QJsonArray{QJsonObject{{QStringLiteral("ProductName"), QStringLiteral("魔兽世界 30天")},
                                     {QStringLiteral("ProductType"), QStringLiteral("游戏直充")},
                                     {QStringLiteral("Parvalue"), parvalue},
                                     {QStringLiteral("GameUrl"), QStringLiteral("GameBuy/GameTemplate.aspx")}}}}});
    }

    // The buy information of the game template page, answered at once.
    void serveGameTemplate() {
        m_f->station().setPage("/openapi/GameBuy/GameTemplate.aspx", formPage());
        m_f->station().setResponder([](const FakeStation::Received&) { return buyInfo(QStringLiteral("75")); });
    }

    // Opens the purchase screen as a tap does, with the push's slide, and waits for its page; null on failure.
    CommodityBuyViewController* openThroughThePush() {
        auto* screen = new CommodityBuyViewController;
        screen->ProductID = QStringLiteral("20002");
        m_f->navigation()->pushViewController(screen, true);
        // The push made the view and asked the station for the page; nothing of that is answered before the loop turns.
        QSignalSpy loaded(screen->webView, &WebView::loadFinished);
        if (!loaded.wait(kLoadMs) || !loaded.at(0).at(0).toBool())
            return nullptr;
        return screen;
    }

    // A page whose order takes the quantity in when its field changes (as many stations' pages do: the figure typed
    // counts once the field is left) and the face value when its drop-down changes, a caption that is no label of a
    // field, and a note in small print. Nothing on it is wider or taller than the view.
    static QByteArray orderPage() {
        return QByteArrayLiteral(
            "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body style=\"margin:8px;font:14px "
            "sans-serif\">\n"
            "<div id=\"caption\" style=\"height:24px\">购买数量</div>\n"
            "<select id=\"face\" style=\"width:150px;height:28px\" onchange=\"face = Number(this.value)\">"
            "<option value=\"12.5\">12.5 元</option><option value=\"25\">25 元</option>"
            "<option value=\"50\">50 元</option></select>\n"
            "<input id=\"BuyNum\" value=\"1\" style=\"width:150px;height:28px\" "
            "onchange=\"quantity = Number(this.value)\">\n"
            "<p id=\"note\" style=\"font-size:10px\">示例站点:选择订单的结果,以便查看每种结果页面。</p>\n"
            "<script>\n"
            "var quantity = 1;\n"
            "var face = 12.5;\n"
            "function totalPrice() { return (face * quantity).toFixed(2); }\n"
            "function Confirmbuy() { return JSON.stringify({Status: {Code: 'success', Msg: ''},\n"
            "                                               Data: {BuyNum: String(quantity)}}); }\n"
            "function setQuantity() { document.getElementById('BuyNum').value = '4'; quantity = 4; return 'ok'; }\n"
            "function rectOf(id) { const r = document.getElementById(id).getBoundingClientRect();\n"
            "  return JSON.stringify([r.left, r.top, r.width, r.height]); }\n"
            "function captionRect() { return rectOf('caption'); }\n"
            "function fieldRect() { return rectOf('BuyNum'); }\n"
            "function noteRect() { return rectOf('note'); }\n"
            "function fieldValue() { return document.getElementById('BuyNum').value; }\n"
            "function focusedId() { return document.activeElement ? document.activeElement.id : ''; }\n"
            "function selectedText() { return String(window.getSelection()); }\n"
            "</script></body></html>\n");
    }

    // The station of the order page: buy information at once, the trade password on, every order taken.
    void serveOrderPage() {
        m_f->station().setPage("/openapi/GameBuy/GameTemplate.aspx", orderPage());
        m_f->station().setResponder([](const FakeStation::Received& request) {
            if (request.methodName == QLatin1String("apiMobile.Customer.IsTradePasswordInfo"))
                return FakeStation::Reply::envelope(
                    QStringLiteral("success"), QString(),
                    {{QStringLiteral("Data"), QJsonArray{QJsonObject{{QStringLiteral("IsTradePassword"), "1"}}}}});
            if (request.methodName.startsWith(QLatin1String("apiMobile.Product.Submit")))
                return FakeStation::Reply::envelope(
                    QStringLiteral("success"), QString(),
                    {{QStringLiteral("Data"),
                      QJsonArray{QJsonObject{{QStringLiteral("OrderStatus"), QStringLiteral("1")},
                                             {QStringLiteral("PID"), QStringLiteral("9001")},
                                             {QStringLiteral("StatusMessage"), QStringLiteral("充值成功")}}}}});
            return buyInfo(QStringLiteral("12.5"));
        });
    }

    // The order page on the short screen, opened through the push, its slide ended; null on failure.
    CommodityBuyViewController* openOrderPage() {
        serveOrderPage();
        if (!m_f->openWindow(QSize(320, 480)))
            return nullptr;
        CommodityBuyViewController* screen = openThroughThePush();
        if (!screen || !ScreenDriver::waitForTransitions())
            return nullptr;
        return screen;
    }

    // A click through the window, as a mouse makes it: press and release at once, a few milliseconds apart.
    void quickClick(QWidget* widget, QPoint at) {
        QWindow* window = m_f->window()->windowHandle();
        const QPoint inWindow = window->mapFromGlobal(widget->mapToGlobal(at));
        QTest::mousePress(window, Qt::LeftButton, {}, inWindow);
        QTest::mouseRelease(window, Qt::LeftButton, {}, inWindow);
    }

    // Clicks the page's field until the page has it focused (a click that comes before the engine's renderer takes
    // input is dropped).
    bool focusField(WebView* view, const QRect& field) {
        for (int click = 0; click < kLoadMs / kClickWaitMs; ++click) {
            quickClick(view, field.center());
            if (QTest::qWaitFor([&] { return evaluate(view, QStringLiteral("focusedId")) == QLatin1String("BuyNum"); },
                                kClickWaitMs))
                return true;
        }
        return false;
    }

    // The test function (and data row) now running, as a child process is told to run it.
    static QString currentTest() {
        QString name = QString::fromLatin1(QTest::currentTestFunction());
        if (QTest::currentDataTag())
            name += QLatin1Char(':') + QString::fromLatin1(QTest::currentDataTag());
        return name;
    }
    // True in the child process that runs the current test. The tests that need the engine fresh (its first page of
    // a process, or nothing another test left in it) run there, and the parent only checks that the child passed.
    static bool isChild() { return qEnvironmentVariable("TESTBUY_CHILD") == currentTest(); }
    static bool passesInChild() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TESTBUY_CHILD"), currentTest());
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {currentTest()});
        return child.waitForFinished(120000) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    }

    // Why the real engine cannot start in this process, or an empty text.
    static QString engineObstacle() {
        if (WebEngineLoader::sandboxRefusesRoot())
            return QStringLiteral("running as root, the web engine starts only with QTWEBENGINE_DISABLE_SANDBOX=1");
        const QString base = QCoreApplication::applicationDirPath();
        if (!QFile::exists(base + QStringLiteral("/../plugins/libcardclient-webengine.so")) &&
            !QFile::exists(base + QStringLiteral("/plugins/libcardclient-webengine.so")))
            return QStringLiteral("the web engine plugin is not built beside this program");
        return {};
    }

    // Counts the events of one type that reach a widget.
    struct EventCounter : QObject {
        EventCounter(QWidget* widget, QEvent::Type type, int* count) : m_type(type), m_count(count) {
            widget->installEventFilter(this);
        }
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == m_type)
                ++*m_count;
            return false;
        }
        QEvent::Type m_type;
        int* m_count;
    };

    static int submissions(const FakeStation& station) {
        int count = 0;
        for (const FakeStation::Received& request : station.requests())
            count += request.methodName.startsWith(QLatin1String("apiMobile.Product.Submit")) ? 1 : 0;
        return count;
    }

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<ScreenFixture>();
        m_f->logIn();
    }
    void cleanup() { m_f.reset(); }

    void aDropDownOpensUnderItsField_data() {
        QTest::addColumn<QSize>("screenSize");
        QTest::newRow("tall phone") << QSize(320, 568);
        QTest::newRow("short phone") << QSize(320, 480);
    }

    // A page opens while its screen slides in, and the engine takes the view's place on the screen as it shows: a
    // drop-down opened at once must open under its field all the same, on the first open of a process (the engine
    // starts with it) as on the next, wherever the window stands, and a tap on its list chooses an entry and reads
    // the total as any tap on the page does. Each size runs in a child process of its own.
    void aDropDownOpensUnderItsField() {
        QFETCH(QSize, screenSize);
        if (const QString obstacle = engineObstacle(); !obstacle.isEmpty())
            QSKIP(qPrintable(obstacle));
        if (!isChild()) {
            QVERIFY(passesInChild());
            return;
        }
        serveGameTemplate();
        QVERIFY(m_f->openWindow(screenSize));
        m_f->window()->move(137, 61);
        QTRY_COMPARE(m_f->window()->pos(), QPoint(137, 61));
        // The first open starts the engine; the second one makes its page while the screen still slides in.
        for (const char* open : {"first open", "second open"}) {
            CommodityBuyViewController* screen = openThroughThePush();
            QVERIFY2(screen, open);
            WebView* view = screen->webView;
            const QRect field = fieldRect(view, QStringLiteral("outcomeRect"));
            QVERIFY2(field.isValid(), open);
            // A click that comes before the engine's renderer takes input is dropped; on a busy machine that moment
            // can follow the load, so the field is clicked again until its list opens.
            bool opened = false;
            for (int click = 0; click < kLoadMs / kClickWaitMs && !opened; ++click) {
                QWidget* page = pageWidgetAt(view, field.center());
                QTest::mouseClick(page, Qt::LeftButton, {}, page->mapFrom(view, field.center()));
                opened = QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, kClickWaitMs);
            }
            QVERIFY2(QApplication::activePopupWidget(), open);
            QWidget* popup = QApplication::activePopupWidget();
            const QRect shown = popup->geometry();
            const QRect onScreen(view->mapToGlobal(field.topLeft()), field.size());
            // Under the field, its left edge on the field's, and inside the window.
            QVERIFY2(qAbs(shown.left() - onScreen.left()) <= 2 && qAbs(shown.top() - onScreen.bottom() - 1) <= 2,
                     qPrintable(QStringLiteral("%1: popup at (%2, %3), field at (%4, %5)-(%6, %7)")
                                    .arg(QLatin1String(open))
                                    .arg(shown.left())
                                    .arg(shown.top())
                                    .arg(onScreen.left())
                                    .arg(onScreen.top())
                                    .arg(onScreen.right())
                                    .arg(onScreen.bottom())));
            QVERIFY2(m_f->window()->geometry().contains(shown), open);
            // A tap on the list's middle entry chooses it, and is a tap on the page too. The list's renderer may take
            // input only a moment after it shows, as the page's does: it is tapped again until it closes.
            QSignalSpy tapped(view, &WebView::tapped);
            int taps = 0;
            const QPointer<QWidget> list = popup;
            for (; taps < kLoadMs / kClickWaitMs && list && list->isVisible(); ++taps) {
                QTest::mouseClick(list, Qt::LeftButton, {}, list->rect().center());
                static_cast<void>(QTest::qWaitFor([&] { return !list || !list->isVisible(); }, kClickWaitMs));
            }
            QVERIFY2(!list || !list->isVisible(), open);
            QCOMPARE(tapped.count(), taps);
            QTRY_VERIFY(!QApplication::activePopupWidget());
            QTRY_COMPARE_WITH_TIMEOUT(evaluate(view, QStringLiteral("outcomeText")), QStringLiteral("处理中"), kLoadMs);
            m_f->navigation()->popViewController(false);
            QVERIFY(ScreenDriver::waitForTransitions());
        }
    }

    // A page taller than its area is dragged to its end as a list is, with the thin indicator and without a desktop
    // scroll bar or a selection; a tap still reaches a field.
    void aTallPageIsDraggedToItsEnd() {
        if (const QString obstacle = engineObstacle(); !obstacle.isEmpty())
            QSKIP(qPrintable(obstacle));
        serveGameTemplate();
        QVERIFY(m_f->openWindow(QSize(320, 480)));
        CommodityBuyViewController* screen = openThroughThePush();
        QVERIFY(screen);
        QVERIFY(ScreenDriver::waitForTransitions());
        WebView* view = screen->webView;
        const int end = evaluate(view, QStringLiteral("scrollEnd")).toInt();
        QVERIFY2(end > 200, qPrintable(QString::number(end)));
        QCOMPARE(evaluate(view, QStringLiteral("barWidth")), QStringLiteral("0"));

        const QPoint from(160, view->height() - 20);
        const QPoint to(160, 20);
        for (int drag = 0; drag < 8 && evaluate(view, QStringLiteral("scrolledBy")).toInt() < end; ++drag) {
            Finger finger(pageWidgetAt(view, from));
            finger.press(from);
            finger.moveTo(to);
            if (drag == 0)
                QTRY_VERIFY(view->findChild<QWidget*>(QStringLiteral("scrollIndicator"))->isVisible());
            finger.release();
            QVERIFY(ScreenDriver::waitForTransitions());
        }
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(view, QStringLiteral("scrolledBy")).toInt(), end, kLoadMs);
        QCOMPARE(evaluate(view, QStringLiteral("selectedText")), QString());
        // Dragging focused nothing; a tap on the last field, now in view, focuses it.
        QCOMPARE(evaluate(view, QStringLiteral("focusedId")), QString());
        const QRect last = fieldRect(view, QStringLiteral("lastRect"));
        QVERIFY(view->rect().contains(last.center()));
        QTest::mouseClick(pageWidgetAt(view, last.center()), Qt::LeftButton, {},
                          pageWidgetAt(view, last.center())->mapFrom(view, last.center()));
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(view, QStringLiteral("focusedId")), QStringLiteral("last"), kLoadMs);
    }

    void buysThroughTheStationsOwnPage() {
        FakeStation& station = m_f->station();
        station.setPage("/openapi/GameBuy/GameTemplate.aspx", templatePage());
        // Another page of the same station, which also answers Confirmbuy(), but is not the template page.
        station.setPage("/openapi/other.html",
                        "<html><body><script>function Confirmbuy() { return JSON.stringify({Status: {Code: "
                        "'success'}, Data: {Evil: '1'}}); }</script></body></html>");
        station.setResponder([](const FakeStation::Received& request) {
            if (request.methodName == QLatin1String("apiMobile.Product.GetProductBuyInfo")) {
                FakeStation::Reply buyInfo = FakeStation::Reply::envelope(
                    QStringLiteral("success"), QString(),
                    {{QStringLiteral("Product"),
                      QJsonArray{
                          QJsonObject{{QStringLiteral("ProductName"), QStringLiteral("魔兽世界 30天")},
                                      {QStringLiteral("ProductType"), QStringLiteral("游戏直充")},
                                      {QStringLiteral("Parvalue"), QStringLiteral("75")},
                                      {QStringLiteral("GameUrl"), QStringLiteral("GameBuy/GameTemplate.aspx")}}}}});
                return buyInfo;
            }
            if (request.methodName == QLatin1String("apiMobile.Customer.IsTradePasswordInfo"))
                return FakeStation::Reply::envelope(
                    QStringLiteral("success"), QString(),
                    {{QStringLiteral("Data"), QJsonArray{QJsonObject{{QStringLiteral("IsTradePassword"), "0"}}}}});
            return FakeStation::Reply::envelope(
                QStringLiteral("success"), QString(),
                {{QStringLiteral("Data"),
                  QJsonArray{QJsonObject{{QStringLiteral("OrderStatus"), QStringLiteral("1")},
                                         {QStringLiteral("PID"), QStringLiteral("9001")},
                                         {QStringLiteral("StatusMessage"), QStringLiteral("充值成功")}}}}});
        });

        QVERIFY(m_f->openWindow());
        auto* screen = new CommodityBuyViewController;
        screen->ProductID = QStringLiteral("20002");
        m_f->navigation()->pushViewController(screen, false);
        // Listening before the loop turns: the station is asked for the page by the push and answers later.
        QSignalSpy finished(screen->webView, &WebView::loadFinished);
        QVERIFY(finished.wait(kLoadMs));
        QCOMPARE(finished.at(0).at(0).toBool(), true);
        QCOMPARE(screen->Lab_1->text(), QStringLiteral("魔兽世界 30天"));
        QCOMPARE(screen->webView->url().path(), QStringLiteral("/openapi/GameBuy/GameTemplate.aspx"));
        QCOMPARE(screen->webView->url().query(),
                 QStringLiteral("CustomerID=%1&ProductID=20002").arg(ScreenFixture::kCustomerID));
        QTRY_VERIFY(!CustomLoading::Loading());
        // The busy overlay has faded: a tap reaches the page.
        QVERIFY(ScreenDriver::waitForTransitions());

        // The page's total shows once it has loaded; a tap on the page reads it again half a second later.
        QTRY_COMPARE_WITH_TIMEOUT(screen->TotalLab->text(), QStringLiteral("25.00"), kLoadMs);
        QCOMPARE(evaluate(screen->webView, QStringLiteral("setNumber")), QStringLiteral("ok"));
        QWidget* page = screen->webView->childAt(QPoint(5, 5));
        QTest::mouseClick(page ? page : screen->webView, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(screen->TotalLab->text(), QStringLiteral("25.00"));
        pass(CommodityBuyViewController::kTotalDelayMs);
        QTRY_COMPARE_WITH_TIMEOUT(screen->TotalLab->text(), QStringLiteral("50.00"), kLoadMs);

        // A link to another host is refused: the template page stays.
        QSignalSpy blocked(screen->webView, &WebView::navigationBlocked);
        QCOMPARE(evaluate(screen->webView, QStringLiteral("goAway")), QStringLiteral("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(blocked.count(), 1, kLoadMs);
        QCOMPARE(blocked.at(0).at(0).toUrl().host(), QStringLiteral("localhost"));
        // The refused navigation ends as a failed load, and the busy overlay goes with it.
        QTRY_VERIFY_WITH_TIMEOUT(!screen->webView->isLoading(), kLoadMs);
        QTRY_VERIFY(!CustomLoading::Loading());
        QCOMPARE(screen->webView->url().path(), QStringLiteral("/openapi/GameBuy/GameTemplate.aspx"));

        // The page's order goes to the station, without the operation name the page tried to set.
        QTest::mouseClick(screen->BuyBtn, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!screen->BuyBtn->isEnabled(), kLoadMs);
        pass(CommodityBuyViewController::kPayLoadingMs);
        QVERIFY(ScreenFixture::waitForRequests());
        pass(CommodityBuyViewController::kPayLoadingMs);
        QVERIFY(ScreenFixture::waitForRequests());
        pass(CommodityBuyViewController::kSuccessMs);
        QVERIFY(ScreenDriver::waitForTransitions());
        QVERIFY(qobject_cast<RechargeResultsViewController*>(m_f->navigation()->topViewController()));
        QCOMPARE(submissions(station), 1);
        FakeStation::Received submit;
        for (const FakeStation::Received& request : station.requests()) {
            if (request.methodName.startsWith(QLatin1String("apiMobile.Product.Submit")))
                submit = request;
        }
        QCOMPARE(submit.methodName, QStringLiteral("apiMobile.Product.SubmitTemplateInfo"));
        QVERIFY(submit.signatureValid);
        QStringList names;
        for (const auto& item : submit.items)
            names.append(item.first);
        QCOMPARE(names, (QStringList{"BuyNum", "CustomerID", "MethodName", "ProductID", "StrAccount", "StrAccount1",
                                     "StrDynamicCode", "StrTradePassword", "Sign"}));
        QCOMPARE(submit.value(QStringLiteral("StrAccount")), Arg(QStringLiteral("玩家1")));
        auto* result = qobject_cast<RechargeResultsViewController*>(m_f->navigation()->topViewController());
        QCOMPARE(result->OrderID, Arg(QStringLiteral("9001")));

        // Back on the freshly loaded template page, a page of the station that is not the template hands over
        // nothing.
        m_f->navigation()->popViewController(false);
        QVERIFY(ScreenDriver::waitForTransitions());
        QTRY_COMPARE_WITH_TIMEOUT(station.pageRequests().size(), 2, kLoadMs);
        QTRY_VERIFY_WITH_TIMEOUT(!screen->webView->isLoading(), kLoadMs);
        finished.clear();
        QCOMPARE(evaluate(screen->webView, QStringLiteral("goNext")), QStringLiteral("ok"));
        QTRY_VERIFY_WITH_TIMEOUT(screen->webView->url().path() == QStringLiteral("/openapi/other.html") &&
                                     !screen->webView->isLoading(),
                                 kLoadMs);
        QTest::mouseClick(screen->BuyBtn, Qt::LeftButton);
        QCOMPARE(ScreenFixture::shownHudTexts(), QStringList{QString()});
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(submissions(station), 1);
        QCOMPARE(station.requests().last().methodName, QStringLiteral("apiMobile.Product.SubmitTemplateInfo"));
    }

    // A quick click on a caption of the page (the scroller holds the press back and hands press and release on
    // together at the release) reads the page's new total half a second later.
    void aQuickClickOnACaptionReadsTheNewTotal() {
        if (const QString obstacle = engineObstacle(); !obstacle.isEmpty())
            QSKIP(qPrintable(obstacle));
        if (!isChild()) {
            QVERIFY(passesInChild());
            return;
        }
        CommodityBuyViewController* screen = openOrderPage();
        QVERIFY(screen);
        WebView* view = screen->webView;
        QTRY_COMPARE_WITH_TIMEOUT(screen->TotalLab->text(), QStringLiteral("12.50"), kLoadMs);
        QCOMPARE(evaluate(view, QStringLiteral("setQuantity")), QStringLiteral("ok"));
        const QRect caption = fieldRect(view, QStringLiteral("captionRect"));
        QVERIFY(caption.isValid());
        QSignalSpy tapped(view, &WebView::tapped);
        quickClick(view, caption.center());
        QCOMPARE(tapped.count(), 1);
        pass(CommodityBuyViewController::kTotalDelayMs - 1);
        QCOMPARE(screen->TotalLab->text(), QStringLiteral("12.50"));
        pass(1);
        QTRY_COMPARE_WITH_TIMEOUT(screen->TotalLab->text(), QStringLiteral("50.00"), kLoadMs);
    }

    // A quantity typed, and the buy button tapped at once: the field gives up the focus first, so the page's own
    // change handler has taken the figure in when the order is asked for, and the keyboard going down has read the
    // matching total before the trade-password sheet opens.
    void aQuantityTypedThenBuyAtOnce() {
        if (const QString obstacle = engineObstacle(); !obstacle.isEmpty())
            QSKIP(qPrintable(obstacle));
        if (!isChild()) {
            QVERIFY(passesInChild());
            return;
        }
        CommodityBuyViewController* screen = openOrderPage();
        QVERIFY(screen);
        WebView* view = screen->webView;
        QTRY_COMPARE_WITH_TIMEOUT(screen->TotalLab->text(), QStringLiteral("12.50"), kLoadMs);
        const QRect field = fieldRect(view, QStringLiteral("fieldRect"));
        QVERIFY(field.isValid());
        QVERIFY(focusField(view, field));
        Keyboard* keyboard = Keyboard::instance();
        QTRY_VERIFY_WITH_TIMEOUT(keyboard->isVisible(), kLoadMs);
        // The taps' readings are done with: what follows reads only through the keyboard.
        pass(CommodityBuyViewController::kTotalDelayMs);
        QTRY_COMPARE_WITH_TIMEOUT(screen->TotalLab->text(), QStringLiteral("12.50"), kLoadMs);

        QWidget* typing = QApplication::focusWidget();
        QVERIFY(typing && view->isAncestorOf(typing));
        QTest::keyClick(typing, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(typing, QStringLiteral("3"));
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(view, QStringLiteral("fieldValue")), QStringLiteral("3"), kLoadMs);
        QSignalSpy hidden(keyboard, &Keyboard::keyboardWillHide);
        QTest::mouseClick(screen->BuyBtn, Qt::LeftButton);
        // The page's answer came: the payment overlay is up and the button waits.
        QTRY_VERIFY_WITH_TIMEOUT(!screen->BuyBtn->isEnabled(), kLoadMs);
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(view, QStringLiteral("focusedId")), QString(), kLoadMs);
        QTRY_COMPARE_WITH_TIMEOUT(hidden.count(), 1, kLoadMs);
        QCOMPARE(screen->TotalLab->text(), QStringLiteral("12.50"));
        pass(CommodityBuyViewController::kTotalDelayMs);
        QTRY_COMPARE_WITH_TIMEOUT(screen->TotalLab->text(), QStringLiteral("37.50"), kLoadMs);
        QVERIFY(!Window::keyWindow()->findChild<TransactionPwdAlv*>());
        QCOMPARE(hidden.count(), 1);

        pass(CommodityBuyViewController::kPayLoadingMs - CommodityBuyViewController::kTotalDelayMs);
        QTRY_VERIFY_WITH_TIMEOUT(Window::keyWindow()->findChild<TransactionPwdAlv*>(), kLoadMs);
        TransactionPwdAlv* sheet = Window::keyWindow()->findChild<TransactionPwdAlv*>();
        QTest::keyClicks(sheet->TextF_1, QStringLiteral("666666"));
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("PayBtn"), sheet));
        pass(CommodityBuyViewController::kPayLoadingMs);
        QTRY_COMPARE_WITH_TIMEOUT(submissions(m_f->station()), 1, kLoadMs);
        QVERIFY(ScreenFixture::waitForRequests());
        for (const FakeStation::Received& request : m_f->station().requests()) {
            if (request.methodName.startsWith(QLatin1String("apiMobile.Product.Submit")))
                QCOMPARE(request.value(QStringLiteral("BuyNum")), Arg(QStringLiteral("3")));
        }
        QCOMPARE(screen->TotalLab->text(), QStringLiteral("37.50"));
    }

    // A drop-down changed with the keys (Tab to it, then Down, as a desktop allows) raises no keyboard, and the buy
    // button tapped at once reads its new total as a field's keyboard going down does: half a second after the
    // editing ends, before the trade-password sheet opens.
    void aDropDownChangedWithTheKeysThenBuyAtOnce() {
        if (const QString obstacle = engineObstacle(); !obstacle.isEmpty())
            QSKIP(qPrintable(obstacle));
        if (!isChild()) {
            QVERIFY(passesInChild());
            return;
        }
        CommodityBuyViewController* screen = openOrderPage();
        QVERIFY(screen);
        WebView* view = screen->webView;
        QTRY_COMPARE_WITH_TIMEOUT(screen->TotalLab->text(), QStringLiteral("12.50"), kLoadMs);
        // The keys go to the page without a tap on it, which would read the total itself.
        pageWidgetAt(view, view->rect().center())->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(QApplication::focusWidget() && view->isAncestorOf(QApplication::focusWidget()));
        QWidget* typing = QApplication::focusWidget();
        Keyboard* keyboard = Keyboard::instance();
        QSignalSpy hidden(keyboard, &Keyboard::keyboardWillHide);
        // Keys that come before the engine's renderer takes input are dropped: each is pressed again until it counts.
        bool onTheDropDown = false;
        for (int key = 0; key < kLoadMs / kClickWaitMs && !onTheDropDown; ++key) {
            QTest::keyClick(typing, Qt::Key_Tab);
            onTheDropDown = QTest::qWaitFor(
                [&] { return evaluate(view, QStringLiteral("focusedId")) == QLatin1String("face"); }, kClickWaitMs);
        }
        QVERIFY(onTheDropDown);
        bool changed = false;
        for (int key = 0; key < kLoadMs / kClickWaitMs && !changed; ++key) {
            QTest::keyClick(typing, Qt::Key_Down);
            changed = QTest::qWaitFor(
                [&] { return evaluate(view, QStringLiteral("totalPrice")) != QLatin1String("12.50"); }, kClickWaitMs);
        }
        QVERIFY(changed);
        // Changed in place: no list opened, no keyboard came up.
        QVERIFY(!QApplication::activePopupWidget());
        QVERIFY(!keyboard->isVisible());
        const QString total = evaluate(view, QStringLiteral("totalPrice"));

        QTest::mouseClick(screen->BuyBtn, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!screen->BuyBtn->isEnabled(), kLoadMs);
        QCOMPARE(screen->TotalLab->text(), QStringLiteral("12.50"));
        pass(CommodityBuyViewController::kTotalDelayMs);
        QTRY_COMPARE_WITH_TIMEOUT(screen->TotalLab->text(), total, kLoadMs);
        pass(CommodityBuyViewController::kPayLoadingMs - CommodityBuyViewController::kTotalDelayMs);
        QTRY_VERIFY_WITH_TIMEOUT(Window::keyWindow()->findChild<TransactionPwdAlv*>(), kLoadMs);
        QCOMPARE(screen->TotalLab->text(), total);
        QCOMPARE(hidden.count(), 0);
    }

    void aDragSelectsNothing_data() {
        QTest::addColumn<bool>("pressReachedThePage");
        QTest::newRow("drag at once") << false;
        QTest::newRow("drag after the press reached the page") << true;
    }

    // A drag sideways across the note, on a page with nothing to scroll that way, is the scroller's: it selects
    // nothing and is no tap, whether it starts at once or after the page has had the press; a tap still focuses a
    // field.
    void aDragSelectsNothing() {
        QFETCH(bool, pressReachedThePage);
        if (const QString obstacle = engineObstacle(); !obstacle.isEmpty())
            QSKIP(qPrintable(obstacle));
        if (!isChild()) {
            QVERIFY(passesInChild());
            return;
        }
        CommodityBuyViewController* screen = openOrderPage();
        QVERIFY(screen);
        WebView* view = screen->webView;
        const QRect note = fieldRect(view, QStringLiteral("noteRect"));
        QVERIFY(note.isValid());
        const QPoint from(note.left() + 1, note.center().y());
        QWidget* page = pageWidgetAt(view, from);
        QSignalSpy tapped(view, &WebView::tapped);
        int pressesOnPage = 0;
        EventCounter counter(page, QEvent::MouseButtonPress, &pressesOnPage);
        // Through the window, as a mouse drags.
        QWindow* window = m_f->window()->windowHandle();
        const auto inWindow = [&](QPoint at) { return window->mapFromGlobal(view->mapToGlobal(at)); };
        QTest::mousePress(window, Qt::LeftButton, {}, inWindow(from));
        QPoint at = from;
        if (pressReachedThePage) {
            QTRY_COMPARE(pressesOnPage, 1);
            // A move as far as a drag does not start yet: past the middle of the note's first glyph, which would select
            // it on the page.
            int within = 1;
            while (!TapRecognizer::isPastDragStart(view, QPointF(within + 1, 0)))
                ++within;
            QVERIFY2(within >= 6, qPrintable(QString::number(within)));
            at += QPoint(within, 0);
            QTest::mouseMove(window, inWindow(at));
        }
        for (int step = 0; step < 10; ++step) {
            at += QPoint(20, 0);
            QTest::mouseMove(window, inWindow(at));
            // The page takes each move in before the next, as it would from a hand.
            evaluate(view, QStringLiteral("selectedText"));
        }
        QTest::mouseRelease(window, Qt::LeftButton, {}, inWindow(at));
        QVERIFY(ScreenDriver::waitForTransitions());
        QCOMPARE(evaluate(view, QStringLiteral("selectedText")), QString());
        QCOMPARE(tapped.count(), 0);

        const QRect field = fieldRect(view, QStringLiteral("fieldRect"));
        QVERIFY(focusField(view, field));
        QVERIFY(tapped.count() >= 1);
    }
};

QTEST_MAIN(TestCommodityBuyWebEngine)
#include "TestCommodityBuyWebEngine.moc"
