#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QDateTime>

// An on/off switch. valueChanged reports only the user's taps; setOn() changes the state without any signal, so a
// screen can show a stored state without acting on it. The knob slides to a new state (a tap, or setOn animated) on
// the toolkit's clock, so tests step through the motion; the state itself changes at once.
class Switch : public QAbstractButton {
    Q_OBJECT
public:
    explicit Switch(QWidget* parent = nullptr);

    bool isOn() const { return isChecked(); }
    void setOn(bool on, bool animated = false);
    void setOnTintColor(const QColor& color);

    // Where the knob is drawn: 0 at the off end, 1 at the on end, between while it slides.
    qreal knobPosition() const { return m_position; }
    bool isMoving() const { return m_moving; }

    // A slide from one end to the other takes this long; a shorter way takes its share of it.
    static constexpr int kSlideMs = 250;

    QSize sizeHint() const override;

Q_SIGNALS:
    void valueChanged(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void slideTo(qreal target);
    void step();
    void scheduleStep(qint64 elapsedMs);

    QColor m_onTint = QColor(76, 217, 100);
    qreal m_position = 0;
    // The slide under way: from where, to where, since when, for how long.
    bool m_moving = false;
    qreal m_from = 0;
    qreal m_target = 0;
    QDateTime m_start;
    int m_durationMs = 0;
    // Frames scheduled for an earlier slide carry an older generation and are dropped.
    quint64 m_generation = 0;
};
