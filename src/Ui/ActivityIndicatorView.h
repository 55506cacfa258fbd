#pragma once

#include <QColor>
#include <QWidget>

class Clock;
class QPainter;

// A phone's activity indicator: twelve spokes round a centre, the brightest one going round while it animates.
// Stopped, it hides itself (unless told not to). It turns only while it is shown, one step at a time on the clock it
// is given, so a test moves it with a manual clock and a hidden indicator costs nothing.
class ActivityIndicatorView : public QWidget {
    Q_OBJECT
public:
    enum class Style { Gray, White };

    // The clock paces the turning; it must outlive the view.
    explicit ActivityIndicatorView(Clock& clock, Style style = Style::Gray, QWidget* parent = nullptr);
    ~ActivityIndicatorView() override;

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }
    // When true (the default) the view shows exactly while it animates.
    void setHidesWhenStopped(bool hides);
    bool hidesWhenStopped() const { return m_hidesWhenStopped; }
    // The spoke now brightest, 0 (at twelve o'clock) to kSpokes - 1 clockwise.
    int step() const { return m_step; }

    QSize sizeHint() const override;

    static constexpr int kSpokes = 12;
    // One turn takes about a second.
    static constexpr int kStepMs = 80;

    // Draws the spokes inside rect, the spoke step brightest and those behind it fading; the progress overlay draws
    // its spinner with it too.
    static void drawSpokes(QPainter& painter, const QRectF& rect, int step, const QColor& color, qreal thickness);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void scheduleStep();

    Clock* m_clock;
    QColor m_color;
    bool m_animating = false;
    bool m_hidesWhenStopped = true;
    bool m_stepPending = false;
    // A step scheduled before the last stop belongs to an earlier run and is dropped.
    quint64 m_run = 0;
    int m_step = 0;
};
