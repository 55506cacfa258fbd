/*
 * Drives the add-station screen against two fake stations. The fixture's station serves the
 * directory and doubles as the built-in test station, while a second station stands for one found
 * in the directory. The screen loads the directory once on opening and lists only search results,
 * after checking the input for Chinese characters and a minimum length. Choosing a result opens an
 * offer alert, and accepting it sends a check request to that station's host. Only a successful
 * check stores the record in the Site list and as DomainName and then returns to the root.
 * Failure, refusal or cancel leaves settings and the current station as they were.
 */
#include "DataModel/DataModel.h"
#include "Platform/SettingsStore.h"
#include "Ui/AlertView.h"
#include "Ui/NavigationController.h"
#include "Ui/TableViewCell.h"
#include "Ui/Window.h"
#include "ViewControllers/AddStationViewController.h"
#include "support/AlertDriver.h"
#include "support/ScreenFixture.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {
// This alert text is expected whenever the checked host answers but not as a station.
const QString kNotServed = QStringLiteral("该站点未开通手机服务");

// Builds a directory record as the JSON object a directory reply carries.
QJsonObject station(const QString& name, const QString& domain) {
    return QJsonObject{{QStringLiteral("PTName"), name}, {QStringLiteral("Domain"), domain}};
}

// Builds the same record as a QVariantMap, the form compared against the settings store.
QVariantMap site(const QString& name, const QString& domain) {
    return QVariantMap{{QStringLiteral("PTName"), name}, {QStringLiteral("Domain"), domain}};
}
} // namespace

class TestAddStationViewController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void loadsDirectoryOnce();
    void searchChecks_data();
    void searchChecks();
    void searchMatchesWithoutCase();
    void searchWithoutDirectory_data();
    void searchWithoutDirectory();
    void unsafeDomainsAreNotOffered();
    void checkSuccessAppendsOnce();
    void sameHostUnderAnotherNameIsAnotherStation();
    void checkFailureEveryTime();
    void checkRefused();
    void cancelKeepsEverything();

private:
    // Opens the screen over a login-like root; the directory answers with these stations.
    void openScreen(const QJsonArray& directory);
    void openScreen(const FakeStation::Reply& directoryReply);
    void search(const QString& text);
    void offerRow(int row);
    // The fixture's station serves the directory and is the built-in test station.
    FakeStation& directory() { return m_f->station(); }

    std::unique_ptr<ScreenFixture> m_f;
    std::unique_ptr<FakeStation> m_station; // a station found in the directory
    QPointer<AddStationViewController> m_screen;
};

void TestAddStationViewController::init() {
    m_f = std::make_unique<ScreenFixture>();
    // From here on the fixture's station also answers the directory request.
    m_f->useStationAsDirectory();
    // Directory records in the check tests point at this station's host, so check requests land
    // here.
    m_station = std::make_unique<FakeStation>();
}

void TestAddStationViewController::cleanup() {
    // The check of the listed station may still be on its way.
    QVERIFY(ScreenFixture::waitForRequests());
    m_f.reset();
    m_station.reset();
}

void TestAddStationViewController::openScreen(const QJsonArray& directory) {
    openScreen(FakeStation::Reply::envelope(QStringLiteral("success"), QString(),
                                            QJsonObject{{QStringLiteral("Data"), directory}}));
    // Only this overload waits for a parsed directory; the reply overload also serves failing
    // directories, where no data source ever appears.
    QTRY_VERIFY(m_screen->dataSource().has_value());
}

void TestAddStationViewController::openScreen(const FakeStation::Reply& directoryReply) {
    directory().enqueue(directoryReply);
    QVERIFY(m_f->openWindow());
    m_screen = m_f->push(new AddStationViewController);
}

void TestAddStationViewController::search(const QString& text) {
    m_screen->searchBar->setFocus();
    // Focus is given first because tests check whether a search leaves the bar focused, and Return
    // starts the search.
    m_screen->searchBar->setText(text);
    QTest::keyClick(m_screen->searchBar, Qt::Key_Return);
}

void TestAddStationViewController::offerRow(int row) {
    // Taps only; the caller reads the offer alert the tap opens.
    m_screen->tableView->tapRowAtIndexPath(IndexPath{0, row});
}

