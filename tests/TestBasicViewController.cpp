#include "BasicViewController.h"
#include "TabbarViewControllers/CatalogViewController.h"
#include "TabbarViewControllers/CommodityViewController.h"
#include "TabbarViewControllers/ConvenienceViewController.h"
#include "TabbarViewControllers/ForMeViewController.h"
#include "ViewControllers/AboutViewController.h"
#include "ViewControllers/AccountSecurityViewController.h"
#include "ViewControllers/AccountsViewController.h"
#include "ViewControllers/AddStationViewController.h"
#include "ViewControllers/ChangePasswordViewController.h"
#include "ViewControllers/CollectionDirectoryViewController.h"
#include "ViewControllers/CollectionGoodsViewController.h"
#include "ViewControllers/CommodityBuyViewController.h"
#include "ViewControllers/CommodityDetailedViewController.h"
#include "ViewControllers/CommodityListViewController.h"
#include "ViewControllers/FeedbackViewController.h"
#include "ViewControllers/GesturePwdViewController.h"
#include "ViewControllers/MessageViewController.h"
#include "ViewControllers/MoneyDetailViewController.h"
#include "ViewControllers/MyAccountViewController.h"
#include "ViewControllers/NewRegistrationViewController.h"
#include "ViewControllers/NewTradePasswordSetViewController.h"
#include "ViewControllers/NoticeDetailsViewController.h"
#include "ViewControllers/OrderDetailsViewController.h"
#include "ViewControllers/OrderRecordViewController.h"
#include "ViewControllers/PhoneRechargeEnterViewController.h"
#include "ViewControllers/PhoneRechargeViewController.h"
#include "ViewControllers/PushSettingViewController.h"
#include "ViewControllers/RechargeResultsViewController.h"
#include "ViewControllers/RegistrationViewController.h"
#include "ViewControllers/SearchViewController.h"
#include "ViewControllers/SettingViewController.h"
#include "ViewControllers/TradePasswordSetViewController.h"
#include "ViewControllers/TwoDirectoryViewController.h"
#include "DataModel/DataModel.h"
#include "Tools/NoDataView.h"
#include "Ui/AlertView.h"
#include "Ui/ElidedLabel.h"
#include "Ui/NavigationController.h"
#include "Ui/Window.h"
#include "Tools/PagedList.h"
#include "Ui/RefreshControl.h"
#include "Ui/TableView.h"
#include "Ui/TableViewCell.h"
#include "Ui/TableViewDataSource.h"
#include "Ui/TapRecognizer.h"
#include "support/ListScreenFixture.h"
#include "support/ScreenFixture.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>
#include <tuple>

using ScreenMaker = std::function<BasicViewController*()>;
Q_DECLARE_METATYPE(ScreenMaker)

namespace {
// A screen with a field and a button, as the account screens have.
class FormScreen : public BasicViewController {
public:
    QLineEdit* field = nullptr;
    QPushButton* button = nullptr;
    int loads = 0;
    QSize titleSizeAtLoad;

protected:
    void viewDidLoad() override {
        BasicViewController::viewDidLoad();
        ++loads;
        titleSizeAtLoad = NavTitle->size();
        NavTitle->setText(QStringLiteral("登录"));
        field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("TextF_1"));
        field->setGeometry(20, 20, 200, 30);
        button = new QPushButton(QStringLiteral("确定"), this);
        button->setObjectName(QStringLiteral("Btn_1"));
        button->setGeometry(20, 80, 200, 40);
    }
};

// A screen that records the taps its recognizer reports, and counts what its own filter is given of anything but the
// one field it installed itself on.
class WatchingScreen : public BasicViewController {
public:
    QPushButton* button = nullptr;
    QLineEdit* filtered = nullptr;
    QStringList taps;
    int foreignFilterEvents = 0;

protected:
    void viewDidLoad() override {
        BasicViewController::viewDidLoad();
        auto* recognizer = findChild<TapRecognizer*>(QString(), Qt::FindDirectChildrenOnly);
        connect(recognizer, &TapRecognizer::tapped, this,
                [this](QWidget* target) { taps.append(QStringLiteral("tap %1").arg(target->objectName())); });
        button = new QPushButton(QStringLiteral("确定"), this);
        button->setObjectName(QStringLiteral("Btn_1"));
        button->setGeometry(20, 20, 200, 40);
        filtered = new QLineEdit(this);
        filtered->setObjectName(QStringLiteral("TextF_1"));
        filtered->setGeometry(20, 70, 200, 30);
        filtered->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != filtered)
            ++foreignFilterEvents;
        return BasicViewController::eventFilter(watched, event);
    }
};
// Rows of plain text.
class TextRows : public TableViewDataSource {
public:
    int count = 0;
    int numberOfRowsInSection(TableView*, int) override { return count; }
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& indexPath) override {
        TableViewCell* cell = table->dequeueReusableCellWithIdentifier(QStringLiteral("row"));
        if (!cell)
            cell = new TableViewCell(QStringLiteral("row"));
        cell->textLabel()->setText(QString::number(indexPath.row));
        return cell;
    }
};

