#include "support/Finger.h"

#include <QEvent>
#include <QPointer>
#include <QScroller>
#include <QTest>
#include <QWidget>

namespace {
// Counts the scroll events the scroller sends its target: one for each frame in which it moved the content.
class ScrollCounter final : public QObject {
public:
    explicit ScrollCounter(QWidget* target) : QObject(target) { target->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Scroll)
            ++count;
        return false;
    }
};

QWidget* scrolledBy(QWidget* surface) {
    for (QWidget* widget = surface; widget; widget = widget->parentWidget()) {
        if (QScroller::hasScroller(widget))
            return widget;
    }
    return nullptr;
}
} // namespace

Finger::Finger(QWidget* surface) : m_surface(surface) {}

void Finger::press(QPoint at) {
    m_at = at;
    // The view may have made its scroller since the finger was made.
    m_target = scrolledBy(m_surface);
    if (m_msPerStep > 0 && m_target) {
        m_time += 1000;
        QScroller::scroller(m_target)->handleInput(QScroller::InputPress, m_target->mapFrom(m_surface, at), m_time);
        return;
    }
    QTest::mousePress(m_surface, Qt::LeftButton, {}, at);
}

void Finger::moveTo(QPoint to, int steps) {
    const QPoint from = m_at;
    for (int i = 1; i <= steps; ++i)
        step(from + (to - from) * i / steps);
}

void Finger::step(QPoint to) {
    m_at = to;
    if (!m_target) {
        QTest::mouseMove(m_surface, to);
        return;
    }
    QScroller* scroller = QScroller::scroller(m_target);
    const QPointer<ScrollCounter> counter = new ScrollCounter(m_target);
    if (m_msPerStep > 0)
        scroller->handleInput(QScroller::InputMove, m_target->mapFrom(m_surface, to), m_time += m_msPerStep);
    else
        QTest::mouseMove(m_surface, to);
    // A step inside the start distance drags nothing, so nothing is waited for; a drag moves the content on the
    // scroller's next frame (at the overshoot's limit too, where it stays put).
    if (scroller->state() == QScroller::Dragging)
        static_cast<void>(QTest::qWaitFor([&counter] { return !counter || counter->count > 0; }));
    delete counter;
}

void Finger::release(QPoint at) {
    if (m_msPerStep > 0 && m_target) {
        m_at = at;
        QScroller::scroller(m_target)->handleInput(QScroller::InputRelease, m_target->mapFrom(m_surface, at),
                                                   m_time += m_msPerStep);
        return;
    }
    QTest::mouseRelease(m_surface, Qt::LeftButton, {}, at);
}
