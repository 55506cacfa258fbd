#include "BasicViewController.h"

#include "DataModel/DataModel.h"
#include "Platform/IconBadge.h"
#include "Platform/Services.h"
#include "Request/Answer.h"
#include "Request/Request.h"
#include "Tools/Nib.h"
#include "Tools/NoDataView.h"
#include "Tools/Theme.h"
#include "Tools/tooles.h"
#include "Ui/NavigationController.h"
#include "Ui/TableView.h"
#include "Ui/TapRecognizer.h"
#include "Ui/Window.h"

#include <QApplication>
#include <QLabel>
#include <QRegion>

#include <algorithm>
#include <limits>

namespace {
constexpr int kBackTag = 999;
constexpr int kNoDataHeight = 120;
// The empty-result view sits this far above the middle of the screen.
constexpr int kNoDataRaise = 40;
} // namespace

BasicViewController::BasicViewController(QWidget* parent) : ViewController(parent) {}

BasicViewController::~BasicViewController() = default;

void BasicViewController::viewDidLoad() {
    ViewController::viewDidLoad();

    if (NavigationController* navigation = navigationController()) {
        navigation->setBarTintColor(Theme::brandBlue());
        navigation->setTintColor(Qt::white);
    }

    NavTitle = Theme::label(this, QStringLiteral("NavTitle"), QString(), Theme::kTitleSize, Qt::white);
    NavTitle->setGeometry(0, 0, 100, 44);
    NavTitle->setAlignment(Qt::AlignCenter);
    NavTitle->setAttribute(Qt::WA_TranslucentBackground);
    // The navigation bar takes the label over; until then it must not show on the screen itself.
    NavTitle->hide();
    navigationItem().titleView = NavTitle;

    Theme::setBackground(this, Theme::screenBackground());

    noDataView = new NoDataView(this);
    noDataView->hide();
    placeNoDataView();

    // A tap anywhere in the screen puts the keyboard away.
    auto* taps = new TapRecognizer(this, [this](const QWidget* widget) { return isOwnWidget(widget); });
    connect(taps, &TapRecognizer::tapped, this, &BasicViewController::tappedOn);
}

void BasicViewController::placeNoDataView() {
    const QRect frame(0, height() / 2 - kNoDataRaise - kNoDataHeight / 2, width(), kNoDataHeight);
    noDataView->setGeometry(frame);
    m_noDataAutoFrame = frame;
}

void BasicViewController::showNoDataView(bool shown, const QString& title, int imageStyle) {
    if (!noDataView)
        return;
    if (shown)
        noDataView->SetTitle(title, imageStyle);
    noDataView->setVisible(shown);
    if (shown)
        stackNoDataView();
}

// Right above the list it lies on, so that it shows over a list as opaque as the screen, and whatever lies above
// that list (a menu) stays above it; the list's rows are cut out of it (maskNoDataView).
void BasicViewController::stackNoDataView() {
    TableView* list = nullptr;
    for (TableView* table : findChildren<TableView*>(Qt::FindDirectChildrenOnly)) {
        if (!table->isHidden() && table->geometry().intersects(noDataView->geometry())) {
            list = table;
            break;
        }
    }
    if (m_noDataList != list) {
        if (m_noDataList)
            disconnect(m_noDataList, &TableView::contentLaidOut, this, &BasicViewController::maskNoDataView);
        m_noDataList = list;
        if (list)
            connect(list, &TableView::contentLaidOut, this, &BasicViewController::maskNoDataView);
    }
    if (list) {
        noDataView->stackUnder(list);
        list->stackUnder(noDataView);
    } else {
        noDataView->raise();
    }
    maskNoDataView();
}

// The rows that a later page brought (and the list's other content) show where they lie; the empty view draws only
// around them. Followed at every layout of the list: a scroll step, a reload, a resize.
void BasicViewController::maskNoDataView() {
    if (!noDataView || noDataView->isHidden())
        return;
    QRegion uncovered(noDataView->rect());
    if (m_noDataList && !m_noDataList->isHidden()) {
        const QPoint origin = m_noDataList->viewport()->mapTo(this, QPoint()) - noDataView->pos();
        uncovered -= m_noDataList->contentRegion().translated(origin);
    }
    noDataView->setUncoveredRegion(uncovered);
}

TableView* BasicViewController::loadTableFromNib(const QString& nibName) {
    auto* table = loadObjectFromNib<TableView>(nibName, this);
    if (!table)
        table = new TableView(this);
    table->setObjectName(QStringLiteral("tableView"));
    tooles::SetTableHiddenMoreLine(table);
    if (noDataView)
        noDataView->raise();
    return table;
}

bool BasicViewController::isShortScreen() const {
    const auto* own = qobject_cast<const Window*>(window());
    const Window* window = own ? own : Window::keyWindow();
    return window && window->isShortScreen();
}

void BasicViewController::BasicViewtapViewTapped() {
    QWidget* focused = QApplication::focusWidget();
    if (!focused)
        return;
    const Window* window = Window::keyWindow();
    if (!window || window->isAncestorOf(focused))
        focused->clearFocus();
}

void BasicViewController::BackBtnAction(int senderTag) {
    if (senderTag != kBackTag)
        return;
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void BasicViewController::UpLoadBadgeNumberAndBlock(BadgeBlock block) {
    const std::optional<QString> customerID = DataModel::shareDataSource()->CustomerID;
    Request::GetMessageUnreadCountWithCustomerID(
        customerID, RequestCompletion(this, [block, customerID](const QJsonObject* answer, const RequestError* error) {
            // The request client has shown its network alert; the badge keeps its value.
            if (error)
                return;
            QJsonValue countValue(QJsonValue::Undefined);
            if (answer && Answer::hasFirstRecord(*answer))
                countValue = Answer::firstRecord(*answer).value(QStringLiteral("MessageCount"));
            const qint64 count = Answer::integer(countValue);
            // A count that comes after its customer logged out is not put back on the badge that logout cleared.
            const DataModel* model = DataModel::shareDataSource();
            const bool sameLogin = model->UserIsLogin && model->CustomerID == customerID;
            if (answer && Answer::isSuccess(*answer) && sameLogin) {
                const qint64 clamped =
                    std::clamp<qint64>(count, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
                Services::iconBadge().setBadgeNumber(static_cast<int>(clamped));
            }
            if (block)
                block(count, countValue);
        }));
}

bool BasicViewController::event(QEvent* event) {
    if (event->type() == QEvent::Resize && noDataView && noDataView->geometry() == m_noDataAutoFrame) {
        // Keep the empty-result view in its place as the screen takes its final size, unless the screen moved it.
        placeNoDataView();
        maskNoDataView();
    }
    return ViewController::event(event);
}

bool BasicViewController::isOwnWidget(const QWidget* widget) const {
    // The innermost screen up to the widget's window: a window parented to a screen (a popup) is not part of it.
    for (const QWidget* p = widget; p; p = p->parentWidget()) {
        if (qobject_cast<const BasicViewController*>(p))
            return p == this;
        if (p->isWindow())
            break;
    }
    return false;
}

void BasicViewController::tappedOn(QWidget* target) {
    // The tapped widget may just have taken the focus itself (a field): it keeps it.
    QWidget* focused = QApplication::focusWidget();
    if (focused && focused != target && !focused->isAncestorOf(target))
        BasicViewtapViewTapped();
}