void TestAddStationViewController::loadsDirectoryOnce() {
    openScreen(QJsonArray{station(QStringLiteral("一号站"), QStringLiteral("one.example.com"))});
    QCOMPARE(m_screen->NavTitle->text(), QStringLiteral("添加主站"));
    QVERIFY(!m_f->navigation()->isNavigationBarHidden());
    // The directory alone shows nothing: only search results are listed.
    QCOMPARE(m_screen->numberOfRowsInSection(m_screen->tableView, 0), 0);
    QVERIFY(!m_screen->searchResults().has_value());

    const FakeStation::Received request = directory().lastRequest();
    QCOMPARE(request.methodName, QStringLiteral("apiMobile.Net.DomainName"));
    QVERIFY(request.signatureValid); // signed with "(null)" before any login
    // Exactly one directory request is sent.
    QCOMPARE(directory().requests().size(), 1);
}

void TestAddStationViewController::searchChecks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // empty: the search runs
    QTest::addColumn<int>("matches");
    // The Chinese check runs before the length check, so even one Chinese character gives the
    // illegal-domain message, while fewer than six characters give the incomplete message. U+4E00
    // is not counted as Chinese, so it counts towards the six-character length.
    QTest::newRow("Chinese") << QStringLiteral("中文example") << "请输入合法的域名" << 0;
    QTest::newRow("Chinese before length") << QStringLiteral("中") << "请输入合法的域名" << 0;
    QTest::newRow("five characters") << "ample"
                                     << "请输入完整的域名" << 0;
    QTest::newRow("six characters") << "xample"
                                    << "" << 2;
    QTest::newRow("U+4E00 is not Chinese") << QStringLiteral("\u4E00xampl") << "" << 0;
    QTest::newRow("U+4E00 still too short") << QStringLiteral("\u4E00xamp") << "请输入完整的域名" << 0;
    QTest::newRow("no match") << "nothing.here"
                              << "" << 0;
}

void TestAddStationViewController::searchChecks() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(int, matches);
    openScreen(QJsonArray{station(QStringLiteral("一号站"), QStringLiteral("one.example.com")),
                          station(QStringLiteral("二号站"), QStringLiteral("two.other.net")),
                          station(QStringLiteral("三号站"), QStringLiteral("three.example.com:8080"))});
    // A first successful search leaves one result, so the refused cases can show that earlier
    // results survive.
    search(QStringLiteral("one.example"));
    QCOMPARE(m_screen->searchResults()->size(), 1);

    search(text);
    if (message.isEmpty()) {
        QCOMPARE(m_screen->searchResults()->size(), matches);
        QCOMPARE(m_screen->numberOfRowsInSection(m_screen->tableView, 0), matches);
        // A search that runs moves focus off the bar, while a refused one keeps it there.
        QVERIFY(!m_screen->searchBar->hasFocus());
    } else {
        // A refused search shows its message as the only HUD text.
        QCOMPARE(ScreenFixture::shownHudTexts(), QStringList{message});
        QCOMPARE(m_screen->searchResults()->size(), 1); // the previous results stay
        QVERIFY(m_screen->searchBar->hasFocus());
    }
}

void TestAddStationViewController::searchMatchesWithoutCase() {
    openScreen(QJsonArray{station(QStringLiteral("一号站"), QStringLiteral("one.example.com")),
                          station(QStringLiteral("二号站"), QStringLiteral("two.other.net")),
                          station(QStringLiteral("<b>三号站</b>"), QStringLiteral("three.example.com"))});
    search(QStringLiteral("EXAMPLE.COM"));
    // Matching ignores case: EXAMPLE.COM finds the two example.com stations, in directory order.
    const QVariantList results = m_screen->searchResults().value();
    QCOMPARE(results.size(), 2);
    QCOMPARE(results.at(0).toMap().value(QStringLiteral("PTName")).toString(), QStringLiteral("一号站"));
    // Station names are shown as the directory sent them, never as markup.
    TableViewCell* cell = m_screen->tableView->cellForRowAtIndexPath(IndexPath{0, 1});
    QVERIFY(cell);
    QCOMPARE(cell->textLabel()->text(), QStringLiteral("<b>三号站</b>"));
    QCOMPARE(cell->textLabel()->textFormat(), Qt::PlainText);
}

void TestAddStationViewController::searchWithoutDirectory_data() {
    QTest::addColumn<FakeStation::Reply>("reply");
    QTest::addColumn<QString>("alert");
    QTest::newRow("refused") << FakeStation::Reply::envelope(QStringLiteral("fail"), QStringLiteral("目录维护中"))
                             << "目录维护中";
    // A 500 status with an HTML body counts as a transport failure and brings the network alert.
    QTest::newRow("transport failure") << FakeStation::Reply::raw("oops", "text/html", 500)
                                       << QStringLiteral("当前网络环境不稳定，请稍后再试!");
}

