#include "Ui/ElidedLabel.h"

#include "Ui/StationText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTextDocument>
#include <QTextLayout>

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {}

ElidedLabel::~ElidedLabel() = default;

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
    const QRect rect = textRect(QStyle::visualAlignment(direction, alignment()));
    const int width = qMax(0, rect.width());
    const int height = qMax(0, rect.height());
    if (m_elided.width == width && m_elided.height == height && m_elided.text == whole && m_elided.font == font())
        return m_elided.drawn;
    const QFontMetrics metrics = fontMetrics();
    QStringList lines = whole.split(QLatin1Char('\n'));
    // A label too low for all its lines would draw them over each other: it shows them on one line, each line
    // break as a blank.
    const qsizetype breaks =
        lines.size() - 1 + whole.count(QChar::LineSeparator) + whole.count(QChar::ParagraphSeparator);
    if (breaks > 0 && height < metrics.height() + breaks * metrics.lineSpacing())
        lines = QStringList{StationText::joinedLines(whole)};
    for (QString& line : lines)
        line = metrics.elidedText(line, Qt::ElideRight, width);
    m_elided = {whole, width, height, font(), lines.join(QLatin1Char('\n'))};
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

bool ElidedLabel::drawLaidOut(QPainter* painter, const QRect& rect, Qt::Alignment align, const QString& line) {
    // Only what QPainter::drawText lays out as one plain line: it turns tabs and line breaks into blanks or lines
    // of their own and aligns lines by their leading blanks, which this does not copy.
    const QFont& font = painter->font();
    if (line.isEmpty() || line.isRightToLeft() || line.front().isSpace() || line.back().isSpace() || font.underline() ||
        font.strikeOut() || font.overline())
        return false;
    for (const QChar c : line) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t') || c == QChar(0x9c) ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    }
    if (!m_laidOut.layout || m_laidOut.text != line || m_laidOut.font != font) {
        auto layout = std::make_unique<QTextLayout>(line, font);
        QTextOption option;
        option.setTextDirection(Qt::LeftToRight);
        option.setAlignment(Qt::AlignLeft);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        QTextLine laidOut = layout->createLine();
        laidOut.setLineWidth(0x01000000);
        laidOut.setPosition(QPointF(0, 0));
        layout->endLayout();
        m_laidOut = {line, font, std::move(layout)};
    }
    // Placed and clipped as drawText places and clips it.
    const QTextLine laidOut = m_laidOut.layout->lineAt(0);
    const qreal width = laidOut.naturalTextWidth();
    const qreal height = laidOut.ascent() + laidOut.descent();
    qreal x = 0;
    qreal y = 0;
    if (align & Qt::AlignBottom)
        y = rect.height() - height;
    else if (align & Qt::AlignVCenter)
        y = (rect.height() - height) / 2;
    if (align & Qt::AlignRight)
        x = rect.width() - width;
    else if (align & Qt::AlignHCenter)
        x = (rect.width() - width) / 2;
    const QRectF bounds(rect.x() + x, rect.y() + y, width, height);
    const bool clip = !QRectF(rect).contains(bounds);
    if (clip) {
        painter->save();
        painter->setClipRect(rect, Qt::IntersectClip);
    }
    const qreal advance = laidOut.horizontalAdvance();
    x = 0;
    if (align & Qt::AlignRight)
        x = rect.width() - advance;
    else if (align & Qt::AlignHCenter)
        x = (rect.width() - advance) / 2;
    laidOut.draw(painter, QPointF(rect.x() + x, rect.y() + y));
    if (clip)
        painter->restore();
    return true;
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
    // A label without a frame has none to draw (a style sheet's border is drawn with the background, before this);
    // the labels of a list row have none, and asking the style for nothing costs as much as a line of text.
    if (frameShape() != QFrame::NoFrame)
        drawFrame(&painter);
    // The palette in the widget's colour group (active, inactive or disabled), as the style would take it.
    const QPalette& palette = this->palette();
    const QRect rect = textRect(align);
    const QString drawn = elidedText();
    if (isEnabled()) {
        // The pen the style draws an enabled label's text with.
        const QPen pen = painter.pen();
        painter.setPen(QPen(palette.brush(foregroundRole()), pen.widthF()));
        const bool done = drawLaidOut(&painter, rect, align, drawn);
        painter.setPen(pen);
        if (done)
            return;
    }
    const int flags = int(align) | (rightToLeft ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
    style()->drawItemText(&painter, rect, flags, palette, isEnabled(), drawn, foregroundRole());
}
