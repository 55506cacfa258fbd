/*
 * Tests the date-range menu by driving it through its owner hooks and the fixture's clock. init()
 * builds a fresh host screen, menu and Owner for each test, and open() shows the menu over the
 * host. The tests then compare the Owner's call log, the list's height and the row marks. The
 * Owner reads the menu's isShow when a dismiss is reported, so its log tells a report sent while
 * opening from one sent after closing. ScreenDriver::settle() lets running animations finish, and
 * pass() moves the fixture clock so that delayed choices fall due. cleanup() destroys the menu
 * before the fixture that owns its host screen.
 */
#include "Views/OrderRecordDateView.h"

#include "BasicViewController.h"
#include "Tools/Images.h"
#include "Ui/Animator.h"
#include "Ui/TableView.h"
#include "Ui/TableViewCell.h"
#include "support/ScreenFixture.h"

#include <QLabel>
#include <QTest>

#include <memory>

namespace {
// Notes what the menu tells its owner, with the menu's state at that moment.
class Owner : public OrderRecordDateViewdelegate {
public:
    // Set in init(), so that a dismiss report can read the menu's state at the moment it is sent.
    OrderRecordDateView* menu = nullptr;
    QStringList calls;
    // What the owner does when told the menu closed (opening it again, as a quick second tap may).
    std::function<void()> onDismiss;

    // Logged as "select <text> <row>", the exact form the choice tests compare against.
    void didSelectRowAtOrderRecordDateViewWithString(const QString& string, qint64 Row) override {
        calls.append(QStringLiteral("select %1 %2").arg(string).arg(Row));
    }
    // The entry depends on isShow at report time: "opened" while the menu is shown, "closed" once
    // it is hidden. This is how the tests see that opening is reported at once and closing only
    // after the slide.
    void OrderRecordDateViewDismiss() override {
        calls.append(menu->isShow ? QStringLiteral("opened") : QStringLiteral("closed"));
        if (onDismiss)
            onDismiss();
    }
};
} // namespace

