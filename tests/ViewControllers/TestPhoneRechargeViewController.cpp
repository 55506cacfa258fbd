/*
 * Drives the phone-recharge screen through a ScreenFixture that logs in, opens a window, pushes
 * the screen and answers its requests from a fake station that the test fills with queued or held
 * replies. Each test slot gets a fresh fixture from init, and cleanup drops it, so the station's
 * queue and its record of requests start empty in every slot. Helpers type into the number field
 * key by key, wait for requests to settle, pick the attribution lookups out of everything the
 * station received, and work the face-value picker by tapping its button, moving the wheel and
 * confirming. The tests cover the edit filter, when a lookup is sent and what it carries, how face
 * values are split, how station text is cut where it is drawn, the order of the two buttons'
 * checks, and that answers for a number no longer in the field are dropped.
 */
#include "ViewControllers/PhoneRechargeViewController.h"

#include "Tools/PickOptionsView.h"
#include "Tools/Theme.h"
#include "Ui/AlertView.h"
#include "Ui/ProgressHUD.h"
#include "Ui/StationText.h"
#include "ViewControllers/PhoneRechargeEnterViewController.h"
#include "support/AlertDriver.h"
#include "support/HostileText.h"
#include "support/ScreenFixture.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

// Registers Reply as a metatype so lookupNotAnswered_data can use it as a QTest data column.
Q_DECLARE_METATYPE(FakeStation::Reply)

namespace {
// Eleven digits, so typing it whole completes the field and sets off a lookup.
const QString kNumber = QStringLiteral("13800138000");
// MethodName of the attribution lookup; lookups() matches requests on it, and lookupAtElevenDigits
// expects it as the last unsigned item.
const QString kLookup = QStringLiteral("apiMobile.Product.MobileAttribution");

// Builds a success envelope whose Data array holds one record with PName set to place; Parvalue is
// added only when faceValues is not Undefined, so the "missing" row of faceValues_data yields a
// record without that key.
FakeStation::Reply attribution(const QString& place, const QJsonValue& faceValues) {
    QJsonObject record{{QStringLiteral("PName"), place}};
    if (!faceValues.isUndefined())
        record.insert(QStringLiteral("Parvalue"), faceValues);
    return FakeStation::Reply::envelope(QStringLiteral("success"), QString(),
                                        {{QStringLiteral("Data"), QJsonArray{record}}});
}

// The items a request carried, in the order sent, without its signature.
QList<QPair<QString, QString>> unsignedItems(const FakeStation::Received& request) {
    QList<QPair<QString, QString>> items = request.items;
    // Drops every Sign item and keeps the rest in sent order, so the exact comparison in
    // lookupAtElevenDigits does not depend on the signature; signatureValid is checked on its own.
    items.removeIf([](const auto& item) { return item.first == QLatin1String("Sign"); });
    return items;
}
} // namespace

class TestPhoneRechargeViewController : public QObject {
    Q_OBJECT

private:
    // Rebuilt in init and reset in cleanup; the station, navigation, services and clock used below
    // are all reached through it.
    std::unique_ptr<ScreenFixture> m_f;
    // Set only by open(), and left null by init, so a slot that never opens the screen cannot
    // reach one from an earlier slot.
    PhoneRechargeViewController* m_screen = nullptr;

    // Returns false when the window does not open, so callers can QVERIFY it; 320x568 is used
    // unless a size is passed.
    bool open(const QSize& screenSize = QSize(320, 568)) {
        if (!m_f->openWindow(screenSize))
            return false;
        m_screen = m_f->push(new PhoneRechargeViewController);
        return true;
    }

    // Keeps only requests whose MethodName is the attribution lookup, in the order received, so
    // any other request to the station is not counted.
    QList<FakeStation::Received> lookups() const {
        QList<FakeStation::Received> found;
        for (const FakeStation::Received& request : m_f->station().requests()) {
            if (request.methodName == kLookup)
                found.append(request);
        }
        return found;
    }

    // Types the text key by key, as a user would.
    void type(const QString& text) { QTest::keyClicks(m_screen->TextF_1, text); }

    // A number looked up with these face values; the attribution and values are on screen afterwards.
    bool lookUp(const QString& number, const QString& place, const QJsonValue& faceValues) {
        // The reply is queued before typing because the lookup goes out on the eleventh digit; the
        // field is cleared first because a full field refuses more digits under the 11-digit rule.
        m_f->station().enqueue(attribution(place, faceValues));
        m_screen->TextF_1->clear();
        type(number);
        // Succeeds only when the attribution on screen equals place, which shows that the queued
        // reply was the one applied.
        return ScreenFixture::waitForRequests() && m_screen->PName->text() == place;
    }

