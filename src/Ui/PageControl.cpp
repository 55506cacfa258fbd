#include "Ui/PageControl.h"

#include <QMouseEvent>
#include <QPainter>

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

QSize PageControl::sizeHint() const {
    return QSize(qMax(0, m_count * (kDot + kGap) - kGap) + 2 * kGap, 37);
}

void PageControl::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event)
    if (m_count <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const int total = m_count * (kDot + kGap) - kGap;
    int x = (width() - total) / 2;
    const int y = (height() - kDot) / 2;
    for (int i = 0; i < m_count; ++i, x += kDot + kGap) {
        painter.setBrush(i == m_current ? m_currentTint : m_tint);
        painter.drawEllipse(QRect(x, y, kDot, kDot));
    }
}

void PageControl::mouseReleaseEvent(QMouseEvent* event) {
    if (m_count <= 1 || !rect().contains(event->position().toPoint()))
        return;
    const int total = m_count * (kDot + kGap) - kGap;
    const int currentCentre = (width() - total) / 2 + m_current * (kDot + kGap) + kDot / 2;
    const int page = event->position().x() < currentCentre ? m_current - 1 : m_current + 1;
    if (page < 0 || page >= m_count)
        return;
    m_current = page;
    update();
    Q_EMIT currentPageChanged(page);
}
