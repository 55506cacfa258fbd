// Every screen and operation that talks to a station, against every kind of hostile answer (HostileStation::modes):
// no crash, no block of the event loop, nothing sent to another address, no request sent twice, no failure shown as
// a success, and every alert left with a button the user can reach.
//
// Adding a screen: append one Target to targets() below. A target says
//   - name: the row name ("change-password");
//   - hostile: the MethodNames whose answers turn hostile (HostileStation::kLookupMethod for the store lookup); every
//     other request of the run gets a plain success, so a screen that asks twice (a check, then the submit) can be
//     made hostile at its second step;
//   - shape: where the screen looks in the answer: the record member, the text fields it shows (they receive the
//     hostile texts and values), fields that must keep their value (ids; "{host}" is the station's host:port);
//   - open: shows the screen as the user reaches it (World::push for a pushed screen, World::root for a window root;
//     the customer is logged in unless open logs out);
//   - act: what the user does to send the request(s) (fill the form, tap); World::waitForAnswers() when a step needs
//     the first answer;
//   - succeeded: what the screen shows only after a success (a success alert, a filled label, a switched root);
//   - notice: what a transport failure shows (the network alert unless the operation says otherwise);
//   - after (optional): what the user does once the answers are in (let a timer run, open the next screen), still
//     watched for blocks;
//   - next (optional): where the user goes on from the screen (its picker or sheet, the screen its button leads to);
//     without it the user opens the screen's first row;
//   - check (optional): problems of the target's own, as texts (say, a page loaded from another host).
// Once the answers are in and their alerts closed, the user goes on, as in every row: opens the screen's picker or
// sheet and the screen its first row or button leads to, switches to another tab and back, and comes back to the
// screen (its slide draws the page again). The bound on blocks holds over all of it: a station's text that makes a
// page slow to draw shows only when the page is drawn again.
//
// Each target runs through the modes as one data row ("change password / reset before the answer"); run one row
// with `TestHostileStation hostile:"change password / reset before the answer"`.
//
// Which modes: every run (ctest, CI) takes the modes in kEveryRunModes, one or more of each kind, so that the program
// stays within seconds under the sanitizers; CARDCLIENT_HOSTILE_ALL=1 runs every target through every mode (about a
// hundred modes; minutes under the sanitizers), as before a release or after a change to the request client;
// CARDCLIENT_HOSTILE_MODES="body cut short;empty body" runs every target through the modes named there alone.
//
// Why every target through every mode: the modes aimed at the transport end in the request client, but what a
// screen does with the failure (its busy flags, its hooks, the alert over it) is its own; the modes aimed at the
// contents reach only the screen that shows them. A row costs a few milliseconds in a release build; the modes that
// wait for the client's time-out run with a short one.

#include "DataModel/DataModel.h"
#include "DataModel/StationList.h"
#include "Platform/HttpClient.h"
#include "Platform/SettingsStore.h"
#include "Platform/StoreKeys.h"
#include "Request/LoginAnswer.h"
#include "RootViewController.h"
#include "TabbarViewControllers/CatalogViewController.h"
#include "TabbarViewControllers/CommodityViewController.h"
#include "TabbarViewControllers/ConvenienceViewController.h"
#include "Cells/ForMeViewCell.h"
#include "TabbarViewControllers/ForMeViewController.h"
#include "Ui/AlertView.h"
#include "Ui/NavigationController.h"
#include "Ui/Switch.h"
#include "Ui/TabBarController.h"
#include "Ui/TableView.h"
#include "Ui/Window.h"
#include "ViewControllers/AccountSecurityViewController.h"
#include "ViewControllers/AddStationViewController.h"
#include "ViewControllers/ChangePasswordViewController.h"
#include "ViewControllers/CollectionDirectoryViewController.h"
#include "ViewControllers/CollectionGoodsViewController.h"
#include "ViewControllers/FeedbackViewController.h"
#include "ViewControllers/MyAccountViewController.h"
#include "ViewControllers/PushSettingViewController.h"
#include "ViewControllers/CommodityBuyViewController.h"
#include "ViewControllers/CommodityDetailedViewController.h"
#include "ViewControllers/CommodityListViewController.h"
#include "ViewControllers/LoginViewController.h"
#include "ViewControllers/MessageViewController.h"
#include "ViewControllers/MoneyDetailViewController.h"
#include "ViewControllers/NewRegistrationViewController.h"
#include "ViewControllers/NewTradePasswordSetViewController.h"
#include "ViewControllers/NoticeDetailsViewController.h"
#include "ViewControllers/OrderDetailsViewController.h"
#include "ViewControllers/OrderRecordViewController.h"
#include "ViewControllers/PhoneRechargeEnterViewController.h"
#include "ViewControllers/PhoneRechargeViewController.h"
#include "ViewControllers/RechargeResultsViewController.h"
#include "ViewControllers/RegistrationViewController.h"
#include "ViewControllers/SearchViewController.h"
#include "ViewControllers/TradePasswordSetViewController.h"
#include "ViewControllers/TwoDirectoryViewController.h"
#include "ViewControllers/UnlockViewController.h"
#include "Cells/CatalogViewCell.h"
#include "Lists/CategoryList.h"
#include "Cells/ProductDetailsCell.h"
#include "Lists/ProductRowList.h"
#include "Tools/PayLoading.h"
#include "Tools/PickOptionsView.h"
#include "Tools/TransactionPwdAlv.h"
#include "Ui/ProgressHUD.h"
#include "Ui/SelectableButton.h"
#include "WelcomeViewController.h"
#include "support/AlertDriver.h"
#include "support/FakeWebEngine.h"
#include "support/HostileStation.h"
#include "support/ScreenFixture.h"
#include "support/StallWatchdog.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <memory>

namespace {

// The most the GUI thread may work while the event loop stands still in a row: its own CPU time, which a busy machine
// does not stretch (the wall-clock stand-still is reported beside it). Release builds hold the real bound; sanitizers
// and unoptimised code slow everything several times over, so there the bound only catches freezes.
#if defined(QT_NO_DEBUG) && !defined(__SANITIZE_ADDRESS__)
constexpr qint64 kBlockBoundMs = 250;
#else
// Laying out the few thousand characters a label draws of a 1 MB text takes seconds there (a tenth of that in a
// release build, see BenchHostile).
constexpr qint64 kBlockBoundMs = 6000;
#endif
// The client's time-out for the hostile requests of the modes that stall; every other request keeps the usual one,
// which a loaded machine running a sanitizer build meets.
constexpr int kShortTimeoutMs = 600;
// How long the test waits for plain answers and the steps they lead to: what a loaded machine running a sanitizer
// build takes, many times over what they take alone.
constexpr int kPlainWaitMs = 20000;

const QString kNetworkAlert = ScreenFixture::kNetworkAlert;

// The modes of every run: each target meets a closed connection (the one that used to send twice), one mode of
// the transport and one of the answer's shape or contents, taken in turn so that the run as a whole meets each of
// these modes; a target adds the modes it must always meet (everyRun).
const QString kAlwaysMode = QStringLiteral("closed before the answer");
const QStringList kTransportModes{
    QStringLiteral("redirect 302 to another host"),       QStringLiteral("reset before the answer"),
    QStringLiteral("redirect 307 to another port"),       QStringLiteral("body cut short"),
    QStringLiteral("redirect 308 to https of this host"), QStringLiteral("server error with a success body"),
    QStringLiteral("stalls after the headers"),           QStringLiteral("gzip bomb"),
};
const QStringList kAnswerModes{
    QStringLiteral("texts are objects"),
    QStringLiteral("an HTML page"),
    QStringLiteral("texts are huge numbers"),
    QStringLiteral("JSON cut short"),
    QStringLiteral("texts hold %1"),
    QStringLiteral("Status missing"),
    QStringLiteral("texts hold right-to-left marks"),
    QStringLiteral("nesting far too deep"),
    QStringLiteral("invalid UTF-8 in the texts"),
    QStringLiteral("Code is a number"),
    QStringLiteral("records are a text"),
    QStringLiteral("refusal with %1 in the message"),
    QStringLiteral("answer over the cap"),
};

// OrderAlert: an order whose request reached the station, which may have carried it out.
enum class Notice { NetworkAlert, StationCheckAlert, LookupText, OrderAlert };

// What a target's functions work with.
struct World {
    ScreenFixture& f;
    HostileStation& station;
    FakeWebEngine& engine;
    QStringList hostile;
    QPointer<ViewController> screen;
    QPointer<NavigationController> stack;

