/*
 * Exercises the tooles helpers against TestServices, which provides a clock the tests move by
 * hand, a settings store that can be reopened, and a URL opener that records what it is given.
 * Each test also gets a freshly shown Window. Alert and overlay tests rely on that clock and on
 * stored settings, so throttling is checked to the millisecond and across reopened settings. The
 * rest checks pure helpers row by row: digests, GB18030 conversion, validators, colour parsing,
 * date texts, truncating number text, image cropping and base64. cleanup closes any alert left
 * open before tearing down the window and services.
 */
#include "Platform/SettingsStore.h"
#include "Tools/tooles.h"
#include "Ui/AlertView.h"
#include "Ui/ProgressHUD.h"
#include "Ui/TableView.h"
#include "Ui/TableViewCell.h"
#include "Ui/TableViewDataSource.h"
#include "Ui/Toast.h"
#include "Ui/Window.h"
#include "support/ScreenFixture.h"
#include "support/TestServices.h"

#include <QAbstractAnimation>
#include <QPainter>
#include <QTest>

#include <memory>
#include <time.h>

namespace {
// The network alert's message. Counting by it ignores alerts with any other text.
const QString kNetworkText = QStringLiteral("当前网络环境不稳定，请稍后再试!");

// Counts only visible alerts that carry the network message.
int networkAlertCount() {
    int count = 0;
    for (AlertView* alert : AlertView::visibleAlerts())
        count += alert->message() == kNetworkText ? 1 : 0;
    return count;
}

// Taps the first button of every visible alert. cleanup calls it so no alert leaks into the next
// test.
void closeAllAlerts() {
    for (AlertView* alert : AlertView::visibleAlerts())
        alert->clickButtonAtIndex(0);
}

} // namespace

class TestTooles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void md5_data();
    void md5();
    void gb18030RoundTrip_data();
    void gb18030RoundTrip();

    void msgBoxShowsEveryCall();
    void networkAlertThreeSecondRule();
    void networkAlertSurvivesRestart();
    void networkAlertWithStoredTimeAhead();

    void timedTextOverlayDropsTextWhileOneIsUp();
    void timedTextOverlayGoesWithItsWindow();
    void makeTextShowsToast();

    void isMobileNumber_data();
    void isMobileNumber();
    void colorWithHexString_data();
    void colorWithHexString();
    void judgeFirstTimeOnceAcrossRestarts();
    void shakeReturnsToPlace();
    void tableFooterHidesMoreLines();

    void dateTexts();
    void compareCurrentTime_data();
    void compareCurrentTime();
    void textChecks_data();
    void textChecks();
    void isChiness_data();
    void isChiness();
    void notRounding_data();
    void notRounding();
    void imageFillCropsCentre();
    void base64();
    void openUrlGoesToSystem();

private:
    // Recreated per test, so the clock, settings and recorded URLs start fresh each time.
    std::unique_ptr<TestServices> m_services;
    std::unique_ptr<Window> m_window;
};

void TestTooles::initTestCase() {
    // Fixed zone, so the local-to-UTC conversion below has one answer.
    qputenv("TZ", "Asia/Shanghai");
    // tzset makes the C runtime reread TZ after it has changed within the running process.
    tzset();
}

void TestTooles::init() {
    m_services = std::make_unique<TestServices>();
    m_window = std::make_unique<Window>();
    m_window->show();
}

void TestTooles::cleanup() {
    // Alerts are closed while their window and services still exist; then the window and services
    // go in reverse order of creation.
    closeAllAlerts();
    m_window.reset();
    m_services.reset();
}

void TestTooles::md5_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("digest");
    // Each expected digest is a lowercase 32-character hex string; the "utf-8 bytes" row expects
    // the text to be hashed as its UTF-8 bytes.
    QTest::newRow("empty") << ""
                           << "d41d8cd98f00b204e9800998ecf8427e";
    QTest::newRow("abc") << "abc"
                         << "900150983cd24fb0d6963f7d28e17f72";
    QTest::newRow("utf-8 bytes") << QStringLiteral("中文") << "a7bac2239fcdcb3a067903d8077c4a07";
    QTest::newRow("signature text") << "Complain=c&ComplainTitle=t"
                                    << "0bbd467e455d6f962a52bd71a908f10b";
}

