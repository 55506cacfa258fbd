#include "Ui/WrappedLabel.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QTextLine>
#include <QTextOption>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>

namespace {
// QLabel takes a plain text's direction from the text itself, whatever the widget's.
Qt::LayoutDirection directionOf(const QString& text) {
    return text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

// A piece is at most this long: laid out again whenever it is drawn again after it lost its layout, it must stay
// cheap. A label that is not progressive lays out its text in pieces this long.
constexpr qsizetype kMaxPieceLength = 16384;
// A few lines of CJK at a phone's width: a piece keeps all but its last two lines, which the text after its end
// could still change (a piece that makes fewer lines is laid out again, longer). A progressive label starts with
// pieces this short: every character Qt lays out the first time costs it a glyph to load, and drawing it the first
// time costs as much again; a text of thousands of different ones costs over a tenth of a millisecond a character
// in a sanitizer build.
constexpr qsizetype kMinPieceLength = 128;
// A progressive label sizes its pieces to take about this long, and lays out pieces for about a pass's worth at a
// time: far under a frame, so that drags, taps and animations go on while it works.
constexpr qint64 kPieceNs = 2'000'000;
constexpr qint64 kPassNs = 6'000'000;
// How many pieces keep their layout: more than a screen's worth.
constexpr std::size_t kKeptLayouts = 8;
// A cut backs away from a combining mark this far at most, so that a text of marks alone still goes on.
constexpr qsizetype kMostMarksBackedOff = 32;

bool sameText(const QString& a, const QString& b) {
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}
} // namespace

struct WrappedLabel::Piece {
    // The text laid out for the piece; its lines end before end unless it is the last.
    qsizetype start = 0;
    qsizetype end = 0;
    int lines = 0;
    // The running height before its first line, where its lines are placed from.
    qreal startHeight = 0;
    // The top of its first line and the bottom of its last.
    qreal top = 0;
    qreal bottom = 0;
    std::unique_ptr<QTextLayout> layout;
};

WrappedLabel::WrappedLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

WrappedLabel::~WrappedLabel() = default;

void WrappedLabel::setProgressive(bool progressive) {
    if (progressive == m_progressive)
        return;
    m_progressive = progressive;
    // Laid out again, the new way, when next asked.
    m_laidWidth = -1;
    m_pass.stop();
}

bool WrappedLabel::isLaidOut() const {
    return m_laidWidth >= 0 && m_complete && sameText(m_laidText, text()) && m_laidFont == font();
}

void WrappedLabel::layOut(int width) const {
    width = qMax(0, width);
    const QString current = text();
    // Between its widest line and the width it was laid out at, a text breaks into the same lines: a label that
    // takes the width of its widest line draws what it was measured with.
    if (m_laidWidth >= 0 && width <= m_laidWidth && width >= std::ceil(m_widest) && m_laidFont == font() &&
        sameText(m_laidText, current))
        return;
    m_laidText = current;
    m_laidFont = font();
    m_laidWidth = width;
    m_direction = directionOf(m_laidText);
    m_pieces.clear();
    m_kept.clear();
    m_next = 0;
    m_complete = false;
    m_pieceLength = kMinPieceLength;
    // The line breaks and spacing QPainter::drawText and QFontMetrics::boundingRect use for Qt::TextWordWrap: each
    // line a leading below the one above, on a whole pixel.
    m_laidHeight = -QFontMetricsF(m_laidFont).leading();
    m_widest = 0;
    layOutFor(m_progressive ? kPassNs : -1);
    if (m_complete)
        m_pass.stop();
    else
        m_pass.start(0, const_cast<WrappedLabel*>(this));
    m_rest = true;
}

void WrappedLabel::layOutFor(qint64 budgetNs) const {
    QElapsedTimer timer;
    timer.start();
    while (!m_complete) {
        const qint64 before = timer.nsecsElapsed();
        layNextPiece();
        // Another piece like this one would go over the budget: the rest waits for the next pass.
        const qint64 now = timer.nsecsElapsed();
        if (budgetNs >= 0 && 2 * now - before >= budgetNs)
            break;
    }
    const qreal height = qMax<qreal>(0, m_laidHeight);
    m_laidSize =
        QSize(qMin(m_laidWidth, int(std::ceil(m_widest))), int(qMin<qreal>(QWIDGETSIZE_MAX, std::ceil(height))));
}

std::unique_ptr<QTextLayout> WrappedLabel::layText(qsizetype start, qsizetype end, qreal& height, int maxLines) const {
    QString text = m_laidText.mid(start, end - start);
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    auto layout = std::make_unique<QTextLayout>(text, m_laidFont);
    layout->setCacheEnabled(true);
    QTextOption option(Qt::AlignLeft);
    option.setTextDirection(m_direction);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);

