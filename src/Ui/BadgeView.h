#pragma once

#include <QColor>
#include <QWidget>

// A red bubble with a count; hidden while the count is zero (or less).
class BadgeView : public QWidget {
    Q_OBJECT
public:
    explicit BadgeView(QWidget* parent = nullptr);

    void setBadgeValue(int value);
    int badgeValue() const { return m_value; }
    QString text() const;
    void setBadgeColor(const QColor& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_value = 0;
    QColor m_color = QColor(255, 59, 48);
};
