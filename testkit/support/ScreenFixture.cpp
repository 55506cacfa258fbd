/*
 * Builds and tears down one screen test's world: fresh services, the application delegate and a
 * FakeStation, with the DataModel reset and pointed at the station. The destructor waits for open
 * requests and then releases everything in a fixed order. The order-failure helpers work as a pair
 * around a test's order: beforeTheOrder records the station's request count and arranges refusal
 * or clock-driven time-outs, and afterTheOrder waits for one more request before moving the clock
 * past the time-out. Layout helpers map widgets into an area's coordinates to report placement and
 * overlap problems.
 */
#include "support/ScreenFixture.h"

#include "AppDelegate.h"
#include "DataModel/DataModel.h"
#include "Platform/HttpClient.h"
#include "Ui/NavigationController.h"
#include "Ui/ProgressHUD.h"
#include "Ui/Window.h"

#include <QTest>

ScreenFixture::ScreenFixture()
    : m_services(std::make_unique<TestServices>()), m_router(std::make_unique<AppDelegate>()),
      m_station(std::make_unique<FakeStation>()) {
    DataModel* model = DataModel::shareDataSource();
    // The reset comes before pointing at the station, so no previous test's state survives.
    model->reset();
    model->DomainName = m_station->host();
}

ScreenFixture::~ScreenFixture() {
    // Waiting comes first so that pending completions still find the window and the station alive.
    if (!waitForRequests())
        qWarning("ScreenFixture: a request is still open as the test ends");
    delete m_window.data();
    m_station.reset();
    if (m_directorySet)
        qunsetenv("CARDCLIENT_DIRECTORY_HOST");
    DataModel::shareDataSource()->reset();
    m_router.reset();
    // The clock lives in m_services, so HttpClient lets go of it before the services are
    // destroyed.
    HttpClient::setTimeoutClock(nullptr);
    m_services.reset();
    HttpClient::setTimeoutMs(0);
}

void ScreenFixture::addOrderFailureRows() {
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("alert");
    QTest::newRow("time-out") << "time-out" << kOrderAlert;
    QTest::newRow("reset after sending") << "reset" << kOrderAlert;
    QTest::newRow("answer cut short") << "cut short" << kOrderAlert;
    QTest::newRow("empty answer") << "empty" << kOrderAlert;
    // A refused connection means the order never left, hence the network alert instead of the
    // order alert.
    QTest::newRow("connection refused") << "refused" << kNetworkAlert;
}

FakeStation::Reply ScreenFixture::orderFailureReply(const QString& failure, const FakeStation::Reply& whole) {
    return FakeStation::Reply::failing(failure, whole);
}

void ScreenFixture::beforeTheOrder(const QString& failure) {
    m_callsBeforeTheOrder = m_station->requests().size();
    if (failure == QLatin1String("refused"))
        refuseConnections();
    else if (failure == QLatin1String("time-out"))
        timeOutsOnTheClock();
}

bool ScreenFixture::afterTheOrder(const QString& failure) {
    if (failure != QLatin1String("time-out"))
        return true;
    // Moving the clock before the order reached the station could time it out before it was sent;
    // this wait uses qWaitFor's default timeout.
    if (!QTest::qWaitFor([this] { return m_station->requests().size() > m_callsBeforeTheOrder; }))
        return false;
    passTheTimeOut();
    return true;
}

void ScreenFixture::timeOutsOnTheClock() {
    HttpClient::setTimeoutMs(kTestTimeoutMs);
    HttpClient::setTimeoutClock(&m_services->clock());
}

void ScreenFixture::passTheTimeOut() {
    m_services->clock().advance(kTestTimeoutMs);
}

void ScreenFixture::refuseConnections() {
    // The temporary station takes a free port and closes it when it is destroyed at the end of
    // this statement.
    const QString closed = FakeStation().host();
    DataModel::shareDataSource()->DomainName = closed;
}

