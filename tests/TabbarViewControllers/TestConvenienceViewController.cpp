/*
 * Drives the home tab and checks its first loads, its notice list, its picture banner, its
 * recharge entry and its alerts. On opening, the screen sends three station requests in a fixed
 * order: the unread count, which sets the icon badge; the banner's pictures; then the notice list.
 * `init` installs a responder that answers each request from `m_answers` by method name, falling
 * back to an empty envelope. A test overrides single answers with `answer` before calling `open`,
 * which builds a two-tab controller with this screen on the first tab's stack and waits until
 * requests and animations are done. Notices open a detail screen on the same stack, and the tab
 * bar hides while anything is pushed.
 */
#include "TabbarViewControllers/ConvenienceViewController.h"

#include "Platform/HttpClient.h"
#include "Tools/Images.h"
#include "Tools/Theme.h"
#include "Ui/AlertView.h"
#include "Ui/ElidedLabel.h"
#include "Ui/ImageView.h"
#include "Ui/PageControl.h"
#include "Ui/PagedBanner.h"
#include "Ui/StationText.h"
#include "Ui/TabBarController.h"
#include "Ui/TableView.h"
#include "Ui/TableViewCell.h"
#include "ViewControllers/NoticeDetailsViewController.h"
#include "ViewControllers/PhoneRechargeViewController.h"
#include "support/AlertDriver.h"
#include "support/HostileText.h"
#include "support/ScreenFixture.h"

#include <QJsonArray>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QUrlQuery>

#include <memory>

// Lets `FakeStation::Reply` serve as a test-data column type, which `refusals_data` needs for its
// two reply columns.
Q_DECLARE_METATYPE(FakeStation::Reply)

namespace {
// Station method names, used both to key the answers and to check the order requests were sent in.
const QString kBadge = QStringLiteral("apiMobile.Customer.GetMessageUnreadCount");
const QString kPictures = QStringLiteral("apiMobile.SystemData.GetAdLinkPictureUrl");
const QString kNotices = QStringLiteral("apiMobile.SystemData.GetSystemNewsList");

// Wraps items as a success envelope whose `Data` holds the given array, with no message.
FakeStation::Reply records(const QJsonArray& data) {
    return FakeStation::Reply::envelope(QStringLiteral("success"), QString(), {{QStringLiteral("Data"), data}});
}

// One notice as the station sends it: the id that opens its detail, its publish time and its
// title.
QJsonObject noticeRecord(const QString& pid, const QString& time, const QString& title) {
    return {{QStringLiteral("PID"), pid}, {QStringLiteral("PublishTime"), time}, {QStringLiteral("NewsTitle"), title}};
}

// One `{"Url": ...}` object per address, in order. For example, `{"a", "b"}` gives two records.
QJsonArray pictures(const QStringList& urls) {
    QJsonArray data;
    for (const QString& url : urls)
        data.append(QJsonObject{{QStringLiteral("Url"), url}});
    return data;
}

// A notice's row as it is drawn: "[time] title", the station's texts isolated.
QString row(const QString& time, const QString& title) {
    return QStringLiteral("[\u2068%1\u2069] \u2068%2\u2069").arg(time, title);
}

// A solid 64×24 image. Pages loaded with one compare equal to a freshly made one of the same
// colour.
QImage picture(const QColor& colour) {
    QImage image(64, 24, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}
} // namespace

class TestConvenienceViewController : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScreenFixture> m_f;
    // Answers by method name. Cleared in `init`, then refilled with the defaults, so each test
    // starts from the same three answers.
    QHash<QString, FakeStation::Reply> m_answers;
    // Built anew by `open` or by `setUpOrder` in each test. They are valid only after one of those
    // has run.
    TabBarController* m_tabs = nullptr;
    NavigationController* m_home = nullptr;
    ConvenienceViewController* m_screen = nullptr;

    // A `QHash` insert replaces any answer already held for the method. Calls made after `init`
    // therefore override its defaults.
    void answer(const QString& method, const FakeStation::Reply& reply) { m_answers.insert(method, reply); }

