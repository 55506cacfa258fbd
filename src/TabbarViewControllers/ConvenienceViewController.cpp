/*
 * Builds the home tab: a paged banner at the top, a phone top-up entry below it, then a "系统公告"
 * heading over the notices list. viewDidLoad lays out the entry, heading and table, then sends two
 * station requests. The ad pictures feed the banner and the news list replaces DataSource before
 * the table reloads. The screen is its table's data source and delegate, and tapping a notice
 * pushes its detail. Each layout pass stretches the table, banner and entry to the current width
 * and the table down to the bottom.
 */
#include "TabbarViewControllers/ConvenienceViewController.h"

#include "DataModel/DataModel.h"
#include "Platform/Services.h"
#include "Request/Answer.h"
#include "Request/Request.h"
#include "Tools/AnswerHandler.h"
#include "Tools/Images.h"
#include "Tools/Theme.h"
#include "Tools/tooles.h"
#include "Ui/ImageView.h"
#include "Ui/PagedBanner.h"
#include "Ui/StationText.h"
#include "Ui/TableView.h"
#include "Ui/TableViewCell.h"
#include "ViewControllers/NoticeDetailsViewController.h"
#include "ViewControllers/PhoneRechargeViewController.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {
const QString kPlaceholder = QStringLiteral("bannerLoading");
// The layout file: the top-up entry right below the banner, then the notices' heading and the list.
constexpr int kEntryTop = ConvenienceViewController::kBannerHeight;
constexpr int kEntryHeight = 64;
// The heading sits 8 points below the entry, and the table starts below the heading, so kTableTop
// is kBannerHeight + 64 + 8 + 30, that is kBannerHeight + 102.
constexpr int kHeadingTop = kEntryTop + kEntryHeight + 8;
constexpr int kHeadingHeight = 30;
constexpr int kTableTop = kHeadingTop + kHeadingHeight;
const QColor kRowTextColor(60, 60, 60);

// The items of a list that are records. Anything else would be a banner page without a picture, or a blank notice
// that opens a notice without an id.
QJsonArray recordsOnly(const QJsonArray& items) {
    // For example, [{"Url": "…"}, "x", null] keeps only the first item; the rest of the code can
    // then treat every item as an object.
    QJsonArray records;
    for (const QJsonValue& item : items) {
        if (item.isObject())
            records.append(item);
    }
    return records;
}
} // namespace

ConvenienceViewController::ConvenienceViewController(QWidget* parent) : BasicViewController(parent) {
    setObjectName(QStringLiteral("ConvenienceViewController"));
}

ConvenienceViewController::~ConvenienceViewController() = default;

bool ConvenienceViewController::isPictureUrl(const QUrl& url) {
    const QString scheme = url.scheme();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// Gives "[<PublishTime>] <NewsTitle>", with either part empty when the field is missing.
QString ConvenienceViewController::rowText(const QJsonObject& notice) {
    // The station's time and title, each bounded to a line's worth and isolated from the brackets around them.
    return QStringLiteral("[%1] %2").arg(
        StationText::isolated(Answer::text(notice, QStringLiteral("PublishTime")), StationText::kMaxLineLength),
        StationText::isolated(Answer::text(notice, QStringLiteral("NewsTitle")), StationText::kMaxLineLength));
}

void ConvenienceViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    loadLayout();
    NavTitle->setText(QStringLiteral("首 页"));
    UpLoadBadgeNumberAndBlock();

    // kBannerIntervalMs is handed to the banner at creation; its pages come only later, from
    // showBanner.
    mainScorllView = new PagedBanner(this, kBannerIntervalMs);
    mainScorllView->setObjectName(QStringLiteral("mainScorllView"));
    mainScorllView->setGeometry(0, 0, width(), kBannerHeight);
    Theme::setBackground(mainScorllView, QColor(255, 255, 0));
    mainScorllView->show();

    DataModel* model = DataModel::shareDataSource();
    Request::GetAdLinkPictureUrlWithCustomerID(model->CustomerID,
                                               AnswerHandler(this).onSuccess([this](const QJsonObject& answer) {
                                                   // Non-object items are dropped before the banner
                                                   // sees them, so every page index reads a record.
                                                   showBanner(recordsOnly(Answer::records(answer)));
                                               }));

    // Set again after loadLayout with the screen's size at this point; qMax keeps the height at 0
    // when the screen is shorter than m_tableTop.
    tableView->setGeometry(0, m_tableTop, width(), qMax(0, height() - m_tableTop));
    tooles::SetTableHiddenMoreLine(tableView);

    Request::GetSystemNewsListWithCustomerID(model->CustomerID,
                                             AnswerHandler(this).onSuccess([this](const QJsonObject& answer) {
                                                 // The whole list is replaced, not appended, before
                                                 // the table asks for rows again.
                                                 DataSource = recordsOnly(Answer::records(answer));
                                                 tableView->reloadData();
                                             }));
}

