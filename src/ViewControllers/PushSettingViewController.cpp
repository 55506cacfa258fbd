/*
 * Shows and changes when the station may push to this customer. The setting is a type code ("0"
 * off, "1" all day, "2" one period) plus a period text. On load the switch stays off and disabled
 * while requestState asks the station. showState then sets the switch, typeNum and TimeStr, and
 * only on a bound client adds the period rows and enables the switch. The switch and the rows both
 * write through SetBaiduPushTime, and m_updating lets only one change be in flight. A success
 * updates the local state, a refusal restores what the station last said, and a lost answer leads
 * to a fresh read.
 */
#include "ViewControllers/PushSettingViewController.h"

#include "DataModel/DataModel.h"
#include "Platform/Services.h"
#include "Platform/SettingsStore.h"
#include "Platform/StoreKeys.h"
#include "Request/Answer.h"
#include "Request/Request.h"
#include "Tools/AnswerHandler.h"
#include "Tools/Images.h"
#include "Tools/Theme.h"
#include "Ui/Switch.h"
#include "Ui/TableView.h"
#include "Ui/TableViewCell.h"

#include <QLabel>

namespace {
const QString kAllDay = QStringLiteral("全天");
// The type codes sent to the station; kTypeAllDay and kTypePeriod are also what typeNum is
// compared with when placing the check mark.
const QString kTypeOff = QStringLiteral("0");
const QString kTypeAllDay = QStringLiteral("1");
const QString kTypePeriod = QStringLiteral("2");
constexpr int kCheckSide = 13;
constexpr int kRowFontSize = 15;
constexpr int kHintHeight = 20;
constexpr int kHintFontSize = 12;

// The four titles of the second section: all day, then the periods in kPeriods order, so row n (n
// ≥ 1) is kPeriods[n - 1].
QStringList fullRows() {
    return QStringList{kAllDay} + PushSettingViewController::kPeriods;
}
} // namespace

PushSettingViewController::PushSettingViewController(QWidget* parent) : BasicViewController(parent) {
    setObjectName(QStringLiteral("PushSettingViewController"));
    hidesBottomBarWhenPushed = true;
}

PushSettingViewController::~PushSettingViewController() = default;

void PushSettingViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    NavTitle->setText(QStringLiteral("推送设置"));

    // The layout file: a grouped list over the whole screen.
    tableView = new TableView(this, TableView::Style::Grouped);
    tableView->setObjectName(QStringLiteral("tableView"));
    tableView->setGeometry(rect());
    tableView->setBackgroundColor(Qt::transparent);
    tableView->setDataSource(this);
    tableView->setDelegate(this);

    // Off and disabled until the station's state is known; showState enables it only on a bound
    // client.
    Switch = new ::Switch(this);
    Switch->setObjectName(QStringLiteral("Switch"));
    Switch->setOn(false);
    Switch->setEnabled(false);
    connect(Switch, &::Switch::valueChanged, this, &PushSettingViewController::switchAction);

    // One check mark shared by all rows: cellForRowAtIndexPath moves it into the holder of
    // whichever row is chosen.
    Image = new QLabel(this);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setFixedSize(kCheckSide, kCheckSide);
    Image->setScaledContents(true);
    Image->setPixmap(Images::named(QStringLiteral("jiantou_2")));
    Image->hide();

    DataSource = {{QStringLiteral("启用推送")}};
    tableView->reloadData();
    requestState();
}

void PushSettingViewController::viewDidLayoutSubviews() {
    BasicViewController::viewDidLayoutSubviews();
    // Keeps the list over the whole view as it resizes; tableView is null until viewDidLoad has
    // created it.
    if (tableView)
        tableView->setGeometry(rect());
}

// Read from the settings store on every call; an absent key reads as false.
bool PushSettingViewController::devicePushBound() {
    return Services::settings().value(StoreKeys::kDevicePush).toBool();
}

void PushSettingViewController::requestState() {
    Request::GetBaiduPushTimeWithCustomerID(
        DataModel::shareDataSource()->CustomerID,
        AnswerHandler(this).onSuccess([this](const QJsonObject& answer) { showState(answer); }));
}

