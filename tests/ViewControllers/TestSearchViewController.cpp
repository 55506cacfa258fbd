#include "ViewControllers/SearchViewController.h"

#include "Cells/CatalogViewCell.h"
#include "Lists/CategoryList.h"
#include "Cells/CommodityViewCell.h"
#include "Lists/ProductRowList.h"
#include "Tools/CustomLoading.h"
#include "Tools/NoDataView.h"
#include "Tools/PagedList.h"
#include "Tools/Theme.h"
#include "Ui/AlertView.h"
#include "Ui/NavigationController.h"
#include "Ui/SelectableButton.h"
#include "Ui/TableView.h"
#include "support/AlertDriver.h"
#include "support/ScreenFixture.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <memory>

namespace {
const QString kSearchCategory = QStringLiteral("apiMobile.Product.SearchCategory");
const QString kSearchProduct = QStringLiteral("apiMobile.Product.SearchProduct");

// Categories named after the keyword: "<keyword>-c0", ...
FakeStation::Reply categoriesFor(const QString& keyword, int count) {
    QJsonArray data;
    for (int i = 0; i < count; ++i)
        data.append(QJsonObject{{QStringLiteral("PID"), QStringLiteral("%1-c%2").arg(keyword).arg(i)},
                                {QStringLiteral("CategoryName"), QStringLiteral("%1-c%2").arg(keyword).arg(i)},
                                {QStringLiteral("IsCollect"), QStringLiteral("false")}});
    return FakeStation::Reply::envelope(QStringLiteral("success"), QString(), {{QStringLiteral("Data"), data}});
}

// Products named after the keyword and the page: "<keyword>-p2-0", ...
FakeStation::Reply productsFor(const QString& keyword, const QString& page, int count) {
    QJsonArray data;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("%1-p%2-%3").arg(keyword, page).arg(i);
        data.append(QJsonObject{{QStringLiteral("PID"), name},
                                {QStringLiteral("ProductName"), name},
                                {QStringLiteral("SalePrice"), QStringLiteral("9.80")},
                                {QStringLiteral("Parvalue"), QStringLiteral("10")},
                                {QStringLiteral("btnBuy"), QStringLiteral("购买")}});
    }
    return FakeStation::Reply::envelope(QStringLiteral("success"), QString(), {{QStringLiteral("Data"), data}});
}
} // namespace