    const qreal leading = QFontMetricsF(m_laidFont).leading();
    layout->beginLayout();
    for (int count = 0; maxLines < 0 || count < maxLines; ++count) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(m_laidWidth);
        height += leading;
        // Lines start on whole pixels, as QPainter::drawText places them.
        height = std::ceil(height);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
    }
    layout->endLayout();
    return layout;
}

void WrappedLabel::layNextPiece() const {
    const qsizetype size = m_laidText.size();
    qsizetype length = m_progressive ? m_pieceLength : kMaxPieceLength;
    for (;;) {
        QElapsedTimer timer;
        timer.start();
        qsizetype end = m_next + length;
        if (end >= size) {
            end = size;
        } else {
            // Never between the halves of a character, nor before a mark that belongs to the character in front
            // (unless there are marks alone).
            qsizetype cut = end;
            while (cut > m_next + 1 && cut > end - kMostMarksBackedOff && m_laidText.at(cut).isMark())
                --cut;
            if (!m_laidText.at(cut).isMark())
                end = cut;
            if (m_laidText.at(end).isLowSurrogate())
                ++end;
        }
        const bool last = end == size;
        qreal height = m_laidHeight;
        std::unique_ptr<QTextLayout> layout = layText(m_next, end, height, -1);
        const int count = layout->lineCount();
        // Too few lines to know any of them: a wider label, or characters that take no room.
        if (!last && count < 3 && length < kMaxPieceLength) {
            length = qMin(2 * length, kMaxPieceLength);
            continue;
        }
        if (count == 0) {
            m_complete = true;
            return;
        }
        // The last line before the cut and the one above it may look on at the text after it (whether the next word
        // fits): they are laid out again at the start of the next piece.
        const int keep = last ? count : count >= 3 ? count - 2 : qMax(1, count - 1);
        if (m_progressive) {
            const qint64 took = qMax<qint64>(1, timer.nsecsElapsed());
            // Growing at most twice as long at a time: the text further on may cost far more than what came
            // before (characters not drawn before).
            const qsizetype laid = end - m_next;
            m_pieceLength = qBound(kMinPieceLength, qMin(2 * laid, qsizetype(laid * kPieceNs / took)), kMaxPieceLength);
        }

        Piece piece;
        piece.start = m_next;
        piece.end = end;
        piece.lines = keep;
        piece.startHeight = m_laidHeight;
        const QTextLine first = layout->lineAt(0);
        const QTextLine lastKept = layout->lineAt(keep - 1);
        piece.top = first.y();
        piece.bottom = lastKept.y() + lastKept.ascent() + lastKept.descent();
        for (int i = 0; i < keep; ++i)
            m_widest = qMax(m_widest, layout->lineAt(i).naturalTextWidth());
        m_next += keep < count ? layout->lineAt(keep).textStart() : lastKept.textStart() + lastKept.textLength();
        m_laidHeight = piece.bottom;
        piece.layout = std::move(layout);
        m_pieces.push_back(std::move(piece));
        (void)layoutOf(m_pieces.size() - 1);
        // No widget is taller: what lies further down could never be shown.
        m_complete = last || m_next >= size || m_laidHeight >= QWIDGETSIZE_MAX;
        return;
    }
}

