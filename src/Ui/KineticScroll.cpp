#include "Ui/KineticScroll.h"

#include "Ui/Animator.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QPainter>
#include <QScrollBar>
#include <QScroller>
#include <QScrollerProperties>
#include <QTimer>
#include <QVariantAnimation>

namespace {
// The indicator: thin, inset from the right edge, never shorter than a thumb's width; it stays a moment after the
// content rests, then fades.
constexpr int kIndicatorWidth = 3;
constexpr int kIndicatorInset = 3;
constexpr int kIndicatorMinLength = 36;
constexpr int kIndicatorHoldMs = 500;
constexpr int kIndicatorFadeMs = 300;

QScrollerProperties phoneScrolling(KineticScroll::Bounce bounce) {
    QScrollerProperties properties;
    properties.setScrollMetric(QScrollerProperties::MousePressEventDelay, 0.15);
    properties.setScrollMetric(QScrollerProperties::DragStartDistance, KineticScroll::kDragStartDistance);
    // The scroller feeds its overshoot back into each step, so a factor f moves the content f / (1 - f) as far
    // as the finger: a third gives half.
    properties.setScrollMetric(QScrollerProperties::OvershootDragResistanceFactor, 1.0 / 3.0);
    properties.setScrollMetric(QScrollerProperties::OvershootDragDistanceFactor, 0.5);
    properties.setScrollMetric(QScrollerProperties::OvershootScrollDistanceFactor, 0.1);
    properties.setScrollMetric(QScrollerProperties::OvershootScrollTime, 0.4);
    // A flick flies at most about two seconds.
    properties.setScrollMetric(QScrollerProperties::MaximumVelocity, 1.0);
    properties.setScrollMetric(QScrollerProperties::DecelerationFactor, 0.5);
    if (bounce == KineticScroll::Bounce::Never) {
        // The scroller refuses a drag towards a side it cannot scroll to unless it may overshoot there: it may, on
        // both axes, by nothing.
        properties.setScrollMetric(QScrollerProperties::OvershootDragDistanceFactor, 0.0);
        properties.setScrollMetric(QScrollerProperties::OvershootScrollDistanceFactor, 0.0);
        properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                                   QVariant::fromValue(QScrollerProperties::OvershootAlwaysOn));
        properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                                   QVariant::fromValue(QScrollerProperties::OvershootAlwaysOn));
        return properties;
    }
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                               QVariant::fromValue(bounce == KineticScroll::Bounce::Always
                                                       ? QScrollerProperties::OvershootAlwaysOn
                                                       : QScrollerProperties::OvershootWhenScrollable));
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    return properties;
}
// QScroller::grabGesture registers a gesture recognizer of its own for each widget, and Qt never deletes a recognizer
// that is unregistered (as a scroller's is when its widget goes): every scrolling view that was opened and closed
// would leave one behind. One registration, held by an object of the application, serves every widget: the
// recognizer makes a gesture for each widget, and that gesture drives the widget's own scroller.
// The holder goes while the application object still has all it had: its scroller unregisters the recognizer from
// the application's gesture manager.
QObject* g_dragGestureHolder = nullptr;
Qt::GestureType g_dragGesture = Qt::CustomGesture;

void endDragGesture() {
    delete g_dragGestureHolder;
    g_dragGestureHolder = nullptr;
}

Qt::GestureType sharedDragGesture() {
    if (!g_dragGestureHolder) {
        g_dragGestureHolder = new QObject;
        g_dragGestureHolder->setObjectName(QStringLiteral("kineticScrollGesture"));
        g_dragGesture = QScroller::grabGesture(g_dragGestureHolder, QScroller::LeftMouseButtonGesture);
        qAddPostRoutine(endDragGesture);
    }
    return g_dragGesture;
}
} // namespace

// A rounded dark bar at a given opacity, drawn over the content; it takes no clicks.
class KineticScroll::Indicator : public QWidget {
public:
    explicit Indicator(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("scrollIndicator"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        resize(kIndicatorWidth, kIndicatorMinLength);
        hide();
    }
    void setOpacity(qreal opacity) {
        m_opacity = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, qRound(255 * 0.4 * m_opacity)));
        const qreal radius = width() / 2.0;
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }

private:
    qreal m_opacity = 1.0;
};

KineticScroll::KineticScroll(QWidget* viewport, Bounce bounce) : QObject(viewport), m_viewport(viewport) {
    setObjectName(QStringLiteral("kineticScroll"));
    // Inside the viewport: a sibling lying over it would make every scroll step paint the whole view.
    m_indicator = new Indicator(viewport);
    grabDrags(viewport);
    m_scroller = QScroller::scroller(viewport);
    m_scroller->setScrollerProperties(phoneScrolling(bounce));
    connect(m_scroller, &QScroller::stateChanged, this, [this](QScroller::State state) { stateChanged(int(state)); });
}

