#pragma once

#include "BasicViewController.h"
#include "Ui/TableViewDataSource.h"
#include "Ui/TableViewDelegate.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>

class PagedBanner;
class QPushButton;
class TableView;

// The home tab ("首 页"): the station's advertising pictures in a banner that moves on by itself, the entry to a
// phone top-up and the station's system notices, each opening its detail. Everything is asked for once, when the
// view loads; it also refreshes the unread count on the application's badge.
class ConvenienceViewController : public BasicViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kRechargeTag = 10;
    static constexpr int kBannerHeight = 120;
    static constexpr int kBannerIntervalMs = 5000;
    static inline const QString kCellIdentifier = QStringLiteral("identifier_cell");

    explicit ConvenienceViewController(QWidget* parent = nullptr);
    ~ConvenienceViewController() override;

    PagedBanner* mainScorllView = nullptr;
    TableView* tableView = nullptr;
    QPushButton* rechargeBtn = nullptr; // tag 10

    // The notices of the last successful list answer: its records, any other item left out.
    QJsonArray DataSource;

    // A banner picture's address, when it is one to load: http or https with a host.
    static bool isPictureUrl(const QUrl& url);
    // A notice's row text: "[PublishTime] NewsTitle", both bounded and isolated from the brackets.
    static QString rowText(const QJsonObject& notice);

    void BtnAction(int tag);

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void loadLayout();
    void showBanner(const QJsonArray& pictures);

    // The table's top, as the layout file places it below the banner and the top-up entry.
    int m_tableTop = 0;
};
