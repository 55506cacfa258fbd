/*
 * Tests the tabbed main screen in three ways. First, it builds four navigation-wrapped tabs in a
 * fixed order. Second, the "我的" tab's header spans the screen after the main screen fades in
 * through AppDelegate. Third, the tab screens request their data and store the answers in the
 * shared DataModel. init resets that model to a logged-in customer whose domain is a fresh
 * FakeStation, with the signing key shared by both sides. showMainScreen shows a new
 * RootViewController in a new window. cleanup tears down in order: window, in-flight requests,
 * station, then services.
 */
#include "RootViewController.h"

#include "AppDelegate.h"
#include "DataModel/DataModel.h"
#include "TabbarViewControllers/CatalogViewController.h"
#include "TabbarViewControllers/CommodityViewController.h"
#include "TabbarViewControllers/ConvenienceViewController.h"
#include "TabbarViewControllers/ForMeViewController.h"
#include "Ui/NavigationController.h"
#include "Ui/Window.h"
#include "support/FakeStation.h"
#include "support/ScreenDriver.h"
#include "support/ScreenFixture.h"
#include "support/TestServices.h"

#include <QJsonArray>
#include <QLabel>
#include <QTest>

#include <memory>

namespace {
// Keeps the method name from its third dot-separated field on. For example,
// "apiMobile.Customer.Baseinfo" becomes "Baseinfo".
QStringList methodNames(const FakeStation& station) {
    QStringList names;
    for (const FakeStation::Received& request : station.requests())
        names.append(request.methodName.section(QLatin1Char('.'), 2));
    return names;
}
} // namespace

class TestRootViewController : public QObject {
    Q_OBJECT

private:
    // Created in init before the model is reset, and freed last in cleanup.
    std::unique_ptr<TestServices> m_services;
    std::unique_ptr<FakeStation> m_station;
    std::unique_ptr<Window> m_window;

    RootViewController* showMainScreen() {
        m_window = std::make_unique<Window>();
        auto* main = new RootViewController;
        m_window->setRootViewController(main);
        m_window->show();
        return main;
    }

private Q_SLOTS:
    void init() {
        m_services = std::make_unique<TestServices>();
        DataModel* model = DataModel::shareDataSource();
        model->reset();
        m_station = std::make_unique<FakeStation>();
        // Every request the screens send goes to the fake station's host.
        model->DomainName = m_station->host();
        model->UserIsLogin = true;
        model->CustomerID = QStringLiteral("12");
        // The client's SKStr and the station's signing key are the same string, so each request's
        // signature can be checked as valid.
        model->SKStr = QStringLiteral("key");
        m_station->setSigningKey(QStringLiteral("key"));
    }

    void cleanup() {
        // The window goes first, so no screen is left to start new requests while those already
        // sent are awaited.
        m_window.reset();
        // Requests still on their way finish against the station before it goes.
        QVERIFY(ScreenFixture::waitForRequests());
        m_station.reset();
        m_services.reset();
    }

    void fourTabsInOrder() {
        RootViewController* main = showMainScreen();
        const QList<ViewController*> tabs = main->viewControllers();
        QCOMPARE(tabs.size(), 4);
        // Titles and screen classes are parallel lists indexed by tab position.
        const QStringList titles{"首页", "目录", "推荐", "我的"};
        const QList<const QMetaObject*> screens{
            &ConvenienceViewController::staticMetaObject, &CatalogViewController::staticMetaObject,
            &CommodityViewController::staticMetaObject, &ForMeViewController::staticMetaObject};
        for (int i = 0; i < 4; ++i) {
            auto* navigation = qobject_cast<NavigationController*>(tabs.at(i));
            QVERIFY(navigation);
            QCOMPARE(navigation->viewControllers().size(), 1);
            // Compares meta-object pointers, so the root must be exactly that class and not a
            // subclass.
            QCOMPARE(navigation->topViewController()->metaObject(), screens.at(i));
            QCOMPARE(navigation->tabBarItem().title, titles.at(i));
            QVERIFY(!navigation->tabBarItem().image.isNull());
            QVERIFY(!navigation->tabBarItem().selectedImage.isNull());
        }
        // The home tab is selected on first show.
        QCOMPARE(main->selectedIndex(), 0);
    }