    // Skips pickers that are still closing after a confirm, so a picker on its way out does not
    // count as shown; null when none is visible.
    static PickOptionsView* picker() {
        for (auto* view : Window::keyWindow()->findChildren<PickOptionsView*>()) {
            if (view->isVisible() && !view->isDismissing())
                return view;
        }
        return nullptr;
    }

    // Opens the picker, settles the wheel on the row and confirms.
    static bool choose(int row) {
        // Fails early if the button can't be tapped or no picker appears, leaving the caller's
        // QVERIFY to report it.
        if (!ScreenDriver::tapButton(QStringLiteral("faceValueBtn")))
            return false;
        PickOptionsView* shown = picker();
        if (!shown)
            return false;
        // Row 0 needs no wheel move, since the first row is chosen unless the wheel moves (checked
        // in faceValues).
        if (row > 0)
            shown->pickerViewDidSelectRow(row);
        // settle lets the picker finish closing, so Lab_1 holds the confirmed value when this
        // returns true.
        return ScreenDriver::tapButton(QStringLiteral("确定"), shown) && ScreenDriver::settle();
    }

private Q_SLOTS:
    void init() {
        // A fresh fixture per slot, logged in before the screen is pushed; data-driven slots get
        // one per row.
        m_f = std::make_unique<ScreenFixture>();
        m_f->logIn();
        m_screen = nullptr;
    }

    void cleanup() { m_f.reset(); }

    // An ordinary test slot, not a per-test hook: QTest runs only init and cleanup around each
    // slot. It checks the screen's state straight after it is pushed.
    void setUp() {
        QVERIFY(open());
        QCOMPARE(m_screen->NavTitle->text(), QStringLiteral("手机充值"));
        QVERIFY(m_screen->hidesBottomBarWhenPushed);
        // Tags 10 and 11 route the two buttons' taps into BtnAction; tag 12 below is one that no
        // button carries.
        QCOMPARE(Theme::tagOf(m_screen->faceValueBtn), 10);
        QCOMPARE(Theme::tagOf(m_screen->nextBtn), 11);
        for (const QFrame* box : {m_screen->View_1, m_screen->View_2})
            QCOMPARE(box->palette().color(QPalette::Dark), QColor(215, 215, 215));
        QCOMPARE(m_screen->TextF_1->text(), QString());
        QCOMPARE(m_screen->Lab_1->text(), QString());
        QVERIFY(m_screen->MoneyArr.isEmpty());
        // layoutProblems returns an empty string when none of the listed views has a problem
        // within the screen.
        QCOMPARE(ScreenFixture::layoutProblems({m_screen->View_1, m_screen->View_2, m_screen->nextBtn}, m_screen),
                 QString());
        // Nothing is asked before a number is typed.
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(m_f->station().requests().isEmpty());
        // Other tags do nothing.
        m_screen->BtnAction(12);
        // An unrouted tag shows no HUD at all.
        QVERIFY(ScreenFixture::shownHudTexts().isEmpty());
    }

    // The edit filter, for every proposed change: only digits, at most 11 of them.
    void editFilter_data() {
        // Each row proposes replacing length characters at location in text with replacement, and
        // says whether the filter should let it through.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("location");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("a digit") << "138" << 3 << 0 << "0" << true;
        QTest::newRow("a letter") << "138" << 3 << 0 << "a" << false;
        QTest::newRow("a blank") << "138" << 3 << 0 << " " << false;
        QTest::newRow("a plus sign") << "" << 0 << 0 << "+" << false;
        // Full-width and Arabic-Indic digits are digits in Unicode but are refused, so only ASCII
        // 0 to 9 pass.
        QTest::newRow("a full-width digit") << "138" << 3 << 0 << "８" << false;
        QTest::newRow("an Arabic-Indic digit") << "138" << 3 << 0 << "٣" << false;
        QTest::newRow("paste of 11 digits") << "" << 0 << 0 << "13800138000" << true;
        QTest::newRow("paste of 12 digits") << "" << 0 << 0 << "138001380001" << false;
        // A paste containing blanks is refused whole, not stripped down to its digits.
        QTest::newRow("paste of digits with blanks") << "" << 0 << 0 << "138 0013 8000" << false;
        QTest::newRow("paste of +86") << "" << 0 << 0 << "+8613800138000" << false;
        QTest::newRow("a twelfth digit") << "13800138000" << 11 << 0 << "1" << false;
        QTest::newRow("deleting at 11") << "13800138000" << 10 << 1 << "" << true;
        QTest::newRow("deleting everything") << "13800138000" << 0 << 11 << "" << true;
        // "1380013800" has 10 characters; replacing 1 at position 2 with "80" gives 10 - 1 + 2 =
        // 11, allowed, while "800" in the next row gives 12, refused.
        QTest::newRow("selection replaced, 11 after") << "1380013800" << 2 << 1 << "80" << true;
        QTest::newRow("selection replaced, 12 after") << "1380013800" << 2 << 1 << "800" << false;
    }

