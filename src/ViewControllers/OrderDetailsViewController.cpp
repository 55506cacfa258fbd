/*
 * Loads and shows the detail of one order. viewDidLoad builds the status header and the table,
 * then asks for the order by customer and OrderID. orderOf turns the answer into an Order value
 * without touching the screen, and showOrder copies it into the screen's fields and reloads the
 * table. The table always has a product section and an order section, plus a third section
 * whenever IsBuycontent is not 0. That third section holds name/value rows when IsBuycontent is 1,
 * or card rows behind a title row when it is 2. The header depends only on the Status the opener
 * set, not on the answer.
 */
#include "ViewControllers/OrderDetailsViewController.h"

#include "Cells/OrderDetailsCell.h"
#include "DataModel/DataModel.h"
#include "Request/Answer.h"
#include "Request/Request.h"
#include "Tools/AnswerHandler.h"
#include "Tools/Images.h"
#include "Tools/Theme.h"
#include "Tools/tooles.h"
#include "Ui/TableView.h"
#include "Ui/TableViewCell.h"
#include "Ui/StationText.h"

#include <QJsonArray>
#include <QLabel>

namespace {
// Used only by the plain text rows. Card rows use OrderDetailsCell's own identifier, so the two
// cell kinds are never handed out in place of each other.
const QString kRowIdentifier = QStringLiteral("identifier_cell");
// The table starts right below the header, at y = 70.
constexpr int kHeaderHeight = 70;
constexpr int kSectionHeaderHeight = 30;
// The card section's title row stands out from the cards below it.
const QColor kTitleRowBackground(254, 255, 246);

// These values are the table's section indices. ContentSection exists only while IsBuycontent is
// not 0.
enum Section { ProductSection = 0, OrderSection = 1, ContentSection = 2 };

struct HeaderLook {
    const char16_t* status;
    const char* image;
};
// Tested in this order; any other status keeps the layout's empty header.
constexpr HeaderLook kHeaders[] = {
    {u"交易取消", "RechargeResultsImage_2"},
    {u"正在充值", "RechargeResultsImage_3"},
    {u"等待处理", "RechargeResultsImage_4"},
    {u"交易成功", "RechargeResultsImage_1"},
};

// Row i of a section shows entry i of that section's table, so adding an entry adds a row.
struct RowField {
    const char16_t* caption;
    const char* field;
};
constexpr RowField kProductRows[] = {
    {u"商品名称", "ProductName"},
    {u"商品类型", "ProductType"},
    {u"商品面值", "Parvalue"},
};
constexpr RowField kOrderRows[] = {
    {u"订单号", "SaleOrderNO"}, {u"购买数量", "SaleCount"}, {u"购买单价", "PayMoney"},
    {u"购买总价", "SaleMoney"}, {u"购买时间", "SaleDate"},  {u"处理时间", "ProcessDate"},
};

// Builds "caption:value". For example, a ProductName of X gives "商品名称:X", with the station's text
// passed through StationText::isolated before it joins the caption.
QString fieldRow(const RowField& row, const QJsonObject& record) {
    return QStringLiteral("%1:%2").arg(QString::fromUtf16(row.caption),
                                       StationText::isolated(Answer::text(record, QString::fromLatin1(row.field))));
}

// An item that is not a record would be a blank row: it is left out.
QList<QJsonObject> objectsOf(const QJsonArray& array) {
    // For example, the array [object, 5, object] yields two rows.
    QList<QJsonObject> objects;
    for (const QJsonValue& value : array) {
        if (value.isObject())
            objects.append(value.toObject());
    }
    return objects;
}
} // namespace

OrderDetailsViewController::OrderDetailsViewController(QWidget* parent) : BasicViewController(parent) {
    setObjectName(QStringLiteral("OrderDetailsViewController"));
}

OrderDetailsViewController::~OrderDetailsViewController() = default;

// loadLayout has to run before showHeader, because it creates StatusImage and StatusLab.
// showHeader runs right away, while the request's answer arrives later.
void OrderDetailsViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    NavTitle->setText(QStringLiteral("订单明细"));
    loadLayout();
    tooles::SetTableHiddenMoreLine(tableView);

    // The answer is parsed by the static orderOf and then applied by showOrder. Only the success
    // path is given here.
    Request::OrderDetailWithCustomerID(
        DataModel::shareDataSource()->CustomerID, OrderID,
        AnswerHandler(this).onSuccess(&OrderDetailsViewController::orderOf, [this](Order order) { showOrder(order); }));
    showHeader();
}

