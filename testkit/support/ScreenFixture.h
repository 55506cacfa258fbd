#pragma once

#include "support/FakeStation.h"
#include "support/ScreenDriver.h"
#include "support/TestServices.h"
#include "Ui/NavigationController.h"
#include "Ui/Window.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class AppDelegate;

// One screen test's world: fresh fake facilities, a FakeStation that is the current station, the DataModel (logged
// in when asked), a shown window with a navigation controller, the application delegate that switches the window's
// root when a screen asks (for the main, login or unlock screen), and what a test looks at: requests in flight, text
// overlays, layout. Make one per test function (in init(), reset in cleanup()):
//
//   void init() { m_f = std::make_unique<ScreenFixture>(); m_f->logIn(); }
//   void cleanup() { m_f.reset(); }
//   void aTest() {
//       m_f->openWindow();
//       auto* screen = m_f->push(new ChangePasswordViewController);
//       ScreenDriver::tapButton(QStringLiteral("submitButton"));
//       QCOMPARE(ScreenFixture::requestsInFlight(), 0);          // nothing was sent
//       QCOMPARE(ScreenFixture::shownHudTexts(), QStringList{QStringLiteral("当前密码或新密码不能为空")});
//   }
//
// Going away, it waits until no request is in flight (an open one would fail into the next test), then deletes the
// window with everything on it, the station, the DataModel's state and the fakes.
class ScreenFixture {
public:
    static inline const QString kCustomerID = QStringLiteral("10001");
    static inline const QString kSigningKey = QStringLiteral("k3y-for-tests");
    static inline const QString kNetworkAlert = QStringLiteral("当前网络环境不稳定，请稍后再试!");
    // An order or a payment that may have gone through without its answer.
    static inline const QString kOrderAlert =
        QStringLiteral("网络异常，本次交易结果未知，请先到“我的”－“订单记录”中查看，请勿重复购买。");

    ScreenFixture();
    ~ScreenFixture();
    ScreenFixture(const ScreenFixture&) = delete;
    ScreenFixture& operator=(const ScreenFixture&) = delete;

    TestServices& services() { return *m_services; }
    FakeStation& station() { return *m_station; }

    // The DataModel as after a login on the station, which checks signatures with that key.
    void logIn(const QString& customerID = kCustomerID, const QString& signingKey = kSigningKey,
               const std::optional<QString>& userMobile = std::nullopt);
    // The station also answers the station directory (AppConfig's directory host).
    void useStationAsDirectory();

    // A shown window whose root is a navigation controller around a plain screen (the one a pushed screen returns
    // to), or the given root; false when the window did not show.
    bool openWindow(const QSize& screenSize = QSize(320, 568));
    bool openWindow(ViewController* root, const QSize& screenSize = QSize(320, 568));
    Window* window() const { return m_window; }
    NavigationController* navigation() const { return m_navigation; }
    ViewController* hub() const { return m_hub; }

    // Pushes the screen on the navigation controller without animation and waits until it is on top.
    template <typename T> T* push(T* screen) {
        pushScreen(screen);
        return screen;
    }

    // Requests the client has sent and not yet finished (their completions have not run).
    static int requestsInFlight();
    static bool noRequestInFlight() { return requestsInFlight() == 0; }
    // Waits until every request has finished and its completion has run; false on time-out.
    static bool waitForRequests(int timeoutMs = 10000);
    // The texts of the timed text overlays now shown.
    static QStringList shownHudTexts();

    // An order's answer that fails to come, as rows of a test table with the columns "failure" and "alert" (what
    // the customer must be told): after the request reached the station (time-out, reset, cut short, empty answer)
    // and before it could leave (refused).
    static void addOrderFailureRows();
    // The station's reply for such a row, made from the whole answer it would have sent (FakeStation::Reply::failing).
    static FakeStation::Reply orderFailureReply(const QString& failure, const FakeStation::Reply& whole);
    // Call just before the order goes: a "refused" row refuses the connections from here on; a "time-out" row puts
    // the requests sent from here on on the test's clock (timeOutsOnTheClock), for afterTheOrder to time them out.
    void beforeTheOrder(const QString& failure);
    // Call once the order has gone: a "time-out" row waits until the station has the order (a call more than it had
    // before it) and then lets the time-out run; false when the order never came.
    bool afterTheOrder(const QString& failure);
    // Requests sent from here on time out after kTestTimeoutMs on the test's clock, not in real time: a test lets
    // the call reach the station first (a real time-out can run out before a loaded machine delivers it), then
    // moves the clock with passTheTimeOut().
    void timeOutsOnTheClock();
    void passTheTimeOut();
    static constexpr int kTestTimeoutMs = 300;
    // The client's next requests go to a port on this machine where nothing listens.
    static void refuseConnections();

    // Layout invariants. The widget's rectangle in the coordinates of area (one of its ancestors).
    static QRect rectIn(const QWidget* widget, const QWidget* area);
    // Empty when every widget lies inside area and no two of them overlap; else what is wrong.
    static QString layoutProblems(const QList<const QWidget*>& widgets, const QWidget* area);

private:
    void pushScreen(ViewController* screen);

    std::unique_ptr<TestServices> m_services;
    std::unique_ptr<AppDelegate> m_router;
    std::unique_ptr<FakeStation> m_station;
    QPointer<Window> m_window;
    NavigationController* m_navigation = nullptr;
    ViewController* m_hub = nullptr;
    bool m_directorySet = false;
    qsizetype m_callsBeforeTheOrder = 0;
};