    // The home tab as the main screen shows it: the first of two tabs, each a navigation stack.
    bool open(const QSize& screenSize = QSize(320, 568)) {
        m_tabs = new TabBarController;
        m_screen = new ConvenienceViewController;
        m_home = new NavigationController(m_screen);
        auto* other = new ViewController;
        other->setObjectName(QStringLiteral("otherTab"));
        m_tabs->setViewControllers({m_home, new NavigationController(other)});
        return m_f->openWindow(m_tabs, screenSize) && ScreenFixture::waitForRequests() && ScreenDriver::settle();
    }

    // Method names in the order the station recorded the requests.
    QStringList sentMethods() const {
        QStringList methods;
        for (const FakeStation::Received& request : m_f->station().requests())
            methods.append(request.methodName);
        return methods;
    }

    // The banner's pages that exist as views.
    QList<ImageView*> bannerPages() const {
        return m_screen->mainScorllView->findChildren<ImageView*>(Qt::FindDirectChildrenOnly);
    }
    // Finds a page by its object name, for example `bannerPage7`. Returns null while that page has
    // not been made.
    ImageView* bannerPage(int index) const {
        return m_screen->mainScorllView->findChild<ImageView*>(QStringLiteral("bannerPage%1").arg(index),
                                                               Qt::FindDirectChildrenOnly);
    }

    bool tabBarShown() const { return m_tabs->tabBar()->isVisible(); }

private Q_SLOTS:
    // Defaults: an unread count of 3, one web picture and one notice. Methods without an entry,
    // such as a notice's detail, get an empty envelope.
    void init() {
        m_f = std::make_unique<ScreenFixture>();
        m_f->logIn();
        m_answers.clear();
        answer(kBadge, records({QJsonObject{{QStringLiteral("MessageCount"), 3}}}));
        answer(kPictures, records(pictures({QStringLiteral("http://img.example.com/1.png")})));
        answer(kNotices, records({noticeRecord(QStringLiteral("301"), QStringLiteral("2015-06-11 18:00:00"),
                                               QStringLiteral("关于系统升级维护的公告"))}));
        m_f->station().setResponder([this](const FakeStation::Received& request) {
            return m_answers.value(request.methodName, FakeStation::Reply::envelope());
        });
    }

    void cleanup() { m_f.reset(); }

    // Set-up in its order: the unread count, the banner's pictures, then the notices.
    void setUpOrder_data() {
        QTest::addColumn<QSize>("screenSize");
        QTest::addColumn<int>("screenHeight"); // H
        QTest::newRow("tall phone") << QSize(320, 568) << 568;
        QTest::newRow("short phone") << QSize(320, 480) << 480;
    }