    // That much time passes on the client's clock.
    void pass(int ms) const { f.services().clock().advance(ms); }

    // The screen is pushed on the stack of the first of two tabs, so that the user can switch away and back.
    template <typename T> T* push(T* screen) {
        if (!f.window()) {
            auto* tabs = new TabBarController;
            tabs->setViewControllers(
                {new NavigationController(new ViewController), new NavigationController(new ViewController)});
            f.openWindow(tabs);
            stack = qobject_cast<NavigationController*>(tabs->viewControllers().constFirst());
        }
        this->screen = screen;
        if (stack) {
            stack->pushViewController(screen, false);
            ScreenDriver::settle();
        }
        return screen;
    }
    template <typename T> T* root(T* screen) {
        this->screen = screen;
        f.openWindow(screen);
        return screen;
    }
    template <typename T> T* the() const { return qobject_cast<T*>(screen.data()); }
    // A station the client can log in to: this one.
    void addStation() const {
        StationList::add({{StationList::kName, QStringLiteral("站")}, {StationList::kDomain, station.host()}});
    }
    // Until a hostile request has come and every request has ended, including the ones their answers started.
    bool waitForAnswers() const {
        auto asked = [this] {
            return std::any_of(hostile.cbegin(), hostile.cend(),
                               [this](const QString& m) { return station.hasArrived(m); });
        };
        if (!QTest::qWaitFor(asked, kPlainWaitMs))
            return false;
        for (int round = 0; round < 20; ++round) {
            const qsizetype before = station.arrivals().size();
            if (!ScreenFixture::waitForRequests(kPlainWaitMs))
                return false;
            ScreenDriver::settle();
            QTest::qWait(0);
            if (station.arrivals().size() == before && ScreenFixture::noRequestInFlight())
                return true;
        }
        return false;
    }
};

struct Target {
    QString name;
    QStringList hostile;
    HostileStation::Shape shape;
    std::function<void(World&)> open;
    std::function<void(World&)> act;
    std::function<bool(World&)> succeeded;
    Notice notice = Notice::NetworkAlert;
    std::function<void(World&)> after = {};
    std::function<QStringList(World&)> check = {};
    // The plain answers of the other requests of the run, where a screen needs them to go on (by MethodName).
    QHash<QString, HostileStation::Shape> plain = {};
    QStringList everyRun = {};
    // False for an answer without the station's Status (the store lookup), or where any answer leads on (logout):
    // a refusal's body is then as good as any.
    bool readsStatus = true;
    std::function<void(World&)> next = {};
    // Operations the screen rightly asks again, the same way, after a lost answer (the push times after a change
    // that may have been made): not counted as sent twice.
    QStringList askedAgain = {};
};

HostileStation::Shape texts(const QStringList& fields, const QString& member = QStringLiteral("Data")) {
    HostileStation::Shape shape;
    shape.recordMember = member;
    shape.textFields = fields;
    return shape;
}

bool alertShown(const QString& message) {
    return AlertDriver::alertWithMessage(message) != nullptr;
}

bool rootIs(const QMetaObject& type) {
    const Window* window = Window::keyWindow();
    return window && window->rootViewController() && window->rootViewController()->metaObject() == &type;
}

bool noticeLabelsFilled(const QWidget* within) {
    for (const char* name : {"Lab_1", "Lab_2", "Lab_3"}) {
        const auto* label = within ? within->findChild<QLabel*>(QString::fromLatin1(name)) : nullptr;
        if (label && !label->text().isEmpty())
            return true;
    }
    return false;
}

template <typename T> T* shown() {
    if (!Window::keyWindow())
        return nullptr;
    for (T* widget : Window::keyWindow()->findChildren<T*>()) {
        if (widget->isVisible())
            return widget;
    }
    return nullptr;
}

// The star of a category list's first row, or null.
QAbstractButton* firstStar(TableView* table) {
    auto* cell =
        table ? qobject_cast<CatalogViewCell*>(table->cellForRowAtIndexPath(IndexPath::forRow(0, 0))) : nullptr;
    return cell ? cell->CollectBtn : nullptr;
}

// The purchase screen for one product, its template page loaded.
void openTopUp(World& w) {
    auto* screen = new PhoneRechargeEnterViewController;
    screen->PhoneNumber = QStringLiteral("13800138000");
    screen->RechargeAmount = QStringLiteral("50");
    w.push(screen);
}

void tapTopUp(World&) {
    ScreenDriver::tapButton(QStringLiteral("submitBtn"));
}

void openPurchase(World& w) {
    auto* screen = new CommodityBuyViewController;
    screen->ProductID = QStringLiteral("20002");
    w.push(screen);
}

// Buy: the page's order is read, the trade-password question goes out after the payment overlay's second.
void tapBuy(World& w) {
    auto* screen = w.the<CommodityBuyViewController>();
    if (!screen || !QTest::qWaitFor([&] { return w.engine.finishedLoads > 0 && ScreenFixture::noRequestInFlight(); },
                                    kPlainWaitMs))
        return;
    QTest::mouseClick(screen->BuyBtn, Qt::LeftButton, {}, QPoint(5, 5));
    if (QTest::qWaitFor([] { return shown<PayLoading>() != nullptr; }, kPlainWaitMs))
        w.pass(CommodityBuyViewController::kPayLoadingMs);
}

// No page is ever loaded from anywhere but the station.
QStringList pagesOnTheStation(World& w) {
    QStringList problems;
    for (const QUrl& url : std::as_const(w.engine.loads)) {
        if (url.host() != QLatin1String("127.0.0.1") || url.port() != int(w.station.port()) ||
            url.scheme() != QLatin1String("http"))
            problems.append(QStringLiteral("a page loaded from %1").arg(url.toString()));
    }
    return problems;
}

// A list screen shows rows.
template <typename T> bool rowsShown(World& w) {
    auto* screen = w.the<T>();
    return screen && screen->numberOfRowsInSection(screen->tableView, 0) > 0;
}

// A list screen holds records.
template <typename T> bool recordsHeld(World& w) {
    auto* screen = w.the<T>();
    return screen && screen->DataSource->count() > 0;
}

// Opens a new screen of that type, set up first by configure.
template <typename T> std::function<void(World&)> pushes(std::function<void(T*)> configure = {}) {
    return [configure](World& w) {
        auto* screen = new T;
        if (configure)
            configure(screen);
        w.push(screen);
    };
}

// A screen that asks as it opens: nothing for the user to do.
Target onOpening(const QString& name, const QStringList& hostile, const HostileStation::Shape& shape,
                 std::function<void(World&)> open, std::function<bool(World&)> succeeded) {
    return {name, hostile, shape, std::move(open), [](World&) {}, std::move(succeeded)};
}

// A notice (type 0) or message (type 1) detail.
std::function<void(World&)> openNotice(int type, const QString& pid, const QString& title) {
    return pushes<NoticeDetailsViewController>([=](NoticeDetailsViewController* screen) {
        screen->DType = type;
        screen->PID = pid;
        screen->NavTitleText = title;
    });
}

// The push settings with push on.
void openPushSettings(World& w) {
    w.f.services().settings().setValue(StoreKeys::kDevicePush, true);
    w.push(new PushSettingViewController);
}

// Once page 1 has been answered, another range is chosen in the range menu: page 1 of that range goes out.
void chooseRange(World& w) {
    auto* screen = w.the<OrderRecordViewController>();
    if (!w.waitForAnswers() || !screen)
        return;
    screen->BtnAction(screen->RightButton);
    screen->OrderView->tableView->tapRowAtIndexPath(IndexPath::forRow(2, 0));
    w.pass(OrderRecordDateView::kChoiceDelayMs);
    w.pass(OrderRecordViewController::kReloadDelayMs);
}

// Every page now shown drawn once more, as the screen is drawn after any change.
void drawPages() {
    QTest::qWait(0);
    if (Window* window = Window::keyWindow())
        window->repaint();
}

// A push or pop has drawn a frame (a picture of the page going and the page coming), its end and the
// requests the new screen sent have been answered.
void transitionDone() {
    drawPages();
    ScreenDriver::settle();
    (void)ScreenFixture::waitForRequests(kPlainWaitMs);
    ScreenDriver::settle();
    drawPages();
}

// The screen's first row, in its first table that shows one, tapped.
void openFirstRow(World& w) {
    for (TableView* table : w.screen->findChildren<TableView*>()) {
        if (!table->isVisible() || table->numberOfSections() == 0 || table->numberOfRowsInSection(0) == 0)
            continue;
        table->tapRowAtIndexPath(IndexPath::forRow(0, 0));
        transitionDone();
        return;
    }
}

// Another tab and back, when the screen stands in a tab bar.
void switchTabsAndBack(World& w) {
    TabBarController* tabs = w.screen ? w.screen->tabBarController() : nullptr;
    if (!tabs && Window::keyWindow())
        tabs = qobject_cast<TabBarController*>(Window::keyWindow()->rootViewController());
    if (!tabs || tabs->viewControllers().size() < 2)
        return;
    const int here = tabs->selectedIndex();
    tabs->setSelectedIndex(here == 0 ? 1 : 0);
    transitionDone();
    tabs->setSelectedIndex(here);
    transitionDone();
}

QStringList checkAndCloseAlerts();

// What the user does once the answers are in and the alerts closed: goes on from the screen (its picker or sheet,
// the screen its first row or button leads to), switches tabs away and back, and comes back to the screen. The
// problems of the alerts shown on the way.
QStringList goOn(World& w, const Target& t) {
    if (!w.screen || !w.screen->isVisible())
        return {};
    NavigationController* stack = w.screen->navigationController();
    const qsizetype depth = stack ? stack->viewControllers().size() : 0;
    if (t.next)
        t.next(w);
    else
        openFirstRow(w);
    if (Window::keyWindow()) {
        for (PickOptionsView* picker : Window::keyWindow()->findChildren<PickOptionsView*>())
            picker->dismiss();
    }
    QStringList problems = checkAndCloseAlerts();
    switchTabsAndBack(w);
    // Back to the screen, sliding over it.
    for (int guard = 0; guard < 5 && stack && w.screen && stack->viewControllers().size() > depth; ++guard) {
        stack->popViewController(true);
        transitionDone();
    }
    return problems + checkAndCloseAlerts();
}

// The top-up's face-value picker, its first value chosen, and the confirmation it leads to.
void chooseFaceValueAndGoOn(World& w) {
    if (!w.the<PhoneRechargeViewController>() || !ScreenDriver::tapButton(QStringLiteral("faceValueBtn")))
        return;
    transitionDone();
    if (PickOptionsView* picker = shown<PickOptionsView>()) {
        ScreenDriver::tapButton(QStringLiteral("确定"), picker);
        transitionDone();
    }
    if (ScreenDriver::tapButton(QStringLiteral("nextBtn")))
        transitionDone();
}

bool orderShown(World& w) {
    auto* screen = w.the<OrderDetailsViewController>();
    return screen && screen->OrderDetail.has_value();
}

QList<Target> targets() {
    const QString kLogin = QStringLiteral("apiMobile.Customer.Login");
    const QString kRegister = QStringLiteral("apiMobile.Customer.Register");
    const QVariantMap kMessage{
        {QStringLiteral("MessageID"), QStringLiteral("5001")},
        {QStringLiteral("aps"), QVariantMap{{QStringLiteral("alert"), QStringLiteral("新消息")}}}};
    HostileStation::Shape directory = texts({QStringLiteral("PTName")});
    HostileStation::Shape pushTimes = texts({QStringLiteral("Type")});
    pushTimes.topFields.insert(QStringLiteral("Time"),
                               QJsonArray{QJsonObject{{QStringLiteral("Time"), QStringLiteral("8:30-12:30")}}});
    HostileStation::Shape pushTimesAllDay;
    pushTimesAllDay.fixedFields.insert(QStringLiteral("Type"), QStringLiteral("1"));
    directory.fixedFields.insert(QStringLiteral("Domain"), QStringLiteral("{host}"));
    HostileStation::Shape lookup = texts({QStringLiteral("version")}, QStringLiteral("results"));
    const QStringList productTexts{QStringLiteral("ProductName"), QStringLiteral("ProductType"),
                                   QStringLiteral("Parvalue")};
    HostileStation::Shape buyInfo =
        texts(productTexts + QStringList{QStringLiteral("GameUrl")}, QStringLiteral("Product"));
    HostileStation::Shape buyInfoElsewhere = texts(productTexts, QStringLiteral("Product"));
    buyInfoElsewhere.fixedFields.insert(QStringLiteral("GameUrl"),
                                        QStringLiteral("//127.0.0.2/openapi/GameBuy/GameTemplate.aspx"));
    const QStringList orderTexts{QStringLiteral("ProductName"), QStringLiteral("ProductType"),
                                 QStringLiteral("Parvalue"),    QStringLiteral("SaleOrderNO"),
                                 QStringLiteral("SaleCount"),   QStringLiteral("PayMoney"),
                                 QStringLiteral("SaleMoney"),   QStringLiteral("SaleDate"),
                                 QStringLiteral("ProcessDate"), QStringLiteral("IsBuycontent")};
    auto orderPart = [](const QString& member, const QStringList& fields, int isBuycontent) {
        HostileStation::Shape shape = texts(fields, member);
        shape.topFields.insert(QStringLiteral("OrderDetail"),
                               QJsonArray{QJsonObject{{QStringLiteral("IsBuycontent"), isBuycontent},
                                                      {QStringLiteral("SaleOrderNO"), QStringLiteral("SO1")}}});
        return shape;
    };
    const auto openOrder = pushes<OrderDetailsViewController>([](OrderDetailsViewController* screen) {
        screen->OrderID = QStringLiteral("9001");
        screen->Status = QStringLiteral("交易成功");
    });
    const QString kSubmit = QStringLiteral("apiMobile.Product.SubmitTemplateInfo");
    const QString kTradePasswordInfo = QStringLiteral("apiMobile.Customer.IsTradePasswordInfo");
    lookup.topFields.insert(QStringLiteral("resultCount"), 1);

    auto fillRegistration = [](World& w) {
        auto* screen = w.the<RegistrationViewController>();
        screen->TextF_1->setText(QStringLiteral("13812345678"));
        screen->TextF_2->setText(QStringLiteral("123456"));
        screen->TextF_4->setText(QStringLiteral("secret12"));
        ScreenDriver::tapButton(QStringLiteral("RegistrationBtn"));
    };

    const QString kGetCategory = QStringLiteral("apiMobile.Product.GetCategory");
    const QString kOrderDetail = QStringLiteral("apiMobile.SaleOrder.OrderDetail");
    const HostileStation::Shape messageText =
        texts({QStringLiteral("MessageTitle"), QStringLiteral("SendedTime"), QStringLiteral("MessageContent")},
              QStringLiteral("Message"));
    const auto noticeFilled = [](World& w) { return noticeLabelsFilled(w.screen); };
    const QStringList productRowTexts{QStringLiteral("ProductName"), QStringLiteral("SalePrice"),
                                      QStringLiteral("Parvalue"), QStringLiteral("btnBuy")};
    const auto openCategory = pushes<CommodityListViewController>([](CommodityListViewController* screen) {
        screen->NavTitleStr = QStringLiteral("骏网一卡通");
        screen->CategoryID = QStringLiteral("104");
    });
    const auto openProduct = pushes<CommodityDetailedViewController>(
        [](CommodityDetailedViewController* screen) { screen->ProductID = QStringLiteral("20001"); });
    const QString kBuyInfo = QStringLiteral("apiMobile.Product.GetProductBuyInfo");
    const auto buyInfoShown = [](World& w) {
        auto* screen = w.the<CommodityBuyViewController>();
        return screen && !screen->Lab_1->text().isEmpty();
    };
    const QHash<QString, HostileStation::Shape> pushAllDay{
        {QStringLiteral("apiMobile.Customer.GetBaiduPushTime"), pushTimesAllDay}};
    const auto registration = [fillRegistration](const QString& name, const QString& method) {
        const auto registered = [](World&) { return alertShown(QStringLiteral("注册成功")); };
        return Target{name, {method}, {}, pushes<RegistrationViewController>(), fillRegistration, registered};
    };

    QList<Target> list{
        {QStringLiteral("login"),
         {kLogin},
         texts({QStringLiteral("PID"), QStringLiteral("SK"), QStringLiteral("UserMobile")}),
         [](World& w) {
             DataModel::shareDataSource()->logOut();
             w.addStation();
             w.root(new NavigationController(new LoginViewController));
         },
         [](World&) {
             auto* login = ScreenDriver::find<LoginViewController>(QStringLiteral("LoginViewController"));
             login->TextF_1->setText(QStringLiteral("demo"));
             login->TextF_2->setText(QStringLiteral("demo123"));
             ScreenDriver::tapButton(QStringLiteral("LoginBtn"));
         },
         [](World&) {
             return DataModel::shareDataSource()->UserIsLogin || rootIs(RootViewController::staticMetaObject);
         }},
        {QStringLiteral("automatic login"),
         {kLogin},
         texts({QStringLiteral("PID"), QStringLiteral("SK"), QStringLiteral("UserMobile")}),
         [](World& w) {
             DataModel::shareDataSource()->logOut();
             w.addStation();
             w.f.services().settings().setValue(StoreKeys::kUserName, QStringLiteral("demo"));
             w.f.services().secureStore().setValue(StoreKeys::kPassword, QStringLiteral("demo123"));
             w.root(new WelcomeViewController);
         },
         [](World&) {},
         [](World&) {
             return DataModel::shareDataSource()->UserIsLogin || rootIs(RootViewController::staticMetaObject) ||
                    rootIs(UnlockViewController::staticMetaObject);
         }},
        {QStringLiteral("store lookup"),
         {HostileStation::kLookupMethod},
         lookup,
         [](World& w) { w.push(new WelcomeViewController); },
         [](World& w) { w.the<WelcomeViewController>()->onCheckVersionStart({}, {}); },
         [](World&) {
             const QList<AlertView*> alerts = AlertView::visibleAlerts();
             return std::any_of(alerts.cbegin(), alerts.cend(),
                                [](AlertView* alert) { return alert->objectName() == QLatin1String("updateAlert"); });
         },
         Notice::LookupText},
        {QStringLiteral("station directory"),
         {QStringLiteral("apiMobile.Net.DomainName")},
         directory,
         [](World& w) { w.push(new AddStationViewController); },
         [](World& w) {
             (void)w.waitForAnswers();
             auto* screen = w.the<AddStationViewController>();
             screen->searchBar->setText(QStringLiteral("127.0.0.1"));
             screen->searchBarSearchButtonClicked();
         },
         rowsShown<AddStationViewController>},
        {QStringLiteral("station check"),
         {QStringLiteral("apiMobile.Net.Check")},
         {},
         [](World& w) { w.push(new AddStationViewController); },
         [](World& w) {
             // The directory is asked first; its answer is plain.
             (void)QTest::qWaitFor(
                 [&w] {
                     return w.station.hasArrived(QStringLiteral("apiMobile.Net.DomainName")) &&
                            ScreenFixture::noRequestInFlight();
                 },
                 kPlainWaitMs);
             ScreenDriver::tapButton(QStringLiteral("testStationBtn"));
             AlertDriver::tapAlertButton(QStringLiteral("添加主站"));
         },
         [](World&) { return StationList::hasCurrent(); },
         Notice::StationCheckAlert},
        {QStringLiteral("change password"),
         {QStringLiteral("apiMobile.Customer.UpdatePassword")},
         {},
         [](World& w) { w.push(new ChangePasswordViewController); },
         [](World& w) {
             auto* screen = w.the<ChangePasswordViewController>();
             screen->TextF_1->setText(QStringLiteral("old-pass"));
             screen->TextF_2->setText(QStringLiteral("new-pass"));
             ScreenDriver::tapButton(QStringLiteral("submitButton"));
         },
         [](World&) { return alertShown(QStringLiteral("密码修改成功")); }},
        {QStringLiteral("trade password change"),
         {QStringLiteral("apiMobile.Customer.TradePasswordSet")},
         {},
         [](World& w) {
             auto* screen = new TradePasswordSetViewController;
             screen->switchBool = true;
             w.push(screen);
         },
         [](World& w) {
             auto* screen = w.the<TradePasswordSetViewController>();
             screen->View_1_TextF_1->setText(QStringLiteral("123456"));
             screen->View_1_TextF_2->setText(QStringLiteral("654321"));
             screen->View_1_BtnAction(screen->View_1_Btn);
         },
         [](World&) { return alertShown(QStringLiteral("交易密码修改成功")); }},
        {QStringLiteral("trade password on"),
         {QStringLiteral("apiMobile.Customer.TradePasswordOpen")},
         {},
         [](World& w) { w.push(new NewTradePasswordSetViewController); },
         [](World& w) {
             auto* screen = w.the<NewTradePasswordSetViewController>();
             screen->View_2_TextF_1->setText(QStringLiteral("123456"));
             screen->BtnAction(screen->View_2_Btn);
         },
         [](World&) { return alertShown(QStringLiteral("设置成功")); }},
        {QStringLiteral("trade password off"),
         {QStringLiteral("apiMobile.Customer.TradePasswordClose")},
         {},
         [](World& w) {
             auto* screen = new NewTradePasswordSetViewController;
             screen->IsTradePassword = true;
             w.push(screen);
         },
         [](World& w) {
             auto* screen = w.the<NewTradePasswordSetViewController>();
             screen->View_1_TextF_1->setText(QStringLiteral("123456"));
             screen->BtnAction(screen->View_1_Btn);
         },
         [](World&) { return alertShown(QStringLiteral("设置成功")); }},
        onOpening(QStringLiteral("account security"), {QStringLiteral("apiMobile.Customer.IsTradePasswordInfo")},
                  texts({QStringLiteral("IsTradePassword")}), pushes<AccountSecurityViewController>(),
                  [](World& w) {
                      auto* screen = w.the<AccountSecurityViewController>();
                      return screen && screen->IsTradePassword.has_value();
                  }),
        {QStringLiteral("registration code"),
         {QStringLiteral("apiMobile.Customer.SendSecurityCode1")},
         {},
         [](World& w) { w.push(new RegistrationViewController); },
         [](World& w) {
             w.the<RegistrationViewController>()->TextF_1->setText(QStringLiteral("13812345678"));
             ScreenDriver::tapButton(QStringLiteral("Btn_1"));
         },
         [](World& w) {
             auto* screen = w.the<RegistrationViewController>();
             return screen && !screen->Btn_1->isEnabled();
         }},
        registration(QStringLiteral("registration code check"),
                     QStringLiteral("apiMobile.Customer.CheckSecurityCode1")),
        registration(QStringLiteral("registration"), kRegister),
        {QStringLiteral("new registration"),
         {kRegister},
         {},
         [](World& w) { w.push(new NewRegistrationViewController); },
         [](World& w) {
             auto* screen = w.the<NewRegistrationViewController>();
             screen->TypeNum = QStringLiteral("1");
             screen->Username = QStringLiteral("13812345678");
             screen->Password = QStringLiteral("secret12");
             ScreenDriver::tapButton(QStringLiteral("SubmitBtn"));
         },
         [](World&) { return alertShown(QStringLiteral("注册成功")); }},
        onOpening(QStringLiteral("notice detail"), {QStringLiteral("apiMobile.SystemData.GetSystemNewInfo")},
                  texts({QStringLiteral("NewsTitle"), QStringLiteral("PublishTime"), QStringLiteral("NewsContent")}),
                  openNotice(0, QStringLiteral("1"), QStringLiteral("公告详情")), noticeFilled),
        onOpening(QStringLiteral("message detail"), {QStringLiteral("apiMobile.Customer.SeeMessage")}, messageText,
                  openNotice(1, QStringLiteral("5001"), QStringLiteral("消息详情")), noticeFilled),
        {QStringLiteral("message from a notification"),
         {QStringLiteral("apiMobile.Customer.SeeMessage"), QStringLiteral("apiMobile.Customer.ReadMessage")},
         messageText,
         [](World& w) { w.root(new RootViewController); },
         [kMessage](World& w) {
             RootViewController::showMessageAlert(kMessage, [presenter = w.screen, kMessage](int buttonIndex) {
                 if (buttonIndex == 1 && presenter)
                     RootViewController::openMessage(presenter, kMessage);
             });
             AlertDriver::tapAlertButton(QStringLiteral("查看"));
         },
         [](World&) { return noticeLabelsFilled(Window::keyWindow()); }},
        onOpening(QStringLiteral("my account"),
                  {QStringLiteral("apiMobile.Customer.Baseinfo"), QStringLiteral("apiMobile.Customer.Financeinfo"),
                   QStringLiteral("apiMobile.Customer.GetMessageUnreadCount")},
                  texts({QStringLiteral("CustomerName"), QStringLiteral("CustomerLevel"), QStringLiteral("Balance"),
                         QStringLiteral("MessageCount")}),
                  pushes<ForMeViewController>(),
                  [](World& w) {
                      auto* screen = w.the<ForMeViewController>();
                      auto read = [](const QLabel* label) {
                          return label ? label->text().remove(QChar(0x2068)).remove(QChar(0x2069)).trimmed()
                                       : QString();
                      };
                      auto* balanceRow = screen ? qobject_cast<ForMeViewCell*>(
                                                      screen->tableView->cellForRowAtIndexPath(IndexPath::forRow(0, 0)))
                                                : nullptr;
                      return screen &&
                             (!read(screen->Lab_1).isEmpty() ||
                              (balanceRow && !read(balanceRow->Lab_1).remove(QStringLiteral("元可用")).isEmpty()));
                  }),
        {QStringLiteral("logout"),
         {QStringLiteral("apiMobile.Customer.CustomerQuitLogin")},
         {},
         [](World& w) { w.push(new MyAccountViewController); },
         [](World& w) {
             w.the<MyAccountViewController>()->BtnAction(MyAccountViewController::kLogoutTag);
             AlertDriver::tapAlertButton(QStringLiteral("确定"));
         },
         [](World&) { return !DataModel::shareDataSource()->UserIsLogin; }},
        onOpening(QStringLiteral("push times"), {QStringLiteral("apiMobile.Customer.GetBaiduPushTime")}, pushTimes,
                  openPushSettings,
                  [](World& w) {
                      auto* screen = w.the<PushSettingViewController>();
                      return screen && screen->Switch->isEnabled();
                  }),
        {QStringLiteral("push period change"),
         {QStringLiteral("apiMobile.Customer.SetBaiduPushTime")},
         {},
         openPushSettings,
         [](World& w) {
             (void)QTest::qWaitFor([&w] { return w.the<PushSettingViewController>()->Switch->isEnabled(); },
                                   kPlainWaitMs);
             w.the<PushSettingViewController>()->tableView->tapRowAtIndexPath(IndexPath::forRow(1, 1));
         },
         [](World& w) {
             auto* screen = w.the<PushSettingViewController>();
             return screen && screen->TimeStr == PushSettingViewController::kPeriods.first();
         },
         Notice::NetworkAlert,
         {},
         {},
         pushAllDay},
        {QStringLiteral("push switch-off"),
         {QStringLiteral("apiMobile.Customer.SetBaiduPushTime")},
         {},
         openPushSettings,
         [](World& w) {
             (void)QTest::qWaitFor([&w] { return w.the<PushSettingViewController>()->Switch->isEnabled(); },
                                   kPlainWaitMs);
             w.the<PushSettingViewController>()->Switch->click();
         },
         [](World& w) {
             auto* screen = w.the<PushSettingViewController>();
             return screen && screen->tableView->numberOfSections() == 1;
         },
         Notice::NetworkAlert,
         {},
         [](World& w) {
             // Refused or lost, the switch shows the station's state again and takes taps.
             auto* screen = w.the<PushSettingViewController>();
             if (!screen || screen->tableView->numberOfSections() == 1 ||
                 (screen->Switch->isOn() && screen->Switch->isEnabled()))
                 return QStringList();
             return QStringList{QStringLiteral("the push switch stayed off although the station still has push on")};
         },
         pushAllDay},
        {QStringLiteral("feedback"),
         {QStringLiteral("apiMobile.Net.Feedback")},
         {},
         [](World& w) { w.push(new FeedbackViewController); },
         [](World& w) {
             w.the<FeedbackViewController>()->TextView->setPlainText(QStringLiteral("意见"));
             ScreenDriver::tapButton(QStringLiteral("sendButton"));
         },
         [](World&) { return alertShown(QStringLiteral("意见反馈成功!")); }},
        {QStringLiteral("buy information"),
         {kBuyInfo},
         buyInfo,
         openPurchase,
         [](World&) {},
         buyInfoShown,
         Notice::NetworkAlert,
         {},
         pagesOnTheStation},
        {QStringLiteral("buy information naming another host"),
         {kBuyInfo},
         buyInfoElsewhere,
         openPurchase,
         [](World&) {},
         buyInfoShown,
         Notice::NetworkAlert,
         {},
         pagesOnTheStation},
        {QStringLiteral("trade password asked before buying"),
         {kTradePasswordInfo},
         texts({QStringLiteral("IsTradePassword")}),
         openPurchase,
         tapBuy,
         [](World&) { return shown<TransactionPwdAlv>() || shown<PayLoading>(); }},
        {QStringLiteral("buy"),
         {kSubmit},
         texts({QStringLiteral("OrderStatus"), QStringLiteral("PID"), QStringLiteral("StatusMessage")}),
         openPurchase,
         [](World& w) {
             tapBuy(w);
             // The trade-password answer is plain (no trade password): the order follows after the overlay.
             if (QTest::qWaitFor(
                     [&w] {
                         return w.station.hasArrived(QStringLiteral("apiMobile.Customer.IsTradePasswordInfo")) &&
                                ScreenFixture::noRequestInFlight();
                     },
                     kPlainWaitMs))
                 w.pass(CommodityBuyViewController::kPayLoadingMs);
         },
         [](World&) {
             const ProgressHUD* hud = Window::keyWindow()->findChild<ProgressHUD*>(QStringLiteral("successHUD"));
             return (hud && hud->isShowing()) || shown<RechargeResultsViewController>();
         },
         Notice::OrderAlert,
         // After a success the result screen comes, with the station's texts.
         [](World& w) {
             w.pass(CommodityBuyViewController::kSuccessMs);
             (void)ScreenDriver::waitForTransitions();
         }},
        onOpening(QStringLiteral("home tab"),
                  {QStringLiteral("apiMobile.SystemData.GetAdLinkPictureUrl"),
                   QStringLiteral("apiMobile.SystemData.GetSystemNewsList")},
                  texts({QStringLiteral("Url"), QStringLiteral("PID"), QStringLiteral("PublishTime"),
                         QStringLiteral("NewsTitle")}),
                  pushes<ConvenienceViewController>(),
                  [](World& w) {
                      auto* screen = w.the<ConvenienceViewController>();
                      return screen && !screen->DataSource.isEmpty();
                  }),
        {QStringLiteral("phone lookup"),
         {QStringLiteral("apiMobile.Product.MobileAttribution")},
         texts({QStringLiteral("PName"), QStringLiteral("Parvalue")}),
         [](World& w) { w.push(new PhoneRechargeViewController); },
         [](World& w) {
             QTest::keyClicks(w.the<PhoneRechargeViewController>()->TextF_1, QStringLiteral("13800138000"));
         },
         [](World& w) {
             auto* screen = w.the<PhoneRechargeViewController>();
             return screen && !screen->MoneyArr.isEmpty();
         }},
        {QStringLiteral("trade password asked before topping up"),
         {kTradePasswordInfo},
         texts({QStringLiteral("IsTradePassword")}),
         openTopUp,
         tapTopUp,
         [](World&) { return shown<TransactionPwdAlv>() || shown<RechargeResultsViewController>(); }},
        {QStringLiteral("top-up"),
         {QStringLiteral("apiMobile.Product.MobileRecharge")},
         texts({QStringLiteral("OrderStatus"), QStringLiteral("PID"), QStringLiteral("StatusMessage")}),
         openTopUp,
         tapTopUp,
         [](World&) { return shown<RechargeResultsViewController>(); },
         Notice::OrderAlert,
         [](World&) { (void)ScreenDriver::waitForTransitions(); }},
        onOpening(QStringLiteral("order detail"), {kOrderDetail}, texts(orderTexts, QStringLiteral("OrderDetail")),
                  openOrder, orderShown),
        onOpening(QStringLiteral("order recharge data"), {kOrderDetail},
                  orderPart(QStringLiteral("NameValue"), {QStringLiteral("Name"), QStringLiteral("Value")}, 1),
                  openOrder, orderShown),
        onOpening(QStringLiteral("order cards"), {kOrderDetail},
                  orderPart(QStringLiteral("DataCard"), {QStringLiteral("CardNo"), QStringLiteral("CardPassword")}, 2),
                  openOrder, orderShown),
        onOpening(QStringLiteral("category products"), {QStringLiteral("apiMobile.Product.GetProduct")},
                  texts(productRowTexts + QStringList{QStringLiteral("PID")}), openCategory,
                  recordsHeld<CommodityListViewController>),
        {QStringLiteral("product detail row"),
         {QStringLiteral("apiMobile.Product.GetProductInfo")},
         texts({QStringLiteral("Supplier"), QStringLiteral("StocksState"), QStringLiteral("Introduct")},
               QStringLiteral("Product")),
         openCategory,
         [](World& w) {
             // The list's page is plain: open the first row, whose detail row asks for the product.
             auto* screen = w.the<CommodityListViewController>();
             if (screen && QTest::qWaitFor([screen] { return screen->DataSource->count() > 0; }, kPlainWaitMs))
                 screen->tableView->tapRowAtIndexPath(IndexPath::forRow(0, 0));
         },
         [](World& w) {
             auto* screen = w.the<CommodityListViewController>();
             auto* cell = screen ? qobject_cast<ProductDetailsCell*>(
                                       screen->tableView->cellForRowAtIndexPath(IndexPath::forRow(1, 0)))
                                 : nullptr;
             return cell && !cell->Lab_2->text().isEmpty();
         }},
        onOpening(QStringLiteral("favourite products"), {QStringLiteral("apiMobile.Product.Favorite")},
                  texts(productRowTexts + QStringList{QStringLiteral("ProductID")}),
                  pushes<CollectionGoodsViewController>(), recordsHeld<CollectionGoodsViewController>),
        onOpening(QStringLiteral("product detail"), {QStringLiteral("apiMobile.Product.GetProductInfo")},
                  texts(productTexts + QStringList{QStringLiteral("Introduct")}, QStringLiteral("Product")),
                  openProduct,
                  [](World& w) {
                      auto* screen = w.the<CommodityDetailedViewController>();
                      return screen && !screen->Lab_1->text().isEmpty();
                  }),
        {QStringLiteral("product star"),
         {QStringLiteral("apiMobile.Product.AddFavorite")},
         texts({QStringLiteral("ProductID")}),
         openProduct,
         [](World& w) {
             // The product's answer is plain and not a favourite: the star adds it.
             auto* screen = w.the<CommodityDetailedViewController>();
             if (screen && QTest::qWaitFor([screen] { return !screen->Lab_1->text().isEmpty(); }, kPlainWaitMs))
                 ScreenDriver::tapButton(QStringLiteral("StarBtn"));
         },
         [](World& w) {
             auto* screen = w.the<CommodityDetailedViewController>();
             return screen && screen->StarBtn->isSelected();
         }},
        {QStringLiteral("order records"),
         {QStringLiteral("apiMobile.SaleOrder.OrderSearch")},
         texts({QStringLiteral("ProductName"), QStringLiteral("Status"), QStringLiteral("ProductType"),
                QStringLiteral("SaleDate")},
               QStringLiteral("Record")),
         pushes<OrderRecordViewController>(),
         chooseRange,
         rowsShown<OrderRecordViewController>},
        onOpening(QStringLiteral("fund movements"), {QStringLiteral("apiMobile.SaleOrder.MoneyDetail")},
                  texts({QStringLiteral("BalanceTypeName"), QStringLiteral("HistoryDate"), QStringLiteral("Income"),
                         QStringLiteral("Expend")}),
                  pushes<MoneyDetailViewController>(), rowsShown<MoneyDetailViewController>),
        onOpening(QStringLiteral("messages"), {QStringLiteral("apiMobile.Customer.ReceiveBox")},
                  texts({QStringLiteral("MessageTitle"), QStringLiteral("SendedTime"), QStringLiteral("Status")},
                        QStringLiteral("Message")),
                  pushes<MessageViewController>(), rowsShown<MessageViewController>),
        onOpening(QStringLiteral("catalogue"), {kGetCategory},
                  texts({QStringLiteral("CategoryName"), QStringLiteral("PID")}), pushes<CatalogViewController>(),
                  recordsHeld<CatalogViewController>),
        onOpening(QStringLiteral("sub-categories"), {kGetCategory},
                  texts({QStringLiteral("CategoryName"), QStringLiteral("PID"), QStringLiteral("IsCollect")}),
                  pushes<TwoDirectoryViewController>([](TwoDirectoryViewController* screen) {
                      screen->NavTitleStr = QStringLiteral("游戏点卡");
                      screen->CategoryID = QStringLiteral("1");
                  }),
                  recordsHeld<TwoDirectoryViewController>),
        {QStringLiteral("category star"),
         {QStringLiteral("apiMobile.Product.CollectCategory")},
         {},
         pushes<TwoDirectoryViewController>(
             [](TwoDirectoryViewController* screen) { screen->CategoryID = QStringLiteral("1"); }),
         [](World& w) {
             auto* screen = w.the<TwoDirectoryViewController>();
             if (!screen ||
                 !QTest::qWaitFor([&] { return screen->DataSource->count() > 0 && ScreenFixture::noRequestInFlight(); },
                                  kPlainWaitMs))
                 return;
             ScreenDriver::settle();
             screen->CollectBtndidSelectRowAtIndex(firstStar(screen->tableView));
         },
         [](World& w) {
             auto* screen = w.the<TwoDirectoryViewController>();
             return screen && firstStar(screen->tableView) && firstStar(screen->tableView)->isChecked();
         }},
        {QStringLiteral("search categories"),
         {QStringLiteral("apiMobile.Product.SearchCategory")},
         texts({QStringLiteral("CategoryName"), QStringLiteral("PID"), QStringLiteral("IsCollect")}),
         [](World& w) { w.push(new SearchViewController); },
         [](World& w) {
             auto* screen = w.the<SearchViewController>();
             screen->searchBar->setText(QStringLiteral("一卡通 & 100%"));
             screen->searchBarSearchButtonClicked();
         },
         [](World& w) {
             auto* screen = w.the<SearchViewController>();
             return screen && screen->CatalogArr->count() > 0;
         }},
        {QStringLiteral("search products"),
         {QStringLiteral("apiMobile.Product.SearchProduct")},
         texts(productRowTexts),
         [](World& w) { w.push(new SearchViewController); },
         [](World& w) {
             auto* screen = w.the<SearchViewController>();
             screen->searchBar->setText(QStringLiteral("一卡通"));
             screen->BtnAction(SearchViewController::kProductModeTag);
         },
         [](World& w) {
             auto* screen = w.the<SearchViewController>();
             return screen && screen->CommodityArr->count() > 0;
         }},
        onOpening(QStringLiteral("recommended products"), {QStringLiteral("apiMobile.Product.OffenBuy")},
                  texts(productRowTexts), pushes<CommodityViewController>(), recordsHeld<CommodityViewController>),
        onOpening(QStringLiteral("favourite categories"), {QStringLiteral("apiMobile.Product.GetCategoryCollection")},
                  texts({QStringLiteral("Name"), QStringLiteral("PID")}), pushes<CollectionDirectoryViewController>(),
                  recordsHeld<CollectionDirectoryViewController>),
    };
    // The modes each of these must meet in every run: the texts that once froze or trapped a screen.
    const QHash<QString, QStringList> everyRun{
        {QStringLiteral("notice detail"), {QStringLiteral("texts hold 1 MB of CJK")}},
        {QStringLiteral("message detail"), {QStringLiteral("texts hold a 1 MB word")}},
        {QStringLiteral("change password"), {QStringLiteral("refusal with a 1 MB message")}},
        {QStringLiteral("buy"), {QStringLiteral("texts hold 1 MB of CJK"), QStringLiteral("reset before the answer")}},
        {QStringLiteral("order recharge data"), {QStringLiteral("texts hold a million line breaks")}},
        {QStringLiteral("messages"), {QStringLiteral("texts hold 1 MB of CJK")}},
        {QStringLiteral("login"), {QStringLiteral("texts hold a 1 MB word")}},
        {QStringLiteral("automatic login"), {QStringLiteral("texts hold a 1 MB word")}},
    };
    // The purchase goes on only with a product and its page, and without a trade password.
    HostileStation::Shape product = texts(productTexts, QStringLiteral("Product"));
    product.fixedFields.insert(QStringLiteral("GameUrl"), QStringLiteral("GameBuy/GameTemplate.aspx"));
    HostileStation::Shape noTradePassword;
    noTradePassword.fixedFields.insert(QStringLiteral("IsTradePassword"), QStringLiteral("0"));
    const QHash<QString, HostileStation::Shape> purchase{
        {QStringLiteral("apiMobile.Product.GetProductBuyInfo"), product}, {kTradePasswordInfo, noTradePassword}};
    HostileStation::Shape subCategory = texts({QStringLiteral("CategoryName")});
    subCategory.fixedFields.insert(QStringLiteral("PID"), QStringLiteral("101"));
    subCategory.fixedFields.insert(QStringLiteral("IsCollect"), QStringLiteral("false"));
    HostileStation::Shape categoryPage = texts(productRowTexts);
    categoryPage.fixedFields.insert(QStringLiteral("PID"), QStringLiteral("20001"));
    HostileStation::Shape productInfo = texts(productTexts, QStringLiteral("Product"));
    productInfo.fixedFields.insert(QStringLiteral("IsCollect"), QStringLiteral("false"));
    for (Target& target : list) {
        target.everyRun = everyRun.value(target.name);
        if (target.name == QLatin1String("push period change") || target.name == QLatin1String("push switch-off"))
            target.askedAgain = {QStringLiteral("apiMobile.Customer.GetBaiduPushTime")};
        // A login with keys longer than any real one is none: they would go into every later query.
        if (target.name == QLatin1String("login") || target.name == QLatin1String("automatic login"))
            target.check = [](World& w) {
                const DataModel* model = DataModel::shareDataSource();
                const qsizetype id = model->CustomerID.value_or(QString()).size();
                const qsizetype key = model->SKStr.value_or(QString()).size();
                QStringList problems;
                if (id > LoginAnswer::kMaxKeyLength || key > LoginAnswer::kMaxKeyLength)
                    problems.append(QStringLiteral("a login with keys of %1 and %2 characters was taken")
                                        .arg(QString::number(id), QString::number(key)));
                for (const HostileStation::Arrival& arrival : w.station.arrivals()) {
                    if (arrival.requestLine.size() > 64 * 1024)
                        problems.append(QStringLiteral("%1 sent with a query of %2 bytes")
                                            .arg(arrival.methodName, QString::number(arrival.requestLine.size())));
                }
                return problems;
            };
        if (target.name == QLatin1String("buy") || target.name == QLatin1String("trade password asked before buying"))
            target.plain = purchase;
        // The top-up goes on without a trade password.
        if (target.name == QLatin1String("top-up"))
            target.plain = {{kTradePasswordInfo, noTradePassword}};
        // Any answer ends a logout, a refusal too: only a failed call keeps the customer logged in.
        target.readsStatus = target.name != QLatin1String("store lookup") && target.name != QLatin1String("logout");
        if (target.name == QLatin1String("phone lookup"))
            target.next = chooseFaceValueAndGoOn;
        // A product row to open, and a product to star.
        if (target.name == QLatin1String("product detail row"))
            target.plain = {{QStringLiteral("apiMobile.Product.GetProduct"), categoryPage}};
        if (target.name == QLatin1String("product star"))
            target.plain = {{QStringLiteral("apiMobile.Product.GetProductInfo"), productInfo}};
        // A sub-category to star.
        if (target.name == QLatin1String("category star"))
            target.plain = {{kGetCategory, subCategory}};
    }
    return list;
}

const QList<Target>& allTargets() {
    static const QList<Target> kTargets = targets();
    return kTargets;
}

bool noticeShown(Notice notice) {
    switch (notice) {
    case Notice::NetworkAlert:
        return alertShown(kNetworkAlert);
    case Notice::StationCheckAlert:
        return alertShown(QStringLiteral("该站点未开通手机服务"));
    case Notice::LookupText:
        return ScreenFixture::shownHudTexts().contains(QStringLiteral("网络请求失败,请检查网络!"));
    case Notice::OrderAlert:
        return alertShown(ScreenFixture::kOrderAlert) && !alertShown(kNetworkAlert);
    }
    return false;
}

// Every shown alert has its buttons fully in view, and the first of them closes it. Empty when all is well.
QStringList checkAndCloseAlerts() {
    QStringList problems;
    for (int guard = 0; guard < 20 && !AlertView::visibleAlerts().isEmpty(); ++guard) {
        AlertView* alert = AlertView::visibleAlerts().constLast();
        const QWidget* area = Window::keyWindow() ? Window::keyWindow()->alertLayer() : alert->parentWidget();
        const QList<QPushButton*> buttons = alert->findChildren<QPushButton*>();
        QPushButton* first = nullptr;
        for (QPushButton* button : buttons) {
            if (!button->objectName().startsWith(QLatin1String("alertButton")))
                continue;
            const QRect rect(button->mapTo(area, QPoint(0, 0)), button->size());
            if (!button->isVisible() || !area->rect().contains(rect) ||
                button->visibleRegion().boundingRect() != button->rect())
                problems.append(QStringLiteral("alert button \"%1\" out of reach").arg(button->text()));
            if (!first || button->objectName() == QLatin1String("alertButton0"))
                first = button;
        }
        if (!first) {
            problems.append(QStringLiteral("an alert without a button"));
            break;
        }
        first->click();
        if (AlertView::visibleAlerts().contains(alert)) {
            problems.append(QStringLiteral("an alert does not close"));
            break;
        }
        QTest::qWait(0);
    }
    return problems;
}

} // namespace

