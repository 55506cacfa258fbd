/*
 * Qt Test suite for NewRegistrationViewController, a two-section form. Section 0 holds the user
 * name and password rows, and section 1 holds the name, QQ and agent rows. The type buttons switch
 * between mobile (TypeNum "1") and e-mail (TypeNum "2") and clear the form. typeInto drives real
 * key events, or an input-method commit for non-ASCII text, so the cells' edits reach the screen's
 * Username, Password and other fields. Submitting either shows a HUD message and sends nothing, or
 * sends one unsigned apiMobile.Customer.Register request with the button disabled until the answer
 * arrives. The station's message is then shown in an alert, and confirming a success pops the
 * screen.
 */
#include "Cells/NewRegistrationCell.h"
#include "DataModel/DataModel.h"
#include "Platform/SettingsStore.h"
#include "Ui/AlertView.h"
#include "Ui/NavigationController.h"
#include "Ui/TableView.h"
#include "Ui/Window.h"
#include "ViewControllers/NewRegistrationViewController.h"
#include "support/AlertDriver.h"
#include "support/ScreenFixture.h"

#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

class TestNewRegistrationViewController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void opensWithMobileType();
    void typeSwitchClearsRows_data();
    void typeSwitchClearsRows();
    void chosenTypeButtonHasItsOwnBlue();
    void submitChecks_data();
    void submitChecks();
    void sendsTheExactQuery_data();
    void sendsTheExactQuery();
    void successAlertPopsOnConfirm();
    void refusalKeepsTheForm();
    void showButtonTogglesPassword();
    void reusedCellsKeepTheirRows();
    void tableIsClearOnTheGreyScreen();

private:
    void openScreen();
    NewRegistrationCell* cellAt(int section, int row) const;
    void typeInto(int section, int row, const QString& text);

    // Made in init and dropped in cleanup, so each test has its own station and window.
    std::unique_ptr<ScreenFixture> m_f;
    // QPointer so successAlertPopsOnConfirm can see the screen deleted after the pop.
    QPointer<NewRegistrationViewController> m_screen;
};

void TestNewRegistrationViewController::init() {
    // Only the fixture is built here; each test opens the window through openScreen.
    m_f = std::make_unique<ScreenFixture>();
}

void TestNewRegistrationViewController::cleanup() {
    m_f.reset();
}

void TestNewRegistrationViewController::openScreen() {
    QVERIFY(m_f->openWindow());
    m_screen = m_f->push(new NewRegistrationViewController);
}

NewRegistrationCell* TestNewRegistrationViewController::cellAt(int section, int row) const {
    // Null for a row that has no cell.
    return qobject_cast<NewRegistrationCell*>(m_screen->tableView->cellForRowAtIndexPath(IndexPath{section, row}));
}

// Clears the field with select-all and Backspace, then types text. Empty text counts as ASCII and
// types nothing, which leaves the field empty.
void TestNewRegistrationViewController::typeInto(int section, int row, const QString& text) {
    NewRegistrationCell* cell = cellAt(section, row);
    QVERIFY(cell);
    cell->TextF->setFocus();
    cell->TextF->selectAll();
    QTest::keyClick(cell->TextF, Qt::Key_Backspace);
    bool ascii = true;
    // Text is ASCII only if every UTF-16 unit is below 0x80; a single Chinese character sends all
    // of it through the input method.
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
        QTest::keyClicks(cell->TextF, text);
        return;
    }
    // Chinese arrives through the input method.
    QInputMethodEvent event;
    // One commit inserts the whole text into the cleared field, since key clicks cannot produce
    // it.
    event.setCommitString(text);
    QCoreApplication::sendEvent(cell->TextF, &event);
}