// A click at a point of the screen, given to whatever lies there as a user's click would be; the row of the list it
// selected, if any.
std::optional<IndexPath> clickRowAt(QWidget* screen, TableView* list, QPoint at) {
    QWidget* window = screen->window();
    const QPoint inWindow = screen->mapTo(window, at);
    QWidget* target = window->childAt(inWindow);
    if (!target)
        return std::nullopt;
    QSignalSpy selected(list, &TableView::rowSelected);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window, inWindow));
    if (selected.isEmpty())
        return std::nullopt;
    return selected.first().first().value<IndexPath>();
}

// Whether the screen's empty view shows anywhere in the area (screen coordinates): the screen is drawn otherwise
// there without it.
bool emptyViewShowsIn(BasicViewController* screen, const QRect& area) {
    if (!screen->noDataView->isVisible())
        return false;
    const QImage with = screen->grab(area).toImage();
    screen->noDataView->hide();
    const QImage without = screen->grab(area).toImage();
    screen->noDataView->show();
    return with != without;
}

// The area of the screen that the list's rows in view take up.
QRect rowsIn(QWidget* screen, TableView* list) {
    QRect rows;
    for (TableViewCell* cell : list->visibleCells())
        rows |= QRect(cell->mapTo(screen, QPoint()), cell->size()) & QRect(list->mapTo(screen, QPoint()), list->size());
    return rows;
}

using ScreenStart = std::function<void(BasicViewController*)>;
} // namespace

Q_DECLARE_METATYPE(ScreenStart)

class TestBasicViewController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void setUpInsideNavigation();
    void setUpWithoutNavigation();
    void emptyViewNeverCoversTheList_data();
    void emptyViewNeverCoversTheList();
    void emptyViewOverAPagedList_data();
    void emptyViewOverAPagedList();
    void emptyViewFollowsTheScreenUnlessMoved();
    void tapPutsKeyboardAway();
    void tapOnButtonTriggersItAndPutsKeyboardAway();
    void tapOnFieldKeepsItsFocus();
    void tapsReachOnlyTheInnermostScreen_data();
    void tapsReachOnlyTheInnermostScreen();
    void backButtonPopsOnlyWithTag999();
    void unreadCount_data();
    void unreadCount();
    void unreadCountTransportFailure();
    void unreadCountWithoutBlock();
    void unreadCountAfterLogout_data();
    void unreadCountAfterLogout();
    void everyScreensTitleIsShownWhole_data();
    void everyScreensTitleIsShownWhole();

private:
    FormScreen* showInNavigation();
    void focusField(FormScreen* screen);

    std::unique_ptr<ScreenFixture> m_f;
};

namespace {
struct BlockCall {
    qint64 count;
    QJsonValue value;
};

QJsonObject records(const QJsonObject& record) {
    return {{QStringLiteral("Data"), QJsonArray{record}}};
}
} // namespace

void TestBasicViewController::init() {
    m_f = std::make_unique<ScreenFixture>();
    m_f->logIn(QStringLiteral("12"), QStringLiteral("k3y"));
    QVERIFY(m_f->openWindow());
    QApplication::setActiveWindow(m_f->window());
    QVERIFY(QTest::qWaitForWindowActive(m_f->window()));
}

void TestBasicViewController::cleanup() {
    m_f.reset();
}

FormScreen* TestBasicViewController::showInNavigation() {
    auto* screen = new FormScreen;
    m_f->window()->setRootViewController(new NavigationController(screen));
    return screen;
}

void TestBasicViewController::focusField(FormScreen* screen) {
    screen->field->setFocus();
    QTRY_VERIFY(screen->field->hasFocus());
}

