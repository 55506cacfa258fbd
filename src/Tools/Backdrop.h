#pragma once

#include <QPointer>
#include <QWidget>

// The veil beneath a floating view (the trade-password sheet, the payment overlay): it covers the top-most screen,
// navigation and tab bars included, follows that screen's size and swallows every touch, so nothing beneath it can
// be used while the floating view shows.
class Backdrop : public QWidget {
    Q_OBJECT
public:
    // Covers host with black at that opacity (0 to 1).
    Backdrop(QWidget* host, qreal opacity);
    ~Backdrop() override;

    qreal opacity() const { return m_opacity; }

    // Where an overlay sits above everything: the last screen presented from the key window's root (the root itself
    // when it presents nothing). Null without a key window or root.
    static QWidget* topScreenView();
    // The centre of the phone's screen, (W / 2, H / 2) in whole points, in the coordinates of host; raised by the
    // keyboard's height when it is up.
    static QPoint screenCentreIn(const QWidget* host, bool keyboardUp = false);
    // Shows view in the centre of the top-most screen over a backdrop of that opacity: backdrop, or a new one that
    // backdrop then holds. False, with nothing shown, when there is no top-most screen.
    static bool floatOnTopScreen(QWidget* view, QPointer<Backdrop>& backdrop, qreal opacity);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QWidget> m_host;
    qreal m_opacity;
};