void TestNewRegistrationViewController::opensWithMobileType() {
    openScreen();
    QCOMPARE(m_screen->NavTitle->text(), QStringLiteral("用户注册"));
    QCOMPARE(m_screen->TypeNum, QStringLiteral("1"));
    // Mobile type starts with two account rows and three contact rows.
    QCOMPARE(m_screen->numberOfSectionsInTableView(m_screen->tableView), 2);
    QCOMPARE(m_screen->numberOfRowsInSection(m_screen->tableView, 0), 2);
    QCOMPARE(m_screen->numberOfRowsInSection(m_screen->tableView, 1), 3);

    const QStringList titles{"手机号:", "登录密码:", "您的姓名:", "QQ号码:", "上级编号:"};
    // The name row has no placeholder.
    const QStringList placeholders{"请输入手机号", "设置登录密码", "", "作为联系方式", "上级代理编号"};
    const QList<QPair<int, int>> rows{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 2}};
    for (int i = 0; i < rows.size(); ++i) {
        NewRegistrationCell* cell = cellAt(rows[i].first, rows[i].second);
        QVERIFY(cell);
        QCOMPARE(cell->Lab->text(), titles[i]);
        QCOMPARE(cell->TextF->placeholderText(), placeholders[i]);
        // Only the password row, index 1, has a visible ShowBtn and starts in password echo mode.
        const bool password = i == 1;
        QCOMPARE(cell->ShowBtn->isVisibleTo(cell), password);
        // TextFCS is 68 for the password row and 8 for the others.
        QCOMPARE(cell->TextFCS(), password ? 68 : 8);
        QCOMPARE(cell->TextF->echoMode(), password ? QLineEdit::Password : QLineEdit::Normal);
    }
    // The mobile and QQ rows ask for digits only.
    QCOMPARE(cellAt(0, 0)->TextF->inputMethodHints(), Qt::InputMethodHints(Qt::ImhDigitsOnly));
    QCOMPARE(cellAt(1, 1)->TextF->inputMethodHints(), Qt::InputMethodHints(Qt::ImhDigitsOnly));
}

void TestNewRegistrationViewController::chosenTypeButtonHasItsOwnBlue() {
    openScreen();
    // Blue of the chosen type button and grey of the other, as painted.
    const QColor chosen(32, 122, 206);
    const QColor other(224, 224, 224);
    // The colours as drawn in the window, away from the titles.
    const auto face = [this](QPushButton* button) {
        // The window is grabbed so the colours are those drawn on screen, sampled 4 pixels from
        // the left at mid-height, away from the titles.
        const QImage shot = m_f->window()->grab().toImage();
        return shot.pixelColor(button->mapTo(m_f->window(), QPoint(4, button->height() / 2)));
    };
    QCOMPARE(face(m_screen->Btn_1), chosen);
    QCOMPARE(face(m_screen->Btn_2), other);
    QVERIFY(ScreenDriver::tapButton(QStringLiteral("Btn_2"), m_screen));
    QCOMPARE(face(m_screen->Btn_1), other);
    QCOMPARE(face(m_screen->Btn_2), chosen);
    // Everything else blue keeps the brand's colour: the submit button.
    const QPushButton* submit = m_screen->SubmitBtn;
    // The submit button is sampled the same way, 6 pixels in, and keeps its own blue.
    QCOMPARE(m_f->window()->grab().toImage().pixelColor(submit->mapTo(m_f->window(), QPoint(6, submit->height() / 2))),
             QColor(0x00, 0x7f, 0xd3));
}

void TestNewRegistrationViewController::typeSwitchClearsRows_data() {
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("firstTitle");
    // Tag 11 is the e-mail type, whose first row is titled for an address.
    QTest::newRow("to e-mail") << 11 << "邮箱:";
    // Tapping the type already chosen still clears the form.
    QTest::newRow("same type again") << 10 << "手机号:";
}