void TestBasicViewController::setUpInsideNavigation() {
    FormScreen* screen = showInNavigation();
    QTRY_VERIFY(screen->isVisible());
    QCOMPARE(screen->loads, 1);

    NavigationController* navigation = screen->navigationController();
    QVERIFY(navigation);
    QCOMPARE(navigation->barTintColor(), QColor(0x00, 0x7f, 0xd3));
    QCOMPARE(navigation->tintColor(), QColor(Qt::white));

    QLabel* title = screen->NavTitle;
    QVERIFY(title);
    QCOMPARE(screen->navigationItem().titleView.data(), title);
    // The bar places the label; as made it is 100 x 44.
    QCOMPARE(screen->titleSizeAtLoad, QSize(100, 44));
    QCOMPARE(title->alignment(), Qt::AlignCenter);
    QCOMPARE(title->font().pixelSize(), 18);
    QCOMPARE(title->palette().color(QPalette::WindowText), QColor(Qt::white));
    QCOMPARE(title->textFormat(), Qt::PlainText);
    QVERIFY(navigation->navigationBar()->isAncestorOf(title));
    QVERIFY(title->isVisible());
    QCOMPARE(title->text(), QStringLiteral("登录"));
    // A title too long for the bar ends in "…" within the room the bar has, as on the phone; a short one shows
    // whole.
    auto* elided = qobject_cast<ElidedLabel*>(title);
    QVERIFY(elided);
    QCOMPARE(elided->elidedText(), QStringLiteral("登录"));
    title->setText(QStringLiteral("中国移动全国通用充值卡一百元面值中国移动全国通用充值卡"));
    QTRY_VERIFY(title->width() > 100);
    QVERIFY(navigation->navigationBar()->rect().contains(title->geometry()));
    QVERIFY(elided->elidedText().endsWith(QChar(0x2026)));
    QVERIFY(title->fontMetrics().horizontalAdvance(elided->elidedText()) <= title->width());
    title->setText(QStringLiteral("登录"));
    QTRY_COMPARE(title->width(), 100);

    QCOMPARE(screen->palette().color(QPalette::Window), QColor(242, 242, 242));
    QVERIFY(screen->autoFillBackground());

    // 320 x 120, centred across, its centre 40 above the middle of the screen as finally laid out.
    NoDataView* noData = screen->noDataView;
    QVERIFY(noData);
    QVERIFY(noData->isHidden());
    QCOMPARE(noData->parentWidget(), screen);
    QCOMPARE(noData->size(), QSize(320, 120));
    QCOMPARE(screen->width(), 320);
    QCOMPARE(noData->x(), 0);
    QCOMPARE(noData->y() + 60, screen->height() / 2 - 40);
}

void TestBasicViewController::setUpWithoutNavigation() {
    auto* screen = new FormScreen;
    m_f->window()->setRootViewController(screen);
    QTRY_VERIFY(screen->isVisible());
    QVERIFY(!screen->navigationController());
    QCOMPARE(screen->palette().color(QPalette::Window), QColor(242, 242, 242));
    QVERIFY(screen->noDataView->isHidden());
    QCOMPARE(screen->noDataView->size(), QSize(320, 120));
    QCOMPARE(screen->noDataView->y() + 60, screen->height() / 2 - 40);
    // The title label is not lent to any bar, so it stays out of sight.
    QVERIFY(!screen->NavTitle->isVisible());

    focusField(screen);
    QTest::mouseClick(screen, Qt::LeftButton, {}, QPoint(160, 300));
    QVERIFY(!screen->field->hasFocus());
}

void TestBasicViewController::emptyViewNeverCoversTheList_data() {
    QTest::addColumn<QColor>("background");
    QTest::newRow("white list") << QColor(Qt::white);
    QTest::newRow("clear list") << QColor(Qt::transparent);
}

