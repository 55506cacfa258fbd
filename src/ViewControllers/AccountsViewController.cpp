/*
 * Shows seven money figures from DataModel's finance record as a grouped table, one row per entry
 * of kRows. The table, the row titles and the cells come from AccountRowTable helpers. The lambda
 * passed to cellForRow fills each cell's value label from the field its row names and colours it
 * when the row gives a colour. It also gives the credit-limit row a wider, wrapping value area of
 * its own.
 */
#include "ViewControllers/AccountsViewController.h"

#include "Lists/AccountRowTable.h"
#include "Cells/AccountsViewCell.h"
#include "DataModel/DataModel.h"
#include "Request/Answer.h"
#include "Tools/Theme.h"
#include "Tools/tooles.h"
#include "Ui/TableView.h"

#include <QLabel>

#include <array>

namespace {
// label is the row's title, field the key read from FinanceInfo, color a six-digit hex string or
// empty.
struct Row {
    const char16_t* label;
    const char* field;
    const char* color; // empty: the cell's own
};

const std::array<Row, 7> kRows{{
    {u"账户总额", "TotalAmount", "008aff"},
    {u"可用金额", "Balance", "00c605"},
    {u"冻结金额", "Frozen", "ea0000"},
    {u"未还欠款", "Amount", ""},
    {u"一卡通未返款", "ReturnMoney", ""},
    {u"供货商品提成", "Income", ""},
    {u"信用欠款上限", "CreditAmount", ""},
}};

// The credit limit may be a long text: it wraps in a value area of its own.
const QRect kCreditFrame(148, 0, 152, 44);
constexpr int kCreditFontSize = 15;
constexpr int kCreditAlignedUpTo = 10;
} // namespace

AccountsViewController::AccountsViewController(QWidget* parent) : BasicViewController(parent) {
    setObjectName(QStringLiteral("AccountsViewController"));
    hidesBottomBarWhenPushed = true;
}

AccountsViewController::~AccountsViewController() = default;

void AccountsViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    NavTitle->setText(QStringLiteral("账户资金"));

    tableView = AccountRowTable::addTable(this, TableView::Style::Grouped, this, this);
    DataSource = AccountRowTable::labels(kRows);
    tableView->reloadData();
}

int AccountsViewController::numberOfRowsInSection(TableView* tableView, int section) {
    Q_UNUSED(tableView)
    Q_UNUSED(section)
    return int(DataSource.size());
}

TableViewCell* AccountsViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    return AccountRowTable::cellForRow(tableView, indexPath, DataSource, [](AccountsViewCell* cell, int index) {
        const Row& row = kRows[size_t(index)];
        const QString value = Answer::text(DataModel::shareDataSource()->FinanceInfo, QString::fromLatin1(row.field));
        // Tests the first character, so an empty colour skips this and the cell keeps its colour.
        if (*row.color)
            Theme::setTextColor(cell->Lab_2, tooles::ColorWithHexString(QString::fromLatin1(row.color)));
        // The frame, word wrap and font are set before the text, so the value is laid out with
        // them.
        if (index == kCreditRow) {
            cell->setValueFrame(kCreditFrame);
            cell->Lab_2->setWordWrap(true);
            cell->Lab_2->setFont(Theme::font(kCreditFontSize));
        }
        Theme::setStationText(cell->Lab_2, value);
        // A value over ten characters is aligned left and centred vertically, so its wrapped lines
        // start at the frame's left edge; shorter ones keep the label's alignment.
        if (index == kCreditRow && value.size() > kCreditAlignedUpTo)
            cell->Lab_2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    });
}
