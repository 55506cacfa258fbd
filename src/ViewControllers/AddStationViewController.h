#pragma once

#include "BasicViewController.h"
#include "Ui/AlertView.h"
#include "Ui/TableView.h"
#include "Ui/TableViewDataSource.h"
#include "Ui/TableViewDelegate.h"

#include <QJsonObject>
#include <QVariantMap>

#include <optional>

class QLineEdit;
class QPushButton;

// "添加主站": searches the station directory by domain, asks the chosen station whether it serves the mobile
// interface, then keeps it in "Site" and makes it the current station.
class AddStationViewController : public BasicViewController,
                                 public TableViewDataSource,
                                 public TableViewDelegate,
                                 public AlertViewDelegate {
    Q_OBJECT
public:
    explicit AddStationViewController(QWidget* parent = nullptr);

    QLineEdit* searchBar = nullptr;
    TableView* tableView = nullptr;
    QPushButton* testStationBtn = nullptr; // tag 52

    // Tag 52 offers the built-in test station; other tags do nothing.
    void BtnAction(int tag);
    // The keyboard's search key.
    void searchBarSearchButtonClicked();
    // True when some UTF-16 unit lies strictly between U+4E00 and U+9FFF.
    static bool IsChinese(const QString& text);
    void alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex) override;

    // The directory's stations (absent until it answered), the last search's matches (absent before the first
    // search that passed the checks), and the station offered in the confirmation alert.
    const std::optional<QVariantList>& dataSource() const { return m_dataSource; }
    const std::optional<QVariantList>& searchResults() const { return m_searchResults; }
    QVariantMap Site() const { return m_site; }

    // Table.
    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void buildLayout();
    void loadDirectory();
    // The directory's stations that may be offered, read away from the GUI thread.
    static QVariantList stationsOf(const QJsonObject& answer);
    void offer(const QVariantMap& site);
    void checkStation(const QVariantMap& site);
    void keepStation(const QVariantMap& site);

    std::optional<QVariantList> m_dataSource;
    std::optional<QVariantList> m_searchResults;
    QVariantMap m_site;
    bool m_checking = false;
};
