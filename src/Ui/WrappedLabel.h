#pragma once

#include <QLabel>
#include <QTextLayout>

// A plain-text label that wraps at word boundaries and draws as QLabel with word wrap does (same lines, same
// spacing, same alignment), but lays its text out once per width and draws only the lines that are exposed. QLabel
// lays a wrapped text out again for every size question and every paint, and draws every glyph of it: for a body of
// a few thousand characters that holds the event loop. A word wider than the line is broken where it must be, rather
// than cut off at the label's edge.
class WrappedLabel : public QLabel {
    Q_OBJECT
public:
    explicit WrappedLabel(QWidget* parent = nullptr);

    // The size the text takes at a text width (margins not included): its height (what QFontMetrics::boundingRect
    // with Qt::TextWordWrap gives) and the width of its widest line, at most width.
    QSize sizeForWidth(int width) const;

    // Ask the height for the width the label will have: a layout sizes the label by these.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // At the width the label was last laid out at; before that at the width a wrapped QLabel prefers.
    QSize sizeHint() const override;
    // A wrapped text fits any width: one line high and no wider than the margins.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Lays the text out at width unless it already is, in the same text, font and direction.
    void layOut(int width) const;

    mutable QTextLayout m_layout;
    mutable QString m_laidText;
    mutable QFont m_laidFont;
    mutable int m_laidWidth = -1;
    // Unrounded, as QPainter::drawText centres by it.
    mutable qreal m_laidHeight = 0;
    mutable QSize m_laidSize;
};
