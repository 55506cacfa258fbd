/*
 * Declares the About screen controller, which serves its own table through MenuRows and keeps its
 * three views public.
 */
#pragma once

#include "BasicViewController.h"
#include "Ui/MenuRows.h"

#include <QStringList>

class QLabel;
class TableView;

// The application's icon, its version and four rows that do nothing when tapped.
class AboutViewController : public BasicViewController, public MenuRows<QString> {
    Q_OBJECT
public:
    // Top of the table in pixels; the icon and version line are placed above it.
    static constexpr int kTableTop = 120;

    explicit AboutViewController(QWidget* parent = nullptr);
    ~AboutViewController() override;

    QLabel* IconImage = nullptr;
    QLabel* VersionLab = nullptr;
    TableView* tableView = nullptr;

    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void layoutViews();
};
