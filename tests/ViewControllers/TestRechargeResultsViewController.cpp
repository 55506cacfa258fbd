/*
 * Tests the recharge result screen. They cover the static mapping from an order status value to a
 * result kind, the image, message, colours and order-detail button each kind shows, how an
 * explanation text sizes the coloured box, and where the button sits for each screen height.
 * open() sets the kind, explanation, button flag and the order id SO-42 on a new controller before
 * pushing it, and reopens the window only when the requested screen size differs.
 */
#include "ViewControllers/RechargeResultsViewController.h"

#include "Tools/Images.h"
#include "ViewControllers/OrderDetailsViewController.h"
#include "support/ScreenFixture.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

class TestRechargeResultsViewController : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScreenFixture> m_f;

    RechargeResultsViewController* open(int kind, const QString& explanation = QString(), bool showButton = true,
                                        const QSize& screen = QSize(320, 568)) {
        // The window is reused when its size already matches; if a new one cannot open, nullptr is
        // returned and callers fail on their QVERIFY.
        if ((!m_f->window() || m_f->window()->screenSize() != screen) && !m_f->openWindow(screen))
            return nullptr;
        auto* screenController = new RechargeResultsViewController;
        // Fields are set before push, which shows the screen, so they take effect on its first
        // layout.
        screenController->payResultsType = kind;
        screenController->ExplainStr = explanation;
        screenController->isShowBtn = showButton;
        screenController->OrderID = QStringLiteral("SO-42");
        return m_f->push(screenController);
    }

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<ScreenFixture>();
        m_f->logIn();
    }
    void cleanup() { m_f.reset(); }

    void orderStatusToKind_data() {
        QTest::addColumn<QJsonValue>("status");
        QTest::addColumn<int>("kind");
        // Only the exact texts "1", "-1", "0", "2" and "3" map to kinds 0, 1, 2, 3 and 4; anything
        // else gives 2, the in-progress kind.
        QTest::newRow("1") << QJsonValue("1") << 0;
        QTest::newRow("-1") << QJsonValue("-1") << 1;
        QTest::newRow("0") << QJsonValue("0") << 2;
        QTest::newRow("2") << QJsonValue("2") << 3;
        QTest::newRow("3") << QJsonValue("3") << 4;
        // What the client cannot read is never shown as a success.
        QTest::newRow("unknown code") << QJsonValue("4") << 2;
        QTest::newRow("empty") << QJsonValue("") << 2;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << 2;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << 2;
        // Matching is on the exact text, so padding or a leading zero falls back to 2.
        QTest::newRow("padded") << QJsonValue(" 1") << 2;
        QTest::newRow("leading zero") << QJsonValue("01") << 2;
        QTest::newRow("true") << QJsonValue(true) << 2;
        QTest::newRow("object") << QJsonValue(QJsonObject{{"1", "1"}}) << 2;
        // A number counts as its decimal text.
        QTest::newRow("number 1") << QJsonValue(1) << 0;
        QTest::newRow("number -1") << QJsonValue(-1) << 1;
        // 2.0 reads as "2" and gives 3; 1.5 has no integer text and gives 2.
        QTest::newRow("number 2.0") << QJsonValue(2.0) << 3;
        QTest::newRow("number 1.5") << QJsonValue(1.5) << 2;
    }

    void orderStatusToKind() {
        QFETCH(QJsonValue, status);
        QFETCH(int, kind);
        QCOMPARE(RechargeResultsViewController::payResultsTypeForOrderStatus(status), kind);
    }

    void looksByKind_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("foreground");
        QTest::addColumn<QString>("detailStatus");
        // Kinds 0 and 3 share the green look and "交易成功"; kinds 1 and 4 share the red look and
        // "交易取消".
        const QColor green(35, 202, 49), greenBox(225, 244, 216);
        const QColor red(208, 26, 36), redBox(252, 228, 230);
        QTest::newRow("0") << 0 << "RechargeResultsImage_1"
                           << "恭喜你,充值成功!" << greenBox << green << "交易成功";
        QTest::newRow("1") << 1 << "RechargeResultsImage_2"
                           << "充值失败" << redBox << red << "交易取消";
        QTest::newRow("2") << 2 << "RechargeResultsImage_4"
                           << "提交成功,充值中..." << QColor(229, 245, 253) << QColor(86, 187, 235) << "正在充值";
        QTest::newRow("3") << 3 << "RechargeResultsImage_1"
                           << "恭喜你,充值成功!" << greenBox << green << "交易成功";
        QTest::newRow("4") << 4 << "RechargeResultsImage_2"
                           << "充值失败" << redBox << red << "交易取消";
        // A kind outside 0 to 4 shows no image and no message; its colours are not checked.
        QTest::newRow("outside") << 9 << ""
                                 << "" << QColor() << QColor() << "";
    }

    void looksByKind() {
        QFETCH(int, kind);
        QFETCH(QString, image);
        QFETCH(QString, text);
        QFETCH(QColor, background);
        QFETCH(QColor, foreground);
        QFETCH(QString, detailStatus);
        RechargeResultsViewController* screen = open(kind);
        QVERIFY(screen);
        QCOMPARE(screen->NavTitle->text(), QStringLiteral("充值结果"));
        QCOMPARE(screen->Lab->text(), text);
        if (image.isEmpty()) {
            QVERIFY(screen->ImageView->pixmap().isNull());
        } else {
            QCOMPARE(screen->ImageView->pixmap().toImage(), Images::named(image).toImage());
            QCOMPARE(screen->BGView->palette().color(QPalette::Window), background);
            QCOMPARE(screen->BGView->palette().color(QPalette::WindowText), foreground);
            QCOMPARE(screen->BGView->lineWidth(), 1);
            QCOMPARE(screen->Lab->palette().color(QPalette::WindowText), foreground);
        }

        // The order-detail button opens the order with the kind's status text; the result screen stays beneath.
        m_f->station().setDefaultReply(FakeStation::Reply::envelope(QStringLiteral("fail"), QStringLiteral("稍后")));
        QVERIFY(screen->Btn->isVisible());
        QTest::mouseClick(screen->Btn, Qt::LeftButton);
        QVERIFY(ScreenDriver::waitForTransitions());
        auto* detail = qobject_cast<OrderDetailsViewController*>(m_f->navigation()->topViewController());
        QVERIFY(detail);
        QCOMPARE(detail->OrderID, Arg(QStringLiteral("SO-42")));
        QCOMPARE(detail->Status, detailStatus);
        // Three screens: the hub, this result screen and the order detail on top.
        QCOMPARE(m_f->navigation()->viewControllers().size(), 3);
        QVERIFY(ScreenFixture::waitForRequests());
        // The detail screen asks the station for the order by its id as TradeID.
        QCOMPARE(m_f->station().lastRequest().value(QStringLiteral("TradeID")), Arg(QStringLiteral("SO-42")));
    }

    void explanationSizesTheBox() {
        RechargeResultsViewController* bare = open(0);
        QVERIFY(bare);
        // Without an explanation the box is 71 high and Lab sits at y 26 with ExplainLab hidden.
        QCOMPARE(bare->BGView->geometry(), QRect(10, 10, 300, 71));
        QCOMPARE(bare->Lab->geometry(), QRect(80, 26, 212, 20));
        QVERIFY(bare->ExplainLab->isHidden());

        const QString oneLine = QStringLiteral("订单已提交");
        const QString threeLines =
            QStringLiteral("您的订单已提交到供货商,卡密将在几分钟内发放到您的订单中,请稍后在订单记录中查看 %1 <b>");
        RechargeResultsViewController* single = open(2, oneLine);
        RechargeResultsViewController* triple = open(2, threeLines);
        QVERIFY(single && triple);
        for (RechargeResultsViewController* screen : {single, triple}) {
            // With any explanation Lab moves up to y 15, and the box ends 15 below ExplainLab's
            // bottom edge.
            QCOMPARE(screen->Lab->geometry(), QRect(80, 15, 212, 20));
            QVERIFY(!screen->ExplainLab->isHidden());
            QCOMPARE(screen->ExplainLab->width(), 212);
            QCOMPARE(screen->ExplainLab->textFormat(), Qt::PlainText);
            QCOMPARE(screen->BGView->height(), screen->ExplainLab->y() + screen->ExplainLab->height() + 15);
            QCOMPARE(screen->BGView->width(), 300);
        }
        QCOMPARE(triple->ExplainLab->text(), threeLines);
        // Three lines take about three times the height of one.
        QVERIFY(triple->ExplainLab->height() >= 3 * single->ExplainLab->height() - 2);
        QVERIFY(triple->BGView->height() > single->BGView->height());
    }

    void buttonPlacement_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("showButton");
        QTest::addColumn<int>("top");
        // The button's top is the screen height minus 112: 568 gives 456 and 480 gives 368.
        QTest::newRow("tall phone") << QSize(320, 568) << true << 456;
        QTest::newRow("short phone") << QSize(320, 480) << true << 368;
        // Hiding the button keeps its geometry.
        QTest::newRow("after a top-up") << QSize(320, 568) << false << 456;
    }

    void buttonPlacement() {
        QFETCH(QSize, screen);
        QFETCH(bool, showButton);
        QFETCH(int, top);
        RechargeResultsViewController* result = open(1, QString(), showButton, screen);
        QVERIFY(result);
        QCOMPARE(result->Btn->geometry(), QRect(10, top, 300, 40));
        QCOMPARE(result->Btn->isVisible(), showButton);
        QCOMPARE(result->Btn->text(), QStringLiteral("查看订单详情"));
        // An empty string means no layout problems among the box, the button and the screen.
        QCOMPARE(ScreenFixture::layoutProblems({result->BGView, result->Btn}, result), QString());
        // Back leads to the screen that submitted the order.
        QVERIFY(!result->navigationItem().hidesBackButton);
        // Popping without animation should leave the hub on top, as the order was submitted from
        // there.
        m_f->navigation()->popViewController(false);
        QVERIFY(ScreenDriver::waitForTransitions());
        QCOMPARE(m_f->navigation()->topViewController(), m_f->hub());
    }
};

QTEST_MAIN(TestRechargeResultsViewController)
#include "TestRechargeResultsViewController.moc"