    void setUpOrder() {
        QFETCH(QSize, screenSize);
        QFETCH(int, screenHeight);
        // Answers held back, so the requests are all in flight together in the order they were sent.
        m_f->station().setResponder([](const FakeStation::Received&) { return FakeStation::Reply::envelope().held(); });
        m_tabs = new TabBarController;
        m_screen = new ConvenienceViewController;
        m_tabs->setViewControllers({new NavigationController(m_screen)});
        QVERIFY(m_f->openWindow(m_tabs, screenSize));
        QStringList inFlight;
        // Requests still in flight are `QNetworkReply` children of the station's network manager.
        // The method name is read from each reply's URL query.
        for (QNetworkReply* reply : HttpClient::manager(HttpClient::Purpose::Station)->findChildren<QNetworkReply*>()) {
            inFlight.append(QUrlQuery(reply->url()).queryItemValue(QStringLiteral("MethodName")));
        }
        QCOMPARE(inFlight, QStringList({kBadge, kPictures, kNotices}));
        // The test waits for all three requests to be held at the station before releasing them,
        // and only then checks what each one carried.
        QVERIFY(m_f->station().waitForHeld(QString(), 3));
        m_f->station().release();
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(m_f->station().requests().size(), 3);
        for (const FakeStation::Received& request : m_f->station().requests()) {
            QCOMPARE(request.value(QStringLiteral("CustomerID")), Arg(ScreenFixture::kCustomerID));
            QVERIFY(request.signatureValid);
        }

        QCOMPARE(m_screen->NavTitle->text(), QStringLiteral("首 页"));
        PagedBanner* banner = m_screen->mainScorllView;
        QVERIFY(banner);
        // A full-width band 120 points tall at the top, turning pages every 5000 ms. Its yellow
        // background fills it when it has no pages.
        QCOMPARE(banner->geometry(), QRect(0, 0, 320, 120));
        QCOMPARE(banner->autoScrollInterval(), 5000);
        QCOMPARE(banner->palette().color(QPalette::Window), QColor(255, 255, 0));
        QVERIFY(banner->autoFillBackground());
        // The list reaches from its place in the layout down to the tab bar: H - 113 - y points.
        const QRect table = m_screen->tableView->geometry();
        QCOMPARE(table.x(), 0);
        QCOMPARE(table.width(), 320);
        QVERIFY(table.y() >= 120);
        // For example, with H 568 and the table at y 160, the height must be 568 − 113 − 160 =
        // 295.
        QCOMPARE(table.height(), screenHeight - 113 - table.y());
        // `QRect::bottom()` is `top + height - 1`, hence the `+ 1`. The table's last row of pixels
        // sits right above the tab bar, in the tab controller's coordinates.
        QCOMPARE(ScreenFixture::rectIn(m_screen->tableView, m_tabs).bottom() + 1,
                 ScreenFixture::rectIn(m_tabs->tabBar(), m_tabs).top());
        QVERIFY(m_screen->tableView->tableFooterView());
        QCOMPARE(Theme::tagOf(m_screen->rechargeBtn), 10);
        // An empty string means the banner, the recharge entry and the table were laid out without
        // problems.
        QCOMPARE(ScreenFixture::layoutProblems({banner, m_screen->rechargeBtn->parentWidget(), m_screen->tableView},
                                               m_screen),
                 QString());
        // The entry's arrow keeps to its right edge, clear of its title.
        const QWidget* entry = m_screen->rechargeBtn->parentWidget();
        const auto* arrow = entry->findChild<QLabel*>(QStringLiteral("rechargeArrow"));
        const auto* title = entry->findChild<QLabel*>(QStringLiteral("rechargeTitle"));
        QVERIFY(arrow && title);
        // `right()` is the last pixel column. With an entry 320 wide, the arrow must end at column
        // 304.
        QCOMPARE(arrow->geometry().right(), entry->width() - 16);
        QVERIFY(!arrow->geometry().intersects(title->geometry()));
    }

    void rowsAndBadge() {
        // The first title carries `%1` and a `<b>` tag, to show neither is substituted nor
        // rendered. The third record has only a numeric `PID`, so its row shows empty time and
        // title.
        answer(kNotices, records({noticeRecord(QStringLiteral("301"), QStringLiteral("2015-06-11 18:00:00"),
                                               QStringLiteral("关于系统升级 %1 <b>维护</b>")),
                                  noticeRecord(QStringLiteral("300"), QStringLiteral("2015-06-02"),
                                               QStringLiteral("新增游戏点卡品类")),
                                  QJsonObject{{QStringLiteral("PID"), 299}}}));
        QVERIFY(open());
        // The badge takes `MessageCount` from the unread-count answer set in `init`.
        QCOMPARE(m_f->services().iconBadge().badgeNumber(), 3);
        TableView* table = m_screen->tableView;
        QCOMPARE(table->numberOfSections(), 1);
        QCOMPARE(table->numberOfRowsInSection(0), 3);
        // The station's texts are isolated from the brackets, so that a right-to-left one cannot turn them around.
        const QStringList texts{row("2015-06-11 18:00:00", "关于系统升级 %1 <b>维护</b>"),
                                row("2015-06-02", "新增游戏点卡品类"), row("", "")};
        for (int row = 0; row < texts.size(); ++row) {
            TableViewCell* cell = table->cellForRowAtIndexPath(IndexPath::forRow(row, 0));
            QVERIFY(cell);
            QCOMPARE(cell->reuseIdentifier(), QStringLiteral("identifier_cell"));
            QCOMPARE(cell->style(), TableViewCell::Style::Default);
            QCOMPARE(cell->textLabel()->text(), texts.at(row));
            // Plain text, so `<b>` shows literally rather than as bold.
            QCOMPARE(cell->textLabel()->textFormat(), Qt::PlainText);
            QCOMPARE(cell->textLabel()->palette().color(QPalette::WindowText), QColor(60, 60, 60));
            QCOMPARE(cell->textLabel()->font().pixelSize(), 13);
            QCOMPARE(table->rectForRowAtIndexPath(IndexPath::forRow(row, 0)).height(), table->rowHeight());
        }
    }

