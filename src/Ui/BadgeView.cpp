/*
 * Draws a rounded red bubble sized to its text, with the text centred in white. It is hidden when
 * the text is empty or "0", and setBadgeValue turns counts of zero or less into the empty text.
 * setBadgeText takes the old centre before resizing through sizeHint, then moves back onto that
 * centre.
 */
#include "Ui/BadgeView.h"

#include <QPainter>

namespace {
constexpr int kHeight = 18;
constexpr int kPadding = 5;
} // namespace

BadgeView::BadgeView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("badgeView"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont f = font();
    f.setPixelSize(12);
    f.setBold(true);
    setFont(f);
    hide();
}

void BadgeView::setBadgeValue(int value) {
    setBadgeText(value > 0 ? QString::number(value) : QString());
}

void BadgeView::setBadgeText(const QString& text) {
    m_text = text;
    const QPoint centre = geometry().center();
    resize(sizeHint());
    // Growing text keeps the bubble centred where it was placed.
    if (parentWidget())
        move(centre - QPoint(width() / 2, height() / 2));
    setVisible(!text.isEmpty() && text != QLatin1String("0"));
    update();
}

void BadgeView::setBadgeColor(const QColor& color) {
    m_color = color;
    update();
}

QSize BadgeView::sizeHint() const {
    const int textWidth = fontMetrics().horizontalAdvance(m_text);
    // The bubble is never narrower than it is tall, so one digit gives a circle. Text 30 pixels
    // wide gives 40 by 18.
    return QSize(qMax(kHeight, textWidth + 2 * kPadding), kHeight);
}

void BadgeView::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    // A radius of half the height turns the short ends into semicircles.
    painter.drawRoundedRect(rect(), height() / 2.0, height() / 2.0);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(m_text, Qt::ElideRight, width()));
}
