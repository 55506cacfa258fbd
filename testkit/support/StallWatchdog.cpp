#include "support/StallWatchdog.h"

#include <algorithm>

StallWatchdog::StallWatchdog(int tickMs) : m_tickMs(tickMs) {
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this,
            [this] { m_longest = std::max(m_longest, m_clock.restart() - m_tickMs); });
    m_clock.start();
    m_timer.start(m_tickMs);
}

qint64 StallWatchdog::longestMs() const {
    return std::max<qint64>({m_longest, m_clock.elapsed() - m_tickMs, 0});
}

void StallWatchdog::restart() {
    m_longest = 0;
    m_clock.restart();
}