void TestTooles::md5() {
    QFETCH(QString, text);
    QFETCH(QString, digest);
    QCOMPARE(tooles::MD5(text), digest);
}

void TestTooles::gb18030RoundTrip_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("escaped ascii") << "a%20b%E4%B8%AD&x=1";
    QTest::newRow("chinese") << QStringLiteral("充值卡交易平台");
    QTest::newRow("outside the basic plane") << QStringLiteral("卡😀€ü");
    QTest::newRow("empty") << "";
    QTest::newRow("private use and noncharacter") << QString::fromUtf8("\xee\x80\x80\xef\xbf\xbf中");
    // Does not convert: comes back as it was.
    QTest::newRow("lone surrogate") << QString(QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b中"));
}

void TestTooles::gb18030RoundTrip() {
    QFETCH(QString, text);
    // Converting to GB18030 and back must return the input unchanged, including text the
    // conversion cannot handle.
    QCOMPARE(tooles::UTF8_To_GB2312(text), text);
}

void TestTooles::msgBoxShowsEveryCall() {
    // One text twice (as two refusals bring it): two alerts, each closed by its own tap.
    tooles::MsgBox(QStringLiteral("余额不足 %1"));
    // An identical second call is not merged with the first: it opens its own alert.
    tooles::MsgBox(QStringLiteral("余额不足 %1"));
    const QList<AlertView*> alerts = AlertView::visibleAlerts();
    QCOMPARE(alerts.size(), 2);
    for (const AlertView* alert : alerts) {
        QCOMPARE(alert->title(), QString());
        QCOMPARE(alert->message(), QStringLiteral("余额不足 %1"));
        QCOMPARE(alert->buttonTitles(), QStringList{QStringLiteral("确定")});
    }
    // The newer alert is closed first. The older one stays up until its own tap, and the waits
    // allow for closing animations.
    QVERIFY(alerts.last()->clickButtonWithTitle(QStringLiteral("确定")));
    QTRY_COMPARE(AlertView::visibleAlerts(), QList<AlertView*>{alerts.first()});
    QVERIFY(alerts.first()->clickButtonWithTitle(QStringLiteral("确定")));
    QTRY_VERIFY(AlertView::visibleAlerts().isEmpty());
}

void TestTooles::networkAlertThreeSecondRule() {
    // The first failure shows the alert and stores the clock's current time under errorLastTime.
    tooles::ShowNetworkError();
    QCOMPARE(networkAlertCount(), 1);
    const QList<AlertView*> alerts = AlertView::visibleAlerts();
    QCOMPARE(alerts.first()->title(), QString());
    QCOMPARE(alerts.first()->buttonTitles(), QStringList{QStringLiteral("确定")});
    QCOMPARE(m_services->settings().value(QStringLiteral("errorLastTime")).toDateTime(), m_services->clock().now());

    // Five failures together: still one alert.
    for (int i = 0; i < 5; ++i)
        tooles::ShowNetworkError();
    QCOMPARE(networkAlertCount(), 1);

    // 2900 ms after the alert: still under 3 s, so nothing new shows.
    m_services->clock().advance(2900);
    tooles::ShowNetworkError();
    QCOMPARE(networkAlertCount(), 1);

    // 2900 + 100 = 3000 ms since the first alert, which shows a second alert, so exactly 3 s is
    // enough. Suppressed calls do not refresh the stored time; if they did, this call would still
    // be blocked.
    m_services->clock().advance(100);
    tooles::ShowNetworkError();
    QCOMPARE(networkAlertCount(), 2);
}

