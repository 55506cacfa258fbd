/*
 * Builds the About screen in viewDidLoad: an icon, a centred version line built from
 * AppConfig::bundleVersion, and a plain table of one section whose rows come from DataSource. The
 * three views sit at fixed pixel offsets from the top. layoutViews places them from the
 * controller's current width and height, both at load and on every later layout pass, and the
 * table fills whatever lies below kTableTop. The controller is its own table's data source and
 * delegate, so cellForRowAtIndexPath reads DataSource by section and then by row.
 */
#include "ViewControllers/AboutViewController.h"

#include "Cells/AccountSecurityViewCell.h"
#include "Platform/AppConfig.h"
#include "Tools/Images.h"
#include "Tools/Theme.h"
#include "Tools/tooles.h"
#include "Ui/TableView.h"

#include <QLabel>

namespace {
constexpr int kIconSide = 60;
constexpr int kIconTop = 15;
constexpr int kVersionTop = 85;
constexpr int kVersionHeight = 20;
} // namespace

AboutViewController::AboutViewController(QWidget* parent) : BasicViewController(parent) {
    setObjectName(QStringLiteral("AboutViewController"));
    hidesBottomBarWhenPushed = true;
}

AboutViewController::~AboutViewController() = default;

void AboutViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    NavTitle->setText(QStringLiteral("关于"));

    // The layout file: the icon centred at the top, the version below it.
    IconImage = new QLabel(this);
    IconImage->setObjectName(QStringLiteral("IconImage"));
    IconImage->setScaledContents(true);
    IconImage->setPixmap(Images::named(QStringLiteral("AppIcon")));
    Theme::setBackground(IconImage, Qt::red);

    VersionLab =
        Theme::label(this, QStringLiteral("VersionLab"), QStringLiteral("版本号 %1").arg(AppConfig::bundleVersion()),
                     Theme::kBodySize, Theme::noteGrey());
    VersionLab->setAlignment(Qt::AlignCenter);

    tableView = new TableView(this, TableView::Style::Plain);
    tableView->setObjectName(QStringLiteral("tableView"));
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    tableView->setBackgroundColor(Qt::transparent);
    tooles::SetTableHiddenMoreLine(tableView);
    // Needs only the three views, so it can run before DataSource is filled; reloadData below then
    // reads the rows.
    layoutViews();

    // One section of four rows, indexed first by section, then by row.
    DataSource = {{QStringLiteral("检测更新"), QStringLiteral("软件介绍"), QStringLiteral("意见反馈"),
                   QStringLiteral("给个好评吧~")}};
    tableView->reloadData();
}

void AboutViewController::viewDidLayoutSubviews() {
    BasicViewController::viewDidLayoutSubviews();
    // A layout pass can come before viewDidLoad has made the views; tableView is made last, so its
    // presence means all three exist.
    if (tableView)
        layoutViews();
}

void AboutViewController::layoutViews() {
    IconImage->setGeometry((width() - kIconSide) / 2, kIconTop, kIconSide, kIconSide);
    VersionLab->setGeometry(0, kVersionTop, width(), kVersionHeight);
    // qMax keeps the height from going negative when the view is shorter than 120 pixels.
    tableView->setGeometry(0, kTableTop, width(), qMax(0, height() - kTableTop));
}

TableViewCell* AboutViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    auto* cell = qobject_cast<AccountSecurityViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(AccountSecurityViewCell::kReuseIdentifier));
    // A new cell is made when no reusable one is free or the one returned is not an
    // AccountSecurityViewCell.
    if (!cell)
        cell = AccountSecurityViewCell::init();
    if (cell->Lab_1)
        cell->Lab_1->setText(DataSource.value(indexPath.section).value(indexPath.row));
    return cell;
}

void AboutViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    // The rows are only a list: none has an action.
    tableView->deselectRowAtIndexPath(indexPath, true);
}
