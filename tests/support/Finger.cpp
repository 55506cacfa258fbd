#include "support/Finger.h"

#include <QTest>
#include <QWidget>

#include <utility>

Finger::Finger(QWidget* surface, std::function<int()> position) : m_surface(surface), m_position(std::move(position)) {}

void Finger::press(QPoint at) {
    m_at = at;
    QTest::mousePress(m_surface, Qt::LeftButton, {}, at);
}

void Finger::moveTo(QPoint to, int steps) {
    const QPoint from = m_at;
    for (int i = 1; i <= steps; ++i) {
        m_at = from + (to - from) * i / steps;
        const int before = m_position();
        QTest::mouseMove(m_surface, m_at);
        // A step inside the start distance or at the overshoot's limit moves nothing: the wait ends anyway.
        static_cast<void>(QTest::qWaitFor([&] { return m_position() != before; }, 200));
    }
}

void Finger::release(QPoint at) {
    QTest::mouseRelease(m_surface, Qt::LeftButton, {}, at);
}
