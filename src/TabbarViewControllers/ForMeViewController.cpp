/*
 * Builds the personal-centre tab as a grouped table with a tappable header showing the customer's
 * name and level, and four sections of menu rows. rowAt maps each row's position to a Row, which
 * decides what the cell shows and which screen a tap opens. viewDidLoad builds the settings
 * button, the table, the header and the menu titles once. Each viewWillAppear asks again for the
 * customer record, the funds record and the unread count, stores them in the shared DataModel and
 * NumberStr, and reloads the table. cellForRowAtIndexPath reads those values on every reload, so
 * the spinner, balance and badge follow the latest answers.
 */
#include "TabbarViewControllers/ForMeViewController.h"

#include "Cells/ForMeViewCell.h"
#include "DataModel/DataModel.h"
#include "Request/Answer.h"
#include "Request/Request.h"
#include "Tools/AnswerHandler.h"
#include "Tools/Images.h"
#include "Tools/Theme.h"
#include "Ui/ActivityIndicatorView.h"
#include "Ui/BadgeView.h"
#include "Ui/StationText.h"
#include "Ui/TableView.h"
#include "ViewControllers/AccountSecurityViewController.h"
#include "ViewControllers/AccountsViewController.h"
#include "ViewControllers/CollectionDirectoryViewController.h"
#include "ViewControllers/CollectionGoodsViewController.h"
#include "ViewControllers/MessageViewController.h"
#include "ViewControllers/MoneyDetailViewController.h"
#include "ViewControllers/MyAccountViewController.h"
#include "ViewControllers/OrderRecordViewController.h"
#include "ViewControllers/SettingViewController.h"

#include <QLabel>
#include <QPushButton>

namespace {
// What a menu position means; None stands for any index outside the menu, so such a row shows no
// value and opens nothing.
enum class Row { Funds, Security, FavouriteCategories, FavouriteProducts, Orders, FundMovements, Messages, None };

Row rowAt(const IndexPath& indexPath) {
    // Must match DataSource in viewDidLoad section by section and row by row; reordering one
    // without the other makes a row's title disagree with what it shows and opens.
    static const QList<QList<Row>> kRows{{Row::Funds, Row::Security},
                                         {Row::FavouriteCategories, Row::FavouriteProducts},
                                         {Row::Orders, Row::FundMovements},
                                         {Row::Messages}};
    // value() gives a default out of range: an unknown section yields an empty list, whose
    // value(row, None) is None, as does an unknown row, e.g. section 3 row 1.
    return kRows.value(indexPath.section).value(indexPath.row, Row::None);
}

// The layout file's header.
constexpr int kHeaderHeight = 80;
// In the coordinates of the header's tap area: the name from y 14 to 40, the level from 44 to 64.
const QRect kNameFrame(20, 14, 250, 26);
const QRect kLevelFrame(20, 44, 250, 20);
constexpr int kNameSize = 18;
const QSize kHeaderArrowSize(8, 12);
constexpr int kHeaderInset = 12;

// The cell's outlets where the row puts them.
const QRect kArrowFrame(300, 16, 8, 12);
const QRect kValueFrame(130, 11, 160, 21);
// The badge ends at x 284, centred in the row; it grows to the left with the count's digits.
QRect badgeFrame(qint64 count) {
    // Wider bubbles for more digits, each ending at x 284: a count of 7 gives x 260 and width 24,
    // 250 gives 247 and 37, 1200 gives 234 and 50; a negative count falls to the narrowest.
    if (count >= 1000)
        return QRect(234, 10, 50, 24);
    if (count >= 100)
        return QRect(247, 10, 37, 24);
    return QRect(260, 10, 24, 24);
}

const QSize kSettingSize(60, 44);
constexpr int kSettingFontSize = 15;
constexpr int kSectionHeaderHeight = 1;

// A record counts as fetched when it holds any key; the empty object the model holds before an
// answer does not.
bool isSet(const QJsonObject& record) {
    return !record.isEmpty();
}
} // namespace

ForMeViewController::ForMeViewController(QWidget* parent) : BasicViewController(parent) {
    setObjectName(QStringLiteral("ForMeViewController"));
}

ForMeViewController::~ForMeViewController() = default;

void ForMeViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    NavTitle->setText(QStringLiteral("我 的"));

    // The tag is what BtnAction compares, so the click reaches the settings screen only while the
    // tag is kSettingTag.
    settingButton = Theme::barButton(QStringLiteral("settingButton"), QStringLiteral("  设置"), kSettingFontSize);
    settingButton->setIcon(QIcon(Images::named(QStringLiteral("ForMeViewSetting"))));
    settingButton->setFixedSize(kSettingSize);
    Theme::setTag(settingButton, kSettingTag);
    connect(settingButton, &QPushButton::clicked, this, [this] { BtnAction(Theme::tagOf(settingButton)); });
    navigationItem().rightItems = {settingButton};
    navigationItemChanged();

    tableView = new TableView(this, TableView::Style::Grouped);
    tableView->setObjectName(QStringLiteral("tableView"));
    // Between the navigation bar and the tab bar.
    tableView->setGeometry(rect());
    tableView->setBackgroundColor(Qt::transparent);
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    // Must come before setTableHeaderView, since buildHeader creates tableViewHeadView; the pieces
    // get their final frames in viewDidLayoutSubviews.
    buildHeader();
    tableView->setTableHeaderView(tableViewHeadView);

    // Section and row order must mirror kRows; the icon names are looked up through Images::named
    // in each cell.
    DataSource = {
        {{QStringLiteral("账户资金"), QStringLiteral("ForMeTableIcon_2")},
         {QStringLiteral("账户安全"), QStringLiteral("ForMeTableIcon_3")}},
        {{QStringLiteral("收藏目录"), QStringLiteral("ForMeTableIcon_9")},
         {QStringLiteral("收藏商品"), QStringLiteral("ForMeTableIcon_10")}},
        {{QStringLiteral("订单记录"), QStringLiteral("ForMeTableIcon_4")},
         {QStringLiteral("资金明细"), QStringLiteral("ForMeTableIcon_5")}},
        {{QStringLiteral("公告消息"), QStringLiteral("ForMeTableIcon_7")}},
    };
    tableView->reloadData();
}

void ForMeViewController::buildHeader() {
    // The layout file: a white band with the name, the level and an arrow towards the account data.
    tableViewHeadView = new QWidget;
    tableViewHeadView->setObjectName(QStringLiteral("tableViewHeadView"));
    tableViewHeadView->resize(width(), kHeaderHeight);

    auto* band = new QWidget(tableViewHeadView);
    band->setObjectName(QStringLiteral("headerBand"));
    Theme::setBackground(band, Qt::white);

    // The whole band answers a tap.
    auto* tapArea = Theme::imageButton(tableViewHeadView, QStringLiteral("View_1"));
    // The button covers the band and the labels, so a tap anywhere on the header reaches
    // TauchUserInfoView.
    connect(tapArea, &QPushButton::clicked, this, &ForMeViewController::TauchUserInfoView);
    View_1 = tapArea;

    Lab_1 = Theme::label(View_1, QStringLiteral("Lab_1"), QString(), kNameSize, Theme::textColor());
    Lab_1->setGeometry(kNameFrame);
    Lab_2 = Theme::label(View_1, QStringLiteral("Lab_2"), QString(), Theme::kSmallSize, Theme::noteGrey());
    Lab_2->setGeometry(kLevelFrame);
    // Without this the labels and the arrow would take the mouse events and a tap on them would
    // not reach the tap area beneath.
    for (QLabel* label : {Lab_1, Lab_2})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* arrow = new QLabel(View_1);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    arrow->setObjectName(QStringLiteral("headerArrow"));
    arrow->setScaledContents(true);
    arrow->setPixmap(Images::named(QStringLiteral("ForMeArrow")));
    arrow->resize(kHeaderArrowSize);
}

void ForMeViewController::viewDidLayoutSubviews() {
    BasicViewController::viewDidLayoutSubviews();
    // Layout can run before viewDidLoad has built the table and header; until then there is
    // nothing to place.
    if (!tableView)
        return;
    tableView->setGeometry(rect());
    // The header band stops short of the table's top so that a line of the background shows above the menu.
    View_1->setGeometry(0, 0, width(), kHeaderHeight - 10);
    if (auto* band = tableViewHeadView->findChild<QWidget*>(QStringLiteral("headerBand")))
        band->setGeometry(View_1->geometry());
    if (auto* arrow = View_1->findChild<QLabel*>(QStringLiteral("headerArrow")))
        arrow->move(width() - kHeaderInset - kHeaderArrowSize.width(),
                    (View_1->height() - kHeaderArrowSize.height()) / 2);
}

void ForMeViewController::viewWillAppear(bool animated) {
    BasicViewController::viewWillAppear(animated);
    const std::optional<QString>& customerID = DataModel::shareDataSource()->CustomerID;
    // Asked again on every appearance; each answer changes only its own part.
    Request::GetUserInfoWithCustomerID(customerID, AnswerHandler(this).onSuccess([this](const QJsonObject& answer) {
        QJsonObject& record = DataModel::shareDataSource()->UserInfo;
        // The stored record is what TauchUserInfoView checks before opening the account data.
        record = Answer::firstRecord(answer);
        Theme::setStationText(Lab_1, Answer::text(record, QStringLiteral("CustomerName")));
        Theme::setStationText(Lab_2, Answer::text(record, QStringLiteral("CustomerLevel")));
    }));
    Request::GetFinanceinfoWithCustomerID(customerID, AnswerHandler(this).onSuccess([this](const QJsonObject& answer) {
        DataModel::shareDataSource()->FinanceInfo = Answer::firstRecord(answer);
        // The reload lets the balance row stop its spinner and show the amount.
        tableView->reloadData();
    }));
    // The numeric count passed first is ignored; the text form is kept and parsed again in each
    // cell.
    UpLoadBadgeNumberAndBlock([this](qint64, const QJsonValue& countValue) {
        NumberStr = Answer::text(countValue);
        tableView->reloadData();
    });
}

