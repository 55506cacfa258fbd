#pragma once

#include "BasicViewController.h"
#include "Ui/TableViewDataSource.h"
#include "Ui/TableViewDelegate.h"

#include <QList>
#include <QStringList>

class TableView;

// The settings list: push times, feedback and the store's review page.
class SettingViewController : public BasicViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    explicit SettingViewController(QWidget* parent = nullptr);
    ~SettingViewController() override;

    TableView* tableView = nullptr;
    // Sections of row titles.
    QList<QStringList> DataSource;

    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
};
