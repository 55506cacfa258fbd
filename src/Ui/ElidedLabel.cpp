#include "Ui/ElidedLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {}

bool ElidedLabel::drawsItself() const {
    if (wordWrap() || text().isEmpty() || buddy())
        return false;
    if (textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable))
        return false;
    switch (textFormat()) {
    case Qt::PlainText:
        return true;
    case Qt::AutoText:
        return !Qt::mightBeRichText(text());
    default:
        return false;
    }
}

QRect ElidedLabel::textRect(Qt::Alignment visualAlignment) const {
    QRect rect = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    int inset = indent();
    if (inset < 0 && frameWidth() > 0)
        inset = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin();
    if (inset > 0) {
        if (visualAlignment & Qt::AlignLeft)
            rect.setLeft(rect.left() + inset);
        if (visualAlignment & Qt::AlignRight)
            rect.setRight(rect.right() - inset);
        if (visualAlignment & Qt::AlignTop)
            rect.setTop(rect.top() + inset);
        if (visualAlignment & Qt::AlignBottom)
            rect.setBottom(rect.bottom() - inset);
    }
    return rect;
}

QString ElidedLabel::elidedText() const {
    const QString whole = text();
    if (!drawsItself())
        return whole;
    const Qt::LayoutDirection direction = whole.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int width = qMax(0, textRect(QStyle::visualAlignment(direction, alignment())).width());
    if (m_elided.width == width && m_elided.text == whole && m_elided.font == font())
        return m_elided.drawn;
    const QFontMetrics metrics = fontMetrics();
    QStringList lines = whole.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = metrics.elidedText(line, Qt::ElideRight, width);
    m_elided = {whole, width, font(), lines.join(QLatin1Char('\n'))};
    return m_elided.drawn;
}

QSize ElidedLabel::minimumSizeHint() const {
    QSize size = QLabel::minimumSizeHint();
    if (!drawsItself())
        return size;
    const int ellipsis = fontMetrics().horizontalAdvance(QChar(0x2026));
    const int chrome = width() - textRect(alignment()).width();
    size.setWidth(qMin(size.width(), ellipsis + chrome));
    return size;
}

void ElidedLabel::paintEvent(QPaintEvent* event) {
    if (!drawsItself()) {
        QLabel::paintEvent(event);
        return;
    }
    // As QLabel draws a plain text, with the lines that do not fit cut at their end.
    const bool rightToLeft = text().isRightToLeft();
    const Qt::Alignment align = QStyle::visualAlignment(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight, alignment());
    QPainter painter(this);
    drawFrame(&painter);
    const int flags = int(align) | (rightToLeft ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
    QStyleOption option;
    option.initFrom(this);
    style()->drawItemText(&painter, textRect(align), flags, option.palette, isEnabled(), elidedText(),
                          foregroundRole());
}
