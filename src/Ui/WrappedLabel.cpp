#include "Ui/WrappedLabel.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLine>
#include <QTextOption>

#include <cmath>

namespace {
// QLabel takes a plain text's direction from the text itself, whatever the widget's.
Qt::LayoutDirection directionOf(const QString& text) {
    return text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}
} // namespace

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
    m_layout.setCacheEnabled(true);
    QTextOption option(Qt::AlignLeft);
    option.setTextDirection(directionOf(m_laidText));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layout.setTextOption(option);

    const qreal leading = QFontMetricsF(m_laidFont).leading();
    qreal height = -leading;
    qreal widest = 0;
    m_layout.beginLayout();
    for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
        line.setLineWidth(width);
        height += leading;
        // Lines start on whole pixels, as QPainter::drawText places them.
        height = std::ceil(height);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
        widest = qMax(widest, line.naturalTextWidth());
    }
    m_layout.endLayout();
    m_laidHeight = qMax<qreal>(0, height);
    m_laidSize = QSize(qMin(width, int(std::ceil(widest))), int(std::ceil(m_laidHeight)));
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
    // Never the width of a label nobody has sized yet: a layout asks for the hint before it gives the width.
    if (m_laidWidth >= 0)
        return sizeForWidth(m_laidWidth).grownBy(margins);
    const int preferred = qMin(fontMetrics().averageCharWidth() * 80, maximumWidth());
    return sizeForWidth(preferred - margins.left() - margins.right()).grownBy(margins);
}

QSize WrappedLabel::minimumSizeHint() const {
    const QMargins margins = contentsMargins();
    return QSize(margins.left() + margins.right(), fontMetrics().height() + margins.top() + margins.bottom());
}

void WrappedLabel::paintEvent(QPaintEvent* event) {
    const QRect area = contentsRect();
    layOut(area.width());
    if (m_layout.lineCount() == 0)
        return;
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());

    // Placed as QPainter::drawText places a wrapped text in a rectangle: the block aligned vertically, each line
    // horizontally on its own; cut at the margins only when it does not fit between them (a glyph's edge may
    // reach into them).
    const Qt::Alignment align = QStyle::visualAlignment(directionOf(m_laidText), alignment());
    qreal top = area.top();
    if (align & Qt::AlignBottom)
        top += area.height() - m_laidHeight;
    else if (align & Qt::AlignVCenter)
        top += (area.height() - m_laidHeight) / 2;
    if (m_laidHeight > area.height() || m_laidSize.width() > area.width())
        painter.setClipRect(area);

    // Only the lines that cross the exposed part: a long body is mostly out of view in its scroll area.
    const QRectF exposed = QRectF(event->rect());
    for (int i = 0; i < m_layout.lineCount(); ++i) {
        const QTextLine line = m_layout.lineAt(i);
        const QRectF bounds = line.rect().translated(0, top);
        if (bounds.top() > exposed.bottom())
            break;
        if (bounds.bottom() < exposed.top())
            continue;
        qreal left = area.left();
        if (align & Qt::AlignRight)
            left += area.width() - line.horizontalAdvance();
        else if (align & Qt::AlignHCenter)
            left += (area.width() - line.horizontalAdvance()) / 2;
        line.draw(&painter, QPointF(left, top));
    }
}
