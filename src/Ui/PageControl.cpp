/*
 * Draws a row of page dots and moves the current page by one when a click lands left or right of
 * the current dot. Setting the page count clamps the current page back into range. With hiding for
 * a single page on, the control hides itself below two pages. When the row is wider than the
 * control, the row shifts so the current dot sits in the middle, held a gap in from either end.
 */
#include "Ui/PageControl.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {
constexpr int kDot = 7;
constexpr int kGap = 9;
} // namespace

PageControl::PageControl(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pageControl"));
    setAttribute(Qt::WA_TranslucentBackground);
}

void PageControl::setNumberOfPages(int count) {
    m_count = qMax(0, count);
    // With zero pages the upper bound is qMax(0, -1) = 0, so the current page becomes 0.
    m_current = qBound(0, m_current, qMax(0, m_count - 1));
    updateVisibility();
    updateGeometry();
    update();
}

void PageControl::setCurrentPage(int page) {
    m_current = qBound(0, page, qMax(0, m_count - 1));
    update();
}

void PageControl::setHidesForSinglePage(bool hides) {
    m_hidesForSinglePage = hides;
    updateVisibility();
}

void PageControl::setPageIndicatorTintColor(const QColor& color) {
    m_tint = color;
    update();
}

void PageControl::setCurrentPageIndicatorTintColor(const QColor& color) {
    m_currentTint = color;
    update();
}

void PageControl::updateVisibility() {
    if (m_hidesForSinglePage)
        setVisible(m_count > 1);
}

qint64 PageControl::rowWidth() const {
    // Each dot takes 16 px with its gap, less the last gap: 3 pages give 48 - 9 = 39. Zero pages
    // give 0, and qint64 keeps huge counts from overflowing.
    return qMax<qint64>(0, qint64(m_count) * (kDot + kGap) - kGap);
}

qint64 PageControl::rowStart() const {
    const qint64 total = rowWidth();
    if (total + 2 * kGap <= width())
        return (width() - total) / 2;
    // Too many to fit: the current dot in the middle where the ends allow.
    const qint64 centred = width() / 2 - (qint64(m_current) * (kDot + kGap) + kDot / 2);
    // Width 100, 20 pages: total 311, current 0 gives centred 47, clamped into [-220, 9], so the
    // row starts 9 px in.
    return std::clamp<qint64>(centred, width() - kGap - total, kGap);
}

QSize PageControl::sizeHint() const {
    return QSize(int(qMin<qint64>(rowWidth() + 2 * kGap, QWIDGETSIZE_MAX)), 37);
}

void PageControl::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event)
    if (m_count <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qint64 start = rowStart();
    const int y = (height() - kDot) / 2;
    // Painting starts near the first dot that can show, so the loop's cost follows the width, not
    // the page count.
    const int first = int(std::clamp<qint64>(-start / (kDot + kGap), 0, m_count));
    for (int i = first; i < m_count; ++i) {
        const qint64 x = start + qint64(i) * (kDot + kGap);
        if (x >= width())
            break;
        painter.setBrush(i == m_current ? m_currentTint : m_tint);
        painter.drawEllipse(QRect(int(x), y, kDot, kDot));
    }
}

void PageControl::mouseReleaseEvent(QMouseEvent* event) {
    if (m_count <= 1 || !rect().contains(event->position().toPoint()))
        return;
    const qint64 currentCentre = rowStart() + qint64(m_current) * (kDot + kGap) + kDot / 2;
    // Pages past either end are dropped just below.
    const int page = event->position().x() < currentCentre ? m_current - 1 : m_current + 1;
    if (page < 0 || page >= m_count)
        return;
    m_current = page;
    update();
    Q_EMIT currentPageChanged(page);
}