void TestTooles::networkAlertSurvivesRestart() {
    tooles::ShowNetworkError();
    QCOMPARE(networkAlertCount(), 1);
    closeAllAlerts();
    QTRY_COMPARE(networkAlertCount(), 0);

    // Reopening the settings stands in for a restart. The stored time still blocks at 2900 ms and
    // frees at 3000 ms.
    m_services->reopenSettings();
    m_services->clock().advance(2900);
    tooles::ShowNetworkError();
    QCOMPARE(networkAlertCount(), 0);

    m_services->reopenSettings();
    m_services->clock().advance(100);
    tooles::ShowNetworkError();
    QCOMPARE(networkAlertCount(), 1);
}

void TestTooles::networkAlertWithStoredTimeAhead() {
    // The clock was set back behind the last alert: nothing until it has passed that time by 3 seconds.
    const QDateTime ahead = m_services->clock().now().addSecs(10);
    m_services->settings().setValue(QStringLiteral("errorLastTime"), ahead);
    tooles::ShowNetworkError();
    QCOMPARE(networkAlertCount(), 0);
    // 2999 ms past the stored time is still blocked, and 3 s past it shows the alert.
    m_services->clock().setNow(ahead.addMSecs(2999));
    tooles::ShowNetworkError();
    QCOMPARE(networkAlertCount(), 0);
    m_services->clock().setNow(ahead.addSecs(3));
    tooles::ShowNetworkError();
    QCOMPARE(networkAlertCount(), 1);
}

void TestTooles::timedTextOverlayDropsTextWhileOneIsUp() {
    // While one text overlay is up, a second text is dropped, not queued.
    tooles::showHUDWithText(QStringLiteral("请输入手机号"), 0.3);
    tooles::showHUDWithText(QStringLiteral("第二条"), 0.3);
    QCOMPARE(ScreenFixture::shownHudTexts(), QStringList{QStringLiteral("请输入手机号")});
    ProgressHUD* first = m_window->findChild<ProgressHUD*>();
    QVERIFY(first);
    QCOMPARE(first->mode(), ProgressHUD::Mode::Text);

    // The overlay goes away and the next text shows; the dropped one never comes back.
    m_services->clock().advance(300);
    QTRY_VERIFY(ScreenFixture::shownHudTexts().isEmpty());
    tooles::showHUDWithText(QStringLiteral("第三条"), 0.3);
    QCOMPARE(ScreenFixture::shownHudTexts(), QStringList{QStringLiteral("第三条")});
    m_services->clock().advance(300);
    // The third overlay also goes after its 0.3 s, counted on the test clock.
    QTRY_VERIFY(m_window->findChildren<ProgressHUD*>().isEmpty());
    // Free again once the last one has gone.
    tooles::showHUDWithText(QStringLiteral("第四条"), 0.1);
    QCOMPARE(ScreenFixture::shownHudTexts(), QStringList{QStringLiteral("第四条")});
    m_services->clock().advance(100);
    QTRY_VERIFY(m_window->findChildren<ProgressHUD*>().isEmpty());
}

void TestTooles::timedTextOverlayGoesWithItsWindow() {
    tooles::showHUDWithText(QStringLiteral("第一条"), 5.0);
    QCOMPARE(ScreenFixture::shownHudTexts(), QStringList{QStringLiteral("第一条")});
    // The overlay was the window's: with the window gone, the next window shows its own text at once.
    m_window = std::make_unique<Window>();
    m_window->show();
    tooles::showHUDWithText(QStringLiteral("第二条"), 5.0);
    QCOMPARE(ScreenFixture::shownHudTexts(), QStringList{QStringLiteral("第二条")});
}

void TestTooles::makeTextShowsToast() {
    // makeText shows its text through Toast, not through an alert or overlay.
    tooles::makeText(QStringLiteral("输入的手势密码必须大于4位"));
    QCOMPARE(Toast::currentText(), QStringLiteral("输入的手势密码必须大于4位"));
}

