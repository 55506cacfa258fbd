/*
 * Builds the settings screen as a grouped table whose rows come from a fixed list of titles, and
 * turns a tap into an action by its section and row. viewDidLoad fills DataSource before reloading
 * the table, so cellForRowAtIndexPath reads each title by the same section and row that
 * didSelectRowAtIndexPath tests. Reordering the titles therefore means changing those tests too.
 * The first row pushes the push settings screen, the second the feedback screen, and the third
 * opens the store's review page outside the client.
 */
#include "ViewControllers/SettingViewController.h"

#include "Cells/AccountSecurityViewCell.h"
#include "Platform/AppConfig.h"
#include "Tools/tooles.h"
#include "Ui/TableView.h"
#include "ViewControllers/FeedbackViewController.h"
#include "ViewControllers/PushSettingViewController.h"

#include <QLabel>

SettingViewController::SettingViewController(QWidget* parent) : BasicViewController(parent) {
    setObjectName(QStringLiteral("SettingViewController"));
    hidesBottomBarWhenPushed = true;
}

SettingViewController::~SettingViewController() = default;

void SettingViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    NavTitle->setText(QStringLiteral("设置"));

    // The layout file: a grouped list over the whole screen.
    tableView = new TableView(this, TableView::Style::Grouped);
    tableView->setObjectName(QStringLiteral("tableView"));
    tableView->setGeometry(rect());
    tableView->setBackgroundColor(Qt::transparent);
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    tooles::SetTableHiddenMoreLine(tableView);

    // Section 0 holds one row and section 1 holds two; this is the same shape that the tap handler
    // matches.
    DataSource = {{QStringLiteral("推送设置")}, {QStringLiteral("意见反馈"), QStringLiteral("给个好评吧~")}};
    tableView->reloadData();
}

void SettingViewController::viewDidLayoutSubviews() {
    BasicViewController::viewDidLayoutSubviews();
    if (tableView)
        tableView->setGeometry(rect());
}

TableViewCell* SettingViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    auto* cell = qobject_cast<AccountSecurityViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(AccountSecurityViewCell::kReuseIdentifier));
    if (!cell)
        cell = AccountSecurityViewCell::init();
    if (cell->Lab_1)
        cell->Lab_1->setText(DataSource.value(indexPath.section).value(indexPath.row));
    return cell;
}

void SettingViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == 0 && indexPath.row == 0) {
        pushFromTap(new PushSettingViewController);
    } else if (indexPath.section == 1 && indexPath.row == 0) {
        pushFromTap(new FeedbackViewController);
    } else if (indexPath.section == 1 && indexPath.row == 1) {
        // The page opens outside the client; when the desktop cannot open it, the user hears of it here.
        if (!tooles::OpenUrl(AppConfig::storePageUrl()))
            tooles::MsgBox(QStringLiteral("无法打开评价页面"));
    }
}
