/*
 * Tests the sub-category screen against a scripted fake station. Each test queues replies per
 * operation name in m_answers, and open() installs a responder that hands them out in order, then
 * pushes the screen with a fixed parent category and title. The tests check the GetCategory
 * request, how each record fills a cell and its star, and the collect and uncollect toggle with
 * its HUD, alert and record update. They also check the empty view and the alerts for empty,
 * malformed or failed lists. init builds and logs in a fresh fixture for every test and cleanup
 * destroys it, so no station state or queued answer carries from one test to the next.
 */
#include "ViewControllers/TwoDirectoryViewController.h"

#include "Cells/CatalogViewCell.h"
#include "Lists/CategoryList.h"
#include "Tools/CustomLoading.h"
#include "Tools/NoDataView.h"
#include "Tools/Theme.h"
#include "Ui/ProgressHUD.h"
#include "Ui/SelectableButton.h"
#include "Ui/TableView.h"
#include "ViewControllers/CommodityListViewController.h"
#include "support/AlertDriver.h"
#include "support/ScreenFixture.h"

#include <QJsonArray>
#include <QLabel>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(FakeStation::Reply)

namespace {
// Builds one record in the shape the list reply carries. IsCollect is omitted entirely when the
// caller passes Undefined, so a test can tell a missing key apart from a null, false or boolean
// value.
QJsonObject category(const QString& id, const QString& name, const QJsonValue& isCollect = QJsonValue::Undefined) {
    QJsonObject record{{QStringLiteral("PID"), id}, {QStringLiteral("CategoryName"), name}};
    if (!isCollect.isUndefined())
        record.insert(QStringLiteral("IsCollect"), isCollect);
    return record;
}

// Wraps the records in a "success" envelope under Data, which is where the screen's GetCategory
// reply is read from.
FakeStation::Reply categories(const QJsonArray& data) {
    return FakeStation::Reply::envelope(QStringLiteral("success"), QString(), {{QStringLiteral("Data"), data}});
}
} // namespace

// The sub-categories: their query, rows and stars, the star toggle with its record update, and what a row opens.
class TestTwoDirectoryViewController : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScreenFixture> m_f;
    QHash<QString, QList<FakeStation::Reply>> m_answers; // per operation, in order; then a plain "success"

    // Replaces any earlier GetCategory queue with this single list reply, then pushes the screen.
    // The responder takes a reference to the queue, so takeFirst really consumes each reply; once
    // a queue is empty every later call gets the default envelope, which the toggle tests rely on
    // as an accepted answer. Returns null without pushing if the window cannot open, and every
    // caller checks this with QVERIFY(screen).
    TwoDirectoryViewController* open(const FakeStation::Reply& list, const QSize& screenSize = QSize(320, 568)) {
        m_answers[QStringLiteral("apiMobile.Product.GetCategory")] = {list};
        m_f->station().setResponder([this](const FakeStation::Received& request) {
            QList<FakeStation::Reply>& queue = m_answers[request.methodName];
            return queue.isEmpty() ? FakeStation::Reply::envelope() : queue.takeFirst();
        });
        if (!m_f->openWindow(screenSize))
            return nullptr;
        auto* screen = new TwoDirectoryViewController;
        // Set before the push. The test later expects the request's CategoryID to be 12 and the
        // nav title to show this text.
        screen->NavTitleStr = QStringLiteral("网络游戏");
        screen->CategoryID = QStringLiteral("12");
        return m_f->push(screen);
    }

    // Gives null when the row has no cell or the cell is not a CatalogViewCell, so callers verify
    // the result before reaching into it.
    static CatalogViewCell* cell(TwoDirectoryViewController* screen, int row) {
        return qobject_cast<CatalogViewCell*>(screen->tableView->cellForRowAtIndexPath(IndexPath::forRow(row, 0)));
    }

    // Hides every text HUD still on screen, so a later shownHudTexts check sees only HUDs raised
    // after this point and not the earlier collect confirmation.
    static void hideHuds(Window* window) {
        for (ProgressHUD* hud : window->findChildren<ProgressHUD*>(QStringLiteral("textHUD")))
            hud->hide(false);
    }

