#pragma once

#include <QPoint>
#include <QPointer>

class QScroller;
class QWidget;

// A finger on a view that scrolls: it comes down, moves in steps (each one waited for until the view's scroller has
// moved the content, as it does at the pace of the screen) and lets go a little further on, still moving.
//   Finger finger(table.viewport());
//   finger.press(QPoint(100, 300));
//   finger.moveTo(QPoint(100, 100));
//   finger.release();
//
// By default it is the mouse, and the scroller times the moves on the machine's clock: a loaded machine stretches
// the steps, and the release may be no flick. A paced finger (setPace) goes to the scroller itself with moves a
// given time apart on the scroller's input clock: it flicks alike however busy the machine, but as the view gets
// no mouse events, it presses and taps nothing under it.
class Finger {
public:
    // surface: what the finger touches (a viewport, or a widget inside the view that scrolls).
    explicit Finger(QWidget* surface);

    void setPace(int msPerStep) { m_msPerStep = msPerStep; }

    void press(QPoint at);
    void moveTo(QPoint to, int steps = 6);
    void release(QPoint at);
    void release() { release(m_at); }

private:
    // Sends the step and, while the content is being dragged, waits until the scroller has moved it.
    void step(QPoint to);

    QPointer<QWidget> m_surface;
    QPointer<QWidget> m_target; // the surface or its ancestor that the scroller moves
    QPoint m_at;
    int m_msPerStep = 0; // 0: the mouse
    qint64 m_time = 0;   // a paced finger's clock
};