    void mineHeaderSpansTheScreenAfterTheMainScreenFadesIn() {
        // After an automatic login the main screen fades in over the splash screen of the shown window; the tabs not
        // yet chosen get their size while the fade is drawn, before they load.
        m_window = std::make_unique<Window>();
        // A plain view controller stands in for the splash screen that the main screen fades in
        // over.
        m_window->setRootViewController(new ViewController);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        AppDelegate router;
        Window::Transition fade;
        fade.type = Window::Transition::Type::Fade;
        // The router replaces the window's root with a RootViewController using the fade.
        router.showMainScreen(fade);
        // The fade must finish before the new root and the tab sizes are checked.
        QVERIFY(ScreenDriver::waitForTransitions());
        QVERIFY(qobject_cast<RootViewController*>(m_window->rootViewController()));

        QVERIFY(ScreenDriver::tapButton(QStringLiteral("我的")));
        auto* forMe = m_window->findChild<ForMeViewController*>();
        QVERIFY(forMe && forMe->isVisible());
        // The tab, chosen only after the fade, must have the window's full width of 320 rather
        // than a size taken earlier.
        QCOMPARE(forMe->width(), 320);
        // A white band across the screen with the arrow at its right end.
        QCOMPARE(forMe->View_1->geometry(), QRect(0, 0, 320, 70));
        auto* band = forMe->findChild<QWidget*>(QStringLiteral("headerBand"));
        QVERIFY(band);
        QCOMPARE(band->geometry(), forMe->View_1->geometry());
        auto* arrow = forMe->View_1->findChild<QLabel*>(QStringLiteral("headerArrow"));
        QVERIFY(arrow);
        // The arrow sits within the last 40 points of the 320-wide band, and the label ends to its
        // left.
        QVERIFY(arrow->x() > 280 && arrow->geometry().right() < 320);
        QVERIFY(forMe->Lab_1->geometry().right() < arrow->x());
    }

    void tabScreensLoadTheirData() {
        // Answers by method-name suffix. Any other method gets a success envelope whose Data holds
        // one empty record.
        m_station->setResponder([](const FakeStation::Received& request) {
            const QString method = request.methodName;
            QJsonObject record;
            if (method.endsWith(QLatin1String("GetMessageUnreadCount")))
                record = {{QStringLiteral("MessageCount"), QStringLiteral("3")}};
            else if (method.endsWith(QLatin1String("Baseinfo")))
                record = {{QStringLiteral("CustomerName"), QStringLiteral("张三")},
                          {QStringLiteral("CustomerLevel"), QStringLiteral("金牌")}};
            else if (method.endsWith(QLatin1String("Financeinfo")))
                record = {{QStringLiteral("Balance"), QStringLiteral("3126.50")}};
            // Every reply is a success envelope with the record wrapped in a one-element Data
            // array.
            return FakeStation::Reply::envelope(QStringLiteral("success"), QString(),
                                                {{QStringLiteral("Data"), QJsonArray{record}}});
        });
        RootViewController* main = showMainScreen();
        // The home tab refreshes the icon badge when its view is built, then asks for its banner and notices.
        QTRY_COMPARE(methodNames(*m_station),
                     QStringList({"GetMessageUnreadCount", "GetAdLinkPictureUrl", "GetSystemNewsList"}));
        // The badge number comes from the "3" in the MessageCount record.
        QTRY_COMPARE(m_services->iconBadge().badgeNumber(), 3);

        // "我的" reloads the records each time it is shown.
        m_station->clearRequests();
        main->setSelectedIndex(3);
        // Order among the three is not fixed, so the names are compared as a set.
        QTRY_COMPARE(m_station->requests().size(), 3);
        const QStringList names = methodNames(*m_station);
        QCOMPARE(QSet<QString>(names.begin(), names.end()),
                 QSet<QString>({"Baseinfo", "Financeinfo", "GetMessageUnreadCount"}));
        for (const FakeStation::Received& request : m_station->requests()) {
            // Each request carries the customer ID set in init and a signature made with the
            // shared key.
            QCOMPARE(request.value(QStringLiteral("CustomerID")), Arg(QStringLiteral("12")));
            QVERIFY(request.signatureValid);
        }
        // The Baseinfo and Financeinfo records end up in the model's UserInfo and FinanceInfo.
        QTRY_COMPARE(DataModel::shareDataSource()->UserInfo.value(QStringLiteral("CustomerName")).toString(),
                     QStringLiteral("张三"));
        QTRY_COMPARE(DataModel::shareDataSource()->FinanceInfo.value(QStringLiteral("Balance")).toString(),
                     QStringLiteral("3126.50"));
        auto* forMe = main->findChild<ForMeViewController*>();
        // The unread count reaches the screen's own NumberStr as text.
        QTRY_COMPARE(forMe->NumberStr, QStringLiteral("3"));

        // Leaving the tab and returning sends the same three requests again, so the reload happens
        // on each appearance and not only on first load.
        m_station->clearRequests();
        main->setSelectedIndex(0);
        main->setSelectedIndex(3);
        QTRY_COMPARE(m_station->requests().size(), 3);
    }
};

QTEST_MAIN(TestRootViewController)
#include "TestRootViewController.moc"