void TestNewRegistrationViewController::typeSwitchClearsRows() {
    QFETCH(int, tag);
    QFETCH(QString, firstTitle);
    openScreen();
    typeInto(0, 0, QStringLiteral("13812345678"));
    typeInto(0, 1, QStringLiteral("secret1"));
    typeInto(1, 0, QStringLiteral("Zhang"));
    typeInto(1, 1, QStringLiteral("10001"));
    typeInto(1, 2, QStringLiteral("88"));
    QCOMPARE(m_screen->Username, QStringLiteral("13812345678"));
    QCOMPARE(m_screen->Password, QStringLiteral("secret1"));
    QCOMPARE(m_screen->Name, QStringLiteral("Zhang"));
    QCOMPARE(m_screen->QQNumber, QStringLiteral("10001"));
    QCOMPARE(m_screen->HigherNumber, QStringLiteral("88"));
    // The password is shown in clear before the switch, to check that the switch keeps isShow.
    cellAt(0, 1)->ShowBtn->click(); // a password shown in clear stays shown
    QVERIFY(m_screen->isShow);

    QVERIFY(ScreenDriver::tapButton(tag == 10 ? QStringLiteral("Btn_1") : QStringLiteral("Btn_2"), m_screen));
    QCOMPARE(m_screen->TypeNum, tag == 10 ? QStringLiteral("1") : QStringLiteral("2"));
    for (const QString* value :
         {&m_screen->Username, &m_screen->Password, &m_screen->Name, &m_screen->QQNumber, &m_screen->HigherNumber})
        QVERIFY(value->isEmpty());
    for (const auto& [section, row] : QList<QPair<int, int>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 2}})
        QVERIFY(cellAt(section, row)->TextF->text().isEmpty());
    QCOMPARE(cellAt(0, 0)->Lab->text(), firstTitle);
    QVERIFY(m_screen->isShow);
    // With isShow kept, the new password field is in normal echo mode.
    QCOMPARE(cellAt(0, 1)->TextF->echoMode(), QLineEdit::Normal);
    if (tag == 11)
        QCOMPARE(cellAt(0, 0)->TextF->inputMethodHints(), Qt::InputMethodHints(Qt::ImhEmailCharactersOnly));
}

// Checks run in order, user name first, then a password of at least six characters; an empty
// message means the request was sent.
void TestNewRegistrationViewController::submitChecks_data() {
    QTest::addColumn<int>("typeTag");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message"); // empty: sent
    const QString mobile = QStringLiteral("请输入合法的手机号码");
    const QString email = QStringLiteral("请输入有效的电子邮箱");
    const QString shortPassword = QStringLiteral("密码必须大于6位");
    // A bad mobile is reported even with an empty password, so the user check comes first.
    QTest::newRow("mobile first") << 10 << "14812345678"
                                  << "" << mobile;
    // Ten digits are refused; the eleven-digit "14812345678" above is refused too.
    QTest::newRow("mobile of 10 digits") << 10 << "1381234567"
                                         << "secret1" << mobile;
    QTest::newRow("mobile passes, password short") << 10 << "13812345678"
                                                   << "12345" << shortPassword;
    // Six characters pass, despite the message's wording.
    QTest::newRow("mobile, password of 6") << 10 << "13812345678"
                                           << "123456"
                                           << "";
    QTest::newRow("three letters") << 11 << "abc"
                                   << "secret1" << email;
    QTest::newRow("@ without dot") << 11 << "a@b"
                                   << "secret1" << email;
    // "a.b@" passes, while "abc" and "a@b" fail.
    QTest::newRow("dot before @, nothing after") << 11 << "a.b@"
                                                 << "secret1"
                                                 << "";
    // U+4E2D is refused while U+4E00 passes.
    QTest::newRow("Chinese") << 11 << QStringLiteral("\u4E2D@b.c") << "secret1" << email;
    QTest::newRow("U+4E00 passes") << 11 << QStringLiteral("\u4E00@b.c") << "secret1"
                                   << "";
    QTest::newRow("e-mail before password") << 11 << "ab"
                                            << "1" << email;
    QTest::newRow("e-mail, password short") << 11 << "a@b.c"
                                            << "12345" << shortPassword;
}

void TestNewRegistrationViewController::submitChecks() {
    QFETCH(int, typeTag);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, message);
    openScreen();
    m_screen->BtnAction(typeTag);
    typeInto(0, 0, user);
    typeInto(0, 1, password);
    // A "fail" reply with message "sent" makes a sent request show up as that alert.
    m_f->station().enqueue(FakeStation::Reply::envelope(QStringLiteral("fail"), QStringLiteral("sent")));
    QVERIFY(ScreenDriver::tapButton(QStringLiteral("SubmitBtn"), m_screen));
    if (message.isEmpty()) {
        QVERIFY(AlertDriver::waitForAlert(QStringLiteral("sent")));
        QCOMPARE(m_f->station().requests().size(), 1);
    } else {
        // Only the HUD message appears, no request is in flight, and the typed text stays.
        QCOMPARE(ScreenFixture::shownHudTexts(), QStringList{message});
        QCOMPARE(ScreenFixture::requestsInFlight(), 0);
        QCOMPARE(m_screen->Username, user); // the form keeps what was typed
        QCOMPARE(cellAt(0, 1)->TextF->text(), password);
    }
}

