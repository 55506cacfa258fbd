/*
 * Draws an on/off switch whose knob position runs from 0 at the off end to 1 at the on end, and
 * slides it there over several frames timed by ToolkitClock. A tap, or setOn with animation, calls
 * slideTo, which records where the slide starts, where it ends, when it began and how long it
 * lasts. scheduleStep then queues the next frame, and step computes the eased position from the
 * elapsed time and queues another frame until the slide is done. Every new slide or jump
 * increments m_generation, so frames still queued for an earlier slide do nothing. paintEvent
 * reads only m_position to blend the colours and place the knob.
 */
#include "Ui/Switch.h"

#include "Ui/ToolkitClock.h"

#include <QPainter>
#include <QSignalBlocker>

#include <cmath>

namespace {
// About one frame of the screen.
constexpr int kFrameMs = 16;

// Each RGBA channel is interpolated linearly: share 0 gives from, share 1 gives to. For example, a
// red going from 1.0 to 0.3 at share 0.5 comes out as 0.65.
QColor blend(const QColor& from, const QColor& to, qreal share) {
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * share),
                            float(from.greenF() + (to.greenF() - from.greenF()) * share),
                            float(from.blueF() + (to.blueF() - from.blueF()) * share),
                            float(from.alphaF() + (to.alphaF() - from.alphaF()) * share));
}
} // namespace

Switch::Switch(QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("switch"));
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // Gives an unlaid-out switch its 51×31 natural size.
    resize(sizeHint());
    // clicked() comes from taps (and click()), never from setChecked().
    connect(this, &QAbstractButton::clicked, this, [this](bool checked) {
        // QAbstractButton has already toggled the checked state by the time clicked arrives, so
        // checked is the new state and only the knob still has to travel.
        slideTo(checked ? 1 : 0);
        Q_EMIT valueChanged(checked);
    });
}

// The state changes at once with signals blocked. valueChanged is emitted only from the clicked
// handler, so setOn never reports a change.
void Switch::setOn(bool on, bool animated) {
    {
        const QSignalBlocker blocker(this);
        setChecked(on);
    }
    if (animated) {
        slideTo(on ? 1 : 0);
        return;
    }
    // Any frame still queued carries the old generation and is dropped, so a slide under way
    // cannot move the knob after it has jumped.
    ++m_generation;
    m_moving = false;
    m_position = on ? 1 : 0;
    update();
}

void Switch::slideTo(qreal target) {
    // Nothing is done when a slide is already heading to target, or when the knob is at rest on
    // it. A second tap toward the same end therefore does not restart the clock.
    if (m_moving ? target == m_target : m_position == target)
        return;
    ++m_generation;
    m_moving = true;
    m_from = m_position;
    m_target = target;
    m_start = ToolkitClock::clock().now();
    // The duration is kSlideMs scaled by the distance left. Reversing at position 0.6 back to 0
    // takes lround(250 × 0.6) = 150 ms. The floor of 1 ms keeps step from dividing by zero.
    m_durationMs = qMax(1, int(std::lround(kSlideMs * std::abs(target - m_from))));
    scheduleStep(0);
}

void Switch::scheduleStep(qint64 elapsedMs) {
    // The last frame falls on the end of the slide.
    const int wait = int(qBound<qint64>(1, m_durationMs - elapsedMs, qint64(kFrameMs)));
    // The generation is captured by value, so the frame can tell whether a newer slide or setOn
    // has started since it was queued.
    const quint64 generation = m_generation;
    ToolkitClock::clock().singleShot(wait, this, [this, generation] {
        if (generation == m_generation)
            step();
    });
}

void Switch::step() {
    const qint64 elapsed = m_start.msecsTo(ToolkitClock::clock().now());
    // done is the share of the duration that has elapsed, clamped so that a frame arriving late
    // lands exactly on the end.
    const qreal done = qBound<qreal>(0, qreal(elapsed) / m_durationMs, 1);
    // Eased out, as a phone's switch settles into place.
    const qreal eased = 1 - (1 - done) * (1 - done);
    // At done 0.5 the eased share is 1 − 0.25 = 0.75, so the knob has covered three quarters of
    // the way.
    m_position = m_from + (m_target - m_from) * eased;
    update();
    if (done >= 1) {
        // The last frame snaps to the target, so rounding in the easing cannot leave the knob
        // slightly short.
        m_position = m_target;
        m_moving = false;
        return;
    }
    // Passing the elapsed time shortens the next wait toward the end. With 20 ms left it waits 16
    // ms, then 4 ms.
    scheduleStep(elapsed);
}

void Switch::setOnTintColor(const QColor& color) {
    m_onTint = color;
    update();
}

QSize Switch::sizeHint() const {
    return QSize(51, 31);
}

void Switch::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    // The ground turns from white with a grey rim to the tint as the knob travels.
    const QColor rim(229, 229, 234);
    // At the on end the track is entirely tint, so no rim is drawn. Elsewhere the rim fades from
    // grey toward the tint.
    if (m_position >= 1)
        painter.setPen(Qt::NoPen);
    else
        painter.setPen(QPen(blend(rim, m_onTint, m_position), 1.5));
    painter.setBrush(blend(QColor(Qt::white), m_onTint, m_position));
    painter.drawRoundedRect(track, radius, radius);
    // With the 51×31 hint, the track is 49×29 at (1,1) and the knob is 27 px. The knob's x then
    // runs from offX 2 to onX 22, a 20 px travel.
    const qreal knob = track.height() - 2;
    const qreal offX = track.left() + 1;
    const qreal onX = track.right() - knob - 1;
    const qreal x = offX + (onX - offX) * m_position;
    painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 1, knob, knob));
    // A disabled switch is drawn under a half-transparent white veil.
    if (!isEnabled())
        painter.fillRect(rect(), QColor(255, 255, 255, 120));
}
