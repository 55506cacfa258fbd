#include "support/ManualClock.h"

#include <algorithm>

ManualClock::ManualClock() : m_now(QDate(2024, 3, 1), QTime(9, 30)) {}

void ManualClock::singleShot(int ms, QObject* context, std::function<void()> block) {
    m_pending.append({m_now.addMSecs(std::max(0, ms)), m_nextOrder++, context, std::move(block)});
}

void ManualClock::setNow(const QDateTime& now) {
    for (;;) {
        auto next = std::min_element(m_pending.begin(), m_pending.end(), [](const Pending& a, const Pending& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next == m_pending.end() || next->due > now)
            break;
        const Pending due = *next;
        m_pending.erase(next);
        // Each delay runs at its own time, so one it starts falls due counted from then (a repeating tick).
        if (due.due > m_now)
            m_now = due.due;
        if (due.context && due.block)
            due.block();
    }
    m_now = now;
}