KineticScroll::~KineticScroll() {
    if (m_motionCounted)
        Animator::motionEnded();
    delete m_fade.data();
}

KineticScroll* KineticScroll::install(QAbstractScrollArea* area) {
    if (KineticScroll* installed = of(area))
        return installed;
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A list moves by pixels under the finger, not from row to row.
    if (auto* items = qobject_cast<QAbstractItemView*>(area)) {
        items->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        items->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    }
    auto* scroll = new KineticScroll(area->viewport(), Bounce::WhenScrollable);
    QScrollBar* bar = area->verticalScrollBar();
    auto follow = [scroll, bar] { scroll->setPosition(bar->value(), bar->minimum(), bar->maximum()); };
    connect(bar, &QScrollBar::rangeChanged, scroll, follow);
    // Content that grows while it moves (a long text still being laid out): the flick goes on into what came.
    connect(bar, &QScrollBar::rangeChanged, scroll, [scroll] {
        if (scroll->scroller()->state() != QScroller::Inactive)
            scroll->scroller()->resendPrepareEvent();
    });
    connect(bar, &QScrollBar::valueChanged, scroll, [scroll, follow] {
        follow();
        scroll->flashIndicator();
    });
    follow();
    return scroll;
}

void KineticScroll::grabDrags(QWidget* widget) {
    // The gesture finds the widget's scroller when it is made: the scroller comes first.
    QScroller::scroller(widget);
    widget->grabGesture(sharedDragGesture());
}

KineticScroll* KineticScroll::of(const QAbstractScrollArea* area) {
    return area ? area->viewport()->findChild<KineticScroll*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QScroller* KineticScroll::scroller() const {
    return m_scroller;
}

QWidget* KineticScroll::indicator() const {
    return m_indicator;
}

bool KineticScroll::isScrolling() const {
    return m_scroller && (m_scroller->state() == QScroller::Dragging || m_scroller->state() == QScroller::Scrolling);
}

void KineticScroll::stateChanged(int state) {
    const bool moving = state == QScroller::Scrolling;
    if (moving == m_motionCounted)
        return;
    m_motionCounted = moving;
    if (moving)
        Animator::motionStarted();
    else
        Animator::motionEnded();
}

void KineticScroll::setPosition(int offset, int minOffset, int maxOffset) {
    m_offset = offset;
    m_minOffset = minOffset;
    m_maxOffset = maxOffset;
    if (m_indicator->isVisible())
        layoutIndicator();
}

void KineticScroll::flashIndicator() {
    if (m_maxOffset <= m_minOffset) {
        m_indicator->hide();
        return;
    }
    delete m_fade.data();
    m_indicator->setOpacity(1.0);
    layoutIndicator();
    m_indicator->show();
    m_indicator->raise();
    const int serial = ++m_serial;
    QTimer::singleShot(kIndicatorHoldMs, this, [this, serial] {
        if (serial != m_serial)
            return;
        // Still under the finger or still flying: look again later.
        if (isScrolling()) {
            flashIndicator();
            return;
        }
        auto* fade = new QVariantAnimation(this);
        fade->setStartValue(1.0);
        fade->setEndValue(0.0);
        fade->setDuration(kIndicatorFadeMs);
        connect(fade, &QVariantAnimation::valueChanged, m_indicator,
                [this](const QVariant& value) { m_indicator->setOpacity(value.toDouble()); });
        connect(fade, &QAbstractAnimation::finished, m_indicator, [this] { m_indicator->hide(); });
        m_fade = fade;
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

void KineticScroll::layoutIndicator() {
    const QRect area = m_viewport->rect().adjusted(0, kIndicatorInset, 0, -kIndicatorInset);
    const int range = m_maxOffset - m_minOffset;
    const int view = m_viewport->height();
    if (range <= 0 || area.height() <= 0)
        return;
    int length = qMax(kIndicatorMinLength, int(qint64(area.height()) * view / (range + view)));
    // Past either end the indicator shrinks, as the content is pulled away from it.
    const int past = m_offset < m_minOffset ? m_minOffset - m_offset : qMax(0, m_offset - m_maxOffset);
    length = qBound(kIndicatorWidth * 2, length - past, area.height());
    const double at = qBound(0.0, double(m_offset - m_minOffset) / range, 1.0);
    const int y = area.top() + qRound(at * (area.height() - length));
    m_indicator->setGeometry(area.right() + 1 - kIndicatorInset - kIndicatorWidth, y, kIndicatorWidth, length);
}
