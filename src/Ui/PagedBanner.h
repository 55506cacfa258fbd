#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>

class PageControl;
class ClockTimer;
class TapRecognizer;
class QVariantAnimation;

// Pages side by side that move on by themselves, from the last back to the first. The banner asks its page count
// and each page's view through callbacks; a tap on a page is reported with its index. Only the page in view and its
// two neighbours exist as views: a page's view is asked for when it comes next to the view, belongs to the banner,
// and is deleted once it is two pages away, so any number of pages costs what three do. The automatic move runs
// only while the banner is shown, and waits while the user drags.
class PagedBanner : public QWidget {
    Q_OBJECT
public:
    explicit PagedBanner(QWidget* parent = nullptr, int autoScrollIntervalMs = kDefaultIntervalMs);
    ~PagedBanner() override;

    std::function<int()> pageCount;
    std::function<QWidget*(int pageIndex)> pageViewAtIndex;
    std::function<void(int pageIndex)> pageTapped;

    // Asks the callbacks again and shows the first page.
    void reloadData();
    int numberOfPages() const;
    int currentPage() const;
    // Moves to the page (wrapping around); animated, it slides forward, or back when that is shorter.
    void scrollToPage(int page, bool animated);
    void setAutoScrollInterval(int ms);
    int autoScrollInterval() const;
    bool isAutoScrolling() const;
    PageControl* pageControl() const;

    static constexpr int kDefaultIntervalMs = 5000;
    static constexpr int kSlideMs = 300;

Q_SIGNALS:
    void currentPageChanged(int page);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* viewAt(int page);
    int wrapped(int page) const;
    void placePages(int shift);
    void releaseViewsOutOfReach(const QList<QWidget*>& inReach);
    void slide(int direction);
    void finishSlide();
    void updateTimer();

    int m_count = 0;
    int m_current = 0;
    // The views made, by page: the pages in view and next to it.
    QHash<int, QPointer<QWidget>> m_views;
    PageControl* m_pageControl = nullptr;
    ClockTimer* m_timer = nullptr;
    TapRecognizer* m_taps = nullptr;
    QPointer<QVariantAnimation> m_animation;
    int m_slideDirection = 0;
    bool m_pressed = false;
    bool m_dragging = false;
    int m_pressX = 0;
    int m_dragShift = 0;
};
