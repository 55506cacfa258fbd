/*
 * Tests the product detail screen against a fake station. Each test puts replies into m_answers,
 * keyed by method name, and open() installs a responder that answers from that table (or with a
 * default envelope), opens a window and pushes the screen with a given ProductID. The tests then
 * check the labels filled from the GetProductInfo reply, the requests recorded by the station, and
 * the star's favourite toggling through AddFavorite and DeleteFavorite with its HUD texts and
 * alerts. They also check whether the buy button pushes the purchase screen. init builds a fresh
 * logged-in fixture and cleanup destroys it, so nothing carries over between tests.
 */
#include "ViewControllers/CommodityDetailedViewController.h"

#include "Tools/CustomLoading.h"
#include "Tools/Theme.h"
#include "Ui/ProgressHUD.h"
#include "Ui/SelectableButton.h"
#include "ViewControllers/CommodityBuyViewController.h"
#include "support/AlertDriver.h"
#include "support/FakeWebEngine.h"
#include "support/ScreenFixture.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {
// Builds a success envelope whose Product array holds one product. IsCollect is added only when
// the value is defined, so passing Undefined gives a reply without that key.
FakeStation::Reply productAnswer(const QJsonValue& isCollect) {
    QJsonObject product{{QStringLiteral("ProductName"), QStringLiteral("网易一卡通 50元")},
                        {QStringLiteral("ProductType"), QStringLiteral("游戏点卡")},
                        {QStringLiteral("Parvalue"), 50},
                        {QStringLiteral("Introduct"), QStringLiteral("<i>卡密即时发放</i>")}};
    if (!isCollect.isUndefined())
        product.insert(QStringLiteral("IsCollect"), isCollect);
    return FakeStation::Reply::envelope(QStringLiteral("success"), QString(),
                                        {{QStringLiteral("Product"), QJsonArray{product}}});
}
} // namespace

// The product detail screen: its one request, what it shows, its star and its buy button.
class TestCommodityDetailedViewController : public QObject {
    Q_OBJECT

private:
    // Recreated in init and reset in cleanup, so each test starts with a new station and window.
    std::unique_ptr<ScreenFixture> m_f;
    // The responder reads this table each time a request arrives, so entries inserted or removed
    // after open() still decide later answers, as starToggles relies on.
    QHash<QString, FakeStation::Reply> m_answers;