int ForMeViewController::heightForHeaderInSection(TableView* tableView, int section) {
    Q_UNUSED(tableView)
    Q_UNUSED(section)
    return kSectionHeaderHeight;
}

TableViewCell* ForMeViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    auto* cell =
        qobject_cast<ForMeViewCell*>(tableView->dequeueReusableCellWithIdentifier(ForMeViewCell::kReuseIdentifier));
    if (!cell)
        cell = ForMeViewCell::init();
    // A cell lacking any outlet is returned untouched rather than dereferencing a null pointer.
    if (!cell->Title || !cell->ImageV || !cell->Lab_1 || !cell->jiantouimage || !cell->activityIndicatorView)
        return cell;

    cell->jiantouimage->setGeometry(kArrowFrame);
    cell->Lab_1->setGeometry(kValueFrame);
    // Out-of-range indexes yield an empty MenuItem, so the cell shows no title and no icon.
    const MenuItem item = DataSource.value(indexPath.section).value(indexPath.row);
    cell->Title->setText(item.Title);
    cell->ImageV->setPixmap(Images::named(item.Icon));

    // Cells are reused, so a value left from another row would otherwise stay.
    cell->Lab_1->clear();
    const Row row = rowAt(indexPath);
    // The balance row turns its spinner until the funds record is there; every other row has none.
    const QJsonObject& funds = DataModel::shareDataSource()->FinanceInfo;
    if (row == Row::Funds && !isSet(funds))
        cell->activityIndicatorView->startAnimating();
    else
        cell->activityIndicatorView->stopAnimating();
    if (row == Row::Funds && isSet(funds)) {
        // The amount is isolated from our words after it.
        cell->Lab_1->setText(
            QStringLiteral("%1元可用").arg(StationText::isolated(Answer::text(funds, QStringLiteral("Balance")))));
    }

    // Only the newest badge stays on the row.
    qDeleteAll(cell->findChildren<BadgeView*>(Qt::FindDirectChildrenOnly));
    if (row == Row::Messages) {
        // No badge for a count of 0, an empty count or one that is no number.
        const qint64 count = Answer::integer(QJsonValue(NumberStr));
        // badgeView tracks only the badge made on this pass; with a count of 0 it stays null.
        badgeView.clear();
        if (count != 0) {
            badgeView = new BadgeView(cell);
            badgeView->setObjectName(QStringLiteral("badgeView"));
            // The count as the station wrote it ("05" stays "05"); a bubble holds one short line of it.
            badgeView->setBadgeText(StationText::bounded(NumberStr, StationText::kMaxLineLength));
            badgeView->setGeometry(badgeFrame(count));
            badgeView->show();
        }
    }
    return cell;
}

void ForMeViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    // Deselects with animation before opening, so the row does not stay highlighted when the user
    // comes back.
    tableView->deselectRowAtIndexPath(indexPath, true);
    open(screenForRow(indexPath));
}

ViewController* ForMeViewController::screenForRow(const IndexPath& indexPath) const {
    // A new screen on each call; open hands it to pushFromTap.
    switch (rowAt(indexPath)) {
    case Row::Funds:
        // The funds screen shows the record this tab fetched; without one it has nothing to show.
        if (!isSet(DataModel::shareDataSource()->FinanceInfo))
            return nullptr;
        return new AccountsViewController;
    case Row::Security:
        return new AccountSecurityViewController;
    case Row::Orders:
        return new OrderRecordViewController;
    case Row::FundMovements:
        return new MoneyDetailViewController;
    case Row::Messages:
        return new MessageViewController;
    case Row::FavouriteProducts:
        return new CollectionGoodsViewController;
    case Row::FavouriteCategories:
        return new CollectionDirectoryViewController;
    case Row::None:
        break;
    }
    return nullptr;
}

void ForMeViewController::TauchUserInfoView() {
    // The header does nothing until an answer has filled the customer record.
    if (isSet(DataModel::shareDataSource()->UserInfo))
        open(new MyAccountViewController);
}

void ForMeViewController::BtnAction(int senderTag) {
    if (senderTag == kSettingTag)
        open(new SettingViewController);
}

void ForMeViewController::open(ViewController* screen) {
    // Null comes from a row that opens nothing or from the funds row before its record, and is
    // ignored.
    if (!screen)
        return;
    pushFromTap(screen);
}
