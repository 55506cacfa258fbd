#pragma once

#include <QPoint>

#include <functional>

class QWidget;

// A finger on a view that scrolls: it comes down, moves in steps (each one waited for until the content has
// followed, as the content follows at the pace of the screen) and lets go a little further on, still moving.
//   Finger finger(table.viewport(), [&table] { return table.contentOffset(); });
//   finger.press(QPoint(100, 300));
//   finger.moveTo(QPoint(100, 100));
//   finger.release();
class Finger {
public:
    // surface: what the finger touches (a viewport); position: where the content is, to see it follow.
    Finger(QWidget* surface, std::function<int()> position);

    void press(QPoint at);
    void moveTo(QPoint to, int steps = 6);
    void release(QPoint at);
    void release() { release(m_at); }

private:
    QWidget* m_surface;
    std::function<int()> m_position;
    QPoint m_at;
};
