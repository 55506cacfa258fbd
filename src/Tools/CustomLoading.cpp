#include "Tools/CustomLoading.h"

#include "Ui/ProgressHUD.h"
#include "Ui/Window.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace {
bool g_loading = false;
QPointer<ProgressHUD> g_hud;
} // namespace

void CustomLoading::StarLoadingHUD() {
    g_loading = true;
    // Deferred by one turn, so a call that starts and stops within the same turn shows nothing.
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        Window* window = Window::keyWindow();
        if (!g_loading || !window)
            return;
        if (g_hud && window->isAncestorOf(g_hud)) {
            // Still fading out after a stop a moment ago (a request's overlay, say, followed by the page it asked
            // for): it comes back, rather than going while the work goes on, or a second one being stacked on it.
            if (!g_hud->isShowing())
                g_hud->show(true);
            return;
        }
        // An overlay of the window, under the alerts: one already up (the network alert of the call that led to
        // this one, say) keeps taking its tap while the overlay takes every other, and one that comes later shows
        // above it.
        auto* hud = new ProgressHUD(window->contentArea());
        window->addOverlay(hud);
        g_hud = hud;
        hud->setMode(ProgressHUD::Mode::Indeterminate);
        hud->setLabelText(QString());
        hud->setPanelOpacity(kPanelOpacity);
        hud->setRemoveFromSuperViewOnHide(true);
        hud->show(true);
    });
}

void CustomLoading::StopLoadingHUD() {
    g_loading = false;
    if (g_hud && g_hud->isShowing())
        g_hud->hide(true);
}

bool CustomLoading::Loading() {
    return g_loading;
}

ProgressHUD* CustomLoading::HUD() {
    return g_hud;
}