private Q_SLOTS:
    // The login supplies the CustomerID that every request is compared against. Clearing m_answers
    // keeps queues from a previous data row out of this one.
    void init() {
        m_f = std::make_unique<ScreenFixture>();
        m_f->logIn();
        m_answers.clear();
    }
    void cleanup() { m_f.reset(); }

    void loadsTheChildrenOfItsCategory() {
        TwoDirectoryViewController* screen =
            open(categories({category(QStringLiteral("121"), QStringLiteral("魔兽世界"), QStringLiteral("true")),
                             category(QStringLiteral("122"), QStringLiteral("<i>梦幻西游</i>"))}));
        QVERIFY(screen);
        QCOMPARE(screen->NavTitle->text(), QStringLiteral("网络游戏"));
        QVERIFY(screen->hidesBottomBarWhenPushed);
        // The list request is sent and answered asynchronously, so the test waits for it and for
        // the loading indicator to go before counting records.
        QVERIFY(ScreenFixture::waitForRequests());
        QTRY_VERIFY(!CustomLoading::Loading());
        QCOMPARE(screen->DataSource->count(), 2);
        QVERIFY(!screen->noDataView->isVisibleTo(screen));

        // QList::value returns a default Received if nothing was recorded, so a missing request
        // fails the comparisons below instead of reading out of range.
        const FakeStation::Received sent = m_f->station().requests().value(0);
        QCOMPARE(sent.methodName, QStringLiteral("apiMobile.Product.GetCategory"));
        QCOMPARE(sent.value(QStringLiteral("CategoryID")), Arg(QStringLiteral("12")));
        QCOMPARE(sent.value(QStringLiteral("CustomerID")), Arg(ScreenFixture::kCustomerID));
        QVERIFY(sent.signatureValid);

        CatalogViewCell* second = cell(screen, 1);
        QVERIFY(second);
        // The name with markup must appear verbatim; PlainText ensures the tags are shown and not
        // rendered.
        QCOMPARE(second->TitleLab->text(), QStringLiteral("<i>梦幻西游</i>"));
        QCOMPARE(second->TitleLab->textFormat(), Qt::PlainText);
        QVERIFY(second->CollectBtn->isVisible());
        QCOMPARE(Theme::tagOf(second->CollectBtn), 1);
        // The screen is each cell's delegate, which is how a star tap reaches the screen.
        QCOMPARE(second->delegate, static_cast<CatalogViewCellDelegate*>(screen));

        // A sub-category opens its products: there is no third level.
        screen->tableView->tapRowAtIndexPath(IndexPath::forRow(1, 0));
        // After settling, the pushed products screen is on top. It takes the row's name as its
        // title and the row's PID as its CategoryID, and the tapped row is left unselected.
        QVERIFY(ScreenDriver::settle());
        auto* products = qobject_cast<CommodityListViewController*>(m_f->navigation()->topViewController());
        QVERIFY(products);
        QCOMPARE(products->NavTitleStr, QStringLiteral("<i>梦幻西游</i>"));
        QCOMPARE(products->CategoryID, Arg(QStringLiteral("122")));
        QVERIFY(!screen->tableView->indexPathForSelectedRow());
    }

    // Only the exact string "true" selects the star. Other casing, a JSON boolean true, null and
    // an absent key all leave it empty.
    void starFollowsIsCollect_data() {
        QTest::addColumn<QJsonValue>("isCollect");
        QTest::addColumn<bool>("selected");
        QTest::newRow("true") << QJsonValue(QStringLiteral("true")) << true;
        QTest::newRow("false") << QJsonValue(QStringLiteral("false")) << false;
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("other case") << QJsonValue(QStringLiteral("True")) << false;
        QTest::newRow("a boolean") << QJsonValue(true) << false;
        QTest::newRow("null") << QJsonValue() << false;
    }

    void starFollowsIsCollect() {
        QFETCH(QJsonValue, isCollect);
        QFETCH(bool, selected);
        TwoDirectoryViewController* screen =
            open(categories({category(QStringLiteral("121"), QStringLiteral("魔兽世界"), isCollect)}));
        QVERIFY(screen);
        // QTRY because the list arrives after the push, not during it.
        QTRY_COMPARE(screen->DataSource->count(), 1);
        QVERIFY(cell(screen, 0));
        QCOMPARE(cell(screen, 0)->CollectBtn->isSelected(), selected);
    }

    // Only an accepted toggle changes the star, and it writes IsCollect into the record, so the row drawn again
    // keeps the new state.
    void starToggle() {
        // Row 0 starts without IsCollect (empty star) and row 1 with "true" (filled star), so one
        // tap adds and the other removes.
        TwoDirectoryViewController* screen =
            open(categories({category(QStringLiteral("121"), QStringLiteral("魔兽世界")),
                             category(QStringLiteral("122"), QStringLiteral("梦幻西游"), QStringLiteral("true"))}));
        QVERIFY(screen);
        QTRY_COMPARE(screen->DataSource->count(), 2);
        QVERIFY(ScreenFixture::waitForRequests());
        QTRY_VERIFY(!CustomLoading::Loading());
        QVERIFY(ScreenDriver::settle());
        // Clearing here means waitForRequests and lastRequest below concern only the toggle, not
        // the list load.
        m_f->station().clearRequests();

        QTest::mouseClick(cell(screen, 0)->CollectBtn, Qt::LeftButton);
        // The star changes only after the station answers. The answer here is the default
        // envelope, since no CollectCategory reply is queued.
        QVERIFY(!cell(screen, 0)->CollectBtn->isSelected()); // not before the answer
        QVERIFY(ScreenFixture::waitForRequests());
        QTRY_VERIFY(cell(screen, 0)->CollectBtn->isSelected());
        QCOMPARE(ScreenFixture::shownHudTexts(), QStringList{QStringLiteral("已收藏")});
        FakeStation::Received sent = m_f->station().lastRequest();
        QCOMPARE(sent.methodName, QStringLiteral("apiMobile.Product.CollectCategory"));
        QCOMPARE(sent.value(QStringLiteral("CategoryID")), Arg(QStringLiteral("121")));
        QCOMPARE(sent.value(QStringLiteral("CustomerID")), Arg(ScreenFixture::kCustomerID));
        QVERIFY(sent.signatureValid);
        QCOMPARE(screen->DataSource->records().at(0).value(QStringLiteral("IsCollect")).toString(),
                 QStringLiteral("true"));
        // Redrawing builds the cells from the records again, so the star stays filled only because
        // IsCollect was written into record 0.
        screen->tableView->reloadData();
        QVERIFY(cell(screen, 0)->CollectBtn->isSelected());
        QVERIFY(!CustomLoading::Loading());

        // A refusal: its Msg, the star and the record as they were.
        hideHuds(m_f->window());
        // A single "fail" reply for removal. Its Msg becomes the alert text; no HUD appears and
        // the star stays filled.
        m_answers[QStringLiteral("apiMobile.Product.DeleteCategoryCollection")] = {
            FakeStation::Reply::envelope(QStringLiteral("fail"), QStringLiteral("收藏不存在"))};
        QTest::mouseClick(cell(screen, 1)->CollectBtn, Qt::LeftButton);
        QVERIFY(AlertDriver::waitForAlert(QStringLiteral("收藏不存在")));
        QCOMPARE(m_f->station().lastRequest().methodName, QStringLiteral("apiMobile.Product.DeleteCategoryCollection"));
        QCOMPARE(m_f->station().lastRequest().value(QStringLiteral("CategoryID")), Arg(QStringLiteral("122")));
        QVERIFY(cell(screen, 1)->CollectBtn->isSelected());
        QVERIFY(ScreenFixture::shownHudTexts().isEmpty());
        // The alert is dismissed before the next tap.
        QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("确定")));

        // A dropped connection: the network alert only.
        m_answers[QStringLiteral("apiMobile.Product.DeleteCategoryCollection")] = {
            FakeStation::Reply::raw("oops", "text/html", 500)};
        QTest::mouseClick(cell(screen, 1)->CollectBtn, Qt::LeftButton);
        QVERIFY(AlertDriver::waitForAlert(ScreenFixture::kNetworkAlert));
        QVERIFY(cell(screen, 1)->CollectBtn->isSelected());

        // Accepted: the star empties.
        QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("确定")));
        // The removal queue is now empty, so this tap gets the default success envelope. The star
        // empties and the record's IsCollect becomes "false".
        QTest::mouseClick(cell(screen, 1)->CollectBtn, Qt::LeftButton);
        QTRY_VERIFY(!cell(screen, 1)->CollectBtn->isSelected());
        QCOMPARE(ScreenFixture::shownHudTexts(), QStringList{QStringLiteral("取消收藏")});
        QCOMPARE(screen->DataSource->records().at(1).value(QStringLiteral("IsCollect")).toString(),
                 QStringLiteral("false"));
    }

    // Two quick taps send two additions; the second overlay does not show over the first.
    void quickSecondTap() {
        // Both clicks land before any answer, so each sees the empty star and sends
        // CollectCategory. Both succeed, yet only one confirmation text is shown.
        TwoDirectoryViewController* screen =
            open(categories({category(QStringLiteral("121"), QStringLiteral("魔兽"))}));
        QVERIFY(screen);
        QTRY_COMPARE(screen->DataSource->count(), 1);
        QVERIFY(ScreenFixture::waitForRequests());
        QTRY_VERIFY(!CustomLoading::Loading());
        QVERIFY(ScreenDriver::settle());
        m_f->station().clearRequests();
        QTest::mouseClick(cell(screen, 0)->CollectBtn, Qt::LeftButton);
        QTest::mouseClick(cell(screen, 0)->CollectBtn, Qt::LeftButton);
        QVERIFY(ScreenFixture::waitForRequests());
        QTRY_COMPARE(m_f->station().requests().size(), 2);
        for (const FakeStation::Received& sent : m_f->station().requests())
            QCOMPARE(sent.methodName, QStringLiteral("apiMobile.Product.CollectCategory"));
        QTRY_VERIFY(cell(screen, 0)->CollectBtn->isSelected());
        QCOMPARE(ScreenFixture::shownHudTexts(), QStringList{QStringLiteral("已收藏")});
    }

    // Rows cover an empty Data list, an envelope without Data, and Data that is a string; each
    // gives the empty view with no alert. A refusal shows its Msg, and a non-JSON 500 shows the
    // network alert; in both of these the empty view stays hidden.
    void emptyAndFailedLists_data() {
        QTest::addColumn<FakeStation::Reply>("reply");
        QTest::addColumn<bool>("emptyView");
        QTest::addColumn<QString>("alert");
        QTest::newRow("no children") << categories({}) << true << QString();
        QTest::newRow("no Data") << FakeStation::Reply::envelope() << true << QString();
        QTest::newRow("Data not a list") << FakeStation::Reply::raw(R"({"Status":{"Code":"success"},"Data":"x"})")
                                         << true << QString();
        QTest::newRow("refused") << FakeStation::Reply::envelope(QStringLiteral("fail"), QStringLiteral("目录已下架"))
                                 << false << QStringLiteral("目录已下架");
        QTest::newRow("dropped") << FakeStation::Reply::raw("oops", "text/html", 500) << false
                                 << ScreenFixture::kNetworkAlert;
    }

    void emptyAndFailedLists() {
        QFETCH(FakeStation::Reply, reply);
        QFETCH(bool, emptyView);
        QFETCH(QString, alert);
        // A 375 by 667 window, used for the frame check at the end.
        TwoDirectoryViewController* screen = open(reply, QSize(375, 667));
        QVERIFY(screen);
        QVERIFY(ScreenFixture::waitForRequests());
        // Only the failing rows expect an alert; for the others alert is an empty string.
        if (!alert.isEmpty())
            QVERIFY(AlertDriver::waitForAlert(alert));
        QTRY_COMPARE(screen->noDataView->isVisibleTo(screen), emptyView);
        if (emptyView) {
            // The products wording, at the category level; over the empty table.
            QCOMPARE(screen->noDataView->Lab_1->text(), QStringLiteral("抱歉,没有找到符合条件的商品!"));
            QCOMPARE(screen->noDataView->imageName(), QStringLiteral("NoDataViewImage_2"));
            // The empty view comes after the table among the screen's children, so it is painted
            // over the table.
            QVERIFY(screen->children().indexOf(screen->noDataView) > screen->children().indexOf(screen->tableView));
        }
        // No row is shown in any case, including when the reply failed.
        QCOMPARE(screen->tableView->numberOfRowsInSection(0), 0);
        // Not exactly the tall phone: the short phone's frame.
        QCOMPARE(screen->tableView->geometry(), QRect(0, 0, 375, 504));
    }
};

// QTEST_MAIN supplies main() and runs every private slot as a test, with init and cleanup around
// each one.
QTEST_MAIN(TestTwoDirectoryViewController)
#include "TestTwoDirectoryViewController.moc"