void TestTooles::isMobileNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    // Accepted: prefixes 13x, 150, 159 and 189. Refused: 154, 170, any length but 11, any blank or
    // line break, a country code and non-ASCII digits.
    QTest::newRow("138") << "13812345678" << true;
    QTest::newRow("150") << "15012345678" << true;
    QTest::newRow("189") << "18912345678" << true;
    QTest::newRow("130") << "13012345678" << true;
    QTest::newRow("159") << "15912345678" << true;
    QTest::newRow("154") << "15412345678" << false;
    QTest::newRow("170") << "17012345678" << false;
    QTest::newRow("ten digits") << "1381234567" << false;
    QTest::newRow("twelve digits") << "138123456789" << false;
    QTest::newRow("comma third") << "13,12345678" << false;
    QTest::newRow("blank before") << " 13812345678" << false;
    QTest::newRow("blank after") << "13812345678 " << false;
    QTest::newRow("line break after") << "13812345678\n" << false;
    QTest::newRow("country code") << "+8613812345678" << false;
    QTest::newRow("full-width digits") << QStringLiteral("１３８１２３４５６７８") << false;
    QTest::newRow("arabic-indic digits") << QStringLiteral("138١٢٣٤٥٦٧٨") << false;
    QTest::newRow("empty") << "" << false;
}

void TestTooles::isMobileNumber() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(tooles::isMobileNumber(text), valid);
}

void TestTooles::colorWithHexString_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("color");
    // Parsing allows surrounding blanks and a "0x"/"0X" and/or "#" prefix, then exactly six hex
    // digits. Any other length gives fully transparent black.
    const QColor bar(0x00, 0x7f, 0xd3);
    const QColor clear(0, 0, 0, 0);
    QTest::newRow("plain") << "007fd3" << bar;
    QTest::newRow("hash upper") << "#007FD3" << bar;
    QTest::newRow("0X") << "0X007FD3" << bar;
    QTest::newRow("0x with blanks") << "  0x007fd3\n" << bar;
    QTest::newRow("0x then hash") << "0x#007fd3" << bar;
    QTest::newRow("green") << "00c605" << QColor(0x00, 0xc6, 0x05);
    QTest::newRow("red") << "ea0000" << QColor(0xea, 0x00, 0x00);
    QTest::newRow("five digits") << "007fd" << clear;
    QTest::newRow("eight digits") << "#007fd3ff" << clear;
    QTest::newRow("empty") << "" << clear;
    // A pair reads its leading hex digits and stops at the first other character: "GG" and "0G"
    // give 0, while "AG" gives 0x0a.
    QTest::newRow("pair not hex") << "GG7fd3" << QColor(0x00, 0x7f, 0xd3);
    QTest::newRow("pair half hex") << "0G7fd3" << QColor(0x00, 0x7f, 0xd3);
    QTest::newRow("pair hex then not") << "AG7fd3" << QColor(0x0a, 0x7f, 0xd3);
}

void TestTooles::colorWithHexString() {
    QFETCH(QString, text);
    QFETCH(QColor, color);
    const QColor result = tooles::ColorWithHexString(text);
    // Comparing rgba includes alpha, so the transparent results are told apart from opaque black.
    QCOMPARE(result.rgba(), color.rgba());
}

void TestTooles::judgeFirstTimeOnceAcrossRestarts() {
    // The first call is true and every later one false, also after reopening, because isfirstenter
    // stays stored as true.
    QVERIFY(tooles::judgeFirstTime());
    QVERIFY(!tooles::judgeFirstTime());
    m_services->reopenSettings();
    QVERIFY(!tooles::judgeFirstTime());
    QCOMPARE(m_services->settings().value(QStringLiteral("isfirstenter")).toBool(), true);
}

