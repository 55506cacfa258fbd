#pragma once

#include <QObject>

class Clock;

// A repeating timer whose ticks fall due on a Clock instead of a QTimer, so a test moves past them with its manual
// clock. Like a QTimer: timeout() every interval while active; start() while active starts the interval anew.
class ClockTimer : public QObject {
    Q_OBJECT
public:
    // clock: not owned, it must outlive the timer; nullptr runs on the toolkit's clock (ToolkitClock).
    explicit ClockTimer(QObject* parent = nullptr, Clock* clock = nullptr);

    void setInterval(int ms);
    int interval() const { return m_intervalMs; }
    void start();
    void start(int ms);
    void stop();
    bool isActive() const { return m_active; }

Q_SIGNALS:
    void timeout();

private:
    void scheduleNext();

    Clock* m_clock = nullptr;
    int m_intervalMs = 0;
    bool m_active = false;
    // Ticks scheduled before the last start or stop carry an older generation and are dropped.
    quint64 m_generation = 0;
};