    // Installs the responder before the window opens, so the screen's first request is answered
    // from m_answers. Returns nullptr if the window cannot open, which each caller checks with
    // QVERIFY.
    CommodityDetailedViewController* open(const Arg& productID, const QSize& screenSize = QSize(320, 568)) {
        m_f->station().setResponder([this](const FakeStation::Received& request) {
            return m_answers.value(request.methodName, FakeStation::Reply::envelope());
        });
        if (!m_f->openWindow(screenSize))
            return nullptr;
        auto* screen = new CommodityDetailedViewController;
        screen->ProductID = productID;
        return m_f->push(screen);
    }

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<ScreenFixture>();
        m_f->logIn();
        m_answers.clear();
    }
    void cleanup() { m_f.reset(); }

    void showsTheProduct_data() {
        QTest::addColumn<QJsonValue>("isCollect");
        QTest::addColumn<bool>("selected");
        // IsCollect is sent as the strings "true" and "false", not as JSON booleans. The third row
        // leaves the key out and expects an unselected star.
        QTest::newRow("favourite") << QJsonValue(QStringLiteral("true")) << true;
        QTest::newRow("not a favourite") << QJsonValue(QStringLiteral("false")) << false;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << false;
    }

    void showsTheProduct() {
        QFETCH(QJsonValue, isCollect);
        QFETCH(bool, selected);
        m_answers.insert(QStringLiteral("apiMobile.Product.GetProductInfo"), productAnswer(isCollect));
        CommodityDetailedViewController* screen = open(QStringLiteral("20001"));
        QVERIFY(screen);
        QCOMPARE(screen->NavTitle->text(), QStringLiteral("商品明细"));
        QVERIFY(screen->hidesBottomBarWhenPushed);
        // Checked straight after open(): the shared loading indicator must not be showing.
        QVERIFY(!CustomLoading::Loading());
        // QTRY_COMPARE waits for the reply to arrive; the plain compares after it run once the
        // first label has been filled.
        QTRY_COMPARE(screen->Lab_1->text(), QStringLiteral("网易一卡通 50元"));
        QCOMPARE(screen->Lab_2->text(), QStringLiteral("游戏点卡"));
        QCOMPARE(screen->Lab_3->text(), QStringLiteral("50"));
        QCOMPARE(screen->Lab_4->text(), QStringLiteral("<i>卡密即时发放</i>"));
        // Introduct carries markup, and PlainText makes the tags show literally rather than being
        // rendered.
        QCOMPARE(screen->Lab_4->textFormat(), Qt::PlainText);
        QCOMPARE(screen->StarBtn->isSelected(), selected);
        QCOMPARE(Theme::tagOf(screen->StarBtn), 11);
        QCOMPARE(Theme::tagOf(screen->BuyBtn), 10);

        // value(0) gives a default-constructed request if none was recorded, so the method-name
        // compare fails instead of crashing.
        const FakeStation::Received sent = m_f->station().requests().value(0);
        QCOMPARE(sent.methodName, QStringLiteral("apiMobile.Product.GetProductInfo"));
        QCOMPARE(sent.value(QStringLiteral("CustomerID")), Arg(ScreenFixture::kCustomerID));
        QCOMPARE(sent.value(QStringLiteral("ProductID")), Arg(QStringLiteral("20001")));
        QVERIFY(sent.signatureValid);
    }

    void withoutProductIDNothingIsAsked() {
        // No ProductID at all, on the 480-high screen, so the same test also checks the short
        // layout.
        CommodityDetailedViewController* screen = open(std::nullopt, QSize(320, 480));
        QVERIFY(screen);
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(m_f->station().requests().size(), 0);
        QCOMPARE(screen->Lab_1->text(), QString());
        QVERIFY(!screen->StarBtn->isSelected());
        // Everything, the buy button included, lies on the short screen.
        QCOMPARE(ScreenFixture::layoutProblems({screen->findChild<QWidget*>(QStringLiteral("View_1")),
                                                screen->findChild<QWidget*>(QStringLiteral("View_4")), screen->BuyBtn},
                                               screen),
                 QString());
        // No product, nothing to buy: the buy button opens no purchase screen.
        FakeWebEngine engine;
        // The fake web engine created above is in scope while the tap is handled.
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("BuyBtn"), screen));
        QVERIFY(ScreenDriver::settle());
        QCOMPARE(m_f->navigation()->topViewController(), screen);
    }

    void refusedProductShowsMsg() {
        m_answers.insert(QStringLiteral("apiMobile.Product.GetProductInfo"),
                         FakeStation::Reply::envelope(QStringLiteral("fail"), QStringLiteral("商品不存在或已下架")));
        CommodityDetailedViewController* screen = open(QStringLiteral("29999"));
        QVERIFY(screen);
        QVERIFY(AlertDriver::waitForAlert(QStringLiteral("商品不存在或已下架")));
        QCOMPARE(screen->Lab_1->text(), QString());
    }

    // The star may be tapped before the product arrives; an answer that is no favourite leaves it as it is then.
    void starToggles() {
        m_answers.insert(QStringLiteral("apiMobile.Product.GetProductInfo"),
                         productAnswer(QStringLiteral("false")).held());
        CommodityDetailedViewController* screen = open(QStringLiteral("20001"));
        QVERIFY(screen);
        QTest::mouseClick(screen->StarBtn, Qt::LeftButton);
        // Straight after the click the star is still unselected; it becomes selected only once the
        // AddFavorite request is answered with the default envelope.
        QVERIFY(!screen->StarBtn->isSelected());
        QTRY_VERIFY(screen->StarBtn->isSelected());
        QCOMPARE(ScreenFixture::shownHudTexts(), QStringList{QStringLiteral("已收藏")});
        // Releases the held product reply, whose IsCollect is "false". The check after it shows
        // that this reply does not unselect the star.
        QVERIFY(m_f->station().waitForHeld(QStringLiteral("apiMobile.Product.GetProductInfo")));
        m_f->station().release();
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(screen->StarBtn->isSelected());
        QCOMPARE(m_f->station().requests().value(1).methodName, QStringLiteral("apiMobile.Product.AddFavorite"));
        QCOMPARE(m_f->station().requests().value(1).value(QStringLiteral("ProductID")), Arg(QStringLiteral("20001")));

        // The overlay's second is over.
        for (ProgressHUD* hud : m_f->window()->findChildren<ProgressHUD*>(QStringLiteral("textHUD")))
            hud->hide(false);
        // A refused DeleteFavorite must show its message and leave the star selected.
        m_answers.insert(QStringLiteral("apiMobile.Product.DeleteFavorite"),
                         FakeStation::Reply::envelope(QStringLiteral("fail"), QStringLiteral("操作失败")));
        QTest::mouseClick(screen->StarBtn, Qt::LeftButton);
        QVERIFY(AlertDriver::waitForAlert(QStringLiteral("操作失败")));
        QVERIFY(screen->StarBtn->isSelected());
        QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("确定")));
        // With the refusal removed, the default envelope answers the next DeleteFavorite, so the
        // star clears and the "取消收藏" HUD is shown.
        m_answers.remove(QStringLiteral("apiMobile.Product.DeleteFavorite"));
        QTest::mouseClick(screen->StarBtn, Qt::LeftButton);
        QTRY_VERIFY(!screen->StarBtn->isSelected());
        QCOMPARE(ScreenFixture::shownHudTexts(), QStringList{QStringLiteral("取消收藏")});
    }

    void buyOpensThePurchaseScreen() {
        FakeWebEngine engine;
        m_answers.insert(QStringLiteral("apiMobile.Product.GetProductInfo"), productAnswer(QStringLiteral("false")));
        CommodityDetailedViewController* screen = open(QStringLiteral("20001"));
        QVERIFY(screen);
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("BuyBtn"), screen));
        QVERIFY(ScreenDriver::settle());
        auto* buy = qobject_cast<CommodityBuyViewController*>(m_f->navigation()->topViewController());
        QVERIFY(buy);
        QCOMPARE(buy->ProductID, Arg(QStringLiteral("20001")));
    }
};

// Generates main and runs every private slot; showsTheProduct runs once per row of its _data
// table.
QTEST_MAIN(TestCommodityDetailedViewController)
#include "TestCommodityDetailedViewController.moc"
