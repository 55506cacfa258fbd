#pragma once

#include "BasicViewController.h"

#include <QString>

class QPushButton;
class TableView;

// The tab roots with the search button in the navigation bar ("推荐", "目录"): a white screen whose list, built from
// the tab's layout file, reaches from the navigation bar down to the tab bar of the phone's height, with the
// empty-result view above it. The search button presents the search, whose results open on this tab's navigation
// stack. A tab sets its title and its rows after SearchTabViewController::viewDidLoad().
class SearchTabViewController : public BasicViewController {
    Q_OBJECT
public:
    ~SearchTabViewController() override;

    TableView* tableView = nullptr;
    QPushButton* searchButton = nullptr;

    // Tag 10: the search; any other tag does nothing.
    void BtnAction(int tag);

protected:
    // nibName: the layout file that holds the tab's list.
    explicit SearchTabViewController(QString nibName, QWidget* parent = nullptr);

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    QString m_nibName;
};
