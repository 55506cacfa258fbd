#include "support/StallWatchdog.h"

#include <algorithm>
#include <ctime>

namespace {
qint64 threadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}
} // namespace

StallWatchdog::StallWatchdog(int tickMs) : m_tickMs(tickMs) {
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_longest = std::max(m_longest, m_clock.restart() - m_tickMs);
        const qint64 cpu = threadCpuNs();
        m_longestCpuNs = std::max(m_longestCpuNs, cpu - m_cpuAtTickNs);
        m_cpuAtTickNs = cpu;
    });
    m_clock.start();
    m_cpuAtTickNs = threadCpuNs();
    m_timer.start(m_tickMs);
}

qint64 StallWatchdog::longestMs() const {
    return std::max<qint64>({m_longest, m_clock.elapsed() - m_tickMs, 0});
}

qint64 StallWatchdog::longestCpuMs() const {
    return std::max(m_longestCpuNs, threadCpuNs() - m_cpuAtTickNs) / 1000000;
}

void StallWatchdog::restart() {
    m_longest = 0;
    m_longestCpuNs = 0;
    m_cpuAtTickNs = threadCpuNs();
    m_clock.restart();
}