// The search: its state table (modes, search key, empty keyword, the isSearch rule), only the newest search
// counting, the keyword of a pull-up, keywords reaching the station unchanged, and the callbacks after dismissal.
class TestSearchViewController : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScreenFixture> m_f;
    // Keywords whose answers the station holds (tagged with the keyword); refusals by operation; counts of records
    // per answer.
    QSet<QString> m_held;
    QHash<QString, FakeStation::Reply> m_override;
    int m_count = 2;

    SearchViewController* open(const QSize& screenSize = QSize(320, 568)) {
        m_f->station().setResponder([this](const FakeStation::Received& request) {
            if (m_override.contains(request.methodName))
                return m_override.value(request.methodName);
            const QString keyword = request.value(QStringLiteral("KeyWord")).value_or(QStringLiteral("<absent>"));
            FakeStation::Reply reply = FakeStation::Reply::envelope();
            if (request.methodName == kSearchCategory)
                reply = categoriesFor(keyword, m_count);
            else if (request.methodName == kSearchProduct)
                reply = productsFor(keyword, request.value(QStringLiteral("PageIndex")).value_or(QString()), m_count);
            return m_held.contains(keyword) ? reply.held(keyword) : reply;
        });
        if (!m_f->openWindow(screenSize))
            return nullptr;
        SearchViewController* search = SearchViewController::presentFrom(m_f->hub());
        if (!search || !ScreenDriver::settle())
            return nullptr;
        return search;
    }

    // What was sent, as "Category:<keyword>" and "Product:<page>:<keyword>".
    QStringList sent() const {
        QStringList list;
        for (const FakeStation::Received& request : m_f->station().requests()) {
            const QString keyword = request.value(QStringLiteral("KeyWord")).value_or(QStringLiteral("<absent>"));
            if (request.methodName == kSearchCategory)
                list.append(QStringLiteral("Category:") + keyword);
            else if (request.methodName == kSearchProduct)
                list.append(QStringLiteral("Product:%1:%2")
                                .arg(request.value(QStringLiteral("PageIndex")).value_or(QString()), keyword));
        }
        return list;
    }

    // The names the table shows, in row order ("D" for a detail row).
    static QStringList shown(SearchViewController* search) {
        QStringList names;
        if (search->isCategoryMode()) {
            for (const QJsonObject& record : search->CatalogArr->records())
                names.append(record.value(QStringLiteral("CategoryName")).toString());
        } else {
            for (const QJsonObject& record : search->CommodityArr->records())
                names.append(record.value(QStringLiteral("Cell")).toString() == ProductRowList::kMainCell
                                 ? record.value(QStringLiteral("ProductName")).toString()
                                 : QStringLiteral("D"));
        }
        [&] { QCOMPARE(search->tableView->numberOfRowsInSection(0), int(names.size())); }();
        return names;
    }

    static bool emptyViewShown(SearchViewController* search) { return search->noDataView->isVisibleTo(search); }

    static bool settled(SearchViewController* search) {
        return ScreenFixture::waitForRequests() && QTest::qWaitFor([search] {
                   return !search->tableView->isHeaderRefreshing() && !search->tableView->isFooterRefreshing();
               }) &&
               ScreenDriver::settle();
    }

    static void type(SearchViewController* search, const QString& text, bool searchKey = true) {
        search->searchBar->setText(text);
        if (searchKey)
            QTest::keyClick(search->searchBar, Qt::Key_Return);
    }

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<ScreenFixture>();
        m_f->logIn();
        m_held.clear();
        m_override.clear();
        m_count = 2;
    }
    void cleanup() { m_f.reset(); }

    void setUpAndFrame_data() {
        QTest::addColumn<QSize>("screenSize");
        QTest::addColumn<int>("height");
        QTest::newRow("tall phone") << QSize(320, 568) << 460;
        QTest::newRow("short phone") << QSize(320, 480) << 372;
        QTest::newRow("taller screen") << QSize(320, 600) << 460;
    }

    void setUpAndFrame() {
        QFETCH(QSize, screenSize);
        QFETCH(int, height);
        SearchViewController* search = open(screenSize);
        QVERIFY(search);
        QCOMPARE(search->tableView->geometry(), QRect(0, 44, screenSize.width(), height));
        // Categories first, no pull views, nothing asked, the keyboard up.
        QVERIFY(search->isCategoryMode());
        QVERIFY(!search->tableView->header() && !search->tableView->footer());
        QCOMPARE(search->PageNum(), 0);
        QVERIFY(!search->isSearch);
        QVERIFY(m_f->station().requests().isEmpty());
        QVERIFY(search->searchBar->isVisible());
        QTRY_VERIFY(search->searchBar->hasFocus());
        QCOMPARE(search->searchBar->width(), 240);
        QCOMPARE(Theme::tagOf(search->Btn_1), 11);
        QCOMPARE(Theme::tagOf(search->Btn_2), 12);
        QCOMPARE(Theme::tagOf(search->cancelButton), 10);
        QVERIFY(!emptyViewShown(search));
    }

    // Tags tapped in order, with the field's text, and what went to the station.
    void modeSwitches_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("taps");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("categoryMode");
        QTest::newRow("categories again") << QStringLiteral("卡") << QList<int>{11} << QStringList() << true;
        QTest::newRow("to products") << QStringLiteral("卡") << QList<int>{12} << QStringList{"Product:1:卡"} << false;
        QTest::newRow("products twice") << QStringLiteral("卡") << QList<int>{12, 12} << QStringList{"Product:1:卡"}
                                        << false;
        QTest::newRow("and back") << QStringLiteral("卡") << QList<int>{12, 11}
                                  << QStringList{"Product:1:卡", "Category:卡"} << true;
        QTest::newRow("empty field") << QString() << QList<int>{12, 11, 12} << QStringList() << false;
        QTest::newRow("unknown tag") << QStringLiteral("卡") << QList<int>{13, 0} << QStringList() << true;
    }

    void modeSwitches() {
        QFETCH(QString, text);
        QFETCH(QList<int>, taps);
        QFETCH(QStringList, expected);
        QFETCH(bool, categoryMode);
        SearchViewController* search = open();
        QVERIFY(search);
        type(search, text, false);
        for (int tag : taps) {
            if (tag == 11 || tag == 12)
                QTest::mouseClick(tag == 11 ? search->Btn_1 : search->Btn_2, Qt::LeftButton);
            else
                search->BtnAction(tag);
            QVERIFY(settled(search));
        }
        QCOMPARE(sent(), expected);
        QCOMPARE(search->isCategoryMode(), categoryMode);
        QCOMPARE(search->Btn_2->property("chosen").toBool(), !categoryMode);
        // Pull views belong to the product mode.
        QCOMPARE(search->tableView->header() != nullptr, !categoryMode);
        QCOMPARE(search->tableView->footer() != nullptr, !categoryMode);
        // A switch never makes a search of the search key.
        QVERIFY(!search->isSearch);
        QVERIFY(!emptyViewShown(search));
        QCOMPARE(search->PageNum(), expected.value(0).startsWith(QStringLiteral("Product")) ? 1 : 0);
        QVERIFY(m_f->navigation()->presentedViewController());
    }

    // The search key: isSearch on, the keyboard away, the lists emptied and the mode's search, also for an empty
    // field. Before it, an empty answer shows no empty view; from then on every empty list does, once the station
    // has answered.
    void searchKeyAndTheEmptyView() {
        SearchViewController* search = open();
        QVERIFY(search);
        m_count = 0;
        type(search, QStringLiteral("无"), false);
        QTest::mouseClick(search->Btn_2, Qt::LeftButton); // a search of the switch, answered with nothing
        QVERIFY(settled(search));
        QCOMPARE(shown(search), QStringList());
        QVERIFY(!emptyViewShown(search));
        QTest::mouseClick(search->Btn_1, Qt::LeftButton);
        QVERIFY(settled(search));
        QVERIFY(!emptyViewShown(search));

        m_count = 2;
        m_held.insert(QString());
        search->searchBar->setFocus(); // the mode buttons took it
        QTRY_VERIFY(search->searchBar->hasFocus());
        type(search, QString());
        QVERIFY(search->isSearch);
        QVERIFY(!search->searchBar->hasFocus());
        QVERIFY(!emptyViewShown(search)); // on its way: nothing is known yet
        QVERIFY(m_f->station().waitForHeld());
        QVERIFY(!emptyViewShown(search));
        m_held.clear();
        m_f->station().release();
        QVERIFY(settled(search));
        QCOMPARE(shown(search), (QStringList{"-c0", "-c1"}));
        QVERIFY(!emptyViewShown(search));
        // The empty keyword went, as an empty value.
        QCOMPARE(sent().last(), QStringLiteral("Category:"));
        QVERIFY(m_f->station().lastRequest().rawQuery.contains("KeyWord=&"));
        QVERIFY(m_f->station().lastRequest().signatureValid);

        // A switch with an empty field empties the list and asks nothing: the empty view at once.
        QTest::mouseClick(search->Btn_2, Qt::LeftButton);
        QVERIFY(settled(search));
        QVERIFY(emptyViewShown(search));
        QCOMPARE(search->noDataView->Lab_1->text(), QStringLiteral("抱歉,没有找到相关的数据!"));
        QCOMPARE(search->noDataView->imageName(), QStringLiteral("NoDataViewImage_2"));
        QCOMPARE(shown(search), QStringList());
        QCOMPARE(sent().size(), 3);

        // The search key in product mode: page 1, through the pull-down header.
        type(search, QStringLiteral("卡"));
        QVERIFY(settled(search));
        QCOMPARE(sent().last(), QStringLiteral("Product:1:卡"));
        QCOMPARE(shown(search), (QStringList{"卡-p1-0", "卡-p1-1"}));
        QVERIFY(!emptyViewShown(search));
        QVERIFY(!CustomLoading::Loading());
    }

    // After a search that found nothing, the next one: no empty view while it is on its way, whatever the view
    // showed before; then the view tells what the station answered, and nothing for an answer that never came.
    void emptyViewOnlyAfterAnAnswer_data() {
        QTest::addColumn<bool>("products");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<bool>("emptyShown");
        for (bool products : {false, true}) {
            const char* mode = products ? "products" : "categories";
            QTest::addRow("%s, rows", mode) << products << "rows" << false;
            QTest::addRow("%s, no rows", mode) << products << "none" << true;
            QTest::addRow("%s, refused", mode) << products << "refused" << true;
            QTest::addRow("%s, no answer", mode) << products << "lost" << false;
        }
    }

    void emptyViewOnlyAfterAnAnswer() {
        QFETCH(bool, products);
        QFETCH(QString, outcome);
        QFETCH(bool, emptyShown);
        SearchViewController* search = open();
        QVERIFY(search);
        if (products) {
            QTest::mouseClick(search->Btn_2, Qt::LeftButton);
            QVERIFY(settled(search));
        }
        m_count = 0;
        type(search, QStringLiteral("无"));
        QVERIFY(settled(search));
        QVERIFY(emptyViewShown(search));

        m_count = outcome == QLatin1String("rows") ? 2 : 0;
        m_held.insert(QStringLiteral("卡"));
        const QString method = products ? kSearchProduct : kSearchCategory;
        if (outcome == QLatin1String("refused"))
            m_override.insert(method,
                              FakeStation::Reply::envelope(QStringLiteral("fail"), QStringLiteral("无结果")).held());
        else if (outcome == QLatin1String("lost"))
            m_override.insert(method, FakeStation::Reply::dropped().held());
        type(search, QStringLiteral("卡"));
        QVERIFY(!emptyViewShown(search));
        QVERIFY(ScreenDriver::settle());
        QCOMPARE(ScreenFixture::requestsInFlight(), 1);
        QVERIFY(m_f->station().waitForHeld());
        QVERIFY(!emptyViewShown(search));
        m_f->station().release();
        QVERIFY(settled(search));
        QCOMPARE(shown(search).size(), qsizetype(m_count));
        QCOMPARE(emptyViewShown(search), emptyShown);
        // The search's own answer shows no alert; only a lost one brings the network alert.
        QCOMPARE(AlertDriver::visibleCount(), outcome == QLatin1String("lost") ? 1 : 0);
    }

    // A newer search drops the answers of the older ones: a new keyword, a mode switch.
    void onlyTheNewestSearchCounts() {
        SearchViewController* search = open();
        QVERIFY(search);
        m_held.insert(QStringLiteral("旧"));
        type(search, QStringLiteral("旧"));
        type(search, QStringLiteral("新"));
        QVERIFY(m_f->station().waitForHeld(QStringLiteral("旧")));
        QTRY_COMPARE(shown(search), (QStringList{"新-c0", "新-c1"}));
        m_f->station().release(QStringLiteral("旧")); // the older answer comes last
        QVERIFY(settled(search));
        QCOMPARE(sent(), (QStringList{"Category:旧", "Category:新"}));
        QCOMPARE(shown(search), (QStringList{"新-c0", "新-c1"}));

        // Products on their way when the user goes back to categories.
        m_held.insert(QStringLiteral("慢"));
        type(search, QStringLiteral("慢"), false);
        QTest::mouseClick(search->Btn_2, Qt::LeftButton);
        QVERIFY(m_f->station().waitForHeld(QStringLiteral("慢")));
        m_held.clear();
        QTest::mouseClick(search->Btn_1, Qt::LeftButton);
        QTRY_COMPARE(shown(search), (QStringList{"慢-c0", "慢-c1"}));
        m_f->station().release(QStringLiteral("慢"));
        QVERIFY(settled(search));
        QCOMPARE(sent().mid(2), (QStringList{"Product:1:慢", "Category:慢"}));
        QCOMPARE(shown(search), (QStringList{"慢-c0", "慢-c1"}));
        QCOMPARE(search->CommodityArr->count(), 0);

        // Categories on their way when the user switches to products.
        m_held.insert(QStringLiteral("慢"));
        type(search, QStringLiteral("慢"));
        QVERIFY(m_f->station().waitForHeld(QStringLiteral("慢")));
        m_held.clear();
        QTest::mouseClick(search->Btn_2, Qt::LeftButton);
        QTRY_COMPARE(shown(search), (QStringList{"慢-p1-0", "慢-p1-1"}));
        m_f->station().release(QStringLiteral("慢"));
        QVERIFY(settled(search));
        QCOMPARE(shown(search), (QStringList{"慢-p1-0", "慢-p1-1"}));
        QCOMPARE(search->CatalogArr->count(), 0);
    }

    // A pull-up follows the keyword that was searched; a pull-down takes the field's text now.
    void keywordOfThePulls() {
        SearchViewController* search = open();
        QVERIFY(search);
        QTest::mouseClick(search->Btn_2, Qt::LeftButton);
        type(search, QStringLiteral("卡"));
        QVERIFY(settled(search));
        search->searchBar->setText(QStringLiteral("币"));
        search->tableView->footerBeginRefreshing();
        QVERIFY(settled(search));
        QCOMPARE(sent().last(), QStringLiteral("Product:2:卡"));
        QCOMPARE(search->PageNum(), 2);
        QCOMPARE(shown(search), (QStringList{"卡-p1-0", "卡-p1-1", "卡-p2-0", "卡-p2-1"}));

        // A refused pull-up shows nothing and keeps the list; the next one asks for that page again.
        m_override.insert(kSearchProduct, FakeStation::Reply::envelope(QStringLiteral("fail"), QStringLiteral("忙")));
        search->tableView->footerBeginRefreshing();
        QVERIFY(settled(search));
        QCOMPARE(AlertDriver::visibleCount(), 0);
        QCOMPARE(shown(search).size(), 4);
        m_override.clear();
        search->tableView->footerBeginRefreshing();
        QVERIFY(settled(search));
        QCOMPARE(sent().mid(2), (QStringList{"Product:3:卡", "Product:3:卡"}));

        search->tableView->headerBeginRefreshing();
        QVERIFY(settled(search));
        QCOMPARE(sent().last(), QStringLiteral("Product:1:币"));
        QCOMPARE(search->PageNum(), 1);
        QCOMPARE(shown(search), (QStringList{"币-p1-0", "币-p1-1"}));
        search->tableView->footerBeginRefreshing();
        QVERIFY(settled(search));
        QCOMPARE(sent().last(), QStringLiteral("Product:2:币"));
    }

    void keywordReachesTheStationUnchanged_data() {
        QTest::addColumn<QString>("keyword");
        QTest::newRow("blanks") << QStringLiteral(" 魔兽 世界 ");
        QTest::newRow("ampersand and equals") << QStringLiteral("Q&A=1&CustomerID=2");
        QTest::newRow("percent") << QStringLiteral("100% %41%zz");
        QTest::newRow("plus, hash, question mark") << QStringLiteral("a+b #c?d");
        QTest::newRow("Chinese") << QStringLiteral("骏网一卡通");
        QTest::newRow("markup") << QStringLiteral("<script>alert(1)</script>");
    }

    void keywordReachesTheStationUnchanged() {
        QFETCH(QString, keyword);
        SearchViewController* search = open();
        QVERIFY(search);
        type(search, keyword);
        QVERIFY(settled(search));
        QTest::mouseClick(search->Btn_2, Qt::LeftButton);
        QVERIFY(settled(search));
        QCOMPARE(sent(), (QStringList{QStringLiteral("Category:") + keyword, QStringLiteral("Product:1:") + keyword}));
        for (const FakeStation::Received& request : m_f->station().requests()) {
            QVERIFY(request.signatureValid);
            QCOMPARE(request.value(QStringLiteral("CustomerID")), Arg(ScreenFixture::kCustomerID));
            // The keyword is one item: nothing in it made another.
            int keywordItems = 0;
            for (const auto& item : request.items)
                keywordItems += item.first == QLatin1String("KeyWord");
            QCOMPARE(keywordItems, 1);
        }
        QCOMPARE(shown(search).value(0), keyword + QStringLiteral("-p1-0"));
    }

    // A search refused or not answered shows nothing of its own; the star still shows Msg.
    void failedSearchesAreQuiet() {
        SearchViewController* search = open();
        QVERIFY(search);
        m_override.insert(kSearchCategory, FakeStation::Reply::envelope(QStringLiteral("fail"), QStringLiteral("无")));
        type(search, QStringLiteral("卡"));
        QVERIFY(settled(search));
        QCOMPARE(AlertDriver::visibleCount(), 0);
        QVERIFY(emptyViewShown(search));
        m_override.insert(kSearchCategory, FakeStation::Reply::dropped());
        type(search, QStringLiteral("卡"));
        QVERIFY(settled(search));
        QVERIFY(AlertDriver::alertWithMessage(ScreenFixture::kNetworkAlert));
        QCOMPARE(AlertDriver::visibleCount(), 1);
        // No answer: the station never said it found nothing.
        QVERIFY(!emptyViewShown(search));
    }

    // A category's star in the results: the same toggle as in the sub-categories, with the record kept right.
    void categoryStar() {
        SearchViewController* search = open();
        QVERIFY(search);
        type(search, QStringLiteral("卡"));
        QVERIFY(settled(search));
        auto* cell = qobject_cast<CatalogViewCell*>(search->tableView->cellForRowAtIndexPath(IndexPath::forRow(1, 0)));
        QVERIFY(cell);
        QVERIFY(cell->CollectBtn->isVisible());
        QVERIFY(!cell->CollectBtn->isSelected());
        QTest::mouseClick(cell->CollectBtn, Qt::LeftButton);
        QVERIFY(settled(search));
        QCOMPARE(m_f->station().lastRequest().methodName, QStringLiteral("apiMobile.Product.CollectCategory"));
        QCOMPARE(m_f->station().lastRequest().value(QStringLiteral("CategoryID")), Arg(QStringLiteral("卡-c1")));
        QCOMPARE(ScreenFixture::shownHudTexts(), QStringList{QStringLiteral("已收藏")});
        QCOMPARE(search->CatalogArr->records().at(1).value(QStringLiteral("IsCollect")).toString(),
                 QStringLiteral("true"));
        search->tableView->reloadData();
        cell = qobject_cast<CatalogViewCell*>(search->tableView->cellForRowAtIndexPath(IndexPath::forRow(1, 0)));
        QVERIFY(cell->CollectBtn->isSelected());
        QVERIFY(m_f->navigation()->presentedViewController()); // the star keeps the search open
    }

    // A category row or a buy button dismisses the search first; then the callback gets the record.
    void callbacksRunAfterTheDismissal() {
        SearchViewController* search = open();
        QVERIFY(search);
        ViewController* hub = m_f->hub();
        // Presentations belong to the outermost container.
        NavigationController* host = m_f->navigation();
        QStringList calls;
        auto record = [&calls, host](const QString& kind) {
            return [&calls, host, kind](const QJsonObject& r) {
                calls.append(
                    QStringLiteral("%1:%2:%3")
                        .arg(kind, r.value(QStringLiteral("PID")).toString(),
                             host->presentedViewController() ? QStringLiteral("shown") : QStringLiteral("gone")));
            };
        };
        search->CatalogCellAction = record(QStringLiteral("category"));
        search->BuyAction = record(QStringLiteral("buy"));
        search->CommodityCellAction = record(QStringLiteral("detail"));
        type(search, QStringLiteral("卡"));
        QVERIFY(settled(search));
        search->tableView->tapRowAtIndexPath(IndexPath::forRow(1, 0));
        QVERIFY(ScreenDriver::settle());
        QCOMPARE(calls, QStringList{QStringLiteral("category:卡-c1:gone")});

        // Buy, below an open detail row: the record of the buy button's own row.
        calls.clear();
        search = SearchViewController::presentFrom(hub);
        QVERIFY(ScreenDriver::settle());
        search->BuyAction = record(QStringLiteral("buy"));
        search->CatalogCellAction = record(QStringLiteral("category"));
        QTest::mouseClick(search->Btn_2, Qt::LeftButton);
        type(search, QStringLiteral("卡"));
        QVERIFY(settled(search));
        search->tableView->tapRowAtIndexPath(IndexPath::forRow(0, 0));
        QVERIFY(ScreenDriver::settle());
        QCOMPARE(shown(search), (QStringList{"卡-p1-0", "D", "卡-p1-1"}));
        // A tap on the detail row does nothing.
        search->tableView->tapRowAtIndexPath(IndexPath::forRow(1, 0));
        QVERIFY(ScreenDriver::settle());
        QVERIFY(calls.isEmpty());
        QVERIFY(host->presentedViewController());
        auto* row = qobject_cast<CommodityViewCell*>(search->tableView->cellForRowAtIndexPath(IndexPath::forRow(2, 0)));
        QVERIFY(row);
        QTest::mouseClick(row->BuyBtn, Qt::LeftButton);
        QVERIFY(ScreenDriver::settle());
        QCOMPARE(calls, QStringList{QStringLiteral("buy:卡-p1-1:gone")});
        QVERIFY(ScreenFixture::waitForRequests());

        // "取消" and a result without a callback: only dismissed.
        calls.clear();
        for (bool cancel : {true, false}) {
            search = SearchViewController::presentFrom(hub);
            QVERIFY(ScreenDriver::settle());
            if (cancel) {
                search->CatalogCellAction = record(QStringLiteral("category"));
                QVERIFY(ScreenDriver::tapButton(QStringLiteral("取消")));
            } else {
                search->CatalogCellAction = nullptr;
                type(search, QStringLiteral("卡"));
                QVERIFY(settled(search));
                search->tableView->tapRowAtIndexPath(IndexPath::forRow(0, 0));
            }
            QVERIFY(ScreenDriver::settle());
            QVERIFY(!host->presentedViewController());
        }
        QVERIFY(calls.isEmpty());
        QCOMPARE(m_f->navigation()->viewControllers().size(), 1);
    }
};

QTEST_MAIN(TestSearchViewController)
#include "TestSearchViewController.moc"