bool PushSettingViewController::showState(const QJsonObject& answer) {
    // A "success" without a record says nothing of the choice: the switch stays where it cannot mislead.
    if (!Answer::hasFirstRecord(answer))
        return false;
    // 0 means off, 1 all day, and 2 a period whose text comes from the "Time" record. Any other
    // nonzero kind counts as on but leaves typeNum and TimeStr as they were.
    const qint64 kind = Answer::integer(Answer::firstRecord(answer), QStringLiteral("Type"));
    m_stationOn = kind != 0;
    Switch->setOn(m_stationOn, true);
    if (kind == 1) {
        typeNum = kTypeAllDay;
    } else if (kind == 2) {
        typeNum = kTypePeriod;
        TimeStr = Answer::text(Answer::firstRecord(answer, QStringLiteral("Time")), QStringLiteral("Time"));
    }
    // On an unbound client the rows stay as they were and the switch stays disabled, so nothing
    // there can be changed.
    if (devicePushBound()) {
        setUpData(kind == 0 ? 0 : 1);
        Switch->setEnabled(true);
    } else {
        tableView->reloadData();
    }
    return true;
}

void PushSettingViewController::changeEnded() {
    m_updating = false;
    Switch->setEnabled(true);
}

void PushSettingViewController::rereadAfterLostChange() {
    // The change may have reached the station and been made there: what the station holds now is the truth. Until
    // it says, the switch stays as the user put it and takes no new change.
    Request::GetBaiduPushTimeWithCustomerID(DataModel::shareDataSource()->CustomerID,
                                            AnswerHandler(this)
                                                .always([this] { changeEnded(); })
                                                .onSuccess([this](const QJsonObject& answer) {
                                                    // Without a record, as on a failed read, the switch
                                                    // goes back to m_stationOn.
                                                    if (!showState(answer))
                                                        Switch->setOn(m_stationOn, true);
                                                })
                                                .otherwise([this] { Switch->setOn(m_stationOn, true); }));
}

// Rebuilds the sections from scratch: the switch row, plus a second section with the four fullRows
// choices for any nonzero kind.
void PushSettingViewController::setUpData(int kind) {
    DataSource = {{QStringLiteral("启用推送")}};
    if (kind != 0)
        DataSource.append(fullRows());
    tableView->reloadData();
}

void PushSettingViewController::switchAction(bool on) {
    if (m_updating)
        return;
    m_updating = true;
    // One change at a time: the switch waits for the station's word.
    Switch->setEnabled(false);
    // On asks for all day with no period, and off sends "0". Switching off hides the period rows
    // but keeps typeNum and TimeStr.
    Request::SetBaiduPushTimeWithCustomerID(DataModel::shareDataSource()->CustomerID, on ? kTypeAllDay : kTypeOff,
                                            QString(),
                                            AnswerHandler(this)
                                                .onSuccess([this, on](const QJsonObject&) {
                                                    changeEnded();
                                                    // m_stationOn changes only once the station accepts,
                                                    // so a later refusal restores this value.
                                                    m_stationOn = on;
                                                    if (on) {
                                                        typeNum = kTypeAllDay;
                                                        setUpData(1);
                                                    } else {
                                                        setUpData(0);
                                                    }
                                                })
                                                // Refused: the switch shows again what the station holds.
                                                .onRefused([this] {
                                                    changeEnded();
                                                    Switch->setOn(m_stationOn, true);
                                                })
                                                .onFailure([this] { rereadAfterLostChange(); }));
}

void PushSettingViewController::choose(const QString& type, const QString& period) {
    // One change at a time, as for the switch: a period chosen while the switch-off is on its way would leave the
    // screen showing what the station does not hold, whichever answer came last.
    if (m_updating)
        return;
    m_updating = true;
    Switch->setEnabled(false);
    Request::SetBaiduPushTimeWithCustomerID(DataModel::shareDataSource()->CustomerID, type, period,
                                            AnswerHandler(this)
                                                .onSuccess([this, type, period](const QJsonObject&) {
                                                    // The check mark moves only after the station
                                                    // accepts; a refusal leaves typeNum and TimeStr, so
                                                    // the mark stays where it was.
                                                    changeEnded();
                                                    m_stationOn = true;
                                                    typeNum = type;
                                                    TimeStr = period;
                                                    tableView->reloadData();
                                                })
                                                .onRefused([this] { changeEnded(); })
                                                .onFailure([this] { rereadAfterLostChange(); }));
}