void TestNewRegistrationViewController::sendsTheExactQuery_data() {
    QTest::addColumn<int>("typeTag");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("qq");
    QTest::addColumn<QString>("agent");
    QTest::newRow("mobile") << 10 << "13812345678" << QStringLiteral("张 三") << "10001"
                            << "88";
    QTest::newRow("e-mail, optional rows empty") << 11 << "a.b@c.d"
                                                 << ""
                                                 << ""
                                                 << "";
}

void TestNewRegistrationViewController::sendsTheExactQuery() {
    QFETCH(int, typeTag);
    QFETCH(QString, user);
    QFETCH(QString, name);
    QFETCH(QString, qq);
    QFETCH(QString, agent);
    openScreen();
    m_screen->BtnAction(typeTag);
    typeInto(0, 0, user);
    typeInto(0, 1, QStringLiteral("secret1"));
    typeInto(1, 0, name); // any text, Chinese and blanks included, goes as typed
    typeInto(1, 1, qq);
    typeInto(1, 2, agent);
    // The reply is held so the test can see submit disabled while the request is pending.
    m_f->station().enqueue(FakeStation::Reply::envelope(QStringLiteral("fail"), QStringLiteral("已存在")).held());
    QVERIFY(ScreenDriver::tapButton(QStringLiteral("SubmitBtn"), m_screen));
    QVERIFY(!m_screen->SubmitBtn->isEnabled()); // one registration at a time
    QVERIFY(m_f->station().waitForHeld());
    QVERIFY(!m_screen->SubmitBtn->isEnabled());
    m_f->station().release();
    QVERIFY(AlertDriver::waitForAlert(QStringLiteral("已存在")));
    // The button comes back once the answer is shown.
    QVERIFY(m_screen->SubmitBtn->isEnabled());
    QCOMPARE(m_f->station().requests().size(), 1);

    const FakeStation::Received request = m_f->station().lastRequest();
    // The items must match in this exact order; MobileHMC is the fake device identifier.
    QList<QPair<QString, QString>> expected{{"MethodName", "apiMobile.Customer.Register"},
                                            {"Type", typeTag == 10 ? "1" : "2"},
                                            {"UserName", user},
                                            {"Password", "secret1"},
                                            {"QQ", qq},
                                            {"ParentID", agent},
                                            {"ContactName", name},
                                            {"MobileHMC", FakeDeviceId::kIdentifier}};
    QCOMPARE(request.items, expected);
    // Registration is sent without a signature.
    QVERIFY(!request.hasSign);
}

void TestNewRegistrationViewController::successAlertPopsOnConfirm() {
    openScreen();
    typeInto(0, 0, QStringLiteral("13812345678"));
    typeInto(0, 1, QStringLiteral("secret1"));
    m_f->station().enqueue(FakeStation::Reply::envelope(QStringLiteral("success"), QStringLiteral("ok")));
    QVERIFY(ScreenDriver::tapButton(QStringLiteral("SubmitBtn"), m_screen));
    AlertView* alert = AlertDriver::waitForAlert(QStringLiteral("注册成功"));
    QVERIFY(alert);
    QVERIFY(alert->title().isEmpty());
    QCOMPARE(alert->buttonTitles(), QStringList{QStringLiteral("确定")});
    // The screen stays on top while the success alert is up.
    QCOMPARE(m_f->navigation()->topViewController(), m_screen.data()); // stays until confirmed
    QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("确定")));
    QTRY_VERIFY(!m_screen);
    QCOMPARE(m_f->navigation()->viewControllers().size(), 1);
    // Registration stores no username in settings.
    QVERIFY(!m_f->services().settings().contains(QStringLiteral("username")));
}

