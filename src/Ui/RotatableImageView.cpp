/*
 * Paints a pixmap rotated about the widget's centre by m_angle. setAngle sets it at once; turnTo
 * animates it with a QVariantAnimation whose values go through applyAngle. Only one turn exists at
 * a time, because each new request deletes the running turn first.
 */
#include "Ui/RotatableImageView.h"

#include "Ui/Animator.h"

#include <QPainter>
#include <QVariantAnimation>

RotatableImageView::RotatableImageView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

RotatableImageView::~RotatableImageView() {
    stopTurn();
}

void RotatableImageView::setImage(const QPixmap& image) {
    m_image = image;
    update();
}

void RotatableImageView::setAngle(qreal degrees) {
    stopTurn();
    applyAngle(degrees);
}

// Starts from the angle shown now, so a turn begun mid-turn continues from the partway angle.
void RotatableImageView::turnTo(qreal degrees, int durationMs) {
    stopTurn();
    auto* turn = new QVariantAnimation(this);
    turn->setStartValue(m_angle);
    turn->setEndValue(degrees);
    turn->setDuration(durationMs);
    turn->setEasingCurve(QEasingCurve::InOutQuad);
    connect(turn, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { applyAngle(value.toReal()); });
    m_turn = turn;
    Animator::start(turn);
}

bool RotatableImageView::isTurning() const {
    return m_turn && m_turn->state() == QAbstractAnimation::Running;
}

void RotatableImageView::stopTurn() {
    if (!m_turn)
        return;
    // Gone at once, not at the next turn of the event loop: the angle is where the caller puts it next.
    delete m_turn.data();
}

void RotatableImageView::applyAngle(qreal degrees) {
    // qFuzzyCompare fails near zero, so both sides are shifted by 1: 0 against 1e-13 counts as
    // equal. An unchanged angle skips the repaint.
    if (qFuzzyCompare(degrees + 1, m_angle + 1))
        return;
    m_angle = degrees;
    update();
}

void RotatableImageView::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event)
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(m_angle);
    // The device-independent size keeps a 48x48 pixmap at ratio 2 drawn in 24x24, from (-12, -12),
    // centred on the pivot.
    const QSizeF size = m_image.deviceIndependentSize();
    painter.drawPixmap(QRectF(-size.width() / 2, -size.height() / 2, size.width(), size.height()), m_image,
                       QRectF(m_image.rect()));
}
