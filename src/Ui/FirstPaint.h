#pragma once

#include <functional>

class QWidget;

// Work tied to a widget's first paint: what a screen needs only once it is drawn is not done for a screen that is
// replaced before it is ever drawn, and what it does not need to be seen waits until it has been seen. The work is
// dropped when the widget goes first.
namespace FirstPaint {
// Just before the widget's first paint, inside it: what the work sets is drawn by that very paint.
void before(QWidget* widget, std::function<void()> work);
// Once the widget's first paint has ended and the window has been drawn: on the next turn of the event loop.
void after(QWidget* widget, std::function<void()> work);
} // namespace FirstPaint
