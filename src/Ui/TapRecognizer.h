#pragma once

#include <QObject>
#include <QPointF>

#include <functional>

class QMouseEvent;
class QWidget;

// Taps, by one rule for the whole client: the left button pressed and released without moving as far as a drag starts
// (the scroller's distance, KineticScroll::kDragStartDistance) is a tap, wherever the press went and whatever a
// scroller did with it on the way (held it back and replayed it, or took it over as a drag: a press it takes over never
// reaches a widget, or ends far away). One filter of the application, there while any recognizer lives, follows the
// presses and tells each tap, before its release reaches its widget, to the recognizers of the areas it lies in.
// A widget makes one for itself and listens to tapped, or asks as a press or a release reaches it:
//   m_taps = new TapRecognizer(this);
//   void mouseReleaseEvent(QMouseEvent* event) override { if (m_taps->isTap(event)) ... }
class TapRecognizer : public QObject {
    Q_OBJECT
public:
    // Whether a widget is part of the area.
    using Scope = std::function<bool(const QWidget* widget)>;

    // Taps on the area: on the widget, its children, and the popup windows they open (a drop-down's list); given a
    // scope, on the widgets it takes instead. A child of the area.
    explicit TapRecognizer(QWidget* area, Scope scope = {});
    ~TapRecognizer() override;

    // True while a press on the area is down: from its press to its release (a press a scroller takes over ends there).
    bool isPressed() const;
    // True while a press on the area is down and may still become a tap.
    bool isTapPending() const;
    // True when the release, on its way to a widget of the area, ends a tap on the area.
    bool isTap(const QMouseEvent* release) const;

    // True when a press that moved this far (in pixels) on the widget's screen is a drag, as the scroller measures it.
    static bool isPastDragStart(const QWidget* widget, const QPointF& moved);

Q_SIGNALS:
    // A tap on the area, pressed on target, told once, the newest recognizer first. Its release is still on its way to
    // target: a handler leaves that widget in place (deleteLater).
    void tapped(QWidget* target, const QPointF& globalPosition);

private:
    class Filter;

    bool contains(const QWidget* widget) const;

    QWidget* m_area;
    Scope m_scope;
};
