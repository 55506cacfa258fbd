#pragma once

#include <QLabel>
#include <QTextLayout>

// A plain-text label that wraps at word boundaries, as QLabel with word wrap does, but lays its text out once per
// width and draws only the lines that are exposed. QLabel lays a wrapped text out again for every size question and
// every paint, and draws every glyph of it: for a body of a few thousand characters that holds the event loop.
class WrappedLabel : public QLabel {
    Q_OBJECT
public:
    explicit WrappedLabel(QWidget* parent = nullptr);

    // The height the text needs at width (what QFontMetrics::boundingRect with Qt::TextWordWrap gives), and the
    // width its widest line takes there, at most width.
    QSize sizeForWidth(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Lays the text out at width unless it already is, in the same text and font.
    void layOut(int width) const;

    mutable QTextLayout m_layout;
    mutable QString m_laidText;
    mutable QFont m_laidFont;
    mutable int m_laidWidth = -1;
    mutable QSize m_laidSize;
};