    // Only records are notices and banner pictures: any other item is left out, so it shows no blank row, adds no
    // page to the banner and cannot open a notice without an id.
    void itemsThatAreNotRecordsAreLeftOut() {
        const QJsonObject first =
            noticeRecord(QStringLiteral("301"), QStringLiteral("2015-06-11"), QStringLiteral("公告一"));
        const QJsonObject second =
            noticeRecord(QStringLiteral("300"), QStringLiteral("2015-06-02"), QStringLiteral("公告二"));
        // Five items that are not objects. After the inserts, the notices array reads `[7, first,
        // "…", [], second, null, true]` and the banner array holds its one picture at index 2.
        const QJsonArray notRecords{7, QStringLiteral("公告"), QJsonArray{}, QJsonValue(), true};
        QJsonArray notices = notRecords;
        notices.insert(1, first);
        notices.insert(4, second);
        answer(kNotices, records(notices));
        QJsonArray banner = notRecords;
        banner.insert(2, QJsonObject{{QStringLiteral("Url"), QStringLiteral("http://img.example.com/1.png")}});
        answer(kPictures, records(banner));
        QVERIFY(open());
        // Only the one picture object makes a page, and only its address is requested.
        QCOMPARE(m_screen->mainScorllView->numberOfPages(), 1);
        QCOMPARE(m_f->services().imageLoader().requestedUrls,
                 QList<QUrl>{QUrl(QStringLiteral("http://img.example.com/1.png"))});
        TableView* table = m_screen->tableView;
        QCOMPARE(table->numberOfRowsInSection(0), 2);
        QCOMPARE(table->cellForRowAtIndexPath(IndexPath::forRow(0, 0))->textLabel()->text(),
                 row("2015-06-11", "公告一"));
        QCOMPARE(table->cellForRowAtIndexPath(IndexPath::forRow(1, 0))->textLabel()->text(),
                 row("2015-06-02", "公告二"));
        // Row 1 opens `PID` 300, the second record. Rows therefore index into the records alone,
        // not the raw array, where index 1 would be the first record.
        table->tapRowAtIndexPath(IndexPath::forRow(1, 0));
        QVERIFY(ScreenDriver::settle());
        auto* detail = qobject_cast<NoticeDetailsViewController*>(m_home->topViewController());
        QVERIFY(detail);
        QCOMPARE(detail->PID, Arg(QStringLiteral("300")));
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(m_f->station().lastRequest().methodName, QStringLiteral("apiMobile.SystemData.GetSystemNewInfo"));
        QCOMPARE(m_f->station().lastRequest().value(QStringLiteral("PID")), Arg(QStringLiteral("300")));
    }

    // A huge time or title is cut to a line's worth in its row, each one with its isolate closed; the notice keeps
    // them whole.
    void hugeNoticeIsCutInItsRow() {
        const QString title = HostileText::hugeCjk();
        // 100000 newlines, far longer than a row's line.
        const QString time = QString(100000, QLatin1Char('\n'));
        answer(kNotices, records({noticeRecord(QStringLiteral("301"), time, title)}));
        QVERIFY(open());
        TableViewCell* cell = m_screen->tableView->cellForRowAtIndexPath(IndexPath::forRow(0, 0));
        QVERIFY(cell);
        const QString shown = cell->textLabel()->text();
        // Each text at most a line's worth between its two marks, and "[", "] " around them.
        QVERIFY2(shown.size() <= 2 * (StationText::kMaxLineLength + 2) + 3, qPrintable(QString::number(shown.size())));
        // Splits at the first `] `. The time part keeps its leading `[` and FSI.
        const QString cutTime = shown.section(QStringLiteral("] "), 0, 0);
        const QString cutTitle = shown.section(QStringLiteral("] "), 1);
        // The cut time keeps its leading newlines and ends with `…` before its PDI, so the isolate
        // still closes.
        QVERIFY(cutTime.startsWith(QStringLiteral("[\u2068\n\n")) && cutTime.endsWith(QStringLiteral("\u2026\u2069")));
        QVERIFY(cutTitle.startsWith(QChar(0x2068) + title.left(100)));
        QVERIFY(cutTitle.endsWith(QStringLiteral("\u2026\u2069")));
        // Only the row is cut. The screen's data keeps the title and time whole for the detail.
        QCOMPARE(m_screen->DataSource.at(0).toObject().value(QStringLiteral("NewsTitle")).toString(), title);
        QCOMPARE(m_screen->DataSource.at(0).toObject().value(QStringLiteral("PublishTime")).toString(), time);
    }

