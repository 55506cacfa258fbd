#pragma once

#include <QBasicTimer>
#include <QLabel>

#include <memory>
#include <vector>

class QTextLayout;

// A plain-text label that wraps at word boundaries and draws as QLabel with word wrap does (same lines, same
// spacing, same alignment), but lays its text out once per width and draws only the lines that are exposed. QLabel
// lays a wrapped text out again for every size question and every paint, and draws every glyph of it: for a body of
// a few thousand characters that holds the event loop. A word wider than the line is broken where it must be, rather
// than cut off at the label's edge.
//
// The text is laid out in pieces of a few thousand characters, each going on from the first line the piece before
// could not be sure of, so the lines are those of one layout of the whole text. Only the pieces last drawn keep
// their glyphs; a piece drawn again is laid out again, so a text of any length holds little memory. A progressive
// label lays out only a few milliseconds' worth at a time, every other pass of the event loop (the passes between
// draw what came), and grows as it goes (grown()): a text of a megabyte, one word or one line break after another never
// holds the loop, and the screen answers while the rest is laid out.
class WrappedLabel : public QLabel {
    Q_OBJECT
public:
    explicit WrappedLabel(QWidget* parent = nullptr);
    ~WrappedLabel() override;

    // Off by default: the whole text is laid out when the label is first asked for its size or drawn.
    void setProgressive(bool progressive);
    bool isProgressive() const { return m_progressive; }
    // Whether the whole text is laid out at the width last asked for (a text taller than the largest widget counts
    // as laid out once it reaches that height: no more of it could be shown).
    bool isLaidOut() const;

    // The size the text takes at a text width (margins not included): its height (what QFontMetrics::boundingRect
    // with Qt::TextWordWrap gives) and the width of its widest line, at most width. Of a progressive label, the size
    // of what is laid out so far.
    QSize sizeForWidth(int width) const;

    // Ask the height for the width the label will have: a layout sizes the label by these.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // At the width the label was last laid out at; before that at the width a wrapped QLabel prefers.
    QSize sizeHint() const override;
    // A wrapped text fits any width: one line high and no wider than the margins.
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // A progressive label has laid out more of its text: at the width it is laid out at, it needs more room.
    void grown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    struct Piece;

    // Starts laying the text out at width unless it already is, in the same text, font and direction; lays out the
    // first piece(s) at once (all of them unless the label is progressive).
    void layOut(int width) const;
    // Lays out pieces until the text ends or, when budgetNs >= 0, that much time has gone.
    void layOutFor(qint64 budgetNs) const;
    // Lays out the next piece and keeps its lines.
    void layNextPiece() const;
    // The layout of the text from start to end at the laid width, its lines placed from height on; at most maxLines
    // lines when maxLines >= 0. height ends below the last line laid.
    std::unique_ptr<QTextLayout> layText(qsizetype start, qsizetype end, qreal& height, int maxLines) const;
    // The piece's layout, laid out again if it was dropped; the pieces last used keep theirs.
    QTextLayout* layoutOf(std::size_t index) const;

    bool m_progressive = false;
    mutable QBasicTimer m_pass;
    // Whether the last pass laid out more: the next one then rests.
    mutable bool m_rest = false;

    mutable QString m_laidText;
    mutable QFont m_laidFont;
    mutable int m_laidWidth = -1;
    mutable Qt::LayoutDirection m_direction = Qt::LeftToRight;
    mutable std::vector<Piece> m_pieces;
    // The pieces that hold their layout, the last used last.
    mutable std::vector<std::size_t> m_kept;
    // Where the next piece starts; the text is laid out when it reaches the end.
    mutable qsizetype m_next = 0;
    mutable bool m_complete = false;
    // How many characters the next piece takes: sized by what the last ones cost.
    mutable qsizetype m_pieceLength = 0;
    // Below the last line laid out, unrounded, as QPainter::drawText centres by it.
    mutable qreal m_laidHeight = 0;
    mutable qreal m_widest = 0;
    mutable QSize m_laidSize;
};
