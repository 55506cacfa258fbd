#pragma once

// How long the GUI thread's event loop stands still while some work runs: a precise timer ticks every few
// milliseconds, and the longest gap between two ticks, less the tick itself, is the longest time the window could
// neither draw nor answer. And when the window first draws what was opened: the first paint inside it. Header-only,
// so that the floor programs, which link nothing of ours, measure exactly as the benchmarks do.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <utility>

class StandStill {
public:
    explicit StandStill(int tickMs = 5) : m_tickMs(tickMs) {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(tickMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }

    void start() {
        m_longestMs = 0;
        m_clock.start();
        m_lastNs = 0;
        m_timer.start();
    }
    // The longest stand-still since start(), the one going on now included, in milliseconds.
    double stop() {
        tick();
        m_timer.stop();
        return m_longestMs;
    }

private:
    void tick() {
        const qint64 now = m_clock.nsecsElapsed();
        m_longestMs = std::max(m_longestMs, double(now - m_lastNs) / 1e6 - m_tickMs);
        m_lastNs = now;
    }

    const int m_tickMs;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastNs = 0;
    double m_longestMs = 0;
};

// Notes the time of the first paint of a widget that counts (one inside what was opened: the pushed screen, the web
// view) from its making on (see monotonicNs in ProcessFigures.h for the clock).
class FirstPaintAfter : public QObject {
public:
    FirstPaintAfter(qint64 (*clock)(), std::function<bool(const QWidget*)> counts)
        : m_clock(clock), m_counts(std::move(counts)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~FirstPaintAfter() override { QCoreApplication::instance()->removeEventFilter(this); }
    // The clock's time of the first paint, or 0 before one.
    qint64 paintedAt() const { return m_paintedAt; }

    // A widget inside one of the given class (by name: the floors link nothing of ours).
    static std::function<bool(const QWidget*)> inside(const char* className) {
        return [className](const QWidget* widget) {
            for (; widget; widget = widget->parentWidget()) {
                if (widget->inherits(className))
                    return true;
            }
            return false;
        };
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && m_paintedAt == 0 && watched->isWidgetType() &&
            m_counts(static_cast<QWidget*>(watched)))
            m_paintedAt = m_clock();
        return false;
    }

private:
    qint64 (*m_clock)();
    std::function<bool(const QWidget*)> m_counts;
    qint64 m_paintedAt = 0;
};