// The empty view shows on a list of the screen's (made after it, as list screens do), white or clear, where the list
// has no rows; rows that come while it stays shown are drawn over it, wherever they are scrolled, and a click where
// it lies reaches the row there.
void TestBasicViewController::emptyViewNeverCoversTheList() {
    QFETCH(QColor, background);
    FormScreen* screen = showInNavigation();
    QTRY_VERIFY(screen->isVisible());
    TextRows rows;
    auto* list = new TableView(screen);
    list->setBackgroundColor(background);
    list->setGeometry(screen->rect());
    list->setDataSource(&rows);
    list->show();
    screen->showNoDataView(true, QStringLiteral("抱歉,没有找到相关的数据!"));
    QVERIFY(screen->noDataView->isVisible());
    QCOMPARE(screen->noDataView->Lab_1->text(), QStringLiteral("抱歉,没有找到相关的数据!"));
    const QRect frame = screen->noDataView->geometry();
    QVERIFY(emptyViewShowsIn(screen, frame));

    // Rows come while it stays: over its picture, not its text.
    rows.count = 5;
    list->reloadData();
    QVERIFY(screen->noDataView->isVisible());
    const QRect rowsOverIt = rowsIn(screen, list) & frame;
    QVERIFY(!rowsOverIt.isEmpty());
    QVERIFY(!emptyViewShowsIn(screen, rowsOverIt));
    QVERIFY(emptyViewShowsIn(screen, frame.adjusted(0, rowsOverIt.height(), 0, 0)));

    // Rows all over it, scrolled.
    rows.count = 30;
    list->reloadData();
    list->setContentOffset(100);
    QVERIFY(rowsIn(screen, list).contains(frame));
    QVERIFY(!emptyViewShowsIn(screen, frame));
    const QPoint centre = frame.center();
    const std::optional<IndexPath> row = list->indexPathForRowAtPoint(list->viewport()->mapFrom(screen, centre));
    QVERIFY(row);
    QCOMPARE(clickRowAt(screen, list, centre), row);
    // Scrolled back to the top, the rows still cover it where they lie.
    list->setContentOffset(0);
    QVERIFY(!emptyViewShowsIn(screen, frame));
    screen->showNoDataView(false);
    QVERIFY(screen->noDataView->isHidden());
}

void TestBasicViewController::emptyViewOverAPagedList_data() {
    QTest::addColumn<ScreenMaker>("make");
    QTest::addColumn<ScreenStart>("start");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("member");
    const ScreenStart opened = [](BasicViewController*) {};
    QTest::newRow("category products") << ScreenMaker([] {
        auto* screen = new CommodityListViewController;
        screen->NavTitleStr = QStringLiteral("爱奇艺会员");
        screen->CategoryID = QStringLiteral("401");
        return screen;
    }) << opened << "apiMobile.Product.GetProduct"
                                       << "Data";
    QTest::newRow("order records") << ScreenMaker([] { return new OrderRecordViewController; }) << opened
                                   << "apiMobile.SaleOrder.OrderSearch"
                                   << "Record";
    QTest::newRow("fund movements") << ScreenMaker([] { return new MoneyDetailViewController; }) << opened
                                    << "apiMobile.SaleOrder.MoneyDetail"
                                    << "Data";
    QTest::newRow("message box") << ScreenMaker([] { return new MessageViewController; }) << opened
                                 << "apiMobile.Customer.ReceiveBox"
                                 << "Message";
    QTest::newRow("product search") << ScreenMaker([] { return new SearchViewController; })
                                    << ScreenStart([](BasicViewController* screen) {
                                           auto* search = static_cast<SearchViewController*>(screen);
                                           search->BtnAction(SearchViewController::kProductModeTag);
                                           search->searchBar->setText(QStringLiteral("会员"));
                                           search->searchBarSearchButtonClicked();
                                       })
                                    << "apiMobile.Product.SearchProduct"
                                    << "Data";
}

