#pragma once

#include "BasicViewController.h"
#include "Ui/IndexPath.h"
#include "Ui/MenuRows.h"

#include <QList>
#include <QPointer>
#include <QString>

class BadgeView;
class QLabel;
class QPushButton;
class TableView;
class ViewController;

// A row of the "我的" menu: its title and its icon's name.
struct ForMeMenuItem {
    QString Title;
    QString Icon;
};

// The personal centre ("我的"): the customer's name and level, the balance, the unread count and the way to every
// screen of the account. Each time it is about to show it asks again for the customer record, the funds record and
// the unread count; it is the one place that keeps the two records for the screens behind it.
class ForMeViewController : public BasicViewController, public MenuRows<ForMeMenuItem> {
    Q_OBJECT
public:
    static constexpr int kSettingTag = 10;

    using MenuItem = ForMeMenuItem;

    explicit ForMeViewController(QWidget* parent = nullptr);
    ~ForMeViewController() override;

    // The unread count exactly as the last answer gave it; empty until then.
    QString NumberStr;
    TableView* tableView = nullptr;
    QWidget* tableViewHeadView = nullptr;
    QWidget* View_1 = nullptr;
    QLabel* Lab_1 = nullptr; // customer name
    QLabel* Lab_2 = nullptr; // customer level
    QPointer<BadgeView> badgeView;
    QPushButton* settingButton = nullptr;

    // The header's tap: the account data, once the customer record is there.
    void TauchUserInfoView();
    // The settings button (tag 10).
    void BtnAction(int senderTag);

    // The screen a menu row opens, made new; null when the row opens nothing (yet).
    ViewController* screenForRow(const IndexPath& indexPath) const;

    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    int heightForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void buildHeader();
    void open(ViewController* screen);
};
