#pragma once

#include "BasicViewController.h"
#include "Ui/AlertView.h"
#include "Ui/TableViewDataSource.h"
#include "Ui/TableViewDelegate.h"

#include <QStringList>

class QPushButton;
class TableView;

// The customer record the "我的" tab fetched, row by row, and the way to log out. It asks the station for nothing
// but the logout.
class MyAccountViewController : public BasicViewController,
                                public TableViewDataSource,
                                public TableViewDelegate,
                                public AlertViewDelegate {
    Q_OBJECT
public:
    static constexpr int kLogoutTag = 10;
    static constexpr int kIdentityRow = 9;

    explicit MyAccountViewController(QWidget* parent = nullptr);

    QStringList DataSource;
    TableView* tableView = nullptr;
    QPushButton* logoutButton = nullptr;

    // The logout button (tag 10) asks for confirmation; other tags do nothing.
    void BtnAction(int senderTag);
    void alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex) override;

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    // An identity number longer than 10 characters shows its first 10 and "****"; a shorter one shows as it is.
    static QString maskedIdentity(const QString& identityCard);

protected:
    void viewDidLoad() override;

private:
    void logOut();
    void loggedOut();

    bool m_loggingOut = false;
};