class TestHostileStation : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScreenFixture> m_f;
    std::unique_ptr<HostileStation> m_station;
    std::unique_ptr<FakeWebEngine> m_engine;
    // The longest figures of the run and their rows, for the closing line.
    struct Longest {
        qint64 ms = 0;
        QString row;
    };
    Longest m_longestCpu;
    Longest m_longestWall;

private Q_SLOTS:
    void initTestCase() {
        // Fonts and the first window load once per process: not a block of any row.
        ScreenFixture warm;
        warm.openWindow();
        auto* label = new QLabel(QString(2000, QChar(0x4e2d)), warm.window());
        label->setWordWrap(true);
        label->show();
        label->heightForWidth(290);
        QTest::qWait(0);
    }

    void init() {
        m_f = std::make_unique<ScreenFixture>();
        m_f->logIn();
        m_station = std::make_unique<HostileStation>();
        m_engine = std::make_unique<FakeWebEngine>();
        m_engine->setFunction(QStringLiteral("totalPrice"), QStringLiteral("97.00"));
        m_engine->setFunction(
            QStringLiteral("Confirmbuy"),
            QStringLiteral("{\"Status\":{\"Code\":\"success\",\"Msg\":\"\"},\"Data\":{\"BuyNum\":\"1\"}}"));
        DataModel::shareDataSource()->DomainName = m_station->host();
        qputenv("CARDCLIENT_DIRECTORY_HOST", m_station->host().toUtf8());
        qputenv("CARDCLIENT_STORE_LOOKUP_HOST", m_station->host().toUtf8());
    }

    void cleanup() {
        while (!AlertView::visibleAlerts().isEmpty())
            AlertView::visibleAlerts().constLast()->clickButtonAtIndex(0);
        m_f.reset();
        m_engine.reset();
        m_station.reset();
        qunsetenv("CARDCLIENT_DIRECTORY_HOST");
        qunsetenv("CARDCLIENT_STORE_LOOKUP_HOST");
        HttpClient::setTimeoutMs(0);
        HttpClient::setTimeoutRule(nullptr);
    }

    void cleanupTestCase() {
        qInfo("Longest GUI-thread work in one stand-still: %lld ms (%s); longest stand-still: %lld ms (%s)",
              m_longestCpu.ms, qPrintable(m_longestCpu.row), m_longestWall.ms, qPrintable(m_longestWall.row));
    }

    void hostile_data() {
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("mode");
        const QList<HostileStation::Mode>& modes = HostileStation::modes();
        const bool all = qEnvironmentVariableIntValue("CARDCLIENT_HOSTILE_ALL") == 1;
        const QStringList only = qEnvironmentVariable("CARDCLIENT_HOSTILE_MODES").split(u';', Qt::SkipEmptyParts);
        for (const QString& name : only) {
            if (std::none_of(modes.cbegin(), modes.cend(), [&](const auto& mode) { return mode.name == name; }))
                qFatal("no hostile mode named %s", qPrintable(name));
        }
        for (qsizetype t = 0; t < allTargets().size(); ++t) {
            const Target& target = allTargets().at(t);
            const QStringList everyRun = QStringList{kAlwaysMode, kTransportModes.at(t % kTransportModes.size()),
                                                     kAnswerModes.at(t % kAnswerModes.size())} +
                                         target.everyRun;
            for (const QString& name : everyRun) {
                if (std::none_of(modes.cbegin(), modes.cend(), [&](const auto& mode) { return mode.name == name; }))
                    qFatal("no hostile mode named %s", qPrintable(name));
            }
            for (qsizetype m = 0; m < modes.size(); ++m) {
                if (only.isEmpty() ? !all && !everyRun.contains(modes.at(m).name) : !only.contains(modes.at(m).name))
                    continue;
                const QString row = allTargets().at(t).name + QStringLiteral(" / ") + modes.at(m).name;
                QTest::newRow(qPrintable(row)) << int(t) << int(m);
            }
        }
    }

    void hostile() {
        QFETCH(int, target);
        QFETCH(int, mode);
        const Target& t = allTargets().at(target);
        const HostileStation::Mode& m = HostileStation::modes().at(mode);
        if (m.slow) {
            // Only the requests meant to stall end at the short time-out: the plain answers that lead to them do not.
            HttpClient::setTimeoutRule([station = m_station.get()](const QUrl& url) {
                return station->getsTheMode(url) ? kShortTimeoutMs : 0;
            });
        }
        m_station->setMode(&m, t.shape, t.hostile, t.plain);

        World world{*m_f, *m_station, *m_engine, t.hostile, {}, {}};
        StallWatchdog watchdog;
        t.open(world);
        t.act(world);
        const bool answered = world.waitForAnswers();
        if (t.after)
            t.after(world);
        QTest::qWait(0);

        QStringList problems;
        if (!answered)
            problems.append(QStringLiteral("the hostile request was never asked, or its answer never ended"));
        // What the answers made of the screen, before the user goes on.
        QSet<QByteArray> seen;
        for (const HostileStation::Arrival& arrival : m_station->arrivals()) {
            if (seen.contains(arrival.requestLine) && !t.askedAgain.contains(arrival.methodName))
                problems.append(QStringLiteral("%1 sent twice").arg(arrival.methodName));
            seen.insert(arrival.requestLine);
        }
        const bool notSuccess = m.outcome == HostileStation::Outcome::Failure ||
                                (m.outcome == HostileStation::Outcome::NotSuccess && t.readsStatus);
        if (notSuccess && t.succeeded(world))
            problems.append(QStringLiteral("shown as a success"));
        if (m.outcome == HostileStation::Outcome::Failure && !noticeShown(t.notice))
            problems.append(QStringLiteral("the failure was not told"));
        if (t.check)
            problems += t.check(world);
        problems += checkAndCloseAlerts();

        problems += goOn(world, t);
        const qint64 longestWork = watchdog.longestCpuMs();
        const qint64 longestStandStill = watchdog.longestMs();
        const QString row = QString::fromUtf8(QTest::currentDataTag());
        if (longestWork > m_longestCpu.ms)
            m_longestCpu = {longestWork, row};
        if (longestStandStill > m_longestWall.ms)
            m_longestWall = {longestStandStill, row};
        if (longestWork > kBlockBoundMs)
            problems.append(QStringLiteral("the GUI thread worked %1 ms while the event loop stood still (%2 ms on "
                                           "the wall clock)")
                                .arg(QString::number(longestWork), QString::number(longestStandStill)));
        if (m_station->strayConnections() > 0)
            problems.append(QStringLiteral("%1 connection(s) to another address").arg(m_station->strayConnections()));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    }
};

QTEST_MAIN(TestHostileStation)
#include "TestHostileStation.moc"