void TestAddStationViewController::searchWithoutDirectory() {
    QFETCH(FakeStation::Reply, reply);
    QFETCH(QString, alert);
    openScreen(reply);
    QVERIFY(AlertDriver::waitForAlert(alert));
    AlertDriver::tapAlertButton(QStringLiteral("确定"));
    // After the failure there is no directory, yet a search still produces an empty result list
    // rather than none.
    QVERIFY(!m_screen->dataSource().has_value());
    search(QStringLiteral("example"));
    QVERIFY(m_screen->searchResults().has_value());
    QCOMPARE(m_screen->searchResults()->size(), 0);

    // The test station needs no directory.
    QVERIFY(ScreenDriver::tapButton(QStringLiteral("testStationBtn"), m_screen));
    AlertView* offer = AlertDriver::topAlert();
    QVERIFY(offer);
    QCOMPARE(offer->title(), QStringLiteral("Vorla测试站点"));
    QCOMPARE(offer->message(), directory().host());
    QCOMPARE(offer->buttonTitles(), QStringList({QStringLiteral("取消"), QStringLiteral("添加主站")}));
}

void TestAddStationViewController::unsafeDomainsAreNotOffered() {
    // Only the plain host is returned by the search. Domains with a path, user, scheme, space,
    // query or an out-of-range port are dropped, along with a record without Domain and an entry
    // that is not an object.
    openScreen(QJsonArray{station(QStringLiteral("好"), QStringLiteral("good.example.com")),
                          station(QStringLiteral("路径"), QStringLiteral("evil.example.com/x")),
                          station(QStringLiteral("用户"), QStringLiteral("me@evil.example.com")),
                          station(QStringLiteral("方案"), QStringLiteral("http://evil.example.com")),
                          station(QStringLiteral("空格"), QStringLiteral("evil.example.com x")),
                          station(QStringLiteral("查询"), QStringLiteral("evil.example.com?a=b")),
                          station(QStringLiteral("端口"), QStringLiteral("evil.example.com:99999")),
                          QJsonObject{{QStringLiteral("PTName"), QStringLiteral("无域名")}},
                          QJsonValue(QStringLiteral("not a record"))});
    search(QStringLiteral("example.com"));
    const QVariantList results = m_screen->searchResults().value();
    QCOMPARE(results.size(), 1);
    QCOMPARE(results.at(0).toMap().value(QStringLiteral("Domain")).toString(), QStringLiteral("good.example.com"));
}

void TestAddStationViewController::checkSuccessAppendsOnce() {
    const QJsonObject record{{QStringLiteral("PTName"), QStringLiteral("本站")},
                             {QStringLiteral("Domain"), m_station->host()},
                             {QStringLiteral("Extra"), 7}};
    // Stored earlier: the same record (after a round trip through the settings file) and another station.
    const QVariantMap other = site(QStringLiteral("别站"), QStringLiteral("other.example.com"));
    // The record and another station are stored, then the settings are reopened, so the stored
    // copy has passed through the settings file.
    m_f->services().settings().setValue(QStringLiteral("Site"), QVariantList{record.toVariantMap(), other});
    m_f->services().reopenSettings();
    // The directory sends the same record, Extra included, that is already stored.
    openScreen(QJsonArray{record});
    search(QStringLiteral("127.0.0.1"));
    QCOMPARE(m_screen->numberOfRowsInSection(m_screen->tableView, 0), 1);
    offerRow(0);
    AlertView* offer = AlertDriver::topAlert();
    QVERIFY(offer);
    QCOMPARE(offer->title(), QStringLiteral("本站"));
    QCOMPARE(offer->message(), m_station->host());
    QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("添加主站")));

    // A successful check pops back to the root of the stack.
    QTRY_COMPARE(m_f->navigation()->topViewController(), m_f->navigation()->viewControllers().constFirst());
    const FakeStation::Received check = m_station->lastRequest();
    QCOMPARE(check.methodName, QStringLiteral("apiMobile.Net.Check"));
    QCOMPARE(check.value(QStringLiteral("DomainName")), std::optional<QString>(m_station->host()));
    // Site keeps two entries: the accepted record was already stored, so it is not appended again.
    QCOMPARE(m_f->services().settings().value(QStringLiteral("Site")).toList().size(), 2);
    // The accepted record, Extra included, becomes the DomainName setting, and the data model's
    // DomainName takes its host.
    QCOMPARE(m_f->services().settings().value(QStringLiteral("DomainName")).toMap(), record.toVariantMap());
    QCOMPARE(DataModel::shareDataSource()->DomainName, std::optional<QString>(m_station->host()));
}

