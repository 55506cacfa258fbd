/*
 * Draws a spinner of kSpokes spokes and moves its brightest spoke one step every kStepMs on the
 * given clock, while it animates and is visible. Both startAnimating and showEvent call
 * scheduleStep, which keeps at most one step pending. Each step repaints and schedules the next; a
 * hidden view lets the chain lapse until it is shown again. stopAnimating raises m_run so that a
 * step already queued returns without acting. paintEvent hands a centred square to the static
 * drawSpokes.
 */
#include "Ui/ActivityIndicatorView.h"

#include "Platform/Clock.h"

#include <QPainter>

#include <cmath>

namespace {
constexpr int kSide = 20;
} // namespace

ActivityIndicatorView::ActivityIndicatorView(Clock& clock, Style style, QWidget* parent)
    : QWidget(parent), m_clock(&clock), m_color(style == Style::White ? QColor(Qt::white) : QColor(0x80, 0x80, 0x80)) {
    setObjectName(QStringLiteral("activityIndicatorView"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(sizeHint());
    // The view starts hidden, since m_hidesWhenStopped starts true and nothing animates yet.
    QWidget::hide();
}

ActivityIndicatorView::~ActivityIndicatorView() = default;

QSize ActivityIndicatorView::sizeHint() const {
    return QSize(kSide, kSide);
}

void ActivityIndicatorView::startAnimating() {
    if (m_animating)
        return;
    m_animating = true;
    if (m_hidesWhenStopped)
        show();
    scheduleStep();
}

void ActivityIndicatorView::stopAnimating() {
    if (!m_animating)
        return;
    m_animating = false;
    // Clearing m_stepPending alone would let the queued step run on; the new run number makes it
    // return, so a quick stop and start never drives two chains.
    ++m_run;
    m_stepPending = false;
    if (m_hidesWhenStopped)
        hide();
    update();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides) {
    m_hidesWhenStopped = hides;
    if (hides && !m_animating)
        hide();
}

void ActivityIndicatorView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    scheduleStep();
}

void ActivityIndicatorView::scheduleStep() {
    if (m_stepPending || !m_animating || !isVisible())
        return;
    m_stepPending = true;
    const quint64 run = m_run;
    m_clock->singleShot(kStepMs, this, [this, run] {
        if (run != m_run)
            return;
        m_stepPending = false;
        // Hidden meanwhile (its row scrolled away, its screen covered): it takes up again when shown.
        if (!m_animating || !isVisible())
            return;
        m_step = (m_step + 1) % kSpokes;
        update();
        scheduleStep();
    });
}

void ActivityIndicatorView::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    const QRectF square((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    drawSpokes(painter, square, m_step, m_color, qMax<qreal>(1.5, side / 10.0));
}

void ActivityIndicatorView::drawSpokes(QPainter& painter, const QRectF& rect, int step, const QColor& color,
                                       qreal thickness) {
    const QPointF centre = rect.center();
    const qreal outer = qMin(rect.width(), rect.height()) / 2.0;
    QPen pen(color, thickness, Qt::SolidLine, Qt::RoundCap);
    for (int i = 0; i < kSpokes; ++i) {
        // The leading spoke is brightest; the ones behind it fade out.
        const int age = (step - i + kSpokes) % kSpokes;
        QColor shade = color;
        shade.setAlphaF(color.alphaF() * (1.0 - 0.75 * age / kSpokes));
        pen.setColor(shade);
        painter.setPen(pen);
        // The direction (sin, -cos) at angle 0 is (0, -1), straight up in widget coordinates, so
        // spoke 0 sits at twelve o'clock and i runs clockwise.
        const qreal angle = 2 * M_PI * i / kSpokes;
        const QPointF direction(std::sin(angle), -std::cos(angle));
        painter.drawLine(centre + direction * outer * 0.45, centre + direction * outer * 0.9);
    }
}
