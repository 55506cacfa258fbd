/*
 * Runs a looping carousel of pages. reloadData asks the callbacks for the count, and placePages
 * lays out at most three views: the current page and its wrapped neighbours, all shifted by one
 * horizontal offset. slide animates that offset to a full width, after which finishSlide steps
 * m_current and lays the pages out again at zero. A mouse drag sets m_dragShift, which feeds
 * placePages and becomes the start of a slide or a spring-back. slide, scrollToPage and a press
 * hand any running m_animation to Animator::finish first, and updateTimer runs after each change
 * so the automatic move matches the current state.
 */
#include "Ui/PagedBanner.h"

#include "Ui/Animator.h"
#include "Ui/ClockTimer.h"
#include "Ui/PageControl.h"
#include "Ui/TapRecognizer.h"

#include <QMouseEvent>
#include <QSet>
#include <QVariantAnimation>

namespace {
// Height of the strip along the bottom given to the page control; placePages pins the control
// there over the pages.
constexpr int kPageControlHeight = 20;
} // namespace

// A tap on the page control goes through scrollToPage with animation, so it slides like a swipe.
// Each timer tick slides one page forward. Intervals below 1 ms are raised to 1.
PagedBanner::PagedBanner(QWidget* parent, int autoScrollIntervalMs) : QWidget(parent) {
    setObjectName(QStringLiteral("pagedBanner"));
    m_pageControl = new PageControl(this);
    m_pageControl->setHidesForSinglePage(true);
    connect(m_pageControl, &PageControl::currentPageChanged, this, [this](int page) { scrollToPage(page, true); });
    m_taps = new TapRecognizer(this);
    m_timer = new ClockTimer(this);
    m_timer->setInterval(qMax(1, autoScrollIntervalMs));
    connect(m_timer, &ClockTimer::timeout, this, [this] { slide(+1); });
}

PagedBanner::~PagedBanner() {
    // Deleting through a QPointer that has gone null deletes nullptr, which does nothing.
    delete m_animation.data();
}

int PagedBanner::numberOfPages() const {
    return m_count;
}
int PagedBanner::currentPage() const {
    return m_current;
}
PageControl* PagedBanner::pageControl() const {
    return m_pageControl;
}
int PagedBanner::autoScrollInterval() const {
    return m_timer->interval();
}
bool PagedBanner::isAutoScrolling() const {
    return m_timer->isActive();
}

void PagedBanner::setAutoScrollInterval(int ms) {
    m_timer->setInterval(qMax(1, ms));
    updateTimer();
}

// Maps any index, negative too, into 0..m_count-1. With 5 pages, -1 gives ((-1 % 5) + 5) % 5 = 4,
// and 7 gives 2. With no pages it gives 0.
int PagedBanner::wrapped(int page) const {
    return m_count > 0 ? ((page % m_count) + m_count) % m_count : 0;
}

void PagedBanner::reloadData() {
    delete m_animation.data();
    m_slideDirection = 0;
    // The old map is taken out whole, so viewAt asks the callback afresh for every page in reach.
    // The old views are disposed of only after placePages, so one handed back again is recognised
    // and kept.
    const QHash<int, QPointer<QWidget>> old = std::exchange(m_views, {});
    m_count = pageCount ? qMax(0, pageCount()) : 0;
    m_current = 0;
    m_pageControl->setNumberOfPages(m_count);
    m_pageControl->setCurrentPage(0);
    placePages(0);
    // Views the callback handed back again stay; the others go.
    QSet<QWidget*> kept;
    for (const QPointer<QWidget>& view : std::as_const(m_views))
        kept.insert(view);
    for (const QPointer<QWidget>& view : old) {
        if (view && !kept.contains(view)) {
            view->hide();
            view->deleteLater();
        }
    }
    updateTimer();
}

// Returns the stored view for an in-range page, or else asks pageViewAtIndex. The banner takes the
// view as its child and lets mouse events pass through it, so drags and taps reach the banner. The
// view stays hidden until placePages shows it. A null answer is stored, but the pointer check
// makes the callback be asked again next time; so is a view deleted elsewhere, which the QPointer
// reads as null.
QWidget* PagedBanner::viewAt(int page) {
    if (page < 0 || page >= m_count)
        return nullptr;
    auto it = m_views.find(page);
    if (it != m_views.end() && *it)
        return *it;
    QWidget* view = pageViewAtIndex ? pageViewAtIndex(page) : nullptr;
    if (view) {
        view->setParent(this);
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        view->hide();
    }
    m_views.insert(page, view);
    return view;
}

// Places the current view at x = shift, the left neighbour at shift - w and the right one at shift
// + w, each the banner's size. With width 300 and shift -100, the current view sits at -100, the
// right one at 200 and shown, and the left one at -400 and hidden. One page has no neighbours.
void PagedBanner::placePages(int shift) {
    // shift > 0: the page to the left comes in; shift < 0: the page to the right.
    const int w = width();
    QWidget* current = viewAt(m_current);
    QWidget* left = m_count > 1 ? viewAt(wrapped(m_current - 1)) : nullptr;
    QWidget* right = m_count > 1 ? viewAt(wrapped(m_current + 1)) : nullptr;
    // Far views go first. The three in-reach pointers are passed so that a widget also used for a
    // far page survives.
    releaseViewsOutOfReach({current, left, right});
    // The checks against current skip a widget the callback gave for more than one page.
    if (left && left != current) {
        left->setGeometry(shift - w, 0, w, height());
        left->setVisible(shift > 0);
    }
    if (right && right != current) {
        right->setGeometry(shift + w, 0, w, height());
        // With two pages the one on the left is also the one on the right.
        right->setVisible(shift < 0 || (right == left && shift > 0));
        if (right == left && shift > 0)
            right->move(shift - w, 0);
    }
    if (current) {
        current->setGeometry(shift, 0, w, height());
        current->show();
    }
    // Raised so that no page view covers the dots.
    m_pageControl->setGeometry(0, height() - kPageControlHeight, w, kPageControlHeight);
    m_pageControl->raise();
}