void TestTooles::shakeReturnsToPlace() {
    QWidget view(m_window->contentArea());
    view.setGeometry(100, 200, 50, 30);
    view.show();
    int minX = view.x();
    int maxX = view.x();
    // Tracks the lowest and highest x seen in Move events. The filter returns false, so moves
    // still reach the view.
    struct Tracker : QObject {
        int* minX;
        int* maxX;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Move) {
                const int x = static_cast<QWidget*>(watched)->x();
                *minX = std::min(*minX, x);
                *maxX = std::max(*maxX, x);
            }
            return false;
        }
    } tracker;
    tracker.minX = &minX;
    tracker.maxX = &maxX;
    view.installEventFilter(&tracker);

    tooles::setButtonAnimation(&view);
    // A second shake while the first runs must not shift the place it returns to.
    QTRY_VERIFY(view.x() != 100);
    // A second shake while the first one is still running.
    tooles::setButtonAnimation(&view);
    // The shake is over once its animations, kept as children of the view, are gone.
    QTRY_VERIFY(view.findChildren<QAbstractAnimation*>().isEmpty());
    QCOMPARE(view.pos(), QPoint(100, 200));
    // From x 100 the shake swings 12 px each way, 88 to 112, and still ends back at 100.
    QCOMPARE(minX, 88);
    QCOMPARE(maxX, 112);
    // A null view is accepted.
    tooles::setButtonAnimation(nullptr);
}

void TestTooles::tableFooterHidesMoreLines() {
    // Reuses cells by the "cell" identifier and creates a new one only when none is free.
    struct ThreeRows : TableViewDataSource {
        int numberOfRowsInSection(TableView*, int) override { return 3; }
        TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath&) override {
            TableViewCell* cell = table->dequeueReusableCellWithIdentifier(QStringLiteral("cell"));
            return cell ? cell : new TableViewCell(QStringLiteral("cell"));
        }
    } rows;
    TableView table(m_window->contentArea());
    table.setDataSource(&rows);
    table.reloadData();
    const int height = table.contentHeight();

    // Adds an empty, zero-height, see-through footer, which leaves the table's content height
    // exactly as before.
    tooles::SetTableHiddenMoreLine(&table);
    QWidget* footer = table.tableFooterView();
    QVERIFY(footer);
    QCOMPARE(footer->height(), 0);
    QVERIFY(footer->testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(!footer->autoFillBackground());
    QCOMPARE(table.contentHeight(), height);
    tooles::SetTableHiddenMoreLine(nullptr);
}

void TestTooles::dateTexts() {
    // 5 January 2024 is a Friday. Date2Str gives only the date, and Date2StrV adds spaced
    // separators and the weekday.
    const QDateTime friday(QDate(2024, 1, 5), QTime(8, 30, 15));
    QCOMPARE(tooles::Date2Str(friday), QStringLiteral("2024-01-05"));
    QCOMPARE(tooles::Date2StrV(friday), QStringLiteral("2024 - 01 - 05   星期五"));

    // Shanghai is 8 hours ahead of UTC: 05:00 local on 1 March is still 29 February in UTC.
    QCOMPARE(tooles::getUTCFormateLocalDate(QStringLiteral("2024-03-01 05:00:00")), QStringLiteral("02.29"));
    QCOMPARE(tooles::getUTCFormateLocalDate(QStringLiteral("2024-03-01 09:00:00")), QStringLiteral("03.01"));
    // Text not in the "yyyy-MM-dd HH:mm:ss" form gives no result.
    QCOMPARE(tooles::getUTCFormateLocalDate(QStringLiteral("2024/03/01")), std::nullopt);

    // Whole seconds are taken toward zero: 1999 ms gives 1 and -1999 ms gives -1, not -2.
    QCOMPARE(tooles::nsDateToInt(QDateTime::fromMSecsSinceEpoch(1999, Qt::UTC)), 1.0);
    QCOMPARE(tooles::nsDateToInt(QDateTime::fromMSecsSinceEpoch(-1999, Qt::UTC)), -1.0);

    const tooles::DateComponents sunday = tooles::DateInfo(QDateTime(QDate(2024, 1, 7), QTime(23, 59, 58)));
    QCOMPARE(sunday.year, 2024);
    QCOMPARE(sunday.month, 1);
    QCOMPARE(sunday.day, 7);
    QCOMPARE(sunday.hour, 23);
    QCOMPARE(sunday.minute, 59);
    QCOMPARE(sunday.second, 58);
    // Weekdays count from Sunday as 1, so Sunday 7 January is 1 and Friday is 6.
    QCOMPARE(sunday.weekday, 1);
    QCOMPARE(tooles::DateInfo(friday).weekday, 6);
}

