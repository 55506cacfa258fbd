/*
 * Measures event-loop stalls as the gaps between ticks of a precise QTimer. Each timeout folds the
 * gap just ended into the wall-time and CPU-time maxima, then snapshots the clocks to start the
 * next gap. Time spent in NotTheClients scopes accumulates in thread-local totals. It is taken out
 * of a gap by subtracting the totals as they stood at the last tick.
 */
#include "support/StallWatchdog.h"

#include <algorithm>
#include <ctime>

namespace {
qint64 threadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // Combines seconds and nanoseconds into one nanosecond count, e.g. 2 s and 500 ns give
    // 2000000500.
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The time NotTheClients sections took on this thread so far.
thread_local qint64 t_setAsideNs = 0;
thread_local qint64 t_setAsideCpuNs = 0;
} // namespace

StallWatchdog::NotTheClients::NotTheClients() : m_cpuAtStartNs(threadCpuNs()) {
    m_clock.start();
}

StallWatchdog::NotTheClients::~NotTheClients() {
    t_setAsideNs += m_clock.nsecsElapsed();
    t_setAsideCpuNs += threadCpuNs() - m_cpuAtStartNs;
}

StallWatchdog::StallWatchdog(int tickMs) : m_tickMs(tickMs) {
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_longest = std::max(m_longest, standingMs());
        m_longestCpuNs = std::max(m_longestCpuNs, standingCpuNs());
        startStanding();
    });
    m_clock.start();
    m_timer.start(m_tickMs);
    restart();
}

qint64 StallWatchdog::standingMs() const {
    // Example with a 10 ms tick: 25 ms elapsed since the last tick with 5 ms set aside gives (25 -
    // 5) - 10 = 10 ms; a tick that arrives on time gives about zero, possibly a small negative
    // number.
    return (m_clock.nsecsElapsed() - (t_setAsideNs - m_setAsideAtTickNs)) / 1000000 - m_tickMs;
}

qint64 StallWatchdog::standingCpuNs() const {
    return threadCpuNs() - m_cpuAtTickNs - (t_setAsideCpuNs - m_setAsideCpuAtTickNs);
}

void StallWatchdog::startStanding() {
    m_clock.restart();
    m_cpuAtTickNs = threadCpuNs();
    m_setAsideAtTickNs = t_setAsideNs;
    m_setAsideCpuAtTickNs = t_setAsideCpuNs;
}

qint64 StallWatchdog::longestMs() const {
    return std::max<qint64>({m_longest, standingMs(), 0});
}

qint64 StallWatchdog::longestCpuMs() const {
    return std::max(m_longestCpuNs, standingCpuNs()) / 1000000;
}

void StallWatchdog::restart() {
    m_longest = 0;
    m_longestCpuNs = 0;
    startStanding();
}