QTextLayout* WrappedLabel::layoutOf(std::size_t index) const {
    Piece& piece = m_pieces.at(index);
    if (!piece.layout) {
        qreal height = piece.startHeight;
        piece.layout = layText(piece.start, piece.end, height, piece.lines);
    }
    const auto at = std::find(m_kept.begin(), m_kept.end(), index);
    if (at != m_kept.end())
        m_kept.erase(at);
    m_kept.push_back(index);
    while (m_kept.size() > kKeptLayouts) {
        m_pieces.at(m_kept.front()).layout.reset();
        m_kept.erase(m_kept.begin());
    }
    return piece.layout.get();
}

void WrappedLabel::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_pass.timerId()) {
        QLabel::timerEvent(event);
        return;
    }
    // Every other pass rests: the lines the last one laid out are drawn first (their glyphs too cost the first
    // time), so that drawing them and laying out more never add up to one stand-still.
    if (m_rest) {
        m_rest = false;
        return;
    }
    m_rest = true;
    const qreal before = qMax<qreal>(0, m_laidHeight);
    if (m_laidWidth < 0 || m_laidFont != font() || !sameText(m_laidText, text())) {
        // The text or font changed since: start again at the same width.
        const int width = qMax(0, m_laidWidth);
        m_laidWidth = -1;
        layOut(width);
        update();
    } else {
        layOutFor(kPassNs);
        if (m_complete)
            m_pass.stop();
        // Only the lines just laid out are new.
        const QRect area = contentsRect();
        if (alignment() & Qt::AlignTop)
            update(area.left(), area.top() + int(before), area.width(), int(std::ceil(m_laidHeight - before)) + 1);
        else
            update();
    }
    updateGeometry();
    Q_EMIT grown();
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
    if (m_pieces.empty())
        return;
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());

    // Placed as QPainter::drawText places a wrapped text in a rectangle: the block aligned vertically, each line
    // horizontally on its own; cut at the margins only when it does not fit between them (a glyph's edge may
    // reach into them).
    const Qt::Alignment align = QStyle::visualAlignment(m_direction, alignment());
    qreal top = area.top();
    if (align & Qt::AlignBottom)
        top += area.height() - m_laidHeight;
    else if (align & Qt::AlignVCenter)
        top += (area.height() - m_laidHeight) / 2;
    if (m_laidHeight > area.height() || m_laidSize.width() > area.width())
        painter.setClipRect(area);

    // Only the lines that cross the exposed part: a long body is mostly out of view in its scroll area.
    const QRectF exposed = QRectF(event->rect());
    auto piece = std::partition_point(m_pieces.begin(), m_pieces.end(),
                                      [&](const Piece& p) { return p.bottom + top < exposed.top(); });
    for (; piece != m_pieces.end() && piece->top + top <= exposed.bottom(); ++piece) {
        const QTextLayout* layout = layoutOf(std::size_t(piece - m_pieces.begin()));
        // The first line that reaches into the exposed part.
        int lo = 0;
        int hi = piece->lines;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (layout->lineAt(mid).rect().bottom() + top < exposed.top())
                lo = mid + 1;
            else
                hi = mid;
        }
        for (int i = lo; i < piece->lines; ++i) {
            const QTextLine line = layout->lineAt(i);
            const QRectF bounds = line.rect().translated(0, top);
            if (bounds.top() > exposed.bottom())
                break;
            qreal left = area.left();
            if (align & Qt::AlignRight)
                left += area.width() - line.horizontalAdvance();
            else if (align & Qt::AlignHCenter)
                left += (area.width() - line.horizontalAdvance()) / 2;
            line.draw(&painter, QPointF(left, top));
        }
    }
}
