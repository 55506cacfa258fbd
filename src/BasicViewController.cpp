#include "BasicViewController.h"

#include "DataModel/DataModel.h"
#include "Platform/IconBadge.h"
#include "Platform/Services.h"
#include "Request/Answer.h"
#include "Request/Request.h"
#include "Tools/Nib.h"
#include "Tools/Theme.h"
#include "Tools/tooles.h"
#include "Ui/NavigationController.h"
#include "Ui/TableView.h"
#include "Ui/Window.h"
#include "Views/NoDataView.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>
#include <limits>

namespace {
constexpr int kBackTag = 999;
constexpr int kNoDataHeight = 120;
// The empty-result view sits this far above the middle of the screen.
constexpr int kNoDataRaise = 40;
// A press that moves further than this before release is a drag, not a tap.
constexpr int kTapSlop = 10;
} // namespace

BasicViewController::BasicViewController(QWidget* parent) : ViewController(parent) {}

BasicViewController::~BasicViewController() {
    if (qApp)
        qApp->removeEventFilter(this);
}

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

    // Every press in the screen passes through this filter first and goes on to its target untouched.
    qApp->installEventFilter(this);
}

void BasicViewController::placeNoDataView() {
    const QRect frame(0, height() / 2 - kNoDataRaise - kNoDataHeight / 2, width(), kNoDataHeight);
    noDataView->setGeometry(frame);
    m_noDataAutoFrame = frame;
}

void BasicViewController::showNoDataView(bool shown, const QString& title, int imageStyle) {
    if (!noDataView)
        return;
    if (shown) {
        noDataView->SetTitle(title, imageStyle);
        // Above the list it stands for, which the screen made after it.
        noDataView->raise();
    }
    noDataView->setVisible(shown);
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
    Request::GetMessageUnreadCountWithCustomerID(
        DataModel::shareDataSource()->CustomerID,
        RequestCompletion(this, [block](const QJsonObject* answer, const RequestError* error) {
            // The request client has shown its network alert; the badge keeps its value.
            if (error)
                return;
            QJsonValue countValue(QJsonValue::Undefined);
            if (answer && Answer::hasFirstRecord(*answer))
                countValue = Answer::firstRecord(*answer).value(QStringLiteral("MessageCount"));
            const qint64 count = Answer::integer(countValue);
            if (answer && Answer::isSuccess(*answer)) {
                const qint64 clamped =
                    std::clamp<qint64>(count, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
                Services::iconBadge().setBadgeNumber(static_cast<int>(clamped));
            }
            if (block)
                block(count, countValue);
        }));
}

bool BasicViewController::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == this && type == QEvent::Resize && noDataView && noDataView->geometry() == m_noDataAutoFrame) {
        // Keep the empty-result view in its place as the screen takes its final size, unless the screen moved it.
        placeNoDataView();
        return false;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !isViewLoaded() || (widget != this && !isAncestorOf(widget)))
        return false;
    // Only the innermost screen handles a tap; screens inside screens see the same event.
    for (QWidget* p = widget; p && p != this; p = p->parentWidget()) {
        if (qobject_cast<BasicViewController*>(p))
            return false;
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseButtonPress) {
        m_tapStart = mouse->globalPosition().toPoint();
        m_tapPending = true;
        return false;
    }
    if (m_tapPending && (mouse->globalPosition().toPoint() - m_tapStart).manhattanLength() <= kTapSlop) {
        // The tapped widget may just have taken the focus itself (a field): it keeps it.
        QWidget* focused = QApplication::focusWidget();
        if (focused && focused != widget && !focused->isAncestorOf(widget))
            BasicViewtapViewTapped();
    }
    m_tapPending = false;
    return false;
}
