#include "Ui/Switch.h"

#include <QPainter>
#include <QSignalBlocker>

Switch::Switch(QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("switch"));
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    resize(sizeHint());
    // clicked() comes from taps (and click()), never from setChecked().
    connect(this, &QAbstractButton::clicked, this, [this](bool checked) { Q_EMIT valueChanged(checked); });
}

void Switch::setOn(bool on, bool animated) {
    Q_UNUSED(animated)
    const QSignalBlocker blocker(this);
    setChecked(on);
    update();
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
    painter.setPen(isChecked() ? Qt::NoPen : QPen(QColor(229, 229, 234), 1.5));
    painter.setBrush(isChecked() ? m_onTint : QColor(Qt::white));
    painter.drawRoundedRect(track, radius, radius);
    const qreal knob = track.height() - 2;
    const qreal x = isChecked() ? track.right() - knob - 1 : track.left() + 1;
    painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 1, knob, knob));
    if (!isEnabled())
        painter.fillRect(rect(), QColor(255, 255, 255, 120));
}