// The layout file: the status header (picture and text) above the list.
void OrderDetailsViewController::loadLayout() {
    // The header is a plain child widget at the top of the screen; the table is placed below it,
    // not inside it.
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("statusHeader"));
    Theme::setBackground(header, Qt::white);
    header->setGeometry(0, 0, width(), kHeaderHeight);

    StatusImage = new QLabel(header);
    StatusImage->setObjectName(QStringLiteral("StatusImage"));
    StatusImage->setGeometry(15, 10, 50, 50);
    StatusImage->setScaledContents(true);
    StatusLab = Theme::label(header, QStringLiteral("StatusLab"), QString(), Theme::kButtonSize, Theme::textColor());
    StatusLab->setGeometry(80, 25, 225, 20);

    tableView = new TableView(this, TableView::Style::Plain);
    tableView->setObjectName(QStringLiteral("tableView"));
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    tableView->setAllowsSelection(false);
    tableView->setBackgroundColor(Theme::screenBackground());
    // Has to come after tableView exists, because viewDidLayoutSubviews returns early until then.
    // It places the header and the table before any layout pass has run.
    viewDidLayoutSubviews();
}

void OrderDetailsViewController::viewDidLayoutSubviews() {
    BasicViewController::viewDidLayoutSubviews();
    // A layout pass can come before viewDidLoad has built the widgets.
    if (!tableView)
        return;
    // The header is reached through StatusImage's parent, since no field holds it.
    if (QWidget* header = StatusImage->parentWidget())
        header->setGeometry(0, 0, width(), kHeaderHeight);
    // qMax keeps the table's height at 0 rather than negative when the screen is shorter than 70.
    tableView->setGeometry(0, kHeaderHeight, width(), qMax(0, height() - kHeaderHeight));
}

void OrderDetailsViewController::showHeader() {
    // The first matching status wins. With no match, the image and the label stay empty.
    for (const HeaderLook& look : kHeaders) {
        if (Status == QString::fromUtf16(look.status)) {
            StatusImage->setPixmap(Images::named(QString::fromLatin1(look.image)));
            Theme::setStationText(StatusLab, Status);
            return;
        }
    }
}

// Builds only a value. If the answer has no OrderDetail record, detail stays empty, and showOrder
// turns that into the empty view.
OrderDetailsViewController::Order OrderDetailsViewController::orderOf(const QJsonObject& answer) {
    Order order;
    if (!Answer::hasFirstRecord(answer, QStringLiteral("OrderDetail")))
        return order;
    order.detail = Answer::firstRecord(answer, QStringLiteral("OrderDetail"));
    order.isBuycontent = Answer::integer(*order.detail, QStringLiteral("IsBuycontent"));
    // Only 1 and 2 fill a content list. Any other value leaves both lists empty.
    if (order.isBuycontent == 1)
        order.nameValue = objectsOf(Answer::records(answer, QStringLiteral("NameValue")));
    if (order.isBuycontent == 2) {
        // A caption pair is put first as row 0, so the card section opens with 卡号/密码 on the title
        // background. For example, two cards in the answer give three rows.
        order.dataCard = {QJsonObject{{QStringLiteral("CardNo"), QStringLiteral("卡号")},
                                      {QStringLiteral("CardPassword"), QStringLiteral("密码")}}};
        order.dataCard += objectsOf(Answer::records(answer, QStringLiteral("DataCard")));
    }
    return order;
}

void OrderDetailsViewController::showOrder(Order order) {
    // Without its record there is no order to show: the list stays empty and says so.
    if (!order.detail) {
        showNoDataView(true, QStringLiteral("抱歉,没有找到相关的数据!"));
        return;
    }
    // Each list is replaced only for its own kind of order. The other list keeps whatever it held
    // before.
    OrderDetail = std::move(order.detail);
    IsBuycontent = order.isBuycontent;
    if (IsBuycontent == 1)
        NameValue = std::move(order.nameValue);
    if (IsBuycontent == 2)
        DataCard = std::move(order.dataCard);
    // The section count moves from 0 to 2 or 3.
    tableView->reloadData();
}

// Before a successful answer the table has no sections at all.
int OrderDetailsViewController::numberOfSectionsInTableView(TableView* tableView) {
    Q_UNUSED(tableView)
    if (!OrderDetail)
        return 0;
    // Any non-zero value, not just 1 or 2, gives three sections. A value such as 3 gives a third
    // section with no rows and a blank header.
    return IsBuycontent == 0 ? 2 : 3;
}