// Wherever the empty view meets a paged list: on an empty first page no "pull up for more" shows; a pull-up still
// loads, and the rows it brings take clicks where the empty view lies.
void TestBasicViewController::emptyViewOverAPagedList() {
    QFETCH(ScreenMaker, make);
    QFETCH(ScreenStart, start);
    QFETCH(QString, operation);
    QFETCH(QString, member);
    m_f.reset();
    ListScreenFixture f;
    f.logIn();
    f.servePages(operation, QString(), [member](const QString&, int page) {
        QJsonArray rows;
        for (int i = 0; page > 1 && i < 8; ++i) {
            const QString id = QStringLiteral("%1-%2").arg(page).arg(i);
            rows.append(QJsonObject{{QStringLiteral("PID"), id},
                                    {QStringLiteral("OrderID"), id},
                                    {QStringLiteral("ProductName"), id},
                                    {QStringLiteral("MessageTitle"), id},
                                    {QStringLiteral("BalanceTypeName"), id}});
        }
        return ListScreenFixture::rows(rows, member);
    });
    BasicViewController* screen = f.open(make());
    QVERIFY(screen);
    start(screen);
    QVERIFY(ScreenFixture::waitForRequests());
    QVERIFY(ScreenDriver::settle());
    auto* list = screen->findChild<TableView*>(QStringLiteral("tableView"));
    QVERIFY(list && list->footer());
    QTRY_VERIFY(screen->noDataView->isVisible());
    QTRY_VERIFY(!list->isHeaderRefreshing());
    QVERIFY(ScreenDriver::settle());
    QVERIFY(!list->viewport()->rect().intersects(list->footer()->geometry()));
    QVERIFY(list->footer()->visibleRegion().isEmpty());

    list->footerBeginRefreshing();
    QVERIFY(ScreenFixture::waitForRequests());
    QTRY_VERIFY(!list->isFooterRefreshing());
    QVERIFY(ScreenDriver::settle());
    QCOMPARE(list->numberOfRowsInSection(0), 8);
    // Where it stays shown (the search hides it), it is behind the rows: nothing of its picture or text shows
    // through them.
    const QRect rowsOverIt = rowsIn(screen, list) & screen->noDataView->geometry();
    QVERIFY(!rowsOverIt.isEmpty());
    QVERIFY(!emptyViewShowsIn(screen, rowsOverIt));
    const QPoint under(40, screen->noDataView->geometry().center().y());
    const std::optional<IndexPath> row = list->indexPathForRowAtPoint(list->viewport()->mapFrom(screen, under));
    QVERIFY(row);
    QCOMPARE(clickRowAt(screen, list, under), row);
}

void TestBasicViewController::emptyViewFollowsTheScreenUnlessMoved() {
    FormScreen screen;
    screen.loadViewIfNeeded();
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    screen.resize(300, 400);
    QCOMPARE(screen.noDataView->geometry(), QRect(0, 400 / 2 - 40 - 60, 300, 120));
    // Once the screen has placed it itself, it stays there.
    screen.noDataView->move(0, 10);
    screen.resize(320, 500);
    QCOMPARE(screen.noDataView->geometry(), QRect(0, 10, 300, 120));
}

void TestBasicViewController::tapPutsKeyboardAway() {
    FormScreen* screen = showInNavigation();
    QTRY_VERIFY(screen->isVisible());
    focusField(screen);

    // A drag is not a tap.
    QTest::mousePress(screen, Qt::LeftButton, {}, QPoint(160, 300));
    QTest::mouseMove(screen, QPoint(160, 200));
    QTest::mouseRelease(screen, Qt::LeftButton, {}, QPoint(160, 200));
    QVERIFY(screen->field->hasFocus());

    QTest::mouseClick(screen->noDataView, Qt::LeftButton);
    QVERIFY(!screen->field->hasFocus());
}

