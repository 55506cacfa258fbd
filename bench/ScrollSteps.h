#pragma once

// Scroll steps with painting, for the list benchmarks: a view's content moves a few pixels and the view paints, many
// times over, and the mean time of a step is the figure. Before anything is timed, a checking pass counts the rows
// each step painted, so that a view whose rows were never laid out (an empty repaint) cannot pass for a fast one.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>

namespace ScrollSteps {
constexpr int kStep = 7;

enum class Mode {
    Repaint,  // the whole viewport at once (QWidget::repaint), what a frame costs at worst
    EventLoop // what the event loop paints of it (the strip that came into view), as when the user scrolls
};

inline const char* name(Mode mode) {
    return mode == Mode::Repaint ? "repaint" : "event loop";
}

// A view under measure: its viewport, how far its content moves, how to move it, and the rows it has painted so far.
struct Subject {
    QWidget* viewport = nullptr;
    int span = 1;
    std::function<void(int)> scrollTo;
    std::function<qint64()> rowsPainted;
};

inline void step(const Subject& subject, Mode mode, int i) {
    subject.scrollTo((i * kStep) % std::max(1, subject.span));
    if (mode == Mode::Repaint) {
        subject.viewport->repaint();
    } else {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

inline void rewind(const Subject& subject) {
    subject.scrollTo(0);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Microseconds per step of two views, stepped in turns of a few steps each, so that a busier moment of a shared
// machine falls on both alike.
inline std::pair<double, double> stepUs(const Subject& first, const Subject& second, Mode mode, int steps,
                                        int turn = 25) {
    qint64 firstNs = 0;
    qint64 secondNs = 0;
    QElapsedTimer timer;
    for (int from = 1; from <= steps; from += turn) {
        const int to = std::min(steps, from + turn - 1);
        timer.start();
        for (int i = from; i <= to; ++i)
            step(first, mode, i);
        firstNs += timer.nsecsElapsed();
        timer.start();
        for (int i = from; i <= to; ++i)
            step(second, mode, i);
        secondNs += timer.nsecsElapsed();
    }
    rewind(first);
    rewind(second);
    return {firstNs / 1e3 / steps, secondNs / 1e3 / steps};
}

// The fewest rows a step painted (0: the view did no work) and the mean, over the given number of steps.
inline std::pair<qint64, double> checkPainting(const Subject& subject, Mode mode, int steps) {
    qint64 fewest = std::numeric_limits<qint64>::max();
    qint64 total = 0;
    for (int i = 1; i <= steps; ++i) {
        const qint64 before = subject.rowsPainted();
        step(subject, mode, i);
        const qint64 rows = subject.rowsPainted() - before;
        fewest = std::min(fewest, rows);
        total += rows;
    }
    rewind(subject);
    return {fewest, double(total) / std::max(1, steps)};
}

// Counts paint events of one kind of widget (the rows of a table) across the application; install it for a checking
// pass only, as an application-wide filter slows every event.
template <typename Row> class PaintCounter : public QObject {
public:
    qint64 painted = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && qobject_cast<Row*>(watched))
            ++painted;
        return false;
    }
};
} // namespace ScrollSteps
