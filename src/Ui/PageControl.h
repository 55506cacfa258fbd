#pragma once

#include <QColor>
#include <QWidget>

// A row of dots, one per page, the current one highlighted. A tap left or right of the current dot moves one page
// and emits currentPageChanged. A row wider than the control is moved so that the current dot stays in it, and only
// the dots in it are drawn.
class PageControl : public QWidget {
    Q_OBJECT
public:
    explicit PageControl(QWidget* parent = nullptr);

    void setNumberOfPages(int count);
    int numberOfPages() const { return m_count; }
    void setCurrentPage(int page);
    int currentPage() const { return m_current; }
    void setHidesForSinglePage(bool hides);
    void setPageIndicatorTintColor(const QColor& color);
    void setCurrentPageIndicatorTintColor(const QColor& color);

    QSize sizeHint() const override;

Q_SIGNALS:
    void currentPageChanged(int page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void updateVisibility();
    qint64 rowWidth() const;
    // Where the first dot's left edge lies.
    qint64 rowStart() const;

    int m_count = 0;
    int m_current = 0;
    bool m_hidesForSinglePage = false;
    QColor m_tint = QColor(255, 255, 255, 128);
    QColor m_currentTint = Qt::white;
};