void TestBasicViewController::tapOnButtonTriggersItAndPutsKeyboardAway() {
    FormScreen* screen = showInNavigation();
    QTRY_VERIFY(screen->isVisible());
    // A button that never takes the focus, so only the tap can put the keyboard away.
    screen->button->setFocusPolicy(Qt::NoFocus);
    focusField(screen);
    QSignalSpy clicked(screen->button, &QPushButton::clicked);
    QTest::mouseClick(screen->button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    QVERIFY(!screen->field->hasFocus());
}

void TestBasicViewController::tapOnFieldKeepsItsFocus() {
    FormScreen* screen = showInNavigation();
    QTRY_VERIFY(screen->isVisible());
    QTest::mouseClick(screen->field, Qt::LeftButton);
    QTRY_VERIFY(screen->field->hasFocus());
    QTest::mouseClick(screen->field, Qt::LeftButton);
    QVERIFY(screen->field->hasFocus());
}

void TestBasicViewController::tapsReachOnlyTheInnermostScreen_data() {
    QTest::addColumn<QString>("tapped");
    QTest::addColumn<bool>("outerSees");
    QTest::addColumn<bool>("innerSees");
    QTest::newRow("the screen's own button") << "outer" << true << false;
    QTest::newRow("a button of a screen inside it") << "inner" << false << true;
    QTest::newRow("a button of a screen inside it not loaded yet") << "unloaded" << false << false;
    QTest::newRow("a window the screen holds") << "popup" << false << false;
    QTest::newRow("another window") << "other" << false << false;
}

void TestBasicViewController::tapsReachOnlyTheInnermostScreen() {
    QFETCH(QString, tapped);
    QFETCH(bool, outerSees);
    QFETCH(bool, innerSees);
    auto* outer = new WatchingScreen;
    m_f->window()->setRootViewController(outer);
    QTRY_VERIFY(outer->isVisible());
    auto* inner = new WatchingScreen;
    inner->setParent(outer);
    inner->setGeometry(0, 150, 320, 120);
    inner->loadViewIfNeeded();
    inner->show();
    auto* unloaded = new WatchingScreen;
    unloaded->setParent(outer);
    unloaded->setGeometry(0, 300, 320, 100);
    auto* unloadedButton = new QPushButton(QStringLiteral("确定"), unloaded);
    unloadedButton->setObjectName(QStringLiteral("Btn_1"));
    unloadedButton->setGeometry(20, 20, 200, 40);
    unloaded->show();
    auto* popup = new QWidget(outer, Qt::Window);
    auto* popupButton = new QPushButton(QStringLiteral("确定"), popup);
    popupButton->setObjectName(QStringLiteral("Btn_1"));
    QWidget other;
    auto* otherButton = new QPushButton(QStringLiteral("确定"), &other);
    otherButton->setObjectName(QStringLiteral("Btn_1"));
    popup->show();
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    QVERIFY(QTest::qWaitForWindowExposed(&other));

    const QHash<QString, QPushButton*> buttons{{"outer", outer->button},
                                               {"inner", inner->button},
                                               {"unloaded", unloadedButton},
                                               {"popup", popupButton},
                                               {"other", otherButton}};
    QSignalSpy clicked(buttons.value(tapped), &QPushButton::clicked);
    QTest::mouseClick(buttons.value(tapped), Qt::LeftButton);
    // The button takes the tap as ever.
    QCOMPARE(clicked.count(), 1);
    const QStringList tap{QStringLiteral("tap Btn_1")};
    QCOMPARE(outer->taps, outerSees ? tap : QStringList());
    QCOMPARE(inner->taps, innerSees ? tap : QStringList());
    QVERIFY(unloaded->taps.isEmpty());
    // A screen's own filter is given the events of what it installed it on, and nothing of the rest.
    QVERIFY(outer->filtered->isVisible());
    QCOMPARE(outer->foreignFilterEvents, 0);
    QCOMPARE(inner->foreignFilterEvents, 0);
}

void TestBasicViewController::backButtonPopsOnlyWithTag999() {
    FormScreen* root = showInNavigation();
    QTRY_VERIFY(root->isVisible());
    QPointer<FormScreen> pushed = new FormScreen;
    root->navigationController()->pushViewController(pushed, false);
    QTRY_VERIFY(pushed->isVisible());
    pushed->BackBtnAction(998);
    QCOMPARE(root->navigationController()->viewControllers().size(), 2);
    pushed->BackBtnAction(999);
    QTRY_COMPARE(root->navigationController()->viewControllers().size(), 1);
    QTRY_VERIFY(!pushed);
    // The root has nothing to pop to.
    root->BackBtnAction(999);
    QCOMPARE(root->navigationController()->viewControllers().size(), 1);
}

void TestBasicViewController::unreadCount_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QJsonObject>("payload");
    QTest::addColumn<QList<int>>("badges");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QJsonValue>("value");
    QTest::newRow("success, count as text") << "success" << records({{"MessageCount", "5"}}) << QList<int>{5}
                                            << qint64(5) << QJsonValue(QStringLiteral("5"));
    QTest::newRow("success, count as number")
        << "success" << records({{"MessageCount", 7}}) << QList<int>{7} << qint64(7) << QJsonValue(7);
    QTest::newRow("success, count as true")
        << "success" << records({{"MessageCount", true}}) << QList<int>{1} << qint64(1) << QJsonValue(true);
    // A refusal leaves the badge alone but still hands the count over.
    QTest::newRow("refused") << "fail" << records({{"MessageCount", 3}}) << QList<int>{} << qint64(3) << QJsonValue(3);
    QTest::newRow("success without record") << "success" << QJsonObject{{"Data", QJsonArray()}} << QList<int>{0}
                                            << qint64(0) << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("success, record without count")
        << "success" << records({{"Other", 1}}) << QList<int>{0} << qint64(0) << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("count not a number") << "success" << records({{"MessageCount", QJsonArray{1}}}) << QList<int>{0}
                                        << qint64(0) << QJsonValue(QJsonArray{1});
}

