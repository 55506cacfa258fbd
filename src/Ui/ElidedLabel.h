#pragma once

#include <QLabel>

#include <memory>

class QTextLayout;

// A label whose single lines end in "…" where they are wider than the label, as a phone's labels are cut, instead
// of being clipped mid-glyph; a label too low for all its lines shows them as one. A label that wraps, shows markup or
// lets its text be selected is drawn as QLabel draws it. Only what is drawn is cut: text() stays whole.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);
    ~ElidedLabel() override;

    // The text as it is drawn at the label's present width and font; worked out again only when one of the three
    // changed (a list row is painted on every scroll step).
    QString elidedText() const;

    // A layout may narrow the label down to the "…" alone; it no longer needs its whole text's width.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool drawsItself() const;
    // Where QLabel puts a plain text: the contents less the margin and, on the aligned sides, the indent.
    QRect textRect(Qt::Alignment visualAlignment) const;
    // Draws a plain single line as QPainter::drawText lays it out and draws it, from a layout kept while the text and
    // font stay (laying a text out is most of what drawing it costs); false when the line is not such a plain one.
    bool drawLaidOut(QPainter* painter, const QRect& rect, Qt::Alignment align, const QString& line);

    struct Elided {
        QString text;
        int width = -1;
        int height = -1;
        QFont font;
        QString drawn;
    };
    mutable Elided m_elided;

    struct LaidOut {
        QString text;
        QFont font;
        std::unique_ptr<QTextLayout> layout;
    };
    LaidOut m_laidOut;
};
