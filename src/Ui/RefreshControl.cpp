/*
 * Keeps a label inside a table's viewport and switches its text among three states. The table
 * drives Idle and Pulling through setPulledFully. beginRefreshing and endRefreshing enter and
 * leave Refreshing, tell the table through refreshControlChanged and then emit. The label is
 * refitted to the control on every state change and resize.
 */
#include "Ui/RefreshControl.h"

#include "Ui/TableView.h"

#include <QLabel>
#include <QPointer>

RefreshControl::RefreshControl(TableView* tableView, Kind kind, std::function<void()> callback)
    : QWidget(tableView->viewport()), m_tableView(tableView), m_kind(kind), m_callback(std::move(callback)) {
    setObjectName(kind == Kind::Header ? QStringLiteral("refreshHeader") : QStringLiteral("refreshFooter"));
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("refreshLabel"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setTextFormat(Qt::PlainText);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, QColor(90, 90, 90));
    m_label->setPalette(palette);
    QFont font = m_label->font();
    font.setPixelSize(13);
    m_label->setFont(font);
    setState(State::Idle);
}

RefreshControl::~RefreshControl() = default;

QString RefreshControl::text() const {
    return m_label->text();
}

// The text depends on both kind and state.
void RefreshControl::setState(State state) {
    m_state = state;
    const bool header = m_kind == Kind::Header;
    switch (state) {
    case State::Idle:
        m_label->setText(header ? QStringLiteral("下拉可以刷新") : QStringLiteral("上拉可以加载更多数据"));
        break;
    case State::Pulling:
        m_label->setText(header ? QStringLiteral("松开立即刷新") : QStringLiteral("松开立即加载更多数据"));
        break;
    case State::Refreshing:
        m_label->setText(header ? QStringLiteral("正在刷新数据...") : QStringLiteral("正在加载数据..."));
        break;
    }
    m_label->setGeometry(rect());
    update();
}

void RefreshControl::setPulledFully(bool fully) {
    // While refreshing, pulls are ignored so the refreshing text stays.
    if (m_state == State::Refreshing)
        return;
    setState(fully ? State::Pulling : State::Idle);
}

void RefreshControl::beginRefreshing() {
    // A hidden control never starts, and a refreshing one never starts twice.
    if (m_state == State::Refreshing || isHidden())
        return;
    setState(State::Refreshing);
    m_tableView->refreshControlChanged(this);
    // A slot on refreshingStarted may delete the control. The QPointer then reads null, and
    // m_callback, a member, is not touched.
    QPointer<RefreshControl> guard(this);
    Q_EMIT refreshingStarted();
    if (guard && m_callback)
        m_callback();
}

void RefreshControl::endRefreshing() {
    // Only a refreshing control ends, so an extra call emits nothing.
    if (m_state != State::Refreshing)
        return;
    setState(State::Idle);
    m_tableView->refreshControlChanged(this);
    Q_EMIT refreshingEnded();
}

void RefreshControl::remove() {
    if (m_kind == Kind::Header)
        m_tableView->removeHeader();
    else
        m_tableView->removeFooter();
}

void RefreshControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_label->setGeometry(rect());
}