void TestBasicViewController::unreadCount() {
    QFETCH(QString, code);
    QFETCH(QJsonObject, payload);
    QFETCH(QList<int>, badges);
    QFETCH(qint64, count);
    QFETCH(QJsonValue, value);
    m_f->station().enqueue(FakeStation::Reply::envelope(code, QStringLiteral("msg"), payload));
    FormScreen* screen = showInNavigation();
    QTRY_VERIFY(screen->isVisible());

    QList<BlockCall> calls;
    screen->UpLoadBadgeNumberAndBlock([&calls](qint64 c, const QJsonValue& v) { calls.append({c, v}); });
    QTRY_COMPARE(calls.size(), 1);
    QCOMPARE(calls.first().count, count);
    QCOMPARE(calls.first().value, value);
    QCOMPARE(m_f->services().iconBadge().history, badges);
    QVERIFY(AlertView::visibleAlerts().isEmpty());

    const FakeStation::Received request = m_f->station().lastRequest();
    QCOMPARE(request.methodName, QStringLiteral("apiMobile.Customer.GetMessageUnreadCount"));
    QCOMPARE(request.value(QStringLiteral("CustomerID")), QStringLiteral("12"));
    QVERIFY(request.signatureValid);
}

void TestBasicViewController::unreadCountTransportFailure() {
    m_f->services().iconBadge().setBadgeNumber(4);
    m_f->station().enqueue(FakeStation::Reply::raw("oops", "text/html", 500));
    FormScreen* screen = showInNavigation();
    QTRY_VERIFY(screen->isVisible());
    int calls = 0;
    screen->UpLoadBadgeNumberAndBlock([&calls](qint64, const QJsonValue&) { ++calls; });
    // The request client's network alert is all the user sees; the badge keeps its value.
    QTRY_COMPARE(AlertView::visibleAlerts().size(), 1);
    QCOMPARE(AlertView::visibleAlerts().first()->message(), QStringLiteral("当前网络环境不稳定，请稍后再试!"));
    QCOMPARE(calls, 0);
    QCOMPARE(m_f->services().iconBadge().badgeNumber(), 4);
}

void TestBasicViewController::unreadCountWithoutBlock() {
    m_f->station().enqueue(FakeStation::Reply::envelope(QStringLiteral("success"), {}, records({{"MessageCount", 2}})));
    FormScreen* screen = showInNavigation();
    QTRY_VERIFY(screen->isVisible());
    screen->UpLoadBadgeNumberAndBlock();
    QTRY_COMPARE(m_f->services().iconBadge().badgeNumber(), 2);
}

void TestBasicViewController::unreadCountAfterLogout_data() {
    QTest::addColumn<bool>("otherLogin"); // someone else logged in before the answer came
    QTest::newRow("logged out") << false;
    QTest::newRow("another customer") << true;
}

// A count that arrives once its customer has logged out does not put their number back on the badge.
void TestBasicViewController::unreadCountAfterLogout() {
    QFETCH(bool, otherLogin);
    m_f->station().enqueue(
        FakeStation::Reply::envelope(QStringLiteral("success"), {}, records({{"MessageCount", 6}})).held());
    FormScreen* screen = showInNavigation();
    QTRY_VERIFY(screen->isVisible());
    QList<qint64> counts;
    screen->UpLoadBadgeNumberAndBlock([&counts](qint64 count, const QJsonValue&) { counts.append(count); });
    DataModel::shareDataSource()->logOut();
    if (otherLogin)
        m_f->logIn(QStringLiteral("13"), QStringLiteral("k3y"));
    QVERIFY(m_f->station().waitForHeld());
    m_f->station().release();
    QTRY_COMPARE(counts, QList<qint64>{6});
    QCOMPARE(m_f->services().iconBadge().history, QList<int>());
}

namespace {
template <typename T> ScreenMaker plain() {
    return [] { return new T; };
}
} // namespace

