/*
 * Exercises the payment-password sheet inside a ScreenFixture window that each test slot builds
 * fresh in init and drops in cleanup. Each slot opens and activates a window, then shows a sheet
 * through showSheet, which records every callback outcome as a string in m_outcomes, and drives
 * the sheet with keys, taps or direct calls. The checks cover when the pay button turns on, and
 * that hidden text stays off the clipboard. They also check that each button gives exactly one
 * outcome and then removes the sheet, its backdrop and the keyboard, where the sheet sits as the
 * keyboard comes and goes, and that it covers the topmost presented screen while keeping tab focus
 * inside.
 */
#include "Tools/TransactionPwdAlv.h"

#include "Tools/Backdrop.h"
#include "Ui/Keyboard.h"
#include "Ui/NavigationController.h"
#include "Ui/Window.h"
#include "support/ScreenFixture.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

class TestTransactionPwdAlv : public QObject {
    Q_OBJECT

private:
    // Recreated for every slot, so windows and presented screens from one test never carry into
    // the next.
    std::unique_ptr<ScreenFixture> m_f;
    // Outcomes in the order the callbacks fired; outcomes() compares the whole list, so a doubled
    // or extra callback fails the test.
    QStringList m_outcomes;

    // Focus and key checks need an active window; returns false if the window fails to open or is
    // not active before qWaitForWindowActive times out.
    bool openActiveWindow(const QSize& screen = QSize(320, 568)) {
        if (!m_f->openWindow(screen))
            return false;
        m_f->window()->activateWindow();
        return QTest::qWaitForWindowActive(m_f->window());
    }

    // A sheet shown as both of its users show it: keyboard up, then the three outcomes.
    QPointer<TransactionPwdAlv> showSheet() {
        // The caller keeps the sheet in a QPointer, so once the sheet is deleted its pointer reads
        // null and tests can observe that.
        TransactionPwdAlv* sheet = TransactionPwdAlv::init();
        sheet->showWithKeyboardisShow(true);
        // The typed text is appended unchanged after "pay:", so typing " pass word 9" (leading
        // space included) yields "pay: pass word 9".
        sheet->setPaymentBtn([this](const QString& text) { m_outcomes << QStringLiteral("pay:") + text; });
        sheet->setCancelBtn([this] { m_outcomes << QStringLiteral("cancel"); });
        sheet->setForgetPwdBtn([this] { m_outcomes << QStringLiteral("forget"); });
        return sheet;
    }