    void longNoticeEndsInEllipsis() {
        // A notice title wider than its row ends in "…" inside the row; a short one shows whole.
        const QString longTitle = QStringLiteral("关于中国移动全国通用充值卡系统升级期间暂停销售及到账时间延长的通知");
        answer(kNotices, records({noticeRecord(QStringLiteral("301"), QStringLiteral("2015-06-11"), longTitle),
                                  noticeRecord(QStringLiteral("300"), QStringLiteral("2015-06-02"),
                                               QStringLiteral("新增游戏点卡品类"))}));
        QVERIFY(open());
        auto shownRow = [this](int row) {
            TableViewCell* cell = m_screen->tableView->cellForRowAtIndexPath(IndexPath::forRow(row, 0));
            return cell ? qobject_cast<ElidedLabel*>(cell->textLabel()) : nullptr;
        };
        ElidedLabel* cut = shownRow(0);
        QVERIFY(cut);
        QCOMPARE(cut->text(), row("2015-06-11", longTitle));
        // Cut inside the title, whose isolate still closes after the "…".
        const QString elided = cut->elidedText();
        QVERIFY2(elided.endsWith(QStringLiteral("\u2026\u2069")), qPrintable(elided));
        QVERIFY(cut->text().startsWith(elided.chopped(2)));
        // The elided text fits the label, and the label ends inside the table.
        QVERIFY(cut->fontMetrics().horizontalAdvance(cut->elidedText()) <= cut->width());
        QVERIFY(cut->geometry().right() < m_screen->tableView->width());
        ElidedLabel* whole = shownRow(1);
        QVERIFY(whole);
        QCOMPARE(whole->elidedText(), row("2015-06-02", "新增游戏点卡品类"));
    }

    void noticeOpensItsDetail() {
        QVERIFY(open());
        QVERIFY(tabBarShown());
        // Counted before the tap, so that exactly one more request, the detail's own, can be
        // checked afterwards.
        const qsizetype sent = m_f->station().requests().size();
        m_screen->tableView->tapRowAtIndexPath(IndexPath::forRow(0, 0));
        QVERIFY(ScreenDriver::settle());
        auto* detail = qobject_cast<NoticeDetailsViewController*>(m_home->topViewController());
        QVERIFY(detail);
        QCOMPARE(detail->PID, Arg(QStringLiteral("301")));
        QCOMPARE(detail->NavTitleText, QStringLiteral("公告详情"));
        QCOMPARE(detail->DType, 0);
        QVERIFY(!detail->dismissButton);
        // The tapped row is deselected once the detail is pushed.
        QVERIFY(!m_screen->tableView->indexPathForSelectedRow());
        // The detail shows without the tab bar; it is back on the way home.
        QVERIFY(!tabBarShown());
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(m_f->station().lastRequest().methodName, QStringLiteral("apiMobile.SystemData.GetSystemNewInfo"));
        m_home->popViewController(false);
        QVERIFY(ScreenDriver::settle());
        QVERIFY(tabBarShown());
        // Coming back reloads nothing.
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(m_f->station().requests().size(), sent + 1);
    }

