/*
 * Declares the settings screen, which is its own table data source through MenuRows and keeps its
 * table over the whole view on each layout pass.
 */
#pragma once

#include "BasicViewController.h"
#include "Ui/MenuRows.h"

#include <QList>
#include <QStringList>

class TableView;

// The settings list: push times, feedback and the store's review page.
class SettingViewController : public BasicViewController, public MenuRows<QString> {
    Q_OBJECT
public:
    explicit SettingViewController(QWidget* parent = nullptr);
    ~SettingViewController() override;

    TableView* tableView = nullptr;

    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
};