void TestTooles::compareCurrentTime_data() {
    QTest::addColumn<qint64>("secondsAgo");
    QTest::addColumn<QString>("text");
    // Buckets, each rounded down: under 60 s, or in the future, reads 刚刚. Then minutes, hours, and
    // days under 30. Months are 30 days, so 359 days is 11. Years are 360 days, so 1080 / 360 = 3.
    QTest::newRow("59 s") << qint64(59) << QStringLiteral("刚刚");
    QTest::newRow("future") << qint64(-3600) << QStringLiteral("刚刚");
    QTest::newRow("60 s") << qint64(60) << QStringLiteral("1分钟前");
    QTest::newRow("59 min 59 s") << qint64(3599) << QStringLiteral("59分钟前");
    QTest::newRow("1 h") << qint64(3600) << QStringLiteral("1小时前");
    QTest::newRow("23 h 59 min") << qint64(23 * 3600 + 59 * 60) << QStringLiteral("23小时前");
    QTest::newRow("29 days") << qint64(29 * 86400) << QStringLiteral("29天前");
    QTest::newRow("30 days") << qint64(30 * 86400) << QStringLiteral("1月前");
    QTest::newRow("359 days") << qint64(359 * 86400) << QStringLiteral("11月前");
    QTest::newRow("360 days") << qint64(360 * 86400) << QStringLiteral("1年前");
    QTest::newRow("1080 days") << qint64(1080 * 86400) << QStringLiteral("3年前");
}

void TestTooles::compareCurrentTime() {
    QFETCH(qint64, secondsAgo);
    QFETCH(QString, text);
    // The date is taken from the test clock's now, which compareCurrentTime also reads.
    const QDateTime date = m_services->clock().now().addSecs(-secondsAgo);
    QCOMPARE(tooles::compareCurrentTime(date), text);
}

void TestTooles::textChecks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("allNumber");
    QTest::addColumn<bool>("numberAndEnglish");
    QTest::addColumn<bool>("numberEnglishChinese");
    // Empty text passes all three checks. A full-width digit passes only the widest one. A blank,
    // é and the emoji fail all three.
    QTest::newRow("empty") << "" << true << true << true;
    QTest::newRow("digits") << "0123456789" << true << true << true;
    QTest::newRow("letters and digits") << "abcXYZ09" << false << true << true;
    QTest::newRow("dot") << "a.1" << false << false << true;
    QTest::newRow("chinese") << QStringLiteral("卡密ab1.") << false << false << true;
    QTest::newRow("blank") << "ab 1" << false << false << false;
    QTest::newRow("full-width digit") << QStringLiteral("１") << false << false << true;
    QTest::newRow("latin-1 letter") << QStringLiteral("é") << false << false << false;
    QTest::newRow("emoji") << QStringLiteral("😀") << false << false << false;
}

void TestTooles::textChecks() {
    QFETCH(QString, text);
    QFETCH(bool, allNumber);
    QFETCH(bool, numberAndEnglish);
    QFETCH(bool, numberEnglishChinese);
    QCOMPARE(tooles::isAllNumber(text), allNumber);
    QCOMPARE(tooles::isNumberAndEnglish(text), numberAndEnglish);
    QCOMPARE(tooles::isNumberAndEnglishAndChinese(text), numberEnglishChinese);
}

void TestTooles::isChiness_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("result");
    // True as soon as any character is U+0800 or above within the basic plane. Two-byte characters
    // like é, and a surrogate pair alone, do not count.
    QTest::newRow("empty") << "" << false;
    QTest::newRow("ascii") << "abc" << false;
    QTest::newRow("two-byte only") << QStringLiteral("éß") << false;
    QTest::newRow("one chinese among ascii") << QStringLiteral("ab中") << true;
    QTest::newRow("U+0800") << QString(QChar(0x0800)) << true;
    QTest::newRow("surrogate pair only") << QStringLiteral("😀") << false;
}

