#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QVariantAnimation;

// A picture turned about its centre by an angle (degrees, clockwise), set at once or turned there over a time (an
// arrow that points down while its row is open).
class RotatableImageView : public QWidget {
    Q_OBJECT
public:
    explicit RotatableImageView(QWidget* parent = nullptr);
    ~RotatableImageView() override;

    void setImage(const QPixmap& image);
    QPixmap image() const { return m_image; }

    qreal angle() const { return m_angle; }
    // Stops a turn under way.
    void setAngle(qreal degrees);
    // From the angle now shown to this one over durationMs.
    void turnTo(qreal degrees, int durationMs);
    bool isTurning() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void stopTurn();
    void applyAngle(qreal degrees);

    QPixmap m_image;
    qreal m_angle = 0;
    QPointer<QVariantAnimation> m_turn;
};