void ConvenienceViewController::loadLayout() {
    auto* entry = new QFrame(this);
    entry->setObjectName(QStringLiteral("rechargeView"));
    entry->setGeometry(0, kEntryTop, width(), kEntryHeight);
    Theme::setBackground(entry, Qt::white);
    auto* icon = new QLabel(entry);
    icon->setObjectName(QStringLiteral("rechargeIcon"));
    icon->setPixmap(Images::named(QStringLiteral("PhoneRechargeIcon")));
    icon->setScaledContents(true);
    icon->setGeometry(15, 12, 40, 40);
    QLabel* title = Theme::label(entry, QStringLiteral("rechargeTitle"), QStringLiteral("手机充值"),
                                 Theme::kRowTitleSize, Theme::textColor());
    title->setGeometry(68, 12, 200, 22);
    QLabel* note = Theme::label(entry, QStringLiteral("rechargeNote"), QStringLiteral("移动 联通 电信 话费快速到账"),
                                Theme::kNoteSize, Theme::noteGrey());
    note->setGeometry(68, 34, 200, 18);
    QLabel* arrow = Theme::label(entry, QStringLiteral("rechargeArrow"), QStringLiteral("›"), Theme::kHeadingSize,
                                 Theme::noteGrey());
    arrow->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    arrow->setGeometry(width() - 45, 0, 30, kEntryHeight);
    // The button covers the whole entry, so a tap anywhere on it goes to BtnAction with the tag
    // read back from the button.
    rechargeBtn = Theme::imageButton(entry, QStringLiteral("rechargeBtn"));
    rechargeBtn->setGeometry(0, 0, width(), kEntryHeight);
    Theme::setTag(rechargeBtn, kRechargeTag);
    connect(rechargeBtn, &QPushButton::clicked, this, [this] { BtnAction(Theme::tagOf(rechargeBtn)); });

    QLabel* heading = Theme::label(this, QStringLiteral("noticeHeading"), QStringLiteral("系统公告"), Theme::kBodySize,
                                   Theme::brandBlue());
    heading->setGeometry(15, kHeadingTop, width() - 30, kHeadingHeight);

    tableView = new TableView(this);
    tableView->setObjectName(QStringLiteral("tableView"));
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    // Stored so that viewDidLoad and every layout pass place the table at the same top.
    m_tableTop = kTableTop;
    tableView->setGeometry(0, m_tableTop, width(), qMax(0, height() - m_tableTop));
}

void ConvenienceViewController::viewDidLayoutSubviews() {
    BasicViewController::viewDidLayoutSubviews();
    // A layout pass can come before viewDidLoad has built the table; nothing is placed until then.
    if (!tableView)
        return;
    // The list reaches down to the tab bar, whatever the phone's height.
    tableView->setGeometry(0, m_tableTop, width(), qMax(0, height() - m_tableTop));
    if (mainScorllView)
        mainScorllView->setGeometry(0, 0, width(), kBannerHeight);
    // Only the entry made by loadLayout, a direct child named "rechargeView", is resized; the
    // button and arrow are then kept in step with its new width.
    if (auto* entry = findChild<QFrame*>(QStringLiteral("rechargeView"), Qt::FindDirectChildrenOnly)) {
        entry->setGeometry(0, kEntryTop, width(), kEntryHeight);
        rechargeBtn->setGeometry(0, 0, width(), kEntryHeight);
        // The arrow keeps to the right edge, clear of the title.
        if (auto* arrow = entry->findChild<QLabel*>(QStringLiteral("rechargeArrow")))
            arrow->setGeometry(width() - 45, 0, 30, kEntryHeight);
    }
}

void ConvenienceViewController::showBanner(const QJsonArray& pictures) {
    // The closure keeps its own copy of pictures, so a later showBanner replaces the pages
    // wholesale. Each call builds a new image view for the page index it is given.
    mainScorllView->pageViewAtIndex = [this, pictures](int pageIndex) -> QWidget* {
        auto* page = new ImageView(Services::imageLoader());
        page->setObjectName(QStringLiteral("bannerPage%1").arg(pageIndex));
        page->setGeometry(0, 0, width(), kBannerHeight);
        // A record without "Url" gives an empty address, which fails isPictureUrl and shows the
        // placeholder.
        const QUrl url(Answer::text(pictures.at(pageIndex).toObject(), QStringLiteral("Url")));
        // Only pictures from the web: any other address keeps the placeholder and is never handed to the loader.
        if (isPictureUrl(url))
            page->setImageWithURL(url, kPlaceholder);
        else
            page->setImage(Images::named(kPlaceholder));
        return page;
    };
    // A page per picture: the banner makes a page's view only as it comes next to the view, so a long list costs
    // nothing until it is scrolled to.
    mainScorllView->pageCount = [pictures] { return int(pictures.size()); };
    mainScorllView->reloadData();
}

void ConvenienceViewController::BtnAction(int tag) {
    // Any tag other than kRechargeTag is ignored.
    if (tag != kRechargeTag)
        return;
    pushFromTap(new PhoneRechargeViewController);
}

int ConvenienceViewController::numberOfRowsInSection(TableView* tableView, int section) {
    Q_UNUSED(tableView)
    Q_UNUSED(section)
    return int(DataSource.size());
}

TableViewCell* ConvenienceViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    // Reuses a row of kCellIdentifier when the table has one; otherwise a new default-style cell
    // is made.
    TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell)
        cell = new TableViewCell(TableViewCell::Style::Default, kCellIdentifier);
    QLabel* label = cell->textLabel();
    // Colour, font and text are set on every fill, since a reused cell may carry another row's
    // state.
    Theme::setTextColor(label, kRowTextColor);
    label->setFont(Theme::font(Theme::kSmallSize));
    label->setText(rowText(DataSource.at(indexPath.row).toObject()));
    return cell;
}

void ConvenienceViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    // A row index outside DataSource is ignored, after the highlight is cleared.
    if (indexPath.row < 0 || indexPath.row >= DataSource.size())
        return;
    const QJsonObject notice = DataSource.at(indexPath.row).toObject();
    auto* detail = new NoticeDetailsViewController;
    // The notice's "PID" goes to the detail screen with DType 0, while a message opened from
    // RootViewController uses DType 1.
    detail->PID = Answer::text(notice, QStringLiteral("PID"));
    detail->NavTitleText = QStringLiteral("公告详情");
    detail->DType = 0;
    pushFromTap(detail);
}