void TestBasicViewController::everyScreensTitleIsShownWhole_data() {
    QTest::addColumn<QSize>("screenSize");
    QTest::addColumn<ScreenMaker>("make");
    QTest::addColumn<QString>("title");
    const QList<std::tuple<QString, ScreenMaker>> screens{
        {QStringLiteral("首 页"), plain<ConvenienceViewController>()},
        {QStringLiteral("目 录"), plain<CatalogViewController>()},
        {QStringLiteral("推荐商品"), plain<CommodityViewController>()},
        {QStringLiteral("我 的"), plain<ForMeViewController>()},
        {QStringLiteral("关于"), plain<AboutViewController>()},
        {QStringLiteral("账户安全"), plain<AccountSecurityViewController>()},
        {QStringLiteral("账户资金"), plain<AccountsViewController>()},
        {QStringLiteral("添加主站"), plain<AddStationViewController>()},
        {QStringLiteral("修改登录密码"), plain<ChangePasswordViewController>()},
        {QStringLiteral("收藏目录"), plain<CollectionDirectoryViewController>()},
        {QStringLiteral("收藏商品"), plain<CollectionGoodsViewController>()},
        {QStringLiteral("商品购买"), plain<CommodityBuyViewController>()},
        {QStringLiteral("商品明细"), plain<CommodityDetailedViewController>()},
        {QStringLiteral("意见反馈"), plain<FeedbackViewController>()},
        {QStringLiteral("手势密码设置"), plain<GesturePwdViewController>()},
        {QStringLiteral("消息"), plain<MessageViewController>()},
        {QStringLiteral("资金明细"), plain<MoneyDetailViewController>()},
        {QStringLiteral("账户资料"), plain<MyAccountViewController>()},
        {QStringLiteral("用户注册"), plain<NewRegistrationViewController>()},
        {QStringLiteral("交易密码设置"), plain<NewTradePasswordSetViewController>()},
        {QStringLiteral("订单明细"), plain<OrderDetailsViewController>()},
        {QStringLiteral("订单记录"), plain<OrderRecordViewController>()},
        {QStringLiteral("确认订单"), plain<PhoneRechargeEnterViewController>()},
        {QStringLiteral("手机充值"), plain<PhoneRechargeViewController>()},
        {QStringLiteral("推送设置"), plain<PushSettingViewController>()},
        {QStringLiteral("充值结果"), plain<RechargeResultsViewController>()},
        {QStringLiteral("手机注册"), plain<RegistrationViewController>()},
        {QStringLiteral("设置"), plain<SettingViewController>()},
        {QStringLiteral("交易密码设置"), plain<TradePasswordSetViewController>()},
        {QStringLiteral("公告详情"),
         [] {
             auto* screen = new NoticeDetailsViewController;
             screen->NavTitleText = QStringLiteral("公告详情");
             return screen;
         }},
        {QStringLiteral("QQ币专区"),
         [] {
             auto* screen = new CommodityListViewController;
             screen->NavTitleStr = QStringLiteral("QQ币专区");
             return screen;
         }},
        {QStringLiteral("网络游戏"),
         [] {
             auto* screen = new TwoDirectoryViewController;
             screen->NavTitleStr = QStringLiteral("网络游戏");
             return screen;
         }},
    };
    for (const QSize& size : {QSize(320, 568), QSize(320, 480)}) {
        for (const auto& [title, make] : screens) {
            QTest::addRow("%s %dx%d", qPrintable(title), size.width(), size.height()) << size << make << title;
        }
    }
}

// Every screen's title fits between the back button and the bar's items on both phones, not ending in "…".
void TestBasicViewController::everyScreensTitleIsShownWhole() {
    QFETCH(QSize, screenSize);
    QFETCH(ScreenMaker, make);
    QFETCH(QString, title);
    QVERIFY(m_f->openWindow(screenSize));
    BasicViewController* screen = m_f->push(make());
    QCOMPARE(screen->NavTitle->text(), title);
    auto* label = qobject_cast<ElidedLabel*>(screen->NavTitle);
    QVERIFY(label);
    QTRY_COMPARE(label->elidedText(), title);
    QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(title));
    QVERIFY(label->width() >= 100);

    QWidget* bar = m_f->navigation()->navigationBar();
    QVERIFY(label->isVisible() && label->parentWidget() == bar);
    QVERIFY(bar->rect().contains(label->geometry()));
    // Clear of every other item in the bar: the back button and the screen's own.
    for (QWidget* item : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (item != label && item->isVisible())
            QVERIFY2(!item->geometry().intersects(label->geometry()), qPrintable(item->objectName()));
    }
}

QTEST_MAIN(TestBasicViewController)
#include "TestBasicViewController.moc"