void TestTooles::isChiness() {
    QFETCH(QString, text);
    QFETCH(bool, result);
    // The global isChiness, not a tooles member.
    QCOMPARE(::isChiness(text), result);
}

void TestTooles::notRounding_data() {
    QTest::addColumn<float>("number");
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("text");
    // Cuts toward minus infinity at the given place: 1.19 becomes 1.1, and -1.21 becomes -1.3.
    // Trailing zeros are dropped, and negative places cut before the point: 1234.5 at -1 becomes
    // 1230.
    QTest::newRow("never up") << 1.19f << 1 << "1.1";
    // Uses the float's shortest text, so 1.1f prints as 1.1 and not a longer binary expansion.
    QTest::newRow("float's shortest form") << 1.1f << 2 << "1.1";
    QTest::newRow("whole") << 99.99f << 0 << "99";
    QTest::newRow("no trailing zeros") << 2.50f << 3 << "2.5";
    QTest::newRow("two places") << 123.456f << 2 << "123.45";
    QTest::newRow("zero") << 0.0f << 2 << "0";
    QTest::newRow("below the last place") << 0.004f << 2 << "0";
    QTest::newRow("negative goes down") << -1.21f << 1 << "-1.3";
    QTest::newRow("negative exact") << -1.2f << 1 << "-1.2";
    QTest::newRow("negative carries") << -0.99f << 1 << "-1";
    QTest::newRow("tens") << 1234.5f << -1 << "1230";
}

void TestTooles::notRounding() {
    QFETCH(float, number);
    QFETCH(int, places);
    QFETCH(QString, text);
    QCOMPARE(tooles::notRounding(number, places), text);
}

void TestTooles::imageFillCropsCentre() {
    QImage source(200, 100, QImage::Format_ARGB32);
    source.fill(Qt::blue);
    {
        QPainter painter(&source);
        painter.fillRect(0, 0, 100, 100, Qt::red);
    }
    const QImage filled = tooles::image(source, QSize(50, 50));
    QCOMPARE(filled.size(), QSize(50, 50));
    // Scaled by 0.5 to 100 x 50, the middle 50 columns kept: red left of centre, blue right of it.
    QCOMPARE(QColor(filled.pixel(5, 25)), QColor(Qt::red));
    QCOMPARE(QColor(filled.pixel(44, 25)), QColor(Qt::blue));
    // The top edge is red too, so nothing was cut vertically; the cover scale of 0.5 already makes
    // the height 50.
    QCOMPARE(QColor(filled.pixel(20, 2)), QColor(Qt::red));
}

void TestTooles::base64() {
    // Encodes the UTF-8 bytes of the text. Decoding gives no result for bytes that are not UTF-8
    // or for characters outside base64.
    QCOMPARE(tooles::Base64encode(QStringLiteral("中文")), QStringLiteral("5Lit5paH"));
    QCOMPARE(tooles::Base64encode(QStringLiteral("ab")), QStringLiteral("YWI="));
    QCOMPARE(tooles::Base64decode(QStringLiteral("5Lit5paH")), QStringLiteral("中文"));
    QCOMPARE(tooles::Base64decode(QStringLiteral("YWI=")), QStringLiteral("ab"));
    QCOMPARE(tooles::Base64decode(QStringLiteral("/w==")), std::nullopt); // not UTF-8
    QCOMPARE(tooles::Base64decode(QStringLiteral("YW*=")), std::nullopt);
}

void TestTooles::openUrlGoesToSystem() {
    // The URL goes to the services' opener, which records it instead of opening it.
    tooles::OpenUrl(QStringLiteral("https://example.com/app/id1"));
    QCOMPARE(m_services->urlOpener().openedUrls, QList<QUrl>{QUrl(QStringLiteral("https://example.com/app/id1"))});
}

QTEST_MAIN(TestTooles)
#include "TestTooles.moc"
