/*
 * Drives the account security list: four fixed rows whose value labels show the trade password's
 * state, the gesture lock's state and a masked mobile number. On each appearance the table reloads
 * at once, then two asynchronous lookups run: one reads the gesture key from the secure store, the
 * other asks the server about the trade password. Each callback stores its result in a member and
 * reloads the table again. cellForRowAtIndexPath only reads those members, and a row whose state
 * is not yet known gets no state text. Taps on the first three rows push the screen that changes
 * that setting.
 */
#include "ViewControllers/AccountSecurityViewController.h"

#include "Cells/AccountSecurityViewCell.h"
#include "DataModel/DataModel.h"
#include "Platform/SecureStore.h"
#include "Platform/Services.h"
#include "Platform/StoreKeys.h"
#include "Request/Answer.h"
#include "Request/Request.h"
#include "Tools/AnswerHandler.h"
#include "Tools/Theme.h"
#include "Tools/tooles.h"
#include "Ui/TableView.h"
#include "ViewControllers/ChangePasswordViewController.h"
#include "ViewControllers/GesturePwdViewController.h"
#include "ViewControllers/NewTradePasswordSetViewController.h"

#include <QLabel>

namespace {
// The row numbers both switches match on; they follow the order of DataSource set in viewDidLoad.
enum Row { LoginPasswordRow = 0, TradePasswordRow = 1, GestureRow = 2, MobileRow = 3 };

// Green text for on and red for off, used by the trade password and gesture rows alike.
void showState(QLabel* label, bool on) {
    label->setText(on ? QStringLiteral("已启用") : QStringLiteral("未启用"));
    Theme::setTextColor(label, on ? Theme::onGreen() : Theme::errorRed());
}
} // namespace

AccountSecurityViewController::AccountSecurityViewController(QWidget* parent) : BasicViewController(parent) {
    // Read when the screen is pushed, which may come before its view loads.
    hidesBottomBarWhenPushed = true;
}

AccountSecurityViewController::~AccountSecurityViewController() = default;

void AccountSecurityViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    NavTitle->setText(QStringLiteral("账户安全"));

    tableView = new TableView(this, TableView::Style::Grouped);
    tableView->setObjectName(QStringLiteral("tableView"));
    // The whole screen below the navigation bar.
    tableView->setGeometry(rect());
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    tableView->setBackgroundColor(Qt::transparent);
    tooles::SetTableHiddenMoreLine(tableView);

    DataSource = {QStringLiteral("登录密码"), QStringLiteral("交易密码"), QStringLiteral("手势密码锁定"),
                  QStringLiteral("绑定手机")};
}

void AccountSecurityViewController::viewDidLayoutSubviews() {
    BasicViewController::viewDidLayoutSubviews();
    if (tableView)
        tableView->setGeometry(rect());
}

void AccountSecurityViewController::viewWillAppear(bool animated) {
    BasicViewController::viewWillAppear(animated);
    // Reloads with the states kept from the last appearance; the lookups below reload again when
    // their answers arrive.
    tableView->reloadData();
    readGestureState();
    requestTradePasswordState();
}

void AccountSecurityViewController::readGestureState() {
    Services::secureStore().read(StoreKeys::kGesturePwd, this, [this](const SecureStore::ReadResult& result) {
        switch (result.status) {
        case SecureStore::Status::Ok:
            // An empty stored value counts as off, the same as a missing key.
            m_gestureState = result.value.isEmpty() ? GestureState::Off : GestureState::On;
            break;
        case SecureStore::Status::NotFound:
            m_gestureState = GestureState::Off;
            break;
        case SecureStore::Status::Error:
            // Unreadable is not the same as "no lock": show no state rather than
            // a wrong one.
            m_gestureState = GestureState::Unknown;
            break;
        }
        tableView->reloadData();
    });
}

void AccountSecurityViewController::requestTradePasswordState() {
    Request::IsTradePasswordInfoWithCustomerID(
        DataModel::shareDataSource()->CustomerID,
        // A refusal is still told after the customer has left the list; the state itself has nobody to show it to.
        AnswerHandler(this).latestOnly(m_stateRequests).speaksAfterClose().onSuccess([this](const QJsonObject& answer) {
            // A record without the value (or no record at all) leaves the state unknown, never "off".
            const QJsonValue value = Answer::firstRecord(answer).value(QStringLiteral("IsTradePassword"));
            if (value.isUndefined() || value.isNull())
                IsTradePassword.reset();
            else
                IsTradePassword = value;
            // Reloads in both cases, so the trade password row is redrawn from the new value or
            // its absence.
            tableView->reloadData();
        }));
}

bool AccountSecurityViewController::tradePasswordIsOn() const {
    // An absent value reads as off here even though the cell shows no state for it; only a value
    // reading as 1 is on.
    return IsTradePassword && Answer::integer(*IsTradePassword) == 1;
}

int AccountSecurityViewController::numberOfRowsInSection(TableView* tableView, int section) {
    Q_UNUSED(tableView)
    Q_UNUSED(section)
    return int(DataSource.size());
}

TableViewCell* AccountSecurityViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    auto* cell = qobject_cast<AccountSecurityViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(AccountSecurityViewCell::kReuseIdentifier));
    if (!cell)
        cell = AccountSecurityViewCell::init();
    // A cell lacking either label is returned as it is, with no text set.
    if (!cell->Lab_1 || !cell->Lab_2)
        return cell;

    cell->Lab_1->setText(DataSource.value(indexPath.row));
    switch (indexPath.row) {
    case TradePasswordRow:
        // No state text until an answer has set IsTradePassword.
        if (IsTradePassword)
            showState(cell->Lab_2, tradePasswordIsOn());
        break;
    case GestureRow:
        if (m_gestureState != GestureState::Unknown)
            showState(cell->Lab_2, m_gestureState == GestureState::On);
        break;
    case MobileRow: {
        const std::optional<QString>& mobile = DataModel::shareDataSource()->UserMobile;
        // An absent or empty number leaves the row with only its title.
        if (mobile && !mobile->isEmpty())
            cell->Lab_2->setText(maskedMobile(*mobile));
        break;
    }
    default:
        break;
    }
    return cell;
}

QString AccountSecurityViewController::maskedMobile(const QString& mobile) {
    // A number shorter than seven characters keeps what it has of the first three
    // and still hides the rest.
    return mobile.left(3) + QStringLiteral("****") + mobile.mid(7);
}

void AccountSecurityViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    switch (indexPath.row) {
    case LoginPasswordRow:
        pushFromTap(new ChangePasswordViewController);
        break;
    case TradePasswordRow: {
        auto* screen = new NewTradePasswordSetViewController;
        // The next screen learns whether a trade password is set; while the state is unknown it
        // gets false.
        screen->IsTradePassword = tradePasswordIsOn();
        pushFromTap(screen);
        break;
    }
    case GestureRow:
        pushFromTap(new GesturePwdViewController);
        break;
    // The mobile row falls here and opens nothing.
    default:
        break;
    }
}
