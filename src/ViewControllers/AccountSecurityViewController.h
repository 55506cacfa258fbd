#pragma once

#include "BasicViewController.h"
#include "Tools/LatestOnly.h"
#include "Ui/TableViewDataSource.h"
#include "Ui/TableViewDelegate.h"

#include <QJsonValue>
#include <QStringList>

#include <optional>

class TableView;

// The account's four protections with their states, and the way to the screens
// that change them. The trade password's state lives on the station and is
// asked for on every appearance; the gesture lock and the bound mobile number
// are local and shown at once.
class AccountSecurityViewController : public BasicViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    explicit AccountSecurityViewController(QWidget* parent = nullptr);
    ~AccountSecurityViewController() override;

    TableView* tableView = nullptr;
    QStringList DataSource;
    // The last successful state answer's value as the station sent it (text or
    // number); absent until then. Read as an integer, 1 means on.
    std::optional<QJsonValue> IsTradePassword;

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    // "13812345678" -> "138****5678": the fourth to seventh characters become
    // asterisks.
    static QString maskedMobile(const QString& mobile);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    enum class GestureState { Unknown, On, Off };

    void readGestureState();
    void requestTradePasswordState();
    bool tradePasswordIsOn() const;

    GestureState m_gestureState = GestureState::Unknown;
    // Each appearance asks again; only the newest question's answer counts.
    LatestOnly m_stateRequests;
};
