#pragma once

#include "Ui/Window.h"

// The screens that can become the window's root, asked for by name: a screen that ends a login or an unlock says
// where to go and the application builds the screen, so no screen depends on another screen's class. The
// application delegate is the router (the most recently created one).
class RootRouter {
public:
    virtual ~RootRouter();
    RootRouter(const RootRouter&) = delete;
    RootRouter& operator=(const RootRouter&) = delete;

    // The router of the running application, or null when there is none (nothing then switches).
    static RootRouter* shared();

    // The main screen with its four tabs.
    virtual void showMainScreen(const Window::Transition& transition = {}) = 0;
    // The login screen, at the root of a navigation controller.
    virtual void showLoginScreen() = 0;
    // The gesture lock.
    virtual void showUnlockScreen() = 0;

protected:
    RootRouter();
};