// Erases each entry whose page is neither current nor a wrapped neighbour, and deletes its widget
// at once unless it is in inReach. erase returns the next entry, so the loop advances only on kept
// entries.
void PagedBanner::releaseViewsOutOfReach(const QList<QWidget*>& inReach) {
    for (auto it = m_views.begin(); it != m_views.end();) {
        QWidget* view = *it;
        const int page = it.key();
        const bool near = page == m_current || page == wrapped(m_current - 1) || page == wrapped(m_current + 1);
        if (near) {
            ++it;
            continue;
        }
        it = m_views.erase(it);
        // A view the callback handed back for a page in reach too stays.
        if (view && !inReach.contains(view))
            delete view;
    }
}

// +1 moves to the next page, with the content going to -width; -1 moves to the previous one. The
// slide starts from m_dragShift, so it carries on from where a drag left off: with width 400 and a
// drag of -150, it animates from -150 to -400 over kSlideMs.
void PagedBanner::slide(int direction) {
    if (m_count < 2 || direction == 0)
        return;
    if (m_animation)
        Animator::finish(m_animation);
    m_slideDirection = direction;
    const int start = m_dragShift;
    const int end = direction > 0 ? -width() : width();
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(start);
    animation->setEndValue(end);
    animation->setDuration(kSlideMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { placePages(value.toInt()); });
    // m_slideDirection remembers which way finishSlide steps the index.
    connect(animation, &QAbstractAnimation::finished, this, &PagedBanner::finishSlide);
    m_animation = animation;
    Animator::start(animation);
}

// With 5 pages, current 4 and direction +1, the index wraps to 0. Laying out at shift 0 puts the
// new page in view and fetches its neighbours.
void PagedBanner::finishSlide() {
    m_current = wrapped(m_current + m_slideDirection);
    m_slideDirection = 0;
    m_dragShift = 0;
    m_pageControl->setCurrentPage(m_current);
    placePages(0);
    Q_EMIT currentPageChanged(m_current);
}

// The page is animated only when the banner is visible and the target is one step away either way.
// With 5 pages, current 1 and target 0, forward = wrapped(-1) = 4 = m_count - 1, so it slides
// back; target 3 gives forward 2, so it jumps. A jump emits at once; a slide emits from
// finishSlide.
void PagedBanner::scrollToPage(int page, bool animated) {
    if (m_count == 0)
        return;
    page = wrapped(page);
    if (m_animation)
        Animator::finish(m_animation);
    if (page == m_current)
        return;
    const int forward = wrapped(page - m_current);
    if (animated && isVisible() && (forward == 1 || forward == m_count - 1)) {
        slide(forward == 1 ? +1 : -1);
    } else {
        m_current = page;
        m_pageControl->setCurrentPage(page);
        placePages(0);
        Q_EMIT currentPageChanged(page);
    }
    updateTimer();
}

// The timer runs only while the banner is visible, has more than one page and has no press held.
void PagedBanner::updateTimer() {
    // Restarting also gives a page the user just moved to its full time.
    if (isVisible() && m_count > 1 && !m_pressed)
        m_timer->start();
    else
        m_timer->stop();
}

void PagedBanner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateTimer();
}

void PagedBanner::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_timer->stop();
}

void PagedBanner::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Keeps the current drag offset across a resize.
    placePages(m_dragShift);
}

// Left button only. The timer stops while the finger is down; release restarts it.
void PagedBanner::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (m_animation)
        Animator::finish(m_animation);
    m_pressed = true;
    m_dragging = false;
    m_pressX = int(event->position().x());
    m_dragShift = 0;
    m_timer->stop();
    event->accept();
}

void PagedBanner::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressed)
        return;
    const int dx = int(event->position().x()) - m_pressX;
    // The pages move sideways only: they follow the finger once it has gone sideways as far as a drag starts, so a
    // drag up or down over the banner leaves them where they are.
    if (!m_dragging && !TapRecognizer::isPastDragStart(this, QPointF(dx, 0)))
        return;
    m_dragging = true;
    // Clamped to one page width either way: width 300 and dx -500 give -300. With one page nothing
    // follows the finger.
    m_dragShift = m_count > 1 ? qBound(-width(), dx, width()) : 0;
    placePages(m_dragShift);
}

// With no drag, a press and release is reported as a tap on the current page, if TapRecognizer
// accepts it and there are pages.
void PagedBanner::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    if (!m_dragging) {
        if (m_taps->isTap(event) && pageTapped && m_count > 0)
            pageTapped(m_current);
        updateTimer();
        return;
    }
    m_dragging = false;
    // A quarter of the width is enough to move on; less springs back.
    if (qAbs(m_dragShift) > width() / 4) {
        slide(m_dragShift < 0 ? +1 : -1);
    } else if (m_dragShift != 0) {
        // The spring-back takes half the slide time, and its end clears m_dragShift.
        auto* animation = new QVariantAnimation(this);
        animation->setStartValue(m_dragShift);
        animation->setEndValue(0);
        animation->setDuration(kSlideMs / 2);
        connect(animation, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& value) { placePages(value.toInt()); });
        connect(animation, &QAbstractAnimation::finished, this, [this] { m_dragShift = 0; });
        m_animation = animation;
        Animator::start(animation);
    }
    updateTimer();
}
