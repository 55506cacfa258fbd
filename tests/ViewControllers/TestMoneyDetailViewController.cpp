/*
 * Qt Test suite that drives MoneyDetailViewController against the fake station through
 * ListScreenFixture. init logs in and serves every page of apiMobile.SaleOrder.MoneyDetail with
 * three generated movements, keyed by SearchType and page. Because of that key, each test can read
 * the type and page back from the BalanceTypeName column. Tests tap tabs or start header and
 * footer refreshes, wait for the requests, then check the request arguments, the data source rows,
 * the cells and the empty view. answerPage overrides a single page (held, refused or empty) and
 * forgetPage brings back the generated answer.
 */
#include "ViewControllers/MoneyDetailViewController.h"

#include "Cells/MoneyDetailCell.h"
#include "Tools/NoDataView.h"
#include "Tools/PagedList.h"
#include "Tools/Theme.h"
#include "Ui/TableView.h"
#include "support/AlertDriver.h"
#include "support/ListScreenFixture.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {
const QString kEmptyText = QStringLiteral("抱歉,没有找到相关的数据!");
// Expected text colour of an income amount; kOut is the colour for money going out.
const QColor kIn(92, 190, 92);
const QColor kOut(255, 95, 35);

// Movements "t<SearchType>-p<page>-<n>", as many as asked, money in and out by turns.
FakeStation::Reply movements(const QString& type, int page, int count) {
    // For i from 1 to count, odd i carry Income "10.00" with an empty Expend and even i the
    // reverse, so count 3 gives in, out, in; count 0 gives an empty page.
    QJsonArray records;
    for (int i = 1; i <= count; ++i) {
        const bool in = i % 2 == 1;
        records.append(
            QJsonObject{{QStringLiteral("BalanceTypeName"), QStringLiteral("t%1-p%2-%3").arg(type).arg(page).arg(i)},
                        {QStringLiteral("HistoryDate"), QStringLiteral("2024-03-01 08:00:0%1").arg(i % 10)},
                        {QStringLiteral("Income"), in ? QStringLiteral("10.00") : QString()},
                        {QStringLiteral("Expend"), in ? QString() : QStringLiteral("5.50")}});
    }
    // The generated records become the fixture's list reply under the "Data" key.
    return ListScreenFixture::rows(records, QStringLiteral("Data"));
}

// An envelope with status "error" and msg as its message; the screen is expected to alert with
// msg.
FakeStation::Reply refused(const QString& msg) {
    return FakeStation::Reply::envelope(QStringLiteral("error"), msg);
}
} // namespace

class TestMoneyDetailViewController : public QObject {
    Q_OBJECT

private:
    // Made in init and dropped in cleanup, so each test function starts with a new station and
    // window.
    std::unique_ptr<ListScreenFixture> m_f;

    // The tests use this when the first page should already be in place before they act, unlike
    // firstPageOfAllAtOnce, which pushes directly.
    MoneyDetailViewController* open() { return m_f->openLoaded(new MoneyDetailViewController); }

    QString lastValue(const char* name) const {
        return m_f->station().lastRequest().value(QString::fromLatin1(name)).value_or(QStringLiteral("<none>"));
    }

    // With generated movements, each name encodes type, page and position, e.g. "t1-p2-3" is the
    // third row of page 2 for SearchType 1.
    static QStringList names(MoneyDetailViewController* screen) {
        return ListScreenFixture::column(screen->DataSource->records(), QStringLiteral("BalanceTypeName"));
    }

    static MoneyDetailCell* cellAt(MoneyDetailViewController* screen, int row) {
        return ListScreenFixture::cellAt<MoneyDetailCell>(screen->tableView, row);
    }

