/*
 * Tests the push-time settings screen against a fake station. The fixture's responder answers the
 * read method with m_stateReply and every other method with m_setReply, so a test changes what the
 * station will say simply by reassigning those members. open() waits for the read the screen makes
 * on opening, then clears the recorded requests, so later request counts cover only the changes a
 * test makes. Helpers find the period row holding the check image and check the fields and
 * signature of the newest write. Held replies let a test look at the screen while a request is
 * still on its way, then release it.
 */
#include "ViewControllers/PushSettingViewController.h"

#include "Platform/SettingsStore.h"
#include "Tools/CustomLoading.h"
#include "Ui/AlertView.h"
#include "Ui/ProgressHUD.h"
#include "Ui/Switch.h"
#include "Ui/TableView.h"
#include "Ui/TableViewCell.h"
#include "support/AlertDriver.h"
#include "support/ScreenFixture.h"

#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {
// Method names the responder and lastSet match on: the read the screen makes on opening and the
// write each change sends.
const QString kGet = QStringLiteral("apiMobile.Customer.GetBaiduPushTime");
const QString kSet = QStringLiteral("apiMobile.Customer.SetBaiduPushTime");
// Compared exactly, leading spaces included.
const QString kHint = QStringLiteral("    请在系统的“设置”－“通知”中进行修改");

// Builds a success reply with Type in Data and the period in Time, both inserted as strings:
// stateBody("2", "14:30-17:30") gives Type "2" and Time "14:30-17:30", and an empty period gives
// an empty Time string.
QByteArray stateBody(const QString& type, const QString& period) {
    return QStringLiteral(R"({"Status":{"Code":"success","Msg":""},"Data":[{"Type":"%1"}],"Time":[{"Time":"%2"}]})")
        .arg(type, period)
        .toUtf8();
}
} // namespace

// Push-time settings: the state read on opening (bound push channel or not), the switch and the period rows, what
// each change sends, a refused change that puts the switch back and a lost one that asks the station again.
class TestPushSettingViewController : public QObject {
    Q_OBJECT

private:
    // Recreated in init and reset in cleanup, so settings, station and requests start fresh in
    // each test.
    std::unique_ptr<ScreenFixture> m_f;
    // A QPointer becomes null if the controller is destroyed, instead of dangling.
    QPointer<PushSettingViewController> m_screen;
    // The responder lambda reads these through this, so a reassignment during a test changes the
    // next answer the station gives.
    FakeStation::Reply m_stateReply;
    FakeStation::Reply m_setReply;

    // Setting DevicePush before the screen is pushed is what marks the push channel as bound;
    // without it the screen opens in its unbound state.
    void open(bool bound = true) {
        if (bound)
            m_f->services().settings().setValue(QStringLiteral("DevicePush"), true);
        QVERIFY(m_f->openWindow());
        m_screen = m_f->push(new PushSettingViewController);
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(ScreenDriver::settle());
        // Clearing here makes requests().size() count only the writes and re-reads a test causes.
        m_f->station().clearRequests();
    }