    void editFilter() {
        QFETCH(QString, text);
        QFETCH(int, location);
        QFETCH(int, length);
        QFETCH(QString, replacement);
        QFETCH(bool, allowed);
        // The static filter is checked first, then the same change is made through the real field
        // so both paths agree.
        QCOMPARE(PhoneRechargeViewController::shouldChangeCharacters(text, location, length, replacement), allowed);

        // The same change made in the field, through its selection.
        QVERIFY(open());
        QLineEdit* field = m_screen->TextF_1;
        field->setText(text);
        field->setCursorPosition(location);
        // With a selection, insert replaces it, which matches replacing length characters at
        // location.
        if (length > 0)
            field->setSelection(location, length);
        field->insert(replacement);
        // A refused change must leave the text untouched; for "a twelfth digit" the field stays
        // "13800138000".
        const QString changed = text.left(location) + replacement + text.mid(location + length);
        QCOMPARE(field->text(), allowed ? changed : text);
    }

    void typingAndPasting() {
        QVERIFY(open());
        QLineEdit* field = m_screen->TextF_1;
        // Only 1, 3 and 8 pass the filter, so the letter, blank and plus sign leave "138".
        type(QStringLiteral("1a3 8+"));
        QCOMPARE(field->text(), QStringLiteral("138"));
        // Both pastes are refused whole: the first holds blanks, the second's nine digits would
        // make twelve.
        QGuiApplication::clipboard()->setText(QStringLiteral("0013 8000"));
        field->paste();
        QCOMPARE(field->text(), QStringLiteral("138"));
        QGuiApplication::clipboard()->setText(QStringLiteral("001380001"));
        field->paste();
        QCOMPARE(field->text(), QStringLiteral("138"));
        // Three digits never set off a lookup.
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(lookups().isEmpty());

        // Eleven digits pasted into the empty field are taken and checked at once.
        m_f->station().enqueue(attribution(QStringLiteral("广东 深圳 中国移动"), QStringLiteral("30,50")));
        field->clear();
        QGuiApplication::clipboard()->setText(kNumber);
        field->paste();
        QCOMPARE(field->text(), kNumber);
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(lookups().size(), 1);
        QCOMPARE(m_screen->PName->text(), QStringLiteral("广东 深圳 中国移动"));
    }

    void lookupAtElevenDigits() {
        QVERIFY(open());
        m_f->station().enqueue(attribution(QStringLiteral("广东 深圳 中国移动"), QStringLiteral("30,50,100")));
        QLineEdit* field = m_screen->TextF_1;
        // Focus is taken first so the test can see it leave; QTRY_VERIFY waits for the focus
        // change to arrive.
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        // Ten digits: the field keeps focus and nothing is asked.
        type(kNumber.left(10));
        QVERIFY(field->hasFocus());
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(lookups().isEmpty());
        type(kNumber.right(1));
        // The keyboard goes away and the number is looked up.
        QVERIFY(!field->hasFocus());
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(lookups().size(), 1);
        const FakeStation::Received request = lookups().constFirst();
        // The exact items and their order, with the signature left out.
        const QList<QPair<QString, QString>> expected{{QStringLiteral("CustomerID"), ScreenFixture::kCustomerID},
                                                      {QStringLiteral("MobilePhone"), kNumber},
                                                      {QStringLiteral("MethodName"), kLookup}};
        QCOMPARE(unsignedItems(request), expected);
        QVERIFY(request.signatureValid);
        QCOMPARE(m_screen->PName->text(), QStringLiteral("广东 深圳 中国移动"));
        // Plain text, so station text is never read as markup.
        QCOMPARE(m_screen->PName->textFormat(), Qt::PlainText);
        // Parvalue "30,50,100" split at its commas.
        QCOMPARE(m_screen->MoneyArr, QStringList({"30", "50", "100"}));

        // Deleting a digit and typing it again looks the number up again.
        m_f->station().enqueue(attribution(QStringLiteral("广东 广州 中国移动"), QStringLiteral("20")));
        // Backspace leaves ten digits; typing the last one again completes the same number and
        // sets off a second lookup.
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(field->text(), kNumber.left(10));
        type(kNumber.right(1));
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(lookups().size(), 2);
        QCOMPARE(m_screen->PName->text(), QStringLiteral("广东 广州 中国移动"));
        QCOMPARE(m_screen->MoneyArr, QStringList{"20"});
    }

