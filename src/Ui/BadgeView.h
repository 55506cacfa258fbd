#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// A red bubble with a count, or with a text as somebody else wrote it; hidden while there is nothing to count: a
// count of zero (or less), an empty text or the text "0".
class BadgeView : public QWidget {
    Q_OBJECT
public:
    explicit BadgeView(QWidget* parent = nullptr);

    void setBadgeValue(int value);
    // Shown exactly as given, on one line, cut with "…" where the bubble is too narrow.
    void setBadgeText(const QString& text);
    QString text() const { return m_text; }
    void setBadgeColor(const QColor& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QColor m_color = QColor(255, 59, 48);
};
