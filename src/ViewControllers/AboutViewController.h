#pragma once

#include "BasicViewController.h"
#include "Ui/TableViewDataSource.h"
#include "Ui/TableViewDelegate.h"

#include <QStringList>

class QLabel;
class TableView;

// The application's icon, its version and four rows that do nothing when tapped.
class AboutViewController : public BasicViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kTableTop = 120;

    explicit AboutViewController(QWidget* parent = nullptr);
    ~AboutViewController() override;

    QLabel* IconImage = nullptr;
    QLabel* VersionLab = nullptr;
    TableView* tableView = nullptr;
    QStringList DataSource;

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void layoutViews();
};
