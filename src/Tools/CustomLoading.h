#pragma once

#include <QtGlobal>

class ProgressHUD;

// The single spinner overlay on the key window. Starts and stops are not counted: the first stop takes the overlay
// away, however many callers started it.
class CustomLoading {
public:
    // Asks for the overlay; it shows at the next main-loop turn if it is still wanted and the key window does not
    // hold it already (shown or still fading).
    static void StarLoadingHUD();
    // Takes the overlay away: it fades and leaves the window.
    static void StopLoadingHUD();

    // The overlay is wanted.
    static bool Loading();
    // The overlay now or last shown, while it exists.
    static ProgressHUD* HUD();

    static constexpr qreal kPanelOpacity = 0.6;
};
