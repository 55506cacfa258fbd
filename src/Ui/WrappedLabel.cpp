#include "Ui/WrappedLabel.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QTextLine>
#include <QTextOption>

#include <cmath>

WrappedLabel::WrappedLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void WrappedLabel::layOut(int width) const {
    width = qMax(0, width);
    if (width == m_laidWidth && m_laidFont == font() && m_laidText == text())
        return;
    m_laidText = text();
    m_laidFont = font();
    m_laidWidth = width;

    // The line breaks and spacing QPainter::drawText and QFontMetrics::boundingRect use for Qt::TextWordWrap.
    QString laid = m_laidText;
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    m_layout.clearLayout();
    m_layout.setText(laid);
    m_layout.setFont(m_laidFont);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WordWrap);
    m_layout.setTextOption(option);

    const qreal leading = QFontMetricsF(m_laidFont).leading();
    qreal height = -leading;
    qreal widest = 0;
    m_layout.beginLayout();
    for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
        height += leading;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
        widest = qMax(widest, line.naturalTextWidth());
    }
    m_layout.endLayout();
    m_laidSize = QSize(qMin(width, int(std::ceil(widest))), qMax(0, int(std::ceil(height))));
}

QSize WrappedLabel::sizeForWidth(int width) const {
    layOut(width);
    return m_laidSize;
}

int WrappedLabel::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    return sizeForWidth(width - margins.left() - margins.right()).height() + margins.top() + margins.bottom();
}

QSize WrappedLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    return sizeForWidth(contentsRect().width()).grownBy(margins);
}

QSize WrappedLabel::minimumSizeHint() const {
    return sizeHint();
}

void WrappedLabel::paintEvent(QPaintEvent* event) {
    const QRect area = contentsRect();
    layOut(area.width());
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    painter.setClipRect(area.intersected(event->rect()));
    // Only the lines that cross the exposed part: a long body is mostly out of view in its scroll area.
    const QRectF exposed = QRectF(event->rect()).translated(-area.topLeft());
    for (int i = 0; i < m_layout.lineCount(); ++i) {
        const QTextLine line = m_layout.lineAt(i);
        const QRectF bounds = line.rect();
        if (bounds.top() > exposed.bottom())
            break;
        if (bounds.bottom() >= exposed.top())
            line.draw(&painter, area.topLeft());
    }
}
