/*
 * Checks the account-funds screen, which reads the shared data model's FinanceInfo. It checks that
 * all seven rows are visible without scrolling, each with its label, its value text, and a colour
 * that is set only on the first three rows. Tapping a row does nothing. The credit-limit row has a
 * fixed, word-wrapping value area whose alignment switches to left for long values.
 */
#include "ViewControllers/AccountsViewController.h"

#include "Cells/AccountsViewCell.h"
#include "DataModel/DataModel.h"
#include "Ui/TableView.h"
#include "support/ScreenFixture.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

#include <memory>

// Account funds: the seven rows of the funds record, the three coloured amounts and the credit limit's own layout.
class TestAccountsViewController : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScreenFixture> m_f;
    QPointer<AccountsViewController> m_screen;

    void open(const QSize& screenSize = QSize(320, 568)) {
        QVERIFY(m_f->openWindow(screenSize));
        m_screen = m_f->push(new AccountsViewController);
    }
    AccountsViewCell* cell(int row) const {
        return qobject_cast<AccountsViewCell*>(m_screen->tableView->cellForRowAtIndexPath(IndexPath::forRow(row, 0)));
    }
    // Returns the colour the label's palette uses for text, which the screen sets per row.
    static QColor colorOf(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<ScreenFixture>();
        m_f->logIn();
        // Balance is given as a number rather than text, and its row shows 3126.5 with no padding
        // to two decimals.
        DataModel::shareDataSource()->FinanceInfo = {{QStringLiteral("TotalAmount"), QStringLiteral("5280.00")},
                                                     {QStringLiteral("Balance"), 3126.5},
                                                     {QStringLiteral("Frozen"), QStringLiteral("200.00")},
                                                     {QStringLiteral("Amount"), QStringLiteral("2926.50")},
                                                     {QStringLiteral("ReturnMoney"), QStringLiteral("86.40")},
                                                     {QStringLiteral("Income"), QStringLiteral("1853.50")},
                                                     {QStringLiteral("CreditAmount"), QStringLiteral("1000.00")}};
    }

    void cleanup() { m_f.reset(); }

    void sevenRowsAllInView_data() {
        QTest::addColumn<QSize>("screenSize");
        QTest::newRow("320x568") << QSize(320, 568);
        QTest::newRow("320x480") << QSize(320, 480);
    }

    void sevenRowsAllInView() {
        QFETCH(QSize, screenSize);
        open(screenSize);
        QCOMPARE(m_screen->NavTitle->text(), QStringLiteral("账户资金"));
        QCOMPARE(m_screen->tableView->height(), screenSize.height() - 64);
        QCOMPARE(m_screen->tableView->style(), TableView::Style::Grouped);
        const QStringList labels{"账户总额",     "可用金额",     "冻结金额",    "未还欠款",
                                 "一卡通未返款", "供货商品提成", "信用欠款上限"};
        const QStringList values{"5280.00", "3126.5", "200.00", "2926.50", "86.40", "1853.50", "1000.00"};
        const QList<QColor> colors{QColor(0x00, 0x8a, 0xff), QColor(0x00, 0xc6, 0x05), QColor(0xea, 0x00, 0x00)};
        QCOMPARE(m_screen->tableView->numberOfRowsInSection(0), 7);
        for (int row = 0; row < 7; ++row) {
            AccountsViewCell* c = cell(row);
            QVERIFY2(c && c->isVisible(), qPrintable(QStringLiteral("row %1 is not in view").arg(row)));
            // Every cell must lie wholly inside the viewport, so even on a 320x480 screen all
            // seven rows fit without scrolling.
            QVERIFY(m_screen->tableView->viewport()->rect().contains(c->geometry()));
            QCOMPARE(c->Lab_1->text(), labels.at(row));
            QCOMPARE(c->Lab_2->text(), values.at(row));
            // Only the first three amounts get their own colours; rows 3 to 6 keep the cell's
            // default.
            QCOMPARE(colorOf(c->Lab_2), row < 3 ? colors.at(row) : AccountsViewCell::defaultValueColor());
            QCOMPARE(c->selectionStyle, TableViewCell::SelectionStyle::None);
        }
        // Rows do nothing when tapped.
        m_screen->tableView->tapRowAtIndexPath(IndexPath::forRow(1, 0));
        QVERIFY(ScreenDriver::settle());
        QCOMPARE(m_f->navigation()->topViewController(), m_screen.data());
        QCOMPARE(m_f->station().requests().size(), 0);
    }

    void creditLimitWrapsInItsOwnArea_data() {
        QTest::addColumn<QString>("credit");
        QTest::addColumn<bool>("leftAligned");
        // Ten characters keep the cell's default alignment, while eleven or more, and long text,
        // switch to left alignment.
        QTest::newRow("10 characters") << "1234567.00" << false;
        QTest::newRow("11 characters") << "12345678.00" << true;
        QTest::newRow("long text") << "信用额度按月调整，以站点公告为准" << true;
        QTest::newRow("missing") << "" << false;
    }

    void creditLimitWrapsInItsOwnArea() {
        QFETCH(QString, credit);
        QFETCH(bool, leftAligned);
        // The missing case removes the key entirely, and the row then shows empty text.
        if (credit.isEmpty())
            DataModel::shareDataSource()->FinanceInfo.remove(QStringLiteral("CreditAmount"));
        else
            DataModel::shareDataSource()->FinanceInfo.insert(QStringLiteral("CreditAmount"), credit);
        open();
        QLabel* value = cell(AccountsViewController::kCreditRow)->Lab_2;
        QCOMPARE(value->text(), credit);
        // The credit value gets a fixed area and font whatever its length, so it wraps instead of
        // widening.
        QCOMPARE(value->geometry(), QRect(148, 0, 152, 44));
        QVERIFY(value->wordWrap());
        QCOMPARE(value->font().pixelSize(), 15);
        QCOMPARE(value->alignment() & Qt::AlignHorizontal_Mask,
                 leftAligned ? Qt::AlignLeft : AccountsViewCell::defaultValueAlignment() & Qt::AlignHorizontal_Mask);
        // The other rows keep the layout file's value area.
        QVERIFY(cell(0)->Lab_2->geometry() != value->geometry());
        QCOMPARE(cell(0)->Lab_2->font().pixelSize(), 14);
    }
};

QTEST_MAIN(TestAccountsViewController)
#include "TestAccountsViewController.moc"
