#include "ViewControllers/CommodityBuyViewController.h"

#include "Tools/CustomLoading.h"
#include "Ui/WebView.h"
#include "ViewControllers/RechargeResultsViewController.h"
#include "support/ScreenFixture.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The purchase screen with the real web engine, against a template page the station serves on loopback: the page's
// total and order data reach the screen, a link to another host is refused, and only the template page itself may
// hand over an order.
class TestCommodityBuyWebEngine : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScreenFixture> m_f;

    static constexpr int kLoadMs = 30000;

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

    void buysThroughTheStationsOwnPage() {
        FakeStation& station = m_f->station();
        station.setPage("/openapi/GameBuy/GameTemplate.aspx", templatePage());
        // Another page of the same station, which also answers Confirmbuy(), but is not the template page.
        station.setPage("/openapi/other.html",
                        "<html><body><script>function Confirmbuy() { return JSON.stringify({Status: {Code: "
                        "'success'}, Data: {Evil: '1'}}); }</script></body></html>");
        station.setResponder([](const FakeStation::Received& request) {
            if (request.methodName == QLatin1String("apiMobile.Product.GetProductBuyInfo")) {
                // Late enough for the test to listen to the page's loading before it starts.
                FakeStation::Reply buyInfo = FakeStation::Reply::envelope(
                    QStringLiteral("success"), QString(),
                    {{QStringLiteral("Product"),
                      QJsonArray{
                          QJsonObject{{QStringLiteral("ProductName"), QStringLiteral("魔兽世界 30天")},
                                      {QStringLiteral("ProductType"), QStringLiteral("游戏直充")},
                                      {QStringLiteral("Parvalue"), QStringLiteral("75")},
                                      {QStringLiteral("GameUrl"), QStringLiteral("GameBuy/GameTemplate.aspx")}}}}});
                buyInfo.delayMs = 300;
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
        m_f->push(screen);
        QSignalSpy finished(screen->webView, &WebView::loadFinished);
        QVERIFY(finished.wait(kLoadMs));
        QCOMPARE(finished.at(0).at(0).toBool(), true);
        QCOMPARE(screen->Lab_1->text(), QStringLiteral("魔兽世界 30天"));
        QCOMPARE(screen->webView->url().path(), QStringLiteral("/openapi/GameBuy/GameTemplate.aspx"));
        QCOMPARE(screen->webView->url().query(),
                 QStringLiteral("CustomerID=%1&ProductID=20002").arg(ScreenFixture::kCustomerID));
        QTRY_VERIFY(!CustomLoading::Loading());

        // A tap on the page reads its total half a second later.
        // The page's total shows once it has loaded.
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
};

QTEST_MAIN(TestCommodityBuyWebEngine)
#include "TestCommodityBuyWebEngine.moc"