// The range menu on its own: opening and closing with their order of reports, the veil, the choice's delay and the
// mark of the current range.
class TestOrderRecordDateView : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScreenFixture> m_f;
    BasicViewController* m_host = nullptr;
    // Owned by the test rather than handed over, so that goneMenuDropsItsPendingChoice can delete
    // it while a choice is still pending.
    std::unique_ptr<OrderRecordDateView> m_menu;
    // Replaced by value in init(), so each test starts with an empty log and no onDismiss hook.
    Owner m_owner;

    // Sets the current range before show(), so the marks are drawn from that text. The default is
    // the first of the menu's three ranges.
    void open(const QString& current = QStringLiteral("今天")) {
        m_menu->setParent(m_host);
        m_menu->setGeometry(m_host->rect());
        m_menu->SelectStr = current;
        m_menu->show();
    }

    // The marks of the three rows: "*" for the current range's image, "-" for the others.
    QString marks() const {
        const QImage current = Images::named(QStringLiteral("jiantou_2")).toImage();
        const QImage other = Images::named(QStringLiteral("jiantou_3")).toImage();
        QString marks;
        for (int row = 0; row < 3; ++row) {
            // A missing cell returns a message instead of marks, so a failing QCOMPARE names the
            // absent row.
            TableViewCell* cell = m_menu->tableView->cellForRowAtIndexPath(IndexPath::forRow(row, 0));
            if (!cell)
                return QStringLiteral("<no cell %1>").arg(row);
            const QImage image = cell->imageView()->pixmap().toImage();
            // The cell's pixmap is compared pixel by pixel with both named images; an image
            // matching neither gives '?'.
            marks += image == current ? u'*' : image == other ? u'-' : u'?';
        }
        return marks;
    }

    // Advances the fixture's clock, which times the menu's delayed choice, so no real time passes.
    void pass(int ms) { m_f->services().clock().advance(ms); }

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<ScreenFixture>();
        QVERIFY(m_f->openWindow());
        m_host = m_f->push(new BasicViewController);
        m_menu = std::make_unique<OrderRecordDateView>();
        // A fresh Owner drops the previous test's calls and hook. The menu and its delegate are
        // then wired to each other.
        m_owner = Owner();
        m_owner.menu = m_menu.get();
        m_menu->delegate = &m_owner;
    }

    void cleanup() {
        // The menu goes first: after open() it is a child of the host screen, and the fixture
        // deletes that screen.
        m_menu.reset();
        m_f.reset();
    }

    void builtClosed() {
        // A new menu holds the three ranges, is hidden, has no parent and has a collapsed list.
        QCOMPARE(m_menu->DataSource, (QStringList{"今天", "昨天", "本月"}));
        QVERIFY(!m_menu->isShow);
        QVERIFY(!m_menu->parentWidget());
        QCOMPARE(m_menu->tableView->height(), 0);
    }

    void opensOverAVeilAndTellsAtTheStart() {
        open(QStringLiteral("昨天"));
        // Told at once, while the list still slides open.
        QVERIFY(m_menu->isShow);
        QCOMPARE(m_owner.calls, QStringList{"opened"});
        // Right after show() an animation is running and the list is still below its full 132
        // pixels. Once settled, it spans the host's width at the top.
        QVERIFY(Animator::runningCount() > 0);
        QVERIFY(m_menu->tableView->height() < 132);
        QVERIFY(ScreenDriver::settle());
        QCOMPARE(m_menu->tableView->geometry(), QRect(0, 0, m_host->width(), 132));
        QCOMPARE(m_menu->geometry(), m_host->rect());
        QVERIFY(m_menu->veilView->isVisible());
        QCOMPARE(m_menu->veilView->geometry(), m_menu->rect());
        // Black at alpha 77 of 255, about 30% opacity.
        QCOMPARE(m_menu->veilView->palette().color(QPalette::Window), QColor(0, 0, 0, 77));
        QCOMPARE(m_menu->tableView->numberOfRowsInSection(0), 3);
        // With "昨天" current, only the middle row carries the current mark.
        QCOMPARE(marks(), QStringLiteral("-*-"));
        QCOMPARE(m_menu->tableView->cellForRowAtIndexPath(IndexPath::forRow(2, 0))->textLabel()->text(),
                 QStringLiteral("本月"));
        // Settling sends no second report.
        QCOMPARE(m_owner.calls, QStringList{"opened"});
    }

    void veilTapClosesWithoutAChoice() {
        open();
        QVERIFY(ScreenDriver::settle());
        // A click inside the veil starts the close at once, so isShow is already false while the
        // menu is still on the host.
        QTest::mouseClick(m_menu->veilView, Qt::LeftButton, {}, QPoint(160, 300));
        QVERIFY(!m_menu->isShow);
        // Told only once the list has slid shut; then the menu leaves the screen.
        QCOMPARE(m_owner.calls, QStringList{"opened"});
        QCOMPARE(m_menu->parentWidget(), m_host);
        QVERIFY(ScreenDriver::settle());
        QCOMPARE(m_owner.calls, (QStringList{"opened", "closed"}));
        QCOMPARE(m_menu->tableView->height(), 0);
        QVERIFY(!m_menu->parentWidget());
        // A further second brings no late report and leaves the current range as it was, so a veil
        // tap chooses nothing.
        pass(1000);
        QCOMPARE(m_owner.calls, (QStringList{"opened", "closed"}));
        QCOMPARE(m_menu->SelectStr, QStringLiteral("今天"));
    }

    void dragOnTheVeilIsNoTap() {
        open();
        QVERIFY(ScreenDriver::settle());
        QTest::mousePress(m_menu->veilView, Qt::LeftButton, {}, QPoint(160, 300));
        // The press and the release are 100 pixels apart, and the menu stays open: a drag is not
        // taken as a tap.
        QTest::mouseRelease(m_menu->veilView, Qt::LeftButton, {}, QPoint(160, 200));
        QVERIFY(m_menu->isShow);
    }

    void choiceMarksAtOnceAndReportsAfterItsDelay_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("marks");
        QTest::addColumn<QString>("report");
        // Row 2 picks another range. Row 0 picks the range already current, which is still
        // reported.
        QTest::newRow("another range") << 2 << "--*"
                                       << "select 本月 2";
        QTest::newRow("the current range") << 0 << "*--"
                                           << "select 今天 0";
    }

    void choiceMarksAtOnceAndReportsAfterItsDelay() {
        QFETCH(int, row);
        QFETCH(QString, marks);
        QFETCH(QString, report);
        open();
        QVERIFY(ScreenDriver::settle());
        // The tap sets SelectStr and the marks at once, while the report waits kChoiceDelayMs on
        // the fixture clock.
        m_menu->tableView->tapRowAtIndexPath(IndexPath::forRow(row, 0));
        QCOMPARE(m_menu->SelectStr, m_menu->DataSource.at(row));
        QCOMPARE(this->marks(), marks);
        // One millisecond before the delay is up nothing has changed: the menu is still shown and
        // only the opening is logged.
        pass(OrderRecordDateView::kChoiceDelayMs - 1);
        QVERIFY(m_menu->isShow);
        QCOMPARE(m_owner.calls, QStringList{"opened"});
        // The closing starts, then the choice is reported; the close is told when the list has slid shut.
        pass(1);
        QVERIFY(!m_menu->isShow);
        QCOMPARE(m_owner.calls, (QStringList{"opened", report}));
        QVERIFY(m_menu->parentWidget());
        QVERIFY(ScreenDriver::settle());
        QCOMPARE(m_owner.calls, (QStringList{"opened", report, "closed"}));
        QVERIFY(!m_menu->parentWidget());
    }

    void openingAgainWhileClosingKeepsItOpen() {
        open();
        QVERIFY(ScreenDriver::settle());
        // dismiss() starts the closing slide, and open() during that slide must cancel the pending
        // removal. The menu ends at full height with "本月" marked and two "opened" reports, and no
        // "closed".
        m_menu->dismiss();
        QVERIFY(Animator::runningCount() > 0);
        open(QStringLiteral("本月"));
        QVERIFY(ScreenDriver::settle());
        QVERIFY(m_menu->isShow);
        QCOMPARE(m_menu->parentWidget(), m_host);
        QVERIFY(m_menu->isVisible());
        QCOMPARE(m_menu->tableView->height(), 132);
        QCOMPARE(marks(), QStringLiteral("--*"));
        QCOMPARE(m_owner.calls, (QStringList{"opened", "opened"}));
    }

    void ownerOpeningAgainWhenToldOfTheCloseKeepsIt() {
        open();
        QVERIFY(ScreenDriver::settle());
        // The hook reopens only at the first "closed" report (log size 2), so reopening cannot
        // repeat. The log then ends with "opened", "closed", "opened", and the menu stays on the
        // host.
        m_owner.onDismiss = [this] {
            if (!m_menu->isShow && m_owner.calls.size() == 2)
                open();
        };
        m_menu->dismiss();
        QVERIFY(ScreenDriver::settle());
        QCOMPARE(m_owner.calls, (QStringList{"opened", "closed", "opened"}));
        QCOMPARE(m_menu->parentWidget(), m_host);
        QVERIFY(m_menu->isShow);
    }

    void goneMenuDropsItsPendingChoice() {
        open();
        // The tap comes before settle(), while the menu is still sliding open.
        m_menu->tableView->tapRowAtIndexPath(IndexPath::forRow(1, 0));
        // The menu goes before its pending choice falls due.
        m_menu.reset();
        pass(1000);
        QVERIFY(ScreenDriver::settle());
        QCOMPARE(m_owner.calls, QStringList{"opened"});
    }
};

QTEST_MAIN(TestOrderRecordDateView)
#include "TestOrderRecordDateView.moc"
