/*
 * Shows the customer's orders page by page, filtered by the status tab in TopView and by a time
 * range. The range is held as the title of the bar's right button and picked from the
 * OrderRecordDateView menu. A PagedList fetches pages through the fetch lambda and tells the table
 * to reload. On page 1 it records the range and status that later pages keep using. Picking a tab
 * reloads at once; picking a range changes the title and reloads after kReloadDelayMs. The menu's
 * open state lives in m_rightButtonSelected, which UploadLeftButton keeps in step with the bar. A
 * tapped row pushes an OrderDetailsViewController built from the row's OrderID and Status.
 */
#include "ViewControllers/OrderRecordViewController.h"

#include "Cells/MoneyDetailCell.h"
#include "DataModel/DataModel.h"
#include "Platform/Clock.h"
#include "Platform/Services.h"
#include "Request/Answer.h"
#include "Request/Request.h"
#include "Tools/Images.h"
#include "Tools/PagedList.h"
#include "Tools/Theme.h"
#include "Tools/tooles.h"
#include "Ui/TableView.h"
#include "ViewControllers/OrderDetailsViewController.h"
#include "Views/OrderRecordTopView.h"

#include <QLabel>
#include <QPushButton>
#include <QTransform>

namespace {
// Both buttons share the single handler BtnAction, which tells them apart by these tags.
constexpr int kRangeButtonTag = 10;
constexpr int kCancelTag = 11;
// Ranges step back in whole multiples of this many seconds from now, not from midnight.
constexpr qint64 kDaySeconds = 86400;
const QString kTimePattern = QStringLiteral("yyyy-MM-dd HH:mm");

struct StatusLook {
    const char16_t* status;
    QColor colour;
    const char* icon;
};
// Tested in this order.
const StatusLook kStatusLooks[] = {
    {u"交易取消", QColor(87, 87, 87), "MoneyDetailCellStatus_2"},
    {u"正在充值", QColor(236, 108, 34), "MoneyDetailCellStatus_4"},
    {u"等待处理", QColor(37, 143, 208), "MoneyDetailCellStatus_1"},
    {u"交易成功", QColor(85, 194, 99), "MoneyDetailCellStatus_3"},
};
} // namespace

// Every row is as tall as a MoneyDetailCell.
OrderRecordViewController::OrderRecordViewController(QWidget* parent)
    : BasicViewController(parent), PagedRows(MoneyDetailCell::kHeight) {
    setObjectName(QStringLiteral("OrderRecordViewController"));
    // Read when the screen is pushed, which may come before its view loads.
    hidesBottomBarWhenPushed = true;
}

// QPointer::data() is null once a button has already been destroyed, and deleting null does
// nothing.
OrderRecordViewController::~OrderRecordViewController() {
    // The navigation bar holds the buttons; they go with the screen (unless the bar has gone first).
    delete RightButton.data();
    delete CancelButton.data();
}

void OrderRecordViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    NavTitle->setText(QStringLiteral("订单记录"));

    TopView = OrderRecordTopView::create();
    TopView->setParent(this);
    // "0" is the status code sent until a tab is picked.
    Status = QStringLiteral("0");
    // A tab change stores the new code, then reloads from page 1. That page's fetch copies Status
    // into m_listStatus.
    TopView->UpLoadStatus = [this](const QString& status) {
        Status = status;
        DataSource->reload();
    };

    tableView = new TableView(this, TableView::Style::Plain);
    tableView->setObjectName(QStringLiteral("tableView"));
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    tableView->setBackgroundColor(Qt::transparent);
    tooles::SetTableHiddenMoreLine(tableView);

    // The button gets no title yet; setRightButtonTitle below gives it "今天".
    RightButton = Theme::barButton(QStringLiteral("RightButton"), QString(), Theme::kButtonSize);
    Theme::setTag(RightButton, kRangeButtonTag);
    RightButton->setFixedSize(60, 44);
    // The arrow follows the title.
    RightButton->setLayoutDirection(Qt::RightToLeft);
    RightButton->setIconSize(QSize(12, 12));
    setArrowTurned(false);
    connect(RightButton, &QPushButton::clicked, this, [this] { BtnAction(RightButton); });
    navigationItem().rightItems = {RightButton.data()};
    // The first page reads its range from this title, so it starts as the last 24 hours.
    setRightButtonTitle(QStringLiteral("今天"));

    CancelButton = Theme::barButton(QStringLiteral("CancelButton"), QStringLiteral("取消"));
    Theme::setTag(CancelButton, kCancelTag);
    CancelButton->setFixedSize(44, 44);
    // Stays hidden and out of the bar until UploadLeftButton puts it on the left while the menu is
    // open.
    CancelButton->hide();
    connect(CancelButton, &QPushButton::clicked, this, [this] { BtnAction(CancelButton); });
    navigationItemChanged();

    // The menu is owned here but has no parent until BtnAction shows it.
    OrderView = std::make_unique<OrderRecordDateView>();
    OrderView->delegate = this;

    DataSource = new PagedList(this);
    DataSource->setRecordsMember(QStringLiteral("Record"));
    // Called by the PagedList with the page wanted as a string, "1" for a fresh list.
    DataSource->setFetch([this](const QString& pageIndex, RequestCompletion completion) {
        // Later pages continue the list on show, even when another range or tab has been chosen meanwhile (its
        // page 1 is on its way); the times are those of this moment.
        if (pageIndex == QLatin1String("1")) {
            m_listRange = RightButton->text();
            m_listStatus = Status;
        }
        // A page index that is not a number gives 0.
        PageNum = pageIndex.toLongLong();
        // rangeTimes is evaluated for each request, so each page's window is measured from the
        // moment that page is asked for.
        const auto [start, end] = rangeTimes(m_listRange);
        Request::GetOrderSearchInfoWithCustomerID(DataModel::shareDataSource()->CustomerID, start, end, m_listStatus,
                                                  pageIndex, std::move(completion));
    });
    DataSource->setEmptyView([this](bool shown) { showNoDataView(shown, kEmptyText); });
    // Every change in the PagedList's records redraws the whole table.
    connect(DataSource, &PagedList::changed, tableView, &TableView::reloadData);
    // Runs after tableView exists, because viewDidLayoutSubviews returns early until then.
    viewDidLayoutSubviews();
    addHeaderAll();
}

void OrderRecordViewController::viewDidLayoutSubviews() {
    BasicViewController::viewDidLayoutSubviews();
    if (!tableView)
        return;
    TopView->setGeometry(0, 0, width(), OrderRecordTopView::kHeight);
    tableView->setGeometry(0, OrderRecordTopView::kHeight, width(), qMax(0, height() - OrderRecordTopView::kHeight));
    // The menu covers the whole screen, but only while it is parented here.
    if (OrderView && OrderView->parentWidget() == this)
        OrderView->setGeometry(rect());
}

void OrderRecordViewController::addHeaderAll() {
    // The pull-down header asks for page 1, the pull-up footer for the next page; page 1 at once.
    DataSource->attach(tableView);
    DataSource->reload();
}

void OrderRecordViewController::BtnAction(QPushButton* sender) {
    switch (Theme::tagOf(sender)) {
    case kRangeButtonTag:
        // Toggles the open state. UploadLeftButton later resets it from the menu's own isShow, so
        // the two do not drift apart.
        m_rightButtonSelected = !m_rightButtonSelected;
        if (m_rightButtonSelected) {
            OrderView->setParent(this);
            OrderView->setGeometry(rect());
            // The menu receives the current range so it can mark it.
            OrderView->SelectStr = RightButton->text();
            OrderView->show();
        } else {
            OrderView->dismiss();
        }
        break;
    case kCancelTag:
        OrderView->dismiss();
        break;
    default:
        break;
    }
}

void OrderRecordViewController::UploadLeftButton() {
    // The menu's own flag decides the bar's state: "取消" on the left and a turned arrow while it is
    // open, neither once it is closed.
    const bool open = OrderView->isShow;
    if (open)
        navigationItem().leftItems = {CancelButton.data()};
    else
        navigationItem().leftItems.clear();
    m_rightButtonSelected = open;
    setArrowTurned(open);
    navigationItemChanged();
}