    // Tabs are found by object name "Btn_<tag>", with tags 10, 11 and 12.
    static QPushButton* tab(MoneyDetailViewController* screen, int tag) {
        return screen->findChild<QPushButton*>(QStringLiteral("Btn_%1").arg(tag));
    }

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<ListScreenFixture>();
        m_f->logIn();
        // A page not set answers with three movements.
        m_f->servePages(QStringLiteral("apiMobile.SaleOrder.MoneyDetail"), QStringLiteral("SearchType"),
                        [](const QString& type, int page) { return movements(type, page, 3); });
        QVERIFY(m_f->openWindow());
    }

    void cleanup() { m_f.reset(); }

    void firstPageOfAllAtOnce() {
        // Pushed without openLoaded so the test can see that appearing starts the header refresh
        // and sends exactly one request: SearchType 1, PageIndex 1, signed.
        auto* screen = m_f->push(new MoneyDetailViewController);
        QCOMPARE(screen->NavTitle->text(), QStringLiteral("资金明细"));
        QVERIFY(screen->tableView->isHeaderRefreshing());
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(m_f->station().requests().size(), 1);
        const FakeStation::Received request = m_f->station().lastRequest();
        QCOMPARE(request.methodName, QStringLiteral("apiMobile.SaleOrder.MoneyDetail"));
        QCOMPARE(request.value(QStringLiteral("CustomerID")), Arg(ScreenFixture::kCustomerID));
        QCOMPARE(request.value(QStringLiteral("SearchType")), Arg(QStringLiteral("1")));
        QCOMPARE(request.value(QStringLiteral("PageIndex")), Arg(QStringLiteral("1")));
        QVERIFY(request.signatureValid);
        QCOMPARE(screen->TypeId, QStringLiteral("1"));
        QCOMPARE(screen->PageNum, qint64(1));
        QCOMPARE(names(screen), (QStringList{"t1-p1-1", "t1-p1-2", "t1-p1-3"}));

        QCOMPARE(screen->palette().color(QPalette::Window), QColor(Qt::white));
        // The table starts below the 44-pixel tab row, whose buttons begin at y 0, and the last
        // tab ends at x 319 of the 320-pixel width.
        QCOMPARE(screen->tableView->geometry(), QRect(0, 44, 320, screen->height() - 44));
        QStringList titles;
        for (int tag = 10; tag <= 12; ++tag) {
            QPushButton* button = tab(screen, tag);
            QVERIFY(button && button->isVisible());
            titles.append(button->text());
            QCOMPARE(Theme::tagOf(button), tag);
            // At start only tab 10 is chosen, matching TypeId "1".
            QCOMPARE(button->property("chosen").toBool(), tag == 10);
            QCOMPARE(button->geometry().top(), 0);
            QCOMPARE(button->geometry().height(), 44);
        }
        QCOMPARE(titles, (QStringList{"全部", "收入", "支出"}));
        QCOMPARE(tab(screen, 12)->geometry().right(), 319);
        QCOMPARE(screen->tableView->rectForRowAtIndexPath(IndexPath::forRow(0, 0)).height(), 60);
    }

    // Each tab tag maps to its SearchType code: 10 to "1", 11 to "2", 12 to "3".
    void typeTabsSendTheirCodes_data() {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("type");
        QTest::newRow("全部") << 10 << "1";
        QTest::newRow("收入") << 11 << "2";
        QTest::newRow("支出") << 12 << "3";
    }

    void typeTabsSendTheirCodes() {
        QFETCH(int, tag);
        QFETCH(QString, type);
        MoneyDetailViewController* screen = open();
        // Page 2 is loaded first, so the tap must be seen to reset PageIndex to 1 rather than
        // carry on.
        screen->tableView->footerBeginRefreshing();
        QVERIFY(ScreenFixture::waitForRequests());
        // Cleared so the count below covers only the two tab taps.
        m_f->station().clearRequests();
        for (int round = 0; round < 2; ++round) {
            // The chosen tab reloads too.
            QVERIFY(ScreenDriver::tapButton(QStringLiteral("Btn_%1").arg(tag), screen));
            QVERIFY(screen->tableView->isHeaderRefreshing());
            QVERIFY(ScreenFixture::waitForRequests());
            QCOMPARE(screen->TypeId, type);
            QCOMPARE(lastValue("SearchType"), type);
            QCOMPARE(lastValue("PageIndex"), QStringLiteral("1"));
            QCOMPARE(names(screen).first(), QStringLiteral("t%1-p1-1").arg(type));
            QCOMPARE(names(screen).size(), 3);
            for (int other = 10; other <= 12; ++other)
                QCOMPARE(tab(screen, other)->property("chosen").toBool(), other == tag);
        }
        // One request per round: tapping the tab that is already chosen still reloads.
        QCOMPARE(m_f->station().requests().size(), 2);
        // After the reload the next footer page for the tab's type is 2 again.
        screen->tableView->footerBeginRefreshing();
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(lastValue("SearchType"), type);
        QCOMPARE(lastValue("PageIndex"), QStringLiteral("2"));
    }

    void signedColouredAmounts_data() {
        QTest::addColumn<QJsonValue>("income");
        QTest::addColumn<QJsonValue>("expend");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QColor>("colour");
        // Undefined marks a member left out of the record, as opposed to one holding an empty
        // string.
        const QJsonValue none(QJsonValue::Undefined);
        QTest::newRow("money in") << QJsonValue("100.00") << QJsonValue("") << "+100.00" << kIn;
        QTest::newRow("money out") << QJsonValue("") << QJsonValue("48.50") << "-48.50" << kOut;
        QTest::newRow("both: only the income") << QJsonValue("3") << QJsonValue("4") << "+3" << kIn;
        QTest::newRow("no income member") << none << QJsonValue("7.25") << "-7.25" << kOut;
        // A non-empty Income picks the plus sign and income colour; anything else gives a minus
        // sign and the Expend text. With an empty Income and no Expend, that is "-" alone in kOut.
        QTest::newRow("empty income, no expend") << QJsonValue("") << none << "-" << kOut;
        // A numeric Income is shown as its number, 12.5 as "+12.5".
        QTest::newRow("income as a number") << QJsonValue(12.5) << none << "+12.5" << kIn;
        // The label must stay plain text, so the markup and "%1" appear as written.
        QTest::newRow("markup stays text") << QJsonValue("<b>1</b> %1") << none << "+<b>1</b> %1" << kIn;
    }

    void signedColouredAmounts() {
        QFETCH(QJsonValue, income);
        QFETCH(QJsonValue, expend);
        QFETCH(QString, shown);
        QFETCH(QColor, colour);
        QJsonObject movement{{QStringLiteral("BalanceTypeName"), QStringLiteral("购买商品")},
                             {QStringLiteral("HistoryDate"), QStringLiteral("2024-03-01 08:12:40")}};
        if (!income.isUndefined())
            movement.insert(QStringLiteral("Income"), income);
        if (!expend.isUndefined())
            movement.insert(QStringLiteral("Expend"), expend);
        // The movement follows one of each kind, so that a reused cell would show what they left.
        const QJsonArray records{
            QJsonObject{{QStringLiteral("Income"), QStringLiteral("1")}},
            QJsonObject{{QStringLiteral("Expend"), QStringLiteral("2")}},
            movement,
        };
        m_f->answerPage(1, ListScreenFixture::rows(records));
        MoneyDetailViewController* screen = open();
        // The two leading cells are built before the reload so that it can hand them to other
        // rows; row 2 must then show none of their amounts.
        QVERIFY(cellAt(screen, 0) && cellAt(screen, 1));
        screen->tableView->reloadData();
        MoneyDetailCell* cell = cellAt(screen, 2);
        QVERIFY(cell);
        QCOMPARE(cell->Lab_1->text(), QStringLiteral("购买商品"));
        QCOMPARE(cell->Lab_4->text(), QStringLiteral("2024-03-01 08:12:40"));
        QCOMPARE(cell->Lab_2->text(), shown);
        QCOMPARE(cell->Lab_2->textFormat(), Qt::PlainText);
        QCOMPARE(cell->Lab_2->palette().color(QPalette::WindowText), colour);
        // The amount sits right-aligned in a 100-wide box at x 200; the third label and the icon
        // stay unused.
        QCOMPARE(cell->Lab_2->geometry(), QRect(200, 7, 100, 20));
        QVERIFY(cell->Lab_2->alignment() & Qt::AlignRight);
        QVERIFY(cell->Lab_3->isHidden());
        QVERIFY(cell->IconImage->pixmap().isNull());
        QCOMPARE(cell->selectionStyle, TableViewCell::SelectionStyle::None);
        QCOMPARE(cell->backgroundColor(), QColor(Qt::white));
    }

    void pagesReplaceAndAppend() {
        MoneyDetailViewController* screen = open();
        // Footer refresh appends page 2, giving six rows and PageNum 2.
        screen->tableView->footerBeginRefreshing();
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(names(screen).size(), 6);
        QCOMPARE(screen->PageNum, qint64(2));
        // A refused next page does not use up its number.
        m_f->answerPage(3, refused(QStringLiteral("查询失败")));
        screen->tableView->footerBeginRefreshing();
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(AlertDriver::alertWithMessage(QStringLiteral("查询失败")));
        QCOMPARE(names(screen).size(), 6);
        // With page 3 served normally again, PageIndex 3 in the next request shows the refused
        // attempt did not advance PageNum.
        m_f->forgetPage(3);
        screen->tableView->footerBeginRefreshing();
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(lastValue("PageIndex"), QStringLiteral("3"));
        QCOMPARE(names(screen).last(), QStringLiteral("t1-p3-3"));
        // A header refresh replaces every appended row with page 1 alone.
        screen->tableView->headerBeginRefreshing();
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(names(screen), (QStringList{"t1-p1-1", "t1-p1-2", "t1-p1-3"}));
    }

    void emptyViewFollowsEveryFirstPageAnswer() {
        // Refused while empty: the empty view shows, beside the station's message.
        m_f->answerPage(1, refused(QStringLiteral("暂无权限")));
        MoneyDetailViewController* screen = open();
        QVERIFY(AlertDriver::alertWithMessage(QStringLiteral("暂无权限")));
        QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("确定")));
        QVERIFY(screen->noDataView->isVisible());
        QCOMPARE(screen->noDataView->Lab_1->text(), kEmptyText);
        QCOMPARE(screen->noDataView->imageName(), QStringLiteral("NoDataViewImage_2"));

        m_f->forgetPage(1);
        screen->tableView->headerBeginRefreshing();
        QVERIFY(ScreenFixture::waitForRequests());
        // A successful first page hides the empty view again.
        QVERIFY(screen->noDataView->isHidden());

        // Refused while rows show: they stay, without the empty view; a later empty page changes nothing.
        m_f->answerPage(1, refused(QStringLiteral("暂无权限")));
        screen->tableView->headerBeginRefreshing();
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("确定")));
        QCOMPARE(names(screen).size(), 3);
        QVERIFY(screen->noDataView->isHidden());
        // An empty page 2 following a full page 1 is a later empty page and must not bring up the
        // empty view.
        m_f->answerPage(2, movements(QStringLiteral("1"), 2, 0));
        m_f->forgetPage(1);
        screen->tableView->headerBeginRefreshing();
        QVERIFY(ScreenFixture::waitForRequests());
        screen->tableView->footerBeginRefreshing();
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(names(screen).size(), 3);
        QVERIFY(screen->noDataView->isHidden());

        // An empty first page shows it; a failure on the way leaves it.
        m_f->answerPage(1, movements(QStringLiteral("1"), 1, 0));
        screen->tableView->headerBeginRefreshing();
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(screen->noDataView->isVisible());
        // A non-JSON body makes the request fail; the empty view left by the empty page before
        // stays up.
        m_f->answerPage(1, FakeStation::Reply::raw("<html>"));
        screen->tableView->headerBeginRefreshing();
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(screen->noDataView->isVisible());
    }

    void staleTabAnswerIsDropped() {
        MoneyDetailViewController* screen = open();
        // The type "2" first page is held at the station, so the tab 12 answer can arrive before
        // it.
        m_f->answerPage(1, movements(QStringLiteral("2"), 1, 5).held(), QStringLiteral("2"));
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("Btn_11"), screen));
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("Btn_12"), screen));
        // The first tab's answer comes after the second's.
        QVERIFY(m_f->station().waitForHeld());
        // QTRY because the type "3" answer lands while the type "2" one is still held.
        QTRY_COMPARE(names(screen), (QStringList{"t3-p1-1", "t3-p1-2", "t3-p1-3"}));
        m_f->station().release();
        QVERIFY(ScreenFixture::waitForRequests());
        // The late five-row answer for type "2" is dropped; the rows and TypeId stay those of the
        // last tab tapped.
        QCOMPARE(names(screen), (QStringList{"t3-p1-1", "t3-p1-2", "t3-p1-3"}));
        QCOMPARE(screen->TypeId, QStringLiteral("3"));
    }
};

QTEST_MAIN(TestMoneyDetailViewController)
#include "TestMoneyDetailViewController.moc"