void TestAddStationViewController::sameHostUnderAnotherNameIsAnotherStation() {
    // The test station lives on the directory host; a directory entry for the same host is another record.
    const QVariantMap listed = site(QStringLiteral("目录站"), directory().host());
    m_f->services().settings().setValue(QStringLiteral("Site"), QVariantList{listed});
    openScreen(QJsonArray{});
    // BtnAction is called directly with 52, and the offer it opens is accepted as the test
    // station.
    m_screen->BtnAction(52);
    QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("添加主站")));
    QTRY_COMPARE(m_f->navigation()->topViewController(), m_f->navigation()->viewControllers().constFirst());
    const QVariantMap test = site(QStringLiteral("Vorla测试站点"), directory().host());
    // The test station is appended after the listed record instead of matching it, even though
    // both share one host.
    QCOMPARE(m_f->services().settings().value(QStringLiteral("Site")).toList(), (QVariantList{listed, test}));
    QCOMPARE(m_f->services().settings().value(QStringLiteral("DomainName")).toMap(), test);
}

void TestAddStationViewController::checkFailureEveryTime() {
    openScreen(QJsonArray{station(QStringLiteral("本站"), m_station->host())});
    search(QStringLiteral("127.0.0.1"));
    // A host that answers, but not as a station, is refused every time (no 3-second rule here).
    const QList<FakeStation::Reply> failures{FakeStation::Reply::raw("Not Found", "text/html", 404),
                                             FakeStation::Reply::raw(R"({"Status":{}})", "application/json")};
    for (int attempt = 0; attempt < failures.size(); ++attempt) {
        // Each attempt gets its own failure: first a 404 page, then JSON whose Status is empty.
        m_station->enqueue(failures.at(attempt));
        offerRow(0);
        QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("添加主站")));
        QVERIFY2(AlertDriver::waitForAlert(kNotServed), qPrintable(QString::number(attempt)));
        QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("确定")));
    }
    // One check request is sent per attempt, with no suppression of repeats.
    QCOMPARE(m_station->requests().size(), 2);
    QCOMPARE(m_f->navigation()->topViewController(), m_screen.data());
    QVERIFY(!m_f->services().settings().contains(QStringLiteral("Site")));
    QVERIFY(!m_f->services().settings().contains(QStringLiteral("DomainName")));
    // The current station stays what it was.
    QCOMPARE(DataModel::shareDataSource()->DomainName, std::optional<QString>(m_f->station().host()));
}

void TestAddStationViewController::checkRefused() {
    openScreen(QJsonArray{station(QStringLiteral("本站"), m_station->host())});
    search(QStringLiteral("127.0.0.1"));
    // The refusal's Msg carries markup, and the alert must show it exactly as sent.
    m_station->enqueue(FakeStation::Reply::envelope(QStringLiteral("fail"), QStringLiteral("<b>未开通</b>")));
    offerRow(0);
    QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("添加主站")));
    QVERIFY(AlertDriver::waitForAlert(QStringLiteral("<b>未开通</b>")));
    QCOMPARE(m_f->navigation()->topViewController(), m_screen.data());
    QVERIFY(!m_f->services().settings().contains(QStringLiteral("Site")));
    QVERIFY(!m_f->services().settings().contains(QStringLiteral("DomainName")));
}

void TestAddStationViewController::cancelKeepsEverything() {
    openScreen(QJsonArray{station(QStringLiteral("本站"), m_station->host())});
    search(QStringLiteral("127.0.0.1"));
    offerRow(0);
    QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("取消")));
    // Cancel closes the offer without sending any check to the station.
    QVERIFY(AlertView::visibleAlerts().isEmpty());
    QVERIFY(m_station->requests().isEmpty());
    QCOMPARE(m_f->navigation()->topViewController(), m_screen.data());
    QVERIFY(!m_f->services().settings().contains(QStringLiteral("Site")));
}

QTEST_MAIN(TestAddStationViewController)
#include "TestAddStationViewController.moc"
