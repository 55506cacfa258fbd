#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

#include <functional>

class ViewController;

// The one top-level window: a 20-px status strip and the root screen below it. Overlays (HUDs, toasts, pickers)
// are children of the content area stacked above the screens; the alerts lie in a layer of their own above the whole
// content area, so that nothing put there, however late, covers them.
class Window : public QWidget {
    Q_OBJECT
public:
    struct Transition {
        enum class Type { None, Fade, Push };
        enum class Subtype { FromLeft, FromRight, FromTop, FromBottom };
        Type type = Type::None;
        Subtype subtype = Subtype::FromLeft;
        int durationMs = 500;
    };

    explicit Window(const QSize& screenSize = QSize(320, 568), QWidget* parent = nullptr);
    ~Window() override;

    // The window most recently created and not yet destroyed; null when there is none.
    static Window* keyWindow();

    // Replaces the root screen; the old root is deleted. With a transition, the new root is drawn under a picture
    // of the screens the old root showed: its transitionPicture(), or that of the screen it presents on top.
    void setRootViewController(ViewController* controller, const Transition& transition);
    // Without a transition. (An overload: GCC cannot take a default argument of a nested struct with member
    // initialisers inside its enclosing class.)
    void setRootViewController(ViewController* controller) { setRootViewController(controller, Transition()); }
    ViewController* rootViewController() const;

    // The topmost presented screen above the root, or the root.
    ViewController* topViewController() const;

    // The area below the status strip, where the root and overlays live.
    QWidget* contentArea() const;
    // Where the alerts live: over the content area, as large, and hidden while it shows no alert, so that it takes a
    // tap only through an alert.
    QWidget* alertLayer() const;
    // Puts an overlay (a HUD, a toast, a picker) on top of everything in the content area, or raises it there again.
    // It still lies under the alerts, which wait for a tap: nothing may cover them, least of all a busy overlay that
    // takes every tap until its call ends.
    void addOverlay(QWidget* overlay);
    // Puts an alert over the whole content area, above the alerts already up.
    void addAlert(QWidget* alert);
    // Raises a screen (a presented one) in the content area while keeping the overlays above it.
    void raiseScreen(QWidget* screen);
    // True while a root switch is being animated.
    bool isTransitioning() const;
    // How far the root switch under way has come, from 0 (the new root still wholly under the old root's picture) to
    // 1; 1 when none runs.
    qreal transitionProgress() const;
    QSize screenSize() const;
    // The one place that says which phone this is: a screen no taller than the short phone's 480 gets its layout and
    // images; every taller one gets the tall phone's.
    bool isShortScreen() const { return screenSize().height() <= kShortScreenHeight; }

    static constexpr int kShortScreenHeight = 480;

    // A screen size written WIDTHxHEIGHT, three or four digits each (320x480); nothing for anything else.
    static std::optional<QSize> screenSizeFromText(QStringView text);

    static constexpr int kStatusBarHeight = 20;

Q_SIGNALS:
    void rootViewControllerChanged(ViewController* controller);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPixmap screensPicture(ViewController* root) const;

    struct Private;
    Private* d;
};
