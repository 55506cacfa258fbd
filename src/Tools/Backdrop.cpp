/*
 * A child widget that fills its host, paints black at a clamped opacity and eats pointer and touch
 * events. It follows the host's resizes through an event filter installed on the host. The static
 * helpers find the top-most screen and the screen's centre in a host's coordinates.
 * floatOnTopScreen combines them: it reuses or creates the backdrop held in the caller's QPointer
 * and centres the floating view above it.
 */
#include "Tools/Backdrop.h"

#include "Ui/Keyboard.h"
#include "Ui/ViewController.h"
#include "Ui/Window.h"

#include <QEvent>
#include <QPainter>

// The opacity is clamped, so 1.5 becomes 1 and -0.2 becomes 0; without a host there is no geometry
// and no resize tracking.
Backdrop::Backdrop(QWidget* host, qreal opacity) : QWidget(host), m_host(host), m_opacity(qBound(0.0, opacity, 1.0)) {
    setObjectName(QStringLiteral("backdrop"));
    setAttribute(Qt::WA_NoMousePropagation);
    if (host) {
        setGeometry(host->rect());
        host->installEventFilter(this);
    }
}

Backdrop::~Backdrop() {
    // m_host is a QPointer, so if the host has already been destroyed there is no filter left to
    // remove.
    if (m_host)
        m_host->removeEventFilter(this);
}

QWidget* Backdrop::topScreenView() {
    Window* window = Window::keyWindow();
    return window ? window->topViewController() : nullptr;
}

QPoint Backdrop::screenCentreIn(const QWidget* host, bool keyboardUp) {
    const Window* window = Window::keyWindow();
    if (!window || !host)
        return QPoint();
    // The phone's H: the short phone's 480 points, every taller screen the tall phone's 568.
    const int h = window->isShortScreen() ? Window::kShortScreenHeight : 568;
    const int w = window->screenSize().width();
    // On a short screen 320 wide the centre is (160, 240) in window coordinates, before mapping
    // into host.
    const QPoint centre(w / 2, (keyboardUp ? h - Keyboard::kHeight : h) / 2);
    return host->mapFrom(window, centre);
}

bool Backdrop::floatOnTopScreen(QWidget* view, QPointer<Backdrop>& backdrop, qreal opacity) {
    QWidget* host = topScreenView();
    if (!host || !view)
        return false;
    // Reusing the caller's backdrop keeps a single veil, and raising it before the view keeps the
    // view above it.
    if (!backdrop)
        backdrop = new Backdrop(host, opacity);
    backdrop->raise();
    backdrop->show();
    // Reparenting hides a widget in Qt, so the show() after it is needed.
    view->setParent(host);
    // A 200 by 100 view with the centre at (160, 240) gets its top-left at (60, 190).
    view->move(screenCentreIn(host) - QPoint(view->width() / 2, view->height() / 2));
    view->raise();
    view->show();
    return true;
}

bool Backdrop::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
        // Swallowed: nothing beneath may be used.
        event->accept();
        return true;
    default:
        return QWidget::event(event);
    }
}

bool Backdrop::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_host && event->type() == QEvent::Resize)
        setGeometry(m_host->rect());
    return QWidget::eventFilter(watched, event);
}

void Backdrop::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event)
    QPainter painter(this);
    QColor veil(Qt::black);
    // The clamped opacity becomes the veil's alpha, so 0.4 is black at 40 percent.
    veil.setAlphaF(float(m_opacity));
    painter.fillRect(rect(), veil);
}