void TestNewRegistrationViewController::refusalKeepsTheForm() {
    openScreen();
    typeInto(0, 0, QStringLiteral("13812345678"));
    typeInto(0, 1, QStringLiteral("secret1"));
    // "%1" in the station's message is shown as written.
    m_f->station().enqueue(FakeStation::Reply::envelope(QStringLiteral("fail"), QStringLiteral("%1 用户已存在")));
    QVERIFY(ScreenDriver::tapButton(QStringLiteral("SubmitBtn"), m_screen));
    QVERIFY(AlertDriver::waitForAlert(QStringLiteral("%1 用户已存在")));
    QCOMPARE(cellAt(0, 0)->TextF->text(), QStringLiteral("13812345678"));
    QCOMPARE(m_screen->Password, QStringLiteral("secret1"));
    QVERIFY(m_screen->SubmitBtn->isEnabled());

    // A transport failure leaves the form too.
    AlertDriver::tapAlertButton(QStringLiteral("确定"));
    // An HTTP 503 with an HTML body leads to the network alert, and the form and button stay
    // usable.
    m_f->station().enqueue(FakeStation::Reply::raw("busy", "text/html", 503));
    QVERIFY(ScreenDriver::tapButton(QStringLiteral("SubmitBtn"), m_screen));
    QVERIFY(AlertDriver::waitForAlert(QStringLiteral("当前网络环境不稳定，请稍后再试!")));
    QVERIFY(m_screen->SubmitBtn->isEnabled());
    QCOMPARE(m_screen->Username, QStringLiteral("13812345678"));
}

void TestNewRegistrationViewController::showButtonTogglesPassword() {
    openScreen();
    typeInto(0, 1, QStringLiteral("secret1"));
    cellAt(0, 1)->ShowBtn->click();
    QVERIFY(m_screen->isShow);
    QVERIFY(cellAt(0, 1)->ShowBtn->isChecked());
    QCOMPARE(cellAt(0, 1)->TextF->echoMode(), QLineEdit::Normal);
    QCOMPARE(cellAt(0, 1)->TextF->text(), QStringLiteral("secret1"));
    cellAt(0, 1)->ShowBtn->click();
    QVERIFY(!m_screen->isShow);
    QVERIFY(!cellAt(0, 1)->ShowBtn->isChecked());
    QCOMPARE(cellAt(0, 1)->TextF->echoMode(), QLineEdit::Password);
    QCOMPARE(cellAt(0, 1)->TextF->text(), QStringLiteral("secret1"));
}

void TestNewRegistrationViewController::reusedCellsKeepTheirRows() {
    openScreen();
    typeInto(0, 1, QStringLiteral("secret1"));
    // Reloading hands cells to other rows; each row's edits must still reach only its own value.
    for (int i = 0; i < 3; ++i)
        m_screen->tableView->reloadData();
    typeInto(1, 0, QStringLiteral("Li"));
    typeInto(0, 0, QStringLiteral("138"));
    QCOMPARE(m_screen->Name, QStringLiteral("Li"));
    QCOMPARE(m_screen->Username, QStringLiteral("138"));
    QCOMPARE(m_screen->Password, QStringLiteral("secret1"));
    QVERIFY(m_screen->QQNumber.isEmpty());
    // Echo mode follows the row, not the reused cell: password row hidden, name row normal.
    QCOMPARE(cellAt(0, 1)->TextF->echoMode(), QLineEdit::Password);
    QCOMPARE(cellAt(1, 0)->TextF->echoMode(), QLineEdit::Normal);
}

// Where no row is, the table lets the screen's grey through: no white band across the screen.
void TestNewRegistrationViewController::tableIsClearOnTheGreyScreen() {
    openScreen();
    TableView* table = m_screen->tableView;
    const QImage shot = m_screen->grab().toImage();
    const QColor grey(242, 242, 242);
    // Counts table lines outside every visible cell; at least one must exist for the check to mean
    // anything.
    int uncovered = 0;
    for (int y = 0; y < table->height(); ++y) {
        bool inRow = false;
        for (TableViewCell* cell : table->visibleCells()) {
            const QRect rowRect(cell->mapTo(table, QPoint(0, 0)), cell->size());
            inRow = inRow || (y >= rowRect.top() && y <= rowRect.bottom());
        }
        if (inRow)
            continue;
        ++uncovered;
        const QPoint at = table->mapTo(m_screen, QPoint(table->width() / 2, y));
        // Points are scaled by the image's device pixel ratio, because the grab is in device
        // pixels.
        QCOMPARE(shot.pixelColor(at * shot.devicePixelRatio()), grey);
    }
    QVERIFY(uncovered > 0);
}

QTEST_MAIN(TestNewRegistrationViewController)
#include "TestNewRegistrationViewController.moc"