int OrderDetailsViewController::numberOfRowsInSection(TableView* tableView, int section) {
    Q_UNUSED(tableView)
    switch (section) {
    case ProductSection:
        return int(std::size(kProductRows));
    case OrderSection:
        return int(std::size(kOrderRows));
    default:
        // Rows come from whichever list matches the kind of order. Any other kind gives 0 rows.
        if (IsBuycontent == 1)
            return int(NameValue.size());
        if (IsBuycontent == 2)
            return int(DataCard.size());
        return 0;
    }
}

// Covers every row except the card rows, which cellForRowAtIndexPath handles before it gets here.
// The default branch therefore reads NameValue. value() returns an empty object when row is out of
// range, and that yields just ":".
QString OrderDetailsViewController::rowText(const IndexPath& indexPath) const {
    // Sections exist only once OrderDetail is set; value_or keeps the read defined anyway.
    const QJsonObject record = OrderDetail.value_or(QJsonObject());
    switch (indexPath.section) {
    case ProductSection:
        return fieldRow(kProductRows[indexPath.row], record);
    case OrderSection:
        return fieldRow(kOrderRows[indexPath.row], record);
    default: {
        const QJsonObject item = NameValue.value(indexPath.row);
        return QStringLiteral("%1:%2").arg(StationText::isolated(Answer::text(item, QStringLiteral("Name"))),
                                           StationText::isolated(Answer::text(item, QStringLiteral("Value"))));
    }
    }
}

TableViewCell* OrderDetailsViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    // Card rows get their own cell type, with the number and the password in two labels.
    if (indexPath.section == ContentSection && IsBuycontent == 2) {
        auto* cell = qobject_cast<OrderDetailsCell*>(
            tableView->dequeueReusableCellWithIdentifier(OrderDetailsCell::kReuseIdentifier));
        if (!cell) {
            cell = OrderDetailsCell::create();
            cell->selectionStyle = TableViewCell::SelectionStyle::None;
        }
        const QJsonObject card = DataCard.value(indexPath.row);
        Theme::setStationText(cell->Lab_1, Answer::text(card, QStringLiteral("CardNo")));
        Theme::setStationText(cell->Lab_2, Answer::text(card, QStringLiteral("CardPassword")));
        // Only the caption row gets the highlighted background.
        if (indexPath.row == 0)
            cell->setBackgroundColor(kTitleRowBackground);
        return cell;
    }

    TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(kRowIdentifier);
    if (!cell) {
        cell = new TableViewCell(TableViewCell::Style::Default, kRowIdentifier);
        cell->selectionStyle = TableViewCell::SelectionStyle::None;
        cell->textLabel()->setFont(Theme::font(Theme::kBodySize));
    }
    // The cell's text is set again on every reuse, so a recycled cell never keeps an older row's
    // text.
    cell->textLabel()->setText(rowText(indexPath));
    return cell;
}

int OrderDetailsViewController::heightForHeaderInSection(TableView* tableView, int section) {
    Q_UNUSED(tableView)
    Q_UNUSED(section)
    return kSectionHeaderHeight;
}

// Builds a fresh header widget on each call. In the third section, a kind other than 1 or 2 leaves
// both icon and title empty.
QWidget* OrderDetailsViewController::viewForHeaderInSection(TableView* tableView, int section) {
    QString icon;
    QString title;
    switch (section) {
    case ProductSection:
        icon = QStringLiteral("OrderDetailsSectionIcon_1");
        title = QStringLiteral("商品信息");
        break;
    case OrderSection:
        icon = QStringLiteral("OrderDetailsSectionIcon_2");
        title = QStringLiteral("订单信息");
        break;
    default:
        if (IsBuycontent == 1) {
            icon = QStringLiteral("OrderDetailsSectionIcon_3");
            title = QStringLiteral("充值信息");
        } else if (IsBuycontent == 2) {
            icon = QStringLiteral("OrderDetailsSectionIcon_4");
            title = QStringLiteral("卡密信息");
        }
        break;
    }
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("sectionHeader%1").arg(section));
    // Sized to the table's width and to the 30 returned by heightForHeaderInSection.
    view->resize(tableView->width(), kSectionHeaderHeight);
    Theme::setBackground(view, Theme::screenBackground());
    auto* image = new QLabel(view);
    image->setObjectName(QStringLiteral("sectionIcon"));
    image->setGeometry(10, 7, 16, 16);
    image->setScaledContents(true);
    // With no icon name, the label stays without a picture.
    if (!icon.isEmpty())
        image->setPixmap(Images::named(icon));
    QLabel* label = Theme::label(view, QStringLiteral("sectionTitle"), title, Theme::kBodySize, Theme::textColor());
    label->setGeometry(36, 5, 100, 20);
    return view;
}
