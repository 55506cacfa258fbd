#include "Ui/ClockTimer.h"

#include "Ui/ToolkitClock.h"

ClockTimer::ClockTimer(QObject* parent, Clock* clock) : QObject(parent), m_clock(clock) {}

void ClockTimer::setInterval(int ms) {
    m_intervalMs = qMax(0, ms);
}

void ClockTimer::start() {
    m_active = true;
    ++m_generation;
    scheduleNext();
}

void ClockTimer::start(int ms) {
    setInterval(ms);
    start();
}

void ClockTimer::stop() {
    m_active = false;
    ++m_generation;
}

void ClockTimer::scheduleNext() {
    Clock& clock = m_clock ? *m_clock : ToolkitClock::clock();
    const quint64 generation = m_generation;
    clock.singleShot(m_intervalMs, this, [this, generation] {
        if (!m_active || generation != m_generation)
            return;
        // The next tick is on its way before this one is handled, which may stop or restart the timer.
        scheduleNext();
        Q_EMIT timeout();
    });
}