    void invalidNumbers_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("valid");
        // Rows pair a prefix with whether the screen accepts it; accepted numbers are looked up,
        // refused ones are cleared before any request is sent.
        QTest::newRow("14") << "14012345678" << false;
        QTest::newRow("154") << "15412345678" << false;
        QTest::newRow("12") << "12345678901" << false;
        QTest::newRow("17") << "17012345678" << false;
        QTest::newRow("19") << "19912345678" << false;
        QTest::newRow("zeros") << "00000000000" << false;
        QTest::newRow("130") << "13012345678" << true;
        QTest::newRow("150") << "15012345678" << true;
        QTest::newRow("159") << "15912345678" << true;
        QTest::newRow("180") << "18012345678" << true;
        QTest::newRow("189") << "18912345678" << true;
    }

    void invalidNumbers() {
        QFETCH(QString, number);
        QFETCH(bool, valid);
        QVERIFY(open());
        // A valid lookup and a choice come first, so a refused number must also clear the
        // attribution, values and choice left from it.
        QVERIFY(lookUp(kNumber, QStringLiteral("广东 深圳 中国移动"), QStringLiteral("30,50")));
        QVERIFY(choose(1));
        QCOMPARE(m_screen->Lab_1->text(), QStringLiteral("50"));
        // Forgets the first lookup so the checks below see only what the second number caused.
        m_f->station().clearRequests();

        // Used only by accepted rows; for refused rows it stays in the queue.
        m_f->station().enqueue(attribution(QStringLiteral("北京 中国联通"), QStringLiteral("20")));
        m_screen->TextF_1->clear();
        type(number);
        QVERIFY(ScreenFixture::waitForRequests());
        if (valid) {
            QCOMPARE(lookups().size(), 1);
            QCOMPARE(m_screen->TextF_1->text(), number);
            QVERIFY(ScreenFixture::shownHudTexts().isEmpty());
            return;
        }
        // Emptied, with the overlay; nothing is sent, and nothing of the earlier number is left.
        QVERIFY(m_f->station().requests().isEmpty());
        QCOMPARE(m_screen->TextF_1->text(), QString());
        QCOMPARE(m_screen->PName->text(), QString());
        QCOMPARE(ScreenFixture::shownHudTexts(), QStringList{QStringLiteral("无效的手机号码")});
        QVERIFY(m_screen->MoneyArr.isEmpty());
        QCOMPARE(m_screen->Lab_1->text(), QString());
    }

    void faceValues_data() {
        QTest::addColumn<QJsonValue>("parvalue");
        QTest::addColumn<QStringList>("values");
        // Splitting keeps empty pieces, so a trailing comma adds an empty last value and
        // ",50,,100" gives four values; an empty string gives none, not one empty value.
        QTest::newRow("three") << QJsonValue("30,50,100") << QStringList({"30", "50", "100"});
        QTest::newRow("trailing comma") << QJsonValue("30,50,100,") << QStringList({"30", "50", "100", ""});
        QTest::newRow("empty pieces inside") << QJsonValue(",50,,100") << QStringList({"", "50", "", "100"});
        QTest::newRow("one") << QJsonValue("50") << QStringList{"50"};
        // A JSON number is turned into its text; an array, in the last row, gives no values.
        QTest::newRow("a number") << QJsonValue(50) << QStringList{"50"};
        QTest::newRow("decimals kept as sent") << QJsonValue("49.5,100.00") << QStringList({"49.5", "100.00"});
        QTest::newRow("empty") << QJsonValue("") << QStringList();
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << QStringList();
        QTest::newRow("an array") << QJsonValue(QJsonArray{"30"}) << QStringList();
    }

    void faceValues() {
        QFETCH(QJsonValue, parvalue);
        QFETCH(QStringList, values);
        // The static split is checked first, then the same Parvalue through a real lookup.
        QCOMPARE(PhoneRechargeViewController::faceValues(parvalue), values);
        QVERIFY(open());
        QVERIFY(lookUp(kNumber, QStringLiteral("广东 深圳 中国移动"), parvalue));
        QCOMPARE(m_screen->MoneyArr, values);
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("faceValueBtn")));
        // With no values, the tap shows the HUD and opens no picker.
        if (values.isEmpty()) {
            QVERIFY(!picker());
            QCOMPARE(ScreenFixture::shownHudTexts(), QStringList{QStringLiteral("未获取到充值金额")});
            return;
        }
        // One row per value, in the station's order, the first chosen unless the wheel moves.
        PickOptionsView* shown = picker();
        QVERIFY(shown);
        QCOMPARE(shown->dataSource(), values);
        // The picker offers no delete button.
        QVERIFY(!ScreenDriver::findButton(QStringLiteral("删除"), shown));
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("确定"), shown));
        QVERIFY(ScreenDriver::settle());
        QCOMPARE(m_screen->Lab_1->text(), values.constFirst());
    }

    // The station's attribution and face values are drawn cut: the attribution and the chosen value to a line's
    // worth, each of the wheel's rows on one line; the confirmation gets the value whole and shows it cut and
    // isolated from our words.
    void hugeTextsAreCutWhereTheyShow() {
        // The attribution and the second face value are both far longer than a line, and the value
        // carries a newline.
        const QString place = HostileText::hugeCjk();
        const QString value = QStringLiteral("5\n0") + QString(100000, QLatin1Char('9'));
        QVERIFY(open());
        // The long value is sent whole as the second piece of Parvalue.
        m_f->station().enqueue(attribution(place, QString(QStringLiteral("30,") + value)));
        type(kNumber);
        QVERIFY(ScreenFixture::waitForRequests());
        // MoneyArr keeps the value uncut; cutting happens only where it is drawn.
        QCOMPARE(m_screen->MoneyArr, QStringList({QStringLiteral("30"), value}));
        const QString shownPlace = m_screen->PName->text();
        QVERIFY2(shownPlace.size() <= StationText::kMaxLineLength, qPrintable(QString::number(shownPlace.size())));
        // Cut text ends with an ellipsis (U+2026), and what comes before it is a prefix of the
        // station's text.
        QVERIFY(shownPlace.endsWith(QChar(0x2026)) && place.startsWith(shownPlace.chopped(1)));

        QVERIFY(ScreenDriver::tapButton(QStringLiteral("faceValueBtn")));
        PickOptionsView* shown = picker();
        QVERIFY(shown);
        QCOMPARE(shown->dataSource(), QStringList({QStringLiteral("30"), value}));
        auto* wheel = shown->findChild<QListWidget*>(QStringLiteral("pickerView"));
        QVERIFY(wheel);
        QCOMPARE(wheel->item(0)->text(), QStringLiteral("30"));
        const QString row = wheel->item(1)->text();
        QVERIFY2(row.size() <= StationText::kMaxLineLength, qPrintable(QString::number(row.size())));
        // In the wheel the newline is drawn as a blank, so the row stays on one line.
        QVERIFY(row.startsWith(QStringLiteral("5 0999")) && row.endsWith(QChar(0x2026)));
        shown->pickerViewDidSelectRow(1);
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("确定"), shown));
        QVERIFY(ScreenDriver::settle());
        const QString chosen = m_screen->Lab_1->text();
        // Lab_1 keeps the newline and may take up to two lines' worth before the ellipsis.
        QVERIFY2(chosen.size() <= 2 * StationText::kMaxLineLength, qPrintable(QString::number(chosen.size())));
        QVERIFY(chosen.startsWith(QStringLiteral("5\n0999")) && chosen.endsWith(QChar(0x2026)));

        QVERIFY(ScreenDriver::tapButton(QStringLiteral("nextBtn")));
        QVERIFY(ScreenDriver::settle());
        auto* enter = qobject_cast<PhoneRechargeEnterViewController*>(m_f->navigation()->topViewController());
        QVERIFY(enter);
        // The next step gets the value whole, not the cut text.
        QCOMPARE(enter->RechargeAmount, value);
        const QString amount = enter->Lab_4->text();
        // The amount is wrapped in U+2068 and U+2069, Unicode directional isolate marks, and
        // followed by the suffix; the margin of 8 covers those additions.
        QVERIFY2(amount.size() <= StationText::kMaxLineLength + 8, qPrintable(QString::number(amount.size())));
        QVERIFY(amount.startsWith(QStringLiteral("\u20685\n0999")));
        QVERIFY(amount.endsWith(QStringLiteral("\u2026\u2069.00元")));
    }

    void emptyRowLeavesNoChoice() {
        QVERIFY(open());
        QVERIFY(lookUp(kNumber, QStringLiteral("广东 深圳 中国移动"), QStringLiteral("30,50,100,")));
        // Row 3 of "30,50,100," is the empty trailing value.
        QVERIFY(choose(1));
        QCOMPARE(m_screen->Lab_1->text(), QStringLiteral("50"));
        QVERIFY(choose(3));
        // Choosing the empty row clears the earlier choice rather than keeping 50.
        QCOMPARE(m_screen->Lab_1->text(), QString());
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("nextBtn")));
        QCOMPARE(ScreenFixture::shownHudTexts(), QStringList{QStringLiteral("请选择需要充值的金额")});
        QCOMPARE(m_f->navigation()->topViewController(), m_screen);
    }

    // Both buttons check in their order: the first failing check speaks.
    void buttonChecks_data() {
        // The values button checks for an empty field before it checks for values; the next button
        // checks for an empty field before it checks for a chosen value.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("number"); // in the field at the tap
        QTest::addColumn<bool>("lookedUp");  // a lookup with values was done before
        QTest::addColumn<bool>("chosen");    // a value was chosen before
        QTest::addColumn<QString>("hud");    // "" for none
        QTest::newRow("values: empty field") << "faceValueBtn"
                                             << "" << false << false << "请先输入需要充值的电话号码";
        QTest::newRow("values: empty field after a lookup") << "faceValueBtn"
                                                            << "" << true << true << "请先输入需要充值的电话号码";
        QTest::newRow("values: no lookup yet") << "faceValueBtn"
                                               << "1380013" << false << false << "未获取到充值金额";
        QTest::newRow("values: number changed after the lookup") << "faceValueBtn"
                                                                 << "1380013" << true << false << "未获取到充值金额";
        QTest::newRow("values: picker") << "faceValueBtn" << kNumber << true << false << "";
        QTest::newRow("next: empty field") << "nextBtn"
                                           << "" << false << false << "请输入需要充值的手机号";
        QTest::newRow("next: empty field after a choice") << "nextBtn"
                                                          << "" << true << true << "请输入需要充值的手机号";
        QTest::newRow("next: no value") << "nextBtn" << kNumber << true << false << "请选择需要充值的金额";
        // A value chosen for the full number, then a digit deleted: the deletion clears the
        // choice, so the missing value is what is reported.
        QTest::newRow("next: ten digits left of the number") << "nextBtn"
                                                             << "1380013800" << true << true << "请选择需要充值的金额";
        QTest::newRow("next: goes on") << "nextBtn" << kNumber << true << true << "";
    }

    void buttonChecks() {
        QFETCH(QString, button);
        QFETCH(QString, number);
        QFETCH(bool, lookedUp);
        QFETCH(bool, chosen);
        QFETCH(QString, hud);
        QVERIFY(open());
        if (lookedUp) {
            QVERIFY(lookUp(kNumber, QStringLiteral("广东 深圳 中国移动"), QStringLiteral("30,50,100")));
            if (chosen)
                QVERIFY(choose(2));
        }
        // Retyping only when the text differs keeps the looked-up number and its choice in the
        // "picker" and "goes on" rows; retyping kNumber would send a new lookup with nothing
        // queued for it.
        if (m_screen->TextF_1->text() != number) {
            m_screen->TextF_1->clear();
            type(number);
        }
        QVERIFY(ScreenDriver::tapButton(button));
        QVERIFY(ScreenDriver::settle());
        // Exactly the one expected HUD text, or none at all.
        QCOMPARE(ScreenFixture::shownHudTexts(), hud.isEmpty() ? QStringList() : QStringList{hud});
        if (!hud.isEmpty()) {
            QVERIFY(!picker());
            QCOMPARE(m_f->navigation()->topViewController(), m_screen);
            return;
        }
        if (button == QLatin1String("faceValueBtn")) {
            QVERIFY(picker());
            return;
        }
        // The next step takes the field's number as it is and the chosen value.
        auto* enter = qobject_cast<PhoneRechargeEnterViewController*>(m_f->navigation()->topViewController());
        QVERIFY(enter);
        QCOMPARE(enter->PhoneNumber, number);
        // choose(2) picked the third value of "30,50,100".
        QCOMPARE(enter->RechargeAmount, QStringLiteral("100"));
        QCOMPARE(m_screen->PName->text(), QStringLiteral("广东 深圳 中国移动"));
        // Coming back finds the screen as it was left.
        m_f->navigation()->popViewController(false);
        QVERIFY(ScreenDriver::settle());
        QCOMPARE(m_screen->TextF_1->text(), number);
        QCOMPARE(m_screen->Lab_1->text(), QStringLiteral("100"));
    }

    // The attribution and the face value belong to the number they were looked up for: once the field holds
    // another, they go, and the next step takes only a value chosen for the number now in the field.
    void numberEditedAfterTheLookup_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("number");     // in the field afterwards
        QTest::addColumn<bool>("lookedUpAgain"); // a lookup for the new number answered
        // "\b" stands for a backspace; the loop in the test turns each one into a Backspace key
        // press.
        QTest::newRow("a digit deleted") << "\b" << kNumber.left(10) << false;
        QTest::newRow("a digit changed") << "\b9" << kNumber.left(10) + QStringLiteral("9") << true;
        // Deleting and retyping the same digit still sends a new lookup and still clears the
        // earlier choice.
        QTest::newRow("the same digit again") << "\b0" << kNumber << true;
        // Eleven backspaces empty the field.
        QTest::newRow("emptied") << "\b\b\b\b\b\b\b\b\b\b\b" << QString() << false;
    }

    void numberEditedAfterTheLookup() {
        QFETCH(QString, edit);
        QFETCH(QString, number);
        QFETCH(bool, lookedUpAgain);
        QVERIFY(open());
        QVERIFY(lookUp(kNumber, QStringLiteral("广东 深圳 中国移动"), QStringLiteral("30,50,100")));
        QVERIFY(choose(2));
        QCOMPARE(m_screen->Lab_1->text(), QStringLiteral("100"));
        m_f->station().enqueue(attribution(QStringLiteral("北京 中国联通"), QStringLiteral("20,50")));
        for (const QChar key : edit) {
            if (key == QLatin1Char('\b'))
                QTest::keyClick(m_screen->TextF_1, Qt::Key_Backspace);
            else
                type(QString(key));
        }
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(m_screen->TextF_1->text(), number);
        QCOMPARE(lookups().size(), lookedUpAgain ? 2 : 1);
        QCOMPARE(m_screen->PName->text(), lookedUpAgain ? QStringLiteral("北京 中国联通") : QString());
        QCOMPARE(m_screen->MoneyArr, lookedUpAgain ? QStringList({"20", "50"}) : QStringList());
        // No choice is left, and the next step is refused as for a missing face value.
        QCOMPARE(m_screen->Lab_1->text(), QString());
        // The hint shows while no value is chosen.
        QVERIFY(m_screen->findChild<QLabel*>(QStringLiteral("faceValueHint"))->isVisible());
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("nextBtn")));
        QVERIFY(ScreenDriver::settle());
        QCOMPARE(ScreenFixture::shownHudTexts(),
                 QStringList{number.isEmpty() ? QStringLiteral("请输入需要充值的手机号")
                                              : QStringLiteral("请选择需要充值的金额")});
        QCOMPARE(m_f->navigation()->topViewController(), m_screen);
        if (!lookedUpAgain)
            return;
        // A value chosen for the number now in the field goes on with it.
        QVERIFY(choose(1));
        QCOMPARE(m_screen->Lab_1->text(), QStringLiteral("50"));
        m_f->services().clock().advance(2000); // the refusal's overlay has gone
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("nextBtn")));
        QVERIFY(ScreenDriver::settle());
        auto* enter = qobject_cast<PhoneRechargeEnterViewController*>(m_f->navigation()->topViewController());
        QVERIFY(enter);
        QCOMPARE(enter->PhoneNumber, number);
        QCOMPARE(enter->RechargeAmount, QStringLiteral("50"));
    }

    // An answer still on its way when the number changes is for a number no longer in the field.
    void lookupAnsweredAfterAnEdit() {
        QVERIFY(open());
        // A held reply is not sent back until release() is called.
        m_f->station().enqueue(attribution(QStringLiteral("广东 深圳 中国移动"), QStringLiteral("30,50")).held());
        type(kNumber);
        QVERIFY(m_f->station().waitForHeld());
        QCOMPARE(lookups().size(), 1);
        // The number changes while the answer is still held.
        QTest::keyClick(m_screen->TextF_1, Qt::Key_Backspace);
        // The answer now arrives for a number no longer in the field and must be dropped.
        m_f->station().release();
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(m_screen->PName->text(), QString());
        QVERIFY(m_screen->MoneyArr.isEmpty());
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("faceValueBtn")));
        QCOMPARE(ScreenFixture::shownHudTexts(), QStringList{QStringLiteral("未获取到充值金额")});
    }

    void lookupNotAnswered_data() {
        QTest::addColumn<FakeStation::Reply>("reply");
        QTest::addColumn<QString>("alert");
        // The message holds a literal "%1", and the alert must show it unchanged.
        QTest::newRow("refused") << FakeStation::Reply::envelope(QStringLiteral("fail"),
                                                                 QStringLiteral("未查询到该号码的归属地 %1"))
                                 << "未查询到该号码的归属地 %1";
        // A default envelope reports success with no record; no alert is shown and the screen is
        // left empty.
        QTest::newRow("success without a record") << FakeStation::Reply::envelope() << "<none>";
        QTest::newRow("transport failure")
            << FakeStation::Reply::raw("oops", "text/html", 500) << ScreenFixture::kNetworkAlert;
    }

    void lookupNotAnswered() {
        QFETCH(FakeStation::Reply, reply);
        QFETCH(QString, alert);
        QVERIFY(open());
        // An earlier lookup and choice, so the test also shows they are cleared by the new number.
        QVERIFY(lookUp(kNumber, QStringLiteral("广东 深圳 中国移动"), QStringLiteral("30,50,100")));
        QVERIFY(choose(1));
        m_f->station().enqueue(reply);
        m_screen->TextF_1->clear();
        type(QStringLiteral("18612345678"));
        QVERIFY(ScreenFixture::waitForRequests());
        if (alert == QLatin1String("<none>"))
            QCOMPARE(AlertDriver::visibleCount(), 0); // read as a record without fields
        else
            QVERIFY(AlertDriver::waitForAlert(alert));
        // Nothing of the earlier number is left, and nothing of the new one came.
        QCOMPARE(m_screen->PName->text(), QString());
        QVERIFY(m_screen->MoneyArr.isEmpty());
        QCOMPARE(m_screen->Lab_1->text(), QString());
    }

    // The answer for an older number never lands over a newer number's.
    void olderLookupDropped() {
        QVERIFY(open());
        // Requests for kNumber get a held answer; any other number is answered at once.
        m_f->station().setResponder([](const FakeStation::Received& request) {
            if (request.value(QStringLiteral("MobilePhone")) != kNumber)
                return attribution(QStringLiteral("北京 中国联通"), QStringLiteral("20"));
            return attribution(QStringLiteral("广东 深圳 中国移动"), QStringLiteral("30")).held();
        });
        // The first lookup is for kNumber; backspace and "1" then make 13800138001, whose lookup
        // is answered before the first.
        type(kNumber);
        QTest::keyClick(m_screen->TextF_1, Qt::Key_Backspace);
        type(QStringLiteral("1"));
        // The older number's answer comes after the newer one's.
        QVERIFY(m_f->station().waitForHeld());
        // QTRY_COMPARE waits until the newer answer has been applied.
        QTRY_COMPARE(m_screen->PName->text(), QStringLiteral("北京 中国联通"));
        // The older answer comes in last and must not replace the newer one.
        m_f->station().release();
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(lookups().size(), 2);
        QCOMPARE(m_screen->PName->text(), QStringLiteral("北京 中国联通"));
        QCOMPARE(m_screen->MoneyArr, QStringList{"20"});
    }
};

// Creates the application and runs every private slot as a test, with init and cleanup around
// each.
QTEST_MAIN(TestPhoneRechargeViewController)
#include "TestPhoneRechargeViewController.moc"
