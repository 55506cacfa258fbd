/*
 * Runs a piece of work once, at a widget's first paint, through a one-shot event filter object
 * that the widget owns. With before, the work runs inside the filter call for that paint; with
 * after, it is queued on the widget for a later turn of the event loop.
 */
#include "Ui/FirstPaint.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget* widget, std::function<void()> work, bool after)
        : QObject(widget), m_work(std::move(work)), m_after(after) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != parent() || event->type() != QEvent::Paint || !m_work)
            return false;
        // The work is moved out and the filter removed before it runs, so a paint the work itself
        // triggers cannot run it a second time; deleteLater keeps this object alive until the call
        // returns.
        std::function<void()> work = std::move(m_work);
        m_work = nullptr;
        watched->removeEventFilter(this);
        deleteLater();
        if (m_after)
            QMetaObject::invokeMethod(watched, std::move(work), Qt::QueuedConnection);
        else
            work();
        return false;
    }

private:
    std::function<void()> m_work;
    bool m_after;
};
} // namespace

namespace FirstPaint {
void before(QWidget* widget, std::function<void()> work) {
    if (widget && work)
        new FirstPaintWatch(widget, std::move(work), false);
}

void after(QWidget* widget, std::function<void()> work) {
    if (widget && work)
        new FirstPaintWatch(widget, std::move(work), true);
}
} // namespace FirstPaint
