#pragma once

#include "BasicViewController.h"
#include "Ui/MenuRows.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <array>
#include <optional>

class QLabel;
class Switch;
class TableView;

// When the station may push to this customer: not at all, all day, or in one of three periods. The station holds
// the choice; it is read on opening and every change is written at once. Only a client whose push channel is bound
// ("DevicePush") may change it; elsewhere the state shows read-only with a hint to the system's settings.
class PushSettingViewController : public BasicViewController, public MenuRows<QString> {
    Q_OBJECT
public:
    static inline const QStringList kPeriods{QStringLiteral("8:30-12:30"), QStringLiteral("14:30-17:30"),
                                             QStringLiteral("19:30-22:30")};

    explicit PushSettingViewController(QWidget* parent = nullptr);
    ~PushSettingViewController() override;

    TableView* tableView = nullptr;
    ::Switch* Switch = nullptr;
    // The check mark on the chosen row.
    QLabel* Image = nullptr;
    // The kind the station holds: "1" all day, "2" one period; absent until known.
    std::optional<QString> typeNum;
    QString TimeStr;

    void switchAction(bool on);
    // The switch row alone for kind 0, the period rows too for any other kind.
    void setUpData(int kind);

    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    int heightForFooterInSection(TableView* tableView, int section) override;
    QWidget* viewForFooterInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    // True while a change is on its way to the station.
    bool isUpdating() const { return m_updating; }

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    static bool devicePushBound();
    void requestState();
    // Shows the state a GetBaiduPushTime success holds; false when it holds no record.
    bool showState(const QJsonObject& answer);
    void changeEnded();
    // After a change whose answer was lost: asks the station what it holds and shows that.
    void rereadAfterLostChange();
    void choose(const QString& type, const QString& period);
    TableViewCell* rowCell(int index);

    // Whether the station last said push is on: where the switch goes back to when a change is refused.
    bool m_stationOn = false;
    bool m_updating = false;
    // One cell per row, configured afresh each time; the switch and the check mark live in them.
    std::array<TableViewCell*, 5> m_cells{};
};