    TableViewCell* cell(int section, int row) const {
        // IndexPath::forRow takes the row first and the section second.
        return m_screen->tableView->cellForRowAtIndexPath(IndexPath::forRow(row, section));
    }
    // The period row carrying the check mark (0 is "全天"), or -1.
    int checkedRow() const {
        // With fewer than two sections there are no period rows, so a visible Image there counts
        // as a stray mark and gives 99, which no expected row matches.
        if (m_screen->tableView->numberOfSections() < 2)
            return m_screen->Image->isVisible() ? 99 : -1;
        int checked = -1;
        // A row counts as checked when it contains Image and Image is visible; only the four
        // period rows of section 1 are scanned.
        for (int row = 0; row < 4; ++row) {
            TableViewCell* c = cell(1, row);
            if (c && c->isAncestorOf(m_screen->Image) && m_screen->Image->isVisible()) {
                if (checked != -1)
                    return 99; // two check marks
                checked = row;
            }
        }
        return checked;
    }
    void tapSwitch() {
        // Checked before clicking, so a disabled switch fails the test instead of swallowing the
        // click unnoticed.
        QVERIFY(m_screen->Switch->isEnabled());
        m_screen->Switch->click();
    }
    FakeStation::Received lastSet() const {
        // Walks from newest to oldest, so the last write is returned; with no write at all a
        // default Received comes back and every field check in expectSet then compares against it.
        for (qsizetype i = m_f->station().requests().size() - 1; i >= 0; --i) {
            if (m_f->station().requests().at(i).methodName == kSet)
                return m_f->station().requests().at(i);
        }
        return {};
    }
    void expectSet(const QString& type, const QString& period) {
        const FakeStation::Received request = lastSet();
        // Values compare as std::optional, so an absent field differs from a present one;
        // QString() matches a TimePeriod that is present but empty.
        QCOMPARE(request.value(QStringLiteral("CustomerID")), std::optional<QString>(ScreenFixture::kCustomerID));
        QCOMPARE(request.value(QStringLiteral("Type")), std::optional<QString>(type));
        QCOMPARE(request.value(QStringLiteral("TimePeriod")), std::optional<QString>(period));
        QVERIFY(request.signatureValid);
    }
    int sectionCount() const { return m_screen->tableView->numberOfSections(); }

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<ScreenFixture>();
        m_f->logIn();
        // Default station state: on, with the 14:30-17:30 period, which is period row 2.
        m_stateReply = FakeStation::Reply::raw(stateBody(QStringLiteral("2"), QStringLiteral("14:30-17:30")));
        // The default write answer is a plain success envelope.
        m_setReply = FakeStation::Reply::envelope();
        m_f->station().setResponder([this](const FakeStation::Received& request) {
            return request.methodName == kGet ? m_stateReply : m_setReply;
        });
    }

    void cleanup() { m_f.reset(); }

    void stateOnOpening_data() {
        // Columns: whether the channel is bound, the read reply, then the expected switch state,
        // whether it takes taps, section count, checked row and alert message.
        QTest::addColumn<bool>("bound");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("sections");
        QTest::addColumn<int>("checked");
        QTest::addColumn<QString>("alert");
        // Type "0" is off: only the switch section, no mark.
        QTest::newRow("off") << true << stateBody("0", "") << false << true << 1 << -1 << "";
        QTest::newRow("all day") << true << stateBody("1", "") << true << true << 2 << 0 << "";
        QTest::newRow("first period") << true << stateBody("2", "8:30-12:30") << true << true << 2 << 1 << "";
        QTest::newRow("second period") << true << stateBody("2", "14:30-17:30") << true << true << 2 << 2 << "";
        QTest::newRow("third period") << true << stateBody("2", "19:30-22:30") << true << true << 2 << 3 << "";
        // A period matching none of the four rows still shows the rows but marks none.
        QTest::newRow("unknown period") << true << stateBody("2", "9:00-10:00") << true << true << 2 << -1 << "";
        // Type given as a number and no Time array at all: the rows show with no mark.
        QTest::newRow("period without a time")
            << true << QByteArray(R"({"Status":{"Code":"success","Msg":""},"Data":[{"Type":2}]})") << true << true << 2
            << -1 << "";
        QTest::newRow("other kind") << true << stateBody("3", "") << true << true << 2 << -1 << "";
        // A boolean Type reads as on (all day, row 0) or off.
        QTest::newRow("on as true") << true
                                    << QByteArray(R"({"Status":{"Code":"success","Msg":""},"Data":[{"Type":true}]})")
                                    << true << true << 2 << 0 << "";
        QTest::newRow("off as false") << true
                                      << QByteArray(R"({"Status":{"Code":"success","Msg":""},"Data":[{"Type":false}]})")
                                      << false << true << 1 << -1 << "";
        // Unbound, the switch takes no taps and the period rows stay hidden even when the station
        // says on.
        QTest::newRow("not bound, on") << false << stateBody("1", "") << true << false << 1 << -1 << "";
        QTest::newRow("not bound, off") << false << stateBody("0", "") << false << false << 1 << -1 << "";
        // A refusal shows its Msg as an alert and leaves the switch off and disabled.
        QTest::newRow("refused") << true << QByteArray(R"({"Status":{"Code":"fail","Msg":"推送设置读取失败"}})")
                                 << false << false << 1 << -1 << "推送设置读取失败";
        // An empty Data array leaves the switch off and disabled without any alert.
        QTest::newRow("no record") << true << QByteArray(R"({"Status":{"Code":"success","Msg":""},"Data":[]})") << false
                                   << false << 1 << -1 << "";
    }

    void stateOnOpening() {
        QFETCH(bool, bound);
        QFETCH(QByteArray, body);
        QFETCH(bool, on);
        QFETCH(bool, enabled);
        QFETCH(int, sections);
        QFETCH(int, checked);
        QFETCH(QString, alert);
        // Set before the screen is pushed, because the screen reads its state as it opens.
        m_stateReply = FakeStation::Reply::raw(body);
        m_f->station().setResponder([this](const FakeStation::Received& request) {
            return request.methodName == kGet ? m_stateReply : m_setReply;
        });
        if (bound)
            m_f->services().settings().setValue(QStringLiteral("DevicePush"), true);
        QVERIFY(m_f->openWindow());
        m_screen = m_f->push(new PushSettingViewController);
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(ScreenDriver::settle());

        QCOMPARE(m_screen->NavTitle->text(), QStringLiteral("推送设置"));
        // Exactly one request: opening the screen reads and writes nothing.
        QCOMPARE(m_f->station().requests().size(), 1);
        const FakeStation::Received request = m_f->station().lastRequest();
        QCOMPARE(request.methodName, kGet);
        QCOMPARE(request.value(QStringLiteral("CustomerID")), std::optional<QString>(ScreenFixture::kCustomerID));
        QVERIFY(request.signatureValid);

        QCOMPARE(m_screen->Switch->isOn(), on);
        QCOMPARE(m_screen->Switch->isEnabled(), enabled);
        QCOMPARE(sectionCount(), sections);
        QCOMPARE(cell(0, 0)->textLabel()->text(), QStringLiteral("启用推送"));
        QCOMPARE(cell(0, 0)->accessoryView(), m_screen->Switch);
        QCOMPARE(checkedRow(), checked);
        if (sections == 2) {
            // Row order here matches the row numbers in the checked column.
            const QStringList titles{"全天", "8:30-12:30", "14:30-17:30", "19:30-22:30"};
            for (int row = 0; row < 4; ++row)
                QCOMPARE(cell(1, row)->textLabel()->text(), titles.at(row));
        }
        // The hint under the switch row shows exactly while the push channel is not bound.
        auto* hint = m_screen->tableView->findChild<QLabel*>(QStringLiteral("hintLabel"));
        QCOMPARE(hint != nullptr && hint->isVisible(), !bound);
        if (hint)
            QCOMPARE(hint->text(), kHint);
        // Section 0's footer is 30 while the hint shows, 10 otherwise.
        QCOMPARE(m_screen->heightForFooterInSection(m_screen->tableView, 0), bound ? 10 : 30);
        QCOMPARE(AlertDriver::visibleCount(), alert.isEmpty() ? 0 : 1);
        if (!alert.isEmpty())
            QVERIFY(AlertDriver::alertWithMessage(alert));
    }

    // Switching off sends Type "0" with an empty period; switching back on sends Type "1" and
    // marks row 0 even though TimeStr still holds the earlier period.
    void switchingSendsTheKindAndFollowsTheStation() {
        open();
        QCOMPARE(checkedRow(), 2);
        tapSwitch();
        QVERIFY(ScreenFixture::waitForRequests());
        expectSet(QStringLiteral("0"), QString());
        // QTRY because the rows change only after the station answers.
        QTRY_COMPARE(sectionCount(), 1);
        QVERIFY(!m_screen->Switch->isOn());
        // The earlier choice is kept, but switching on again starts from "全天".
        QCOMPARE(m_screen->TimeStr, QStringLiteral("14:30-17:30"));
        tapSwitch();
        QVERIFY(ScreenFixture::waitForRequests());
        expectSet(QStringLiteral("1"), QString());
        QTRY_COMPARE(sectionCount(), 2);
        QVERIFY(m_screen->Switch->isOn());
        QCOMPARE(checkedRow(), 0);
        // Two writes and no further read: accepted changes are not checked again.
        QCOMPARE(m_f->station().requests().size(), 2);
    }

    void refusedSwitchGoesBackToTheStationsState_data() {
        QTest::addColumn<bool>("startOn");
        QTest::newRow("switch-off refused") << true;
        QTest::newRow("switch-on refused") << false;
    }

    // With the refusal held, the switch shows the user's change at once but takes no taps and
    // isUpdating holds; the click at the held moment is ignored, as the single recorded request
    // shows.
    void refusedSwitchGoesBackToTheStationsState() {
        QFETCH(bool, startOn);
        // startOn picks Type "2" with period row 2, else Type "0".
        m_stateReply = FakeStation::Reply::raw(stateBody(startOn ? "2" : "0", "14:30-17:30"));
        open();
        m_setReply = FakeStation::Reply::envelope(QStringLiteral("fail"), QStringLiteral("设置失败")).held();
        tapSwitch();
        // While the station has not answered, the switch takes no further taps.
        QCOMPARE(m_screen->Switch->isOn(), !startOn);
        QVERIFY(!m_screen->Switch->isEnabled());
        QVERIFY(m_screen->isUpdating());
        QVERIFY(m_f->station().waitForHeld(kSet));
        m_screen->Switch->click();
        // The hold is cleared before releasing, so any later answer built from this reply is not
        // held again.
        m_setReply.hold = false;
        m_f->station().release();
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(m_f->station().requests().size(), 1);
        expectSet(startOn ? QStringLiteral("0") : QStringLiteral("1"), QString());

        QVERIFY(AlertDriver::waitForAlert(QStringLiteral("设置失败")));
        // After the refusal the switch returns to the station's state, and the rows and mark with
        // it.
        QTRY_COMPARE(m_screen->Switch->isOn(), startOn);
        QVERIFY(m_screen->Switch->isEnabled());
        QVERIFY(!m_screen->isUpdating());
        QCOMPARE(sectionCount(), startOn ? 2 : 1);
        QCOMPARE(checkedRow(), startOn ? 2 : -1);
    }

    // A change whose answer is lost may have been made all the same: the screen asks the station again and shows
    // what it holds, whichever way that went.
    void lostChangeShowsWhatTheStationHolds_data() {
        QTest::addColumn<QString>("failure");   // how the change's answer is lost
        QTest::addColumn<QString>("change");    // "off", "on" or the period row tapped
        QTest::addColumn<QString>("startKind"); // what the station holds before
        QTest::addColumn<QString>("afterKind"); // what it holds when asked again; empty: that answer is lost too
        QTest::addColumn<QString>("afterPeriod");
        QTest::addColumn<bool>("on");        // the switch at the end
        QTest::addColumn<int>("checkedRow"); // -1: no period rows
        // Each case runs once per failure kind, as a time-out and as a reset connection.
        for (const QString& failure : {QStringLiteral("time-out"), QStringLiteral("reset")}) {
            const QByteArray f = failure.toUtf8();
            QTest::addRow("%s, switched off there", f.constData()) << failure << "off"
                                                                   << "2"
                                                                   << "0"
                                                                   << "" << false << -1;
            QTest::addRow("%s, still on there", f.constData()) << failure << "off"
                                                               << "2"
                                                               << "2"
                                                               << "14:30-17:30" << true << 2;
            QTest::addRow("%s, switched on there", f.constData()) << failure << "on"
                                                                  << "0"
                                                                  << "1"
                                                                  << "" << true << 0;
            QTest::addRow("%s, still off there", f.constData()) << failure << "on"
                                                                << "0"
                                                                << "0"
                                                                << "" << false << -1;
            QTest::addRow("%s, period taken there", f.constData()) << failure << "3"
                                                                   << "2"
                                                                   << "2"
                                                                   << "19:30-22:30" << true << 3;
        }
        // When the re-read is lost too, the screen keeps the state the station gave on opening:
        // on, with row 2 marked.
        QTest::newRow("asking again lost too") << "reset"
                                               << "off"
                                               << "2"
                                               << ""
                                               << "" << true << 2;
    }

    void lostChangeShowsWhatTheStationHolds() {
        QFETCH(QString, failure);
        QFETCH(QString, change);
        QFETCH(QString, startKind);
        QFETCH(QString, afterKind);
        QFETCH(QString, afterPeriod);
        QFETCH(bool, on);
        QFETCH(int, checkedRow);
        // The period only matters when startKind is "2", where it marks row 2.
        m_stateReply = FakeStation::Reply::raw(stateBody(startKind, "14:30-17:30"));
        open();
        m_setReply = FakeStation::Reply::failing(failure);
        // An empty afterKind makes the re-read fail by a reset connection.
        m_stateReply = afterKind.isEmpty() ? FakeStation::Reply::resetConnection()
                                           : FakeStation::Reply::raw(stateBody(afterKind, afterPeriod));
        // Put on the test's clock before the change, so the write times out only when
        // passTheTimeOut runs after it has reached the station.
        if (failure == QLatin1String("time-out"))
            m_f->timeOutsOnTheClock();
        if (change == QLatin1String("off") || change == QLatin1String("on"))
            tapSwitch();
        else
            m_screen->tableView->tapRowAtIndexPath(IndexPath::forRow(change.toInt(), 1));
        QTRY_VERIFY(!m_f->station().requests().isEmpty());
        if (failure == QLatin1String("time-out"))
            m_f->passTheTimeOut();
        QVERIFY(AlertDriver::waitForAlert(ScreenFixture::kNetworkAlert));

        // The station is asked again, and until it says, the switch stays as the user put it and takes no change.
        QTRY_COMPARE(m_f->station().requests().size(), 2);
        QCOMPARE(m_f->station().requests().at(1).methodName, kGet);
        QVERIFY(m_f->station().requests().at(1).signatureValid);
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(ScreenDriver::settle());
        QCOMPARE(m_screen->Switch->isOn(), on);
        QCOMPARE(sectionCount(), checkedRow < 0 ? 1 : 2);
        if (checkedRow >= 0)
            QCOMPARE(this->checkedRow(), checkedRow);
        QVERIFY(m_screen->Switch->isEnabled());
        QVERIFY(!m_screen->isUpdating());
        // Nothing more is sent after the re-read.
        QCOMPARE(m_f->station().requests().size(), 2);
    }

    // The network alert of a lost change comes with the busy overlay of asking the station again: its "确定" takes
    // the tap as the window delivers it, while the station has not answered yet.
    void networkAlertTakesItsTapWhileAskingAgain() {
        open();
        m_setReply = FakeStation::Reply::failing(QStringLiteral("time-out"));
        // Held and never released: asking again ends only when the test lets it time out.
        m_stateReply = m_stateReply.held();
        // Both the write and the held re-read time out only when the test passes the time-out.
        m_f->timeOutsOnTheClock();
        tapSwitch();
        QTRY_VERIFY(!m_f->station().requests().isEmpty());
        m_f->passTheTimeOut();
        AlertView* alert = AlertDriver::waitForAlert(ScreenFixture::kNetworkAlert);
        QVERIFY(alert);
        QTRY_COMPARE(m_f->station().requests().size(), 2);
        // The busy overlay shows while the re-read is in flight, on top of the alert.
        QTRY_VERIFY(CustomLoading::HUD() && CustomLoading::HUD()->isVisible());
        QVERIFY(ScreenDriver::settle());

        auto* ok = alert->findChild<QPushButton*>(QStringLiteral("alertButton0"));
        QVERIFY(ok);
        // The click goes to the window handle at the button's centre mapped to window coordinates,
        // so it travels the window's own delivery with the overlay present instead of going
        // straight to the button.
        QTest::mouseClick(m_f->window()->windowHandle(), Qt::LeftButton, {},
                          ok->mapTo(m_f->window(), ok->rect().center()));
        QTRY_COMPARE(AlertDriver::visibleCount(), 0);
        // Still asking: the overlay stays and the switch waits.
        QCOMPARE(ScreenFixture::requestsInFlight(), 1);
        QVERIFY(CustomLoading::HUD() && CustomLoading::HUD()->isShowing());
        QVERIFY(!m_screen->Switch->isEnabled());

        // Asking again lost too: the switch shows what the station last said.
        m_f->passTheTimeOut();
        QVERIFY(ScreenFixture::waitForRequests());
        QTRY_VERIFY(m_screen->Switch->isEnabled());
        // The station last said on (Type "2"), so the switch ends on.
        QVERIFY(m_screen->Switch->isOn());
    }

    void periodRowsSendTheirChoice_data() {
        // Row 0 sends Type "1" with an empty period; rows 1 to 3 send Type "2" with their own
        // period text.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("period");
        QTest::newRow("all day") << 0 << "1"
                                 << "";
        QTest::newRow("morning") << 1 << "2"
                                 << "8:30-12:30";
        // Tapping the row already marked still sends a write.
        QTest::newRow("afternoon, already chosen") << 2 << "2"
                                                   << "14:30-17:30";
        QTest::newRow("evening") << 3 << "2"
                                 << "19:30-22:30";
    }

    void periodRowsSendTheirChoice() {
        QFETCH(int, row);
        QFETCH(QString, type);
        QFETCH(QString, period);
        open();

        // A refusal moves nothing.
        m_setReply = FakeStation::Reply::envelope(QStringLiteral("fail"), QStringLiteral("时段已满"));
        m_screen->tableView->tapRowAtIndexPath(IndexPath::forRow(row, 1));
        QVERIFY(ScreenFixture::waitForRequests());
        expectSet(type, period);
        QVERIFY(AlertDriver::waitForAlert(QStringLiteral("时段已满")));
        QCOMPARE(checkedRow(), 2);
        // The alert is dismissed before the second tap.
        QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("确定")));

        m_setReply = FakeStation::Reply::envelope();
        // The same tap, now accepted: the mark and the screen's typeNum and TimeStr follow the
        // choice.
        m_screen->tableView->tapRowAtIndexPath(IndexPath::forRow(row, 1));
        QVERIFY(ScreenFixture::waitForRequests());
        expectSet(type, period);
        QTRY_COMPARE(checkedRow(), row);
        QCOMPARE(m_screen->typeNum, std::optional<QString>(type));
        QCOMPARE(m_screen->TimeStr, period);
        // One refused and one accepted write, nothing else.
        QCOMPARE(m_f->station().requests().size(), 2);
        QVERIFY(m_screen->Switch->isOn());
    }

    // One change at a time: while the switch-off or a period is on its way, neither a period row nor the switch
    // sends another, so the screen ends showing what the station holds; then both take taps again.
    void oneChangeAtATime_data() {
        QTest::addColumn<bool>("periodFirst"); // the change on its way: a period row, else the switch-off
        QTest::newRow("switch-off on its way") << false;
        QTest::newRow("period on its way") << true;
    }

    void oneChangeAtATime() {
        QFETCH(bool, periodFirst);
        open();
        // Held from the first write, so the screen stays mid-change while the other taps arrive.
        m_setReply.hold = true;
        if (periodFirst)
            m_screen->tableView->tapRowAtIndexPath(IndexPath::forRow(1, 1));
        else
            tapSwitch();
        QVERIFY(m_screen->isUpdating());
        QVERIFY(!m_screen->Switch->isEnabled());
        QVERIFY(m_f->station().waitForHeld(kSet));
        // Every period row and then the switch are tapped while busy; only the first change
        // reaches the station.
        for (int row = 0; row < 4; ++row)
            m_screen->tableView->tapRowAtIndexPath(IndexPath::forRow(row, 1));
        m_screen->Switch->click();
        m_setReply.hold = false;
        m_f->station().release();
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(m_f->station().requests().size(), 1);
        QTRY_VERIFY(!m_screen->isUpdating());
        QVERIFY(m_screen->Switch->isEnabled());
        if (periodFirst) {
            expectSet(QStringLiteral("2"), QStringLiteral("8:30-12:30"));
            QVERIFY(m_screen->Switch->isOn());
            QCOMPARE(checkedRow(), 1);
        } else {
            expectSet(QStringLiteral("0"), QString());
            QVERIFY(!m_screen->Switch->isOn());
            QCOMPARE(sectionCount(), 1);
        }

        // Once released, the next change goes through: row 3 after a period, or switching back on
        // after the switch-off.
        if (periodFirst) {
            m_screen->tableView->tapRowAtIndexPath(IndexPath::forRow(3, 1));
            QVERIFY(ScreenFixture::waitForRequests());
            expectSet(QStringLiteral("2"), QStringLiteral("19:30-22:30"));
            QTRY_COMPARE(checkedRow(), 3);
        } else {
            tapSwitch();
            QVERIFY(ScreenFixture::waitForRequests());
            expectSet(QStringLiteral("1"), QString());
            QTRY_COMPARE(checkedRow(), 0);
        }
        QCOMPARE(m_f->station().requests().size(), 2);
    }

    // Tapping the switch's own row sends nothing; only the switch control makes a change.
    void switchRowTapSendsNothing() {
        open();
        m_screen->tableView->tapRowAtIndexPath(IndexPath::forRow(0, 0));
        QVERIFY(ScreenDriver::settle());
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(m_f->station().requests().size(), 0);
    }
};

// QTEST_MAIN provides main; the .moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestPushSettingViewController)
#include "TestPushSettingViewController.moc"
