#include "Ui/TapRecognizer.h"

#include "Ui/KineticScroll.h"

#include <QApplication>
#include <QList>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <utility>

namespace {
constexpr qreal kMetresPerInch = 0.0254;

// The widget, or one in a popup window that a widget of the area opened.
bool inAreaOrItsPopups(const QWidget* area, const QWidget* widget) {
    if (area->isAncestorOf(widget))
        return true;
    const QWidget* popup = widget->window();
    return popup->windowType() == Qt::Popup && popup->parentWidget() && area->isAncestorOf(popup->parentWidget());
}

// The parents of a widget that leaves an event to them are given a copy at whole pixels.
bool samePlace(const QPointF& a, const QPointF& b) {
    return a.toPoint() == b.toPoint();
}
} // namespace

// Sees every event of the application: anything but a mouse button or a move goes on at once. One press is followed
// at a time, as there is one mouse (or finger).
class TapRecognizer::Filter final : public QObject {
public:
    static Filter* instance() { return s_instance; }

    static void attach(TapRecognizer* recognizer) {
        if (!s_instance) {
            s_instance = new Filter;
            qApp->installEventFilter(s_instance);
        }
        s_instance->m_recognizers.append(recognizer);
    }

    static void detach(TapRecognizer* recognizer) {
        if (!s_instance)
            return;
        s_instance->m_recognizers.removeOne(recognizer);
        if (!s_instance->m_recognizers.isEmpty())
            return;
        if (qApp)
            qApp->removeEventFilter(s_instance);
        delete std::exchange(s_instance, nullptr);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            if (watched->isWidgetType())
                follow(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
            return false;
        default:
            return false;
        }
    }

    // The press being followed: down until its release, a drag once it has moved past the start distance.
    bool down = false;
    bool drag = false;
    QPointer<QWidget> target;
    QPointF from;
    // The last release, and whether it ended a tap, for the widgets it reaches after the filter.
    QPointF releasedAt;
    bool releaseWasTap = false;

private:
    void follow(QWidget* widget, const QMouseEvent* event) {
        const QPointF at = event->globalPosition();
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (event->button() != Qt::LeftButton)
                return;
            // The same press again: a widget that leaves it to its parents, or a double click's second press
            // arriving as one. It stays the press of the widget it went to first.
            if (down && samePlace(at, from))
                return;
            down = true;
            drag = false;
            target = widget;
            from = at;
            releaseWasTap = false;
            return;
        case QEvent::MouseMove:
            if (down && !drag && (event->buttons() & Qt::LeftButton))
                drag = isPastDragStart(widget, at - from);
            return;
        case QEvent::MouseButtonRelease:
            // Seen again on its way to the parents (judged already), or a release of a press never seen.
            if (event->button() != Qt::LeftButton || !down)
                return;
            down = false;
            releasedAt = at;
            releaseWasTap = !drag && !isPastDragStart(widget, at - from);
            if (releaseWasTap)
                report(at);
            return;
        default:
            return;
        }
    }

    // Newest first, as filters of their own would be called.
    void report(const QPointF& at) {
        QList<QPointer<TapRecognizer>> recognizers;
        recognizers.reserve(m_recognizers.size());
        for (auto it = m_recognizers.crbegin(); it != m_recognizers.crend(); ++it)
            recognizers.append(*it);
        const QPointer<QWidget> tapped = target;
        for (const QPointer<TapRecognizer>& recognizer : recognizers) {
            // Nothing is told of a widget gone meanwhile.
            if (!tapped)
                return;
            if (recognizer && recognizer->contains(tapped))
                Q_EMIT recognizer->tapped(tapped, at);
        }
    }

    static inline Filter* s_instance = nullptr;
    QList<TapRecognizer*> m_recognizers;
};

TapRecognizer::TapRecognizer(QWidget* area, Scope scope) : QObject(area), m_area(area), m_scope(std::move(scope)) {
    setObjectName(QStringLiteral("tapRecognizer"));
    Filter::attach(this);
}

TapRecognizer::~TapRecognizer() {
    Filter::detach(this);
}

bool TapRecognizer::contains(const QWidget* widget) const {
    return m_scope ? m_scope(widget) : inAreaOrItsPopups(m_area, widget);
}

bool TapRecognizer::isPressed() const {
    const Filter* filter = Filter::instance();
    return filter->down && filter->target && contains(filter->target);
}

bool TapRecognizer::isTapPending() const {
    return isPressed() && !Filter::instance()->drag;
}

bool TapRecognizer::isTap(const QMouseEvent* release) const {
    const Filter* filter = Filter::instance();
    return release->button() == Qt::LeftButton && !filter->down && filter->releaseWasTap &&
           samePlace(release->globalPosition(), filter->releasedAt) && filter->target && contains(filter->target);
}

bool TapRecognizer::isPastDragStart(const QWidget* widget, const QPointF& moved) {
    // As the scroller measures it: in metres at the screen's physical resolution, across and down added up.
    const QScreen* screen = widget ? widget->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    const qreal across = qAbs(moved.x()) / screen->physicalDotsPerInchX() * kMetresPerInch;
    const qreal down = qAbs(moved.y()) / screen->physicalDotsPerInchY() * kMetresPerInch;
    return across + down > KineticScroll::kDragStartDistance;
}