// Slot 0 holds the switch and slots 1 to 4 hold the all-day and period rows, each with a 13×13
// holder for the mark. Each slot's cell is created once and reused.
TableViewCell* PushSettingViewController::rowCell(int index) {
    TableViewCell*& cell = m_cells[size_t(index)];
    if (!cell) {
        cell = new TableViewCell;
        cell->setObjectName(QStringLiteral("pushRow%1").arg(index));
        cell->selectionStyle = TableViewCell::SelectionStyle::None;
        cell->textLabel()->setFont(Theme::font(kRowFontSize));
        if (index == 0) {
            cell->setAccessoryView(Switch);
        } else {
            // A place for the check mark, which moves from row to row.
            auto* holder = new QWidget;
            holder->setFixedSize(kCheckSide, kCheckSide);
            cell->setAccessoryView(holder);
        }
    }
    return cell;
}

TableViewCell* PushSettingViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    Q_UNUSED(tableView)
    const QString title = DataSource.value(indexPath.section).value(indexPath.row);
    if (indexPath.section == 0 || indexPath.section == 1) {
        // The row is clamped to 0..3, so a row past the end reuses slot 4 rather than indexing
        // past m_cells; section 1 row 2 gives slot 3.
        const int index = indexPath.section == 0 ? 0 : 1 + qBound(0, indexPath.row, 3);
        TableViewCell* cell = rowCell(index);
        cell->textLabel()->setText(title);
        if (index > 0) {
            // Row 0 is checked when typeNum is "1", and a period row when typeNum is "2" and its
            // title equals TimeStr: "14:30-17:30" checks row 2. An unset typeNum checks no row.
            const bool checked = indexPath.row == 0 ? typeNum == kTypeAllDay
                                                    : typeNum == kTypePeriod && !TimeStr.isEmpty() && title == TimeStr;
            if (checked) {
                Image->setParent(cell->accessoryView());
                Image->move(0, 0);
                Image->show();
            } else if (Image->parentWidget() == cell->accessoryView()) {
                Image->hide();
                Image->setParent(this);
            }
        }
        return cell;
    }
    auto* cell = new TableViewCell;
    cell->textLabel()->setText(title);
    return cell;
}

// The taller footer on an unbound client leaves room for the hint under section 0.
int PushSettingViewController::heightForFooterInSection(TableView* tableView, int section) {
    Q_UNUSED(tableView)
    Q_UNUSED(section)
    return devicePushBound() ? 10 : 30;
}

QWidget* PushSettingViewController::viewForFooterInSection(TableView* tableView, int section) {
    Q_UNUSED(tableView)
    if (section != 0 || devicePushBound())
        return nullptr;
    // A desktop has no phone settings: the hint points to the system's own notification settings.
    auto* footer = new QWidget;
    footer->setObjectName(QStringLiteral("hintFooter"));
    QLabel* hint = Theme::label(footer, QStringLiteral("hintLabel"),
                                QStringLiteral("    请在系统的“设置”－“通知”中进行修改"), kHintFontSize, Qt::darkGray);
    hint->setGeometry(0, 0, width(), kHintHeight);
    return footer;
}

void PushSettingViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    Q_UNUSED(tableView)
    if (indexPath.section != 1)
        return;
    // Row 0 asks for all day and rows 1 to 3 ask for kPeriods[row - 1]; row 3 sends "2" with
    // "19:30-22:30". Other rows are ignored.
    if (indexPath.row == 0)
        choose(kTypeAllDay, QString());
    else if (indexPath.row >= 1 && indexPath.row <= kPeriods.size())
        choose(kTypePeriod, kPeriods.at(indexPath.row - 1));
}
