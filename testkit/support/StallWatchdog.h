#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// Measures how long the event loop stands still: a precise timer ticks every tickMs while the loop runs, and the
// longest gap between two ticks, less the tick itself, is the longest time nothing else could run. Start it before
// the work, let the loop run, read it after.
class StallWatchdog : public QObject {
public:
    explicit StallWatchdog(int tickMs = 10);

    // The longest stand-still since the start or the last restart, the one going on now included.
    qint64 longestMs() const;
    // The most CPU time the thread spent between two ticks: the work behind the longest stand-still, without the
    // time the machine gave to other processes (a loaded machine stretches a stand-still, not this).
    qint64 longestCpuMs() const;
    // Forgets what was measured: the next stand-still is measured from now.
    void restart();

    // Work on this thread that is not the client's, such as a station in the same process building and writing its
    // answer: while one of these lives, its time counts in no stand-still.
    class NotTheClients {
    public:
        NotTheClients();
        ~NotTheClients();
        NotTheClients(const NotTheClients&) = delete;
        NotTheClients& operator=(const NotTheClients&) = delete;

    private:
        QElapsedTimer m_clock;
        qint64 m_cpuAtStartNs;
    };

private:
    // The stand-still since the last tick (less the tick and what was set aside), and its CPU time.
    qint64 standingMs() const;
    qint64 standingCpuNs() const;
    // A tick: the next stand-still is measured from now.
    void startStanding();

    const int m_tickMs;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
    qint64 m_cpuAtTickNs = 0;
    qint64 m_longestCpuNs = 0;
    // What the NotTheClients sections had taken by the last tick (wall and CPU).
    qint64 m_setAsideAtTickNs = 0;
    qint64 m_setAsideCpuAtTickNs = 0;
};