void ScreenFixture::logIn(const QString& customerID, const QString& signingKey,
                          const std::optional<QString>& userMobile) {
    m_station->setSigningKey(signingKey);
    DataModel::shareDataSource()->logIn({customerID, signingKey, userMobile});
}

void ScreenFixture::useStationAsDirectory() {
    qputenv("CARDCLIENT_DIRECTORY_HOST", m_station->host().toUtf8());
    m_directorySet = true;
}

bool ScreenFixture::openWindow(const QSize& screenSize) {
    m_hub = new ViewController;
    m_hub->setObjectName(QStringLiteral("hub"));
    m_navigation = new NavigationController(m_hub);
    return openWindow(m_navigation, screenSize);
}

bool ScreenFixture::openWindow(ViewController* root, const QSize& screenSize) {
    delete m_window.data();
    m_window = new Window(screenSize);
    // The first overload passes m_navigation, which keeps the hub; any other root sets navigation
    // and hub from it, both null when it is not a NavigationController.
    if (root != m_navigation) {
        m_navigation = qobject_cast<NavigationController*>(root);
        m_hub = m_navigation ? m_navigation->topViewController() : nullptr;
    }
    m_window->setRootViewController(root);
    m_window->show();
    return QTest::qWaitForWindowExposed(m_window) && ScreenDriver::settle();
}

void ScreenFixture::pushScreen(ViewController* screen) {
    if (!m_navigation)
        openWindow();
    // Even without animation, the push goes through settle before the screen counts as on top.
    m_navigation->pushViewController(screen, false);
    if (!ScreenDriver::settle())
        qWarning("ScreenFixture: the push did not settle");
}

int ScreenFixture::requestsInFlight() {
    return HttpClient::callsInFlight();
}

bool ScreenFixture::waitForRequests(int timeoutMs) {
    return QTest::qWaitFor([] { return noRequestInFlight(); }, timeoutMs);
}

QStringList ScreenFixture::shownHudTexts() {
    QStringList texts;
    Window* window = Window::keyWindow();
    if (!window)
        return texts;
    for (ProgressHUD* hud : window->findChildren<ProgressHUD*>(QStringLiteral("textHUD"))) {
        if (hud->isShowing())
            texts.append(hud->labelText());
    }
    return texts;
}

QRect ScreenFixture::rectIn(const QWidget* widget, const QWidget* area) {
    if (!widget || !area)
        return QRect();
    return QRect(widget->mapTo(area, QPoint(0, 0)), widget->size());
}

QString ScreenFixture::layoutProblems(const QList<const QWidget*>& widgets, const QWidget* area) {
    QStringList problems;
    const QRect bounds = area ? area->rect() : QRect();
    auto nameOf = [](const QWidget* widget) {
        return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                              : widget->objectName();
    };
    for (qsizetype i = 0; i < widgets.size(); ++i) {
        const QWidget* widget = widgets.at(i);
        // A missing widget is reported once and left out of the overlap checks.
        if (!widget || !area || !area->isAncestorOf(widget)) {
            problems.append(QStringLiteral("a widget is missing or not inside the area"));
            continue;
        }
        const QRect rect = rectIn(widget, area);
        // A widget with an empty rectangle, such as one of zero width, counts as outside.
        if (rect.isEmpty() || !bounds.contains(rect))
            problems.append(QStringLiteral("%1 at (%2,%3 %4x%5) is not inside the area")
                                .arg(nameOf(widget), QString::number(rect.x()), QString::number(rect.y()),
                                     QString::number(rect.width()), QString::number(rect.height())));
        // Each pair is checked once; QRect::intersects ignores shared edges, so (0,0 10x10) and
        // (10,0 10x10) do not overlap.
        for (qsizetype j = i + 1; j < widgets.size(); ++j) {
            const QWidget* other = widgets.at(j);
            if (other && area->isAncestorOf(other) && rect.intersects(rectIn(other, area)))
                problems.append(QStringLiteral("%1 overlaps %2").arg(nameOf(widget), nameOf(other)));
        }
    }
    return problems.join(QStringLiteral("; "));
}