    void rechargeButtonOpensTopUp() {
        QVERIFY(open());
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("rechargeBtn")));
        QVERIFY(ScreenDriver::settle());
        QVERIFY(qobject_cast<PhoneRechargeViewController*>(m_home->topViewController()));
        QVERIFY(!tabBarShown());
        // One tap, one screen, whatever else reaches the home tab meanwhile.
        m_screen->BtnAction(ConvenienceViewController::kRechargeTag);
        m_screen->BtnAction(11);
        QVERIFY(ScreenDriver::settle());
        QCOMPARE(m_home->viewControllers().size(), 2);
        m_home->popViewController(false);
        QVERIFY(ScreenDriver::settle());
        QVERIFY(tabBarShown());
        // A new top-up starts empty.
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("rechargeBtn")));
        QVERIFY(ScreenDriver::settle());
        auto* topUp = qobject_cast<PhoneRechargeViewController*>(m_home->topViewController());
        // A second tap after popping makes a new top-up whose amounts list starts empty.
        QVERIFY(topUp && topUp->MoneyArr.isEmpty());
    }

    void switchingTabsReloadsNothing() {
        QVERIFY(open());
        QCOMPARE(sentMethods(), QStringList({kBadge, kPictures, kNotices}));
        // Switches to the second tab and back. The three first-load requests must stay the only
        // ones.
        m_tabs->setSelectedIndex(1);
        QVERIFY(ScreenDriver::settle());
        m_tabs->setSelectedIndex(0);
        QVERIFY(ScreenDriver::settle());
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(m_f->station().requests().size(), 3);
    }

    // Pictures from the web load over the placeholder; any other address keeps it and is never asked for.
    void bannerPictures() {
        // Eight addresses. Only the `http` and `https` ones (indexes 0, 1 and 7) are ever
        // requested. Index 7 has no image set in the loader, so it never loads.
        const QStringList urls{"http://img.example.com/1.png",
                               "https://img.example.com/2.png",
                               "file:///etc/passwd",
                               "ftp://img.example.com/4.png",
                               "javascript:alert(1)",
                               "/images/6.png",
                               "",
                               "http://img.example.com/missing.png"};
        answer(kPictures, records(pictures(urls)));
        FakeImageLoader& loader = m_f->services().imageLoader();
        loader.setImage(QUrl(urls.at(0)), picture(Qt::red));
        loader.setImage(QUrl(urls.at(1)), picture(Qt::green));
        // The loader holds its images, so every made page can first be seen showing the
        // placeholder.
        loader.hold = true;
        QVERIFY(open());
        PagedBanner* banner = m_screen->mainScorllView;
        QCOMPARE(banner->numberOfPages(), urls.size());
        const QImage placeholder = Images::named(QStringLiteral("bannerLoading")).toImage();
        QVERIFY(!placeholder.isNull());
        // The first page and its neighbours (the last one before it) are made; each asks for its picture.
        QCOMPARE(bannerPages().size(), 3);
        for (ImageView* page : bannerPages()) {
            QCOMPARE(page->image().toImage(), placeholder);
            QCOMPARE(page->size(), QSize(320, 120));
        }
        // Compared as sets, since the order of the requests is not checked.
        QCOMPARE(QSet<QUrl>(loader.requestedUrls.cbegin(), loader.requestedUrls.cend()),
                 QSet<QUrl>({QUrl(urls.at(0)), QUrl(urls.at(1)), QUrl(urls.at(7))}));
        loader.release();
        // Waits for page 1's green picture after release, then checks page 0's red one.
        QTRY_COMPARE(bannerPage(1)->image().toImage(), picture(Qt::green));
        QCOMPARE(bannerPage(0)->image().toImage(), picture(Qt::red));
        // A picture that does not come keeps the placeholder.
        QCOMPARE(bannerPage(7)->image().toImage(), placeholder);
        // Addresses that are not pictures from the web are never asked for as their pages come.
        for (int page = 2; page < 7; ++page) {
            banner->scrollToPage(page, false);
            QCOMPARE(bannerPage(page)->image().toImage(), placeholder);
        }
        QCOMPARE(QSet<QUrl>(loader.requestedUrls.cbegin(), loader.requestedUrls.cend()),
                 QSet<QUrl>({QUrl(urls.at(0)), QUrl(urls.at(1)), QUrl(urls.at(7))}));
        banner->scrollToPage(0, false);
        // Auto-scrolling is still on after scrolling back to the first page.
        QVERIFY(banner->isAutoScrolling());

        // A tap on a page opens nothing.
        QTest::mouseClick(banner, Qt::LeftButton, {}, QPoint(160, 60));
        QVERIFY(ScreenDriver::settle());
        QCOMPARE(m_home->viewControllers().size(), 1);
    }

    void bannerPageCount_data() {
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("pages");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("twenty-five") << 25 << 25;
        QTest::newRow("a thousand") << 1000 << 1000;
    }

    void bannerPageCount() {
        QFETCH(int, items);
        QFETCH(int, pages);
        QStringList urls;
        for (int i = 0; i < items; ++i)
            urls.append(QStringLiteral("http://img.example.com/%1.png").arg(i));
        answer(kPictures, records(pictures(urls)));
        QVERIFY(open());
        QCOMPARE(m_screen->mainScorllView->numberOfPages(), pages);
        QCOMPARE(m_screen->mainScorllView->pageControl()->numberOfPages(), pages);
        // Only the page in view and its neighbours are made and ask for their pictures.
        QCOMPARE(bannerPages().size(), qMin(pages, 3));
        QCOMPARE(m_f->services().imageLoader().requestedUrls.size(), qMin(pages, 3));
        // With more than 3 pages, scrolling to the second-to-last page makes it and both
        // neighbours. For 25 pages, that is pages 22, 23 and 24, and the count stays 3.
        if (pages > 3) {
            m_screen->mainScorllView->scrollToPage(pages - 2, false);
            QCOMPARE(m_screen->mainScorllView->currentPage(), pages - 2);
            QCOMPARE(bannerPages().size(), 3);
            QVERIFY(bannerPage(pages - 1) && bannerPage(pages - 2) && bannerPage(pages - 3));
        }
        // No pages: nothing moves, and the yellow shows.
        QCOMPARE(m_screen->mainScorllView->isAutoScrolling(), pages > 1);
    }

    void refusals_data() {
        QTest::addColumn<FakeStation::Reply>("pictureReply");
        QTest::addColumn<FakeStation::Reply>("noticeReply");
        QTest::addColumn<QStringList>("alerts");
        const FakeStation::Reply ok = records(pictures({QStringLiteral("http://img.example.com/1.png")}));
        const FakeStation::Reply notices = records({noticeRecord("301", "2015-06-11", "公告")});
        // A server error with an HTML body, which is not an envelope at all.
        const FakeStation::Reply broken = FakeStation::Reply::raw("oops", "text/html", 500);
        QTest::newRow("pictures refused")
            << FakeStation::Reply::envelope("fail", "广告位未开放") << notices << QStringList{"广告位未开放"};
        QTest::newRow("notices refused") << ok << FakeStation::Reply::envelope("fail", "公告读取失败")
                                         << QStringList{"公告读取失败"};
        QTest::newRow("both refused") << FakeStation::Reply::envelope("fail", "广告位未开放")
                                      << FakeStation::Reply::envelope("fail", "公告读取失败")
                                      << QStringList({"广告位未开放", "公告读取失败"});
        // Transport failures: the one network alert, at most once in three seconds.
        QTest::newRow("both failed") << broken << broken << QStringList{ScreenFixture::kNetworkAlert};
    }

    void refusals() {
        QFETCH(FakeStation::Reply, pictureReply);
        QFETCH(FakeStation::Reply, noticeReply);
        QFETCH(QStringList, alerts);
        answer(kPictures, pictureReply);
        answer(kNotices, noticeReply);
        QVERIFY(open());
        for (const QString& alert : alerts)
            QVERIFY(AlertDriver::waitForAlert(alert));
        QCOMPARE(AlertDriver::visibleCount(), alerts.size());
        // Pictures count as arrived only if neither their refusal message nor the network alert
        // showed. The same holds for the notices below.
        const bool picturesCame =
            !alerts.contains(QStringLiteral("广告位未开放")) && !alerts.contains(ScreenFixture::kNetworkAlert);
        const bool noticesCame =
            !alerts.contains(QStringLiteral("公告读取失败")) && !alerts.contains(ScreenFixture::kNetworkAlert);
        QCOMPARE(m_screen->mainScorllView->numberOfPages(), picturesCame ? 1 : 0);
        QCOMPARE(m_screen->tableView->numberOfRowsInSection(0), noticesCame ? 1 : 0);
    }
};

QTEST_MAIN(TestConvenienceViewController)
#include "TestConvenienceViewController.moc"
