#pragma once

#include "BasicViewController.h"
#include "Ui/TableViewDataSource.h"
#include "Ui/TableViewDelegate.h"

#include <QStringList>

class TableView;

// The funds record the "我的" tab fetched, in seven rows, the first three in colour. No request, no action.
class AccountsViewController : public BasicViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kCreditRow = 6;

    explicit AccountsViewController(QWidget* parent = nullptr);
    ~AccountsViewController() override;

    QStringList DataSource;
    TableView* tableView = nullptr;

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
};