void OrderRecordViewController::setArrowTurned(bool turned) {
    QPixmap arrow = Images::named(QStringLiteral("jiantou_1"));
    // When open, the same arrow picture is rotated 180°.
    if (turned)
        arrow = arrow.transformed(QTransform().rotate(180));
    RightButton->setIcon(QIcon(arrow));
}

void OrderRecordViewController::setRightButtonTitle(const QString& title) {
    RightButton->setText(title);
}

QString OrderRecordViewController::GetNowTime() const {
    return Services::clock().now().toString(kTimePattern);
}

QString OrderRecordViewController::GetPastTimesWith(qint64 n) const {
    // For example, n = 2 gives the moment 172800 s before now, formatted with kTimePattern.
    return Services::clock().now().addSecs(-n * kDaySeconds).toString(kTimePattern);
}

// "昨天" is the window from 48 to 24 hours ago, and "本月" the last 30 days. Any other title, "今天"
// included, gives the last 24 hours.
std::pair<QString, QString> OrderRecordViewController::rangeTimes(const QString& range) const {
    QString start;
    QString end;
    if (range == u"昨天") {
        start = GetPastTimesWith(2);
        end = GetPastTimesWith(1);
    } else if (range == u"本月") {
        start = GetPastTimesWith(30);
        end = GetNowTime();
    } else {
        start = GetPastTimesWith(1);
        end = GetNowTime();
    }
    // replace edits start and end in place. The space between date and time becomes "T", and the
    // edited strings are returned.
    return {start.replace(u' ', u'T'), end.replace(u' ', u'T')};
}

void OrderRecordViewController::didSelectRowAtOrderRecordDateViewWithString(const QString& string, qint64 Row) {
    Q_UNUSED(Row)
    setRightButtonTitle(string);
    // The reload is delayed by kReloadDelayMs on the clock service, with this screen as the
    // timer's context.
    Services::clock().singleShot(kReloadDelayMs, this, [this] { DataSource->reload(); });
}

void OrderRecordViewController::OrderRecordDateViewDismiss() {
    UploadLeftButton();
}

TableViewCell* OrderRecordViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    auto* cell =
        qobject_cast<MoneyDetailCell*>(tableView->dequeueReusableCellWithIdentifier(MoneyDetailCell::kReuseIdentifier));
    if (!cell)
        cell = MoneyDetailCell::create();
    // value() gives an empty object for a row past the records, so the labels come out empty.
    const QJsonObject item = DataSource->records().value(indexPath.row);
    const QString status = Answer::text(item, QStringLiteral("Status"));
    Theme::setStationText(cell->Lab_1, Answer::text(item, QStringLiteral("ProductName")));
    Theme::setStationText(cell->Lab_2, status);
    // A status of none of the four kinds shows plainly, also in a cell that showed another order before.
    QColor colour = Theme::textColor();
    QPixmap icon;
    for (const StatusLook& look : kStatusLooks) {
        if (status == QString::fromUtf16(look.status)) {
            colour = look.colour;
            icon = Images::named(QString::fromLatin1(look.icon));
            break;
        }
    }
    Theme::setTextColor(cell->Lab_2, colour);
    // An empty pixmap clears the previous icon.
    cell->IconImage->setPixmap(icon);
    Theme::setStationText(cell->Lab_4, Answer::text(item, QStringLiteral("SaleDate")));
    Theme::setStationText(cell->Lab_3, Answer::text(item, QStringLiteral("ProductType")));
    return cell;
}

void OrderRecordViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    // The selection highlight is removed before the detail screen is pushed.
    tableView->deselectRowAtIndexPath(indexPath, true);
    const QJsonObject item = DataSource->records().value(indexPath.row);
    auto* detail = new OrderDetailsViewController;
    // The detail screen loads its order from this OrderID, and its header picture and text follow
    // this Status.
    detail->OrderID = Answer::text(item, QStringLiteral("OrderID"));
    detail->Status = Answer::text(item, QStringLiteral("Status"));
    pushFromTap(detail);
}