    // The sheet's centre in the window's coordinates.
    static QPoint centreOf(const QWidget* sheet) {
        // The midpoint in the sheet's own coordinates, mapped to the top-level window; on a
        // 320-wide screen a centred sheet gives x = 160.
        return sheet->mapTo(sheet->window(), QPoint(sheet->width() / 2, sheet->height() / 2));
    }

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<ScreenFixture>();
        m_outcomes.clear();
    }
    void cleanup() { m_f.reset(); }

    // The pay button turns on at six typed characters: five keeps it off with the disabled title
    // colour, a sixth turns it on with the enabled colour, and a backspace back to five turns it
    // off.
    void payFollowsTheTypedLength() {
        QVERIFY(openActiveWindow());
        QPointer<TransactionPwdAlv> sheet = showSheet();
        QLineEdit* field = sheet->TextF_1;
        QCOMPARE(field->echoMode(), QLineEdit::Password);
        QCOMPARE(field->contextMenuPolicy(), Qt::NoContextMenu);
        QVERIFY(!sheet->PayBtn->isEnabled());

        QTest::keyClicks(field, QStringLiteral("12345"));
        QVERIFY(!sheet->PayBtn->isEnabled());
        QCOMPARE(sheet->PayBtn->palette().color(QPalette::ButtonText), TransactionPwdAlv::disabledTitleColor());
        QTest::keyClick(field, Qt::Key_6);
        QVERIFY(sheet->PayBtn->isEnabled());
        QCOMPARE(sheet->PayBtn->palette().color(QPalette::ButtonText), TransactionPwdAlv::enabledTitleColor());
        QTest::keyClick(field, Qt::Key_Backspace);
        QVERIFY(!sheet->PayBtn->isEnabled());

        // A paste of six at once, and a replaced selection counted by the resulting length.
        field->clear();
        // insert goes through the field's editing path as a paste would, putting in six characters
        // at once.
        field->insert(QStringLiteral("abcdef"));
        QVERIFY(sheet->PayBtn->isEnabled());
        // Selecting "abc" of "abcdef" and inserting "x" leaves "xdef": four characters, so the
        // button turns off again.
        field->setSelection(0, 3);
        field->insert(QStringLiteral("x"));
        QCOMPARE(field->text().size(), 4);
        QVERIFY(!sheet->PayBtn->isEnabled());
        // Nothing written by the program counts as typing.
        field->setText(QStringLiteral("1234567"));
        QVERIFY(!sheet->PayBtn->isEnabled());
        // Hidden text is not copied out.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        // In password echo mode copy and cut put nothing on the clipboard, so the earlier "before"
        // must still be there afterwards.
        field->selectAll();
        field->copy();
        field->cut();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    }

    // Each row gives a button's object name and the single outcome expected from tapping it after
    // typing " pass word 9".
    void outcomes_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("pay") << "PayBtn"
                             << "pay: pass word 9";
        QTest::newRow("cancel") << "CancelBtn"
                                << "cancel";
        QTest::newRow("forgot password") << "ForgetBtn"
                                         << "forget";
    }

    void outcomes() {
        QFETCH(QString, button);
        QFETCH(QString, outcome);
        QVERIFY(openActiveWindow());
        QPointer<TransactionPwdAlv> sheet = showSheet();
        // The leading and inner spaces are typed on purpose, to show the pay callback gets the
        // text untrimmed.
        QTest::keyClicks(sheet->TextF_1, QStringLiteral(" pass word 9"));
        // The field and backdrop are guarded before the tap so their removal can be seen after the
        // sheet goes.
        QPointer<QLineEdit> field = sheet->TextF_1;
        QPointer<Backdrop> backdrop = sheet->backdrop();
        QVERIFY(backdrop);
        QVERIFY(ScreenDriver::tapButton(button, sheet));
        // Exactly one outcome, the text exactly as typed; the sheet has gone, and so have its backdrop and text.
        QCOMPARE(m_outcomes, QStringList{outcome});
        QVERIFY(!backdrop);
        QVERIFY(!field || field->text().isEmpty());
        QVERIFY(!sheet || !sheet->isVisible());
        // The sheet may be destroyed only later through the event loop, so QTRY polls until the
        // guard clears.
        QTRY_VERIFY(!sheet);
        QVERIFY(!Keyboard::instance()->isVisible());
    }

    // With no callbacks set, the cancel tag and an unknown tag (99) each still close and delete
    // the sheet.
    void aMissingCallbackStillCloses() {
        QVERIFY(openActiveWindow());
        QPointer<TransactionPwdAlv> sheet = TransactionPwdAlv::init();
        // Passing false leaves the keyboard down, so the field is not given focus.
        sheet->showWithKeyboardisShow(false);
        QVERIFY(!sheet->TextF_1->hasFocus());
        sheet->BtnAction(TransactionPwdAlv::CancelTag);
        QTRY_VERIFY(!sheet);
        sheet = TransactionPwdAlv::init();
        sheet->showWithKeyboardisShow(false);
        sheet->BtnAction(99);
        QTRY_VERIFY(!sheet);
    }

    // middle is half the screen height (568 / 2 = 284, 480 / 2 = 240); raised sits 108 px above it
    // in both rows (284 − 176, 240 − 132).
    void followsTheKeyboard_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("middle");
        QTest::addColumn<int>("raised");
        QTest::newRow("tall phone") << QSize(320, 568) << 284 << 176;
        QTest::newRow("short phone") << QSize(320, 480) << 240 << 132;
    }

    void followsTheKeyboard() {
        QFETCH(QSize, screen);
        QFETCH(int, middle);
        QFETCH(int, raised);
        QVERIFY(openActiveWindow(screen));
        QPointer<TransactionPwdAlv> sheet = showSheet();
        // Up with the keyboard the field takes.
        QVERIFY(sheet->TextF_1->hasFocus());
        // The sheet moves by transition, so positions are read only after transitions have
        // finished.
        QVERIFY(ScreenDriver::waitForTransitions());
        QCOMPARE(centreOf(sheet), QPoint(160, raised));
        // The return key only lowers the keyboard: the sheet goes back to the middle and stays.
        QTest::keyClick(sheet->TextF_1, Qt::Key_Return);
        QVERIFY(ScreenDriver::waitForTransitions());
        QCOMPARE(centreOf(sheet), QPoint(160, middle));
        QVERIFY(sheet->isVisible());
        QVERIFY(m_outcomes.isEmpty());
        sheet->TextF_1->setFocus();
        QVERIFY(ScreenDriver::waitForTransitions());
        QCOMPARE(centreOf(sheet), QPoint(160, raised));
    }

    // A second screen is presented so the topmost controller differs from the navigation; the
    // sheet and its backdrop must attach to that topmost one.
    void coversTheTopMostScreen() {
        QVERIFY(openActiveWindow());
        auto* presented = new ViewController;
        presented->setObjectName(QStringLiteral("presented"));
        auto* beneath = new QPushButton(QStringLiteral("beneath"), presented);
        beneath->setGeometry(0, 300, 320, 40);
        m_f->hub()->presentViewController(new NavigationController(presented), false);
        QVERIFY(ScreenDriver::waitForTransitions());
        ViewController* top = m_f->window()->topViewController();
        QVERIFY(top != m_f->navigation());

        QPointer<TransactionPwdAlv> sheet = showSheet();
        QCOMPARE(sheet->parentWidget(), top);
        Backdrop* backdrop = sheet->backdrop();
        QCOMPARE(backdrop->parentWidget(), top);
        // The backdrop fills the whole of the top controller at 40 % opacity.
        QCOMPARE(backdrop->geometry(), top->rect());
        QCOMPARE(backdrop->opacity(), 0.4);
        // What lies beneath, bars included, is behind the backdrop.
        const QPoint button = beneath->mapTo(m_f->window(), beneath->rect().center());
        // Hit testing at the covered button's centre, and near the top-right corner where a bar
        // would be, both land on the backdrop, so taps cannot reach what lies beneath.
        QCOMPARE(m_f->window()->childAt(button), backdrop);
        QCOMPARE(m_f->window()->childAt(QPoint(300, 40)), backdrop);
        // The keyboard's tab stays among the sheet's controls.
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(sheet->isAncestorOf(QApplication::focusWidget()));
        }
    }
};

// QTEST_MAIN supplies the application and main; the moc include is needed because the Q_OBJECT
// class is defined in this .cpp.
QTEST_MAIN(TestTransactionPwdAlv)
#include "TestTransactionPwdAlv.moc"
