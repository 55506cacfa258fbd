#include "WebEngine/WebEnginePlugin.h"

#include "WebEngine/WebEngineContent.h"

#include <QQuickWindow>

WebEnginePlugin::WebEnginePlugin() {
    // Pages are drawn by Qt Quick's software renderer and Chromium composites on the CPU. With the GPU renderer a
    // page's view is a texture that only a window composited through OpenGL can show, and Qt replaces the client's
    // window with a new native one when the first page appears in it; making the window that way from the start
    // would load the GL driver at every launch. Set before the engine and its first Qt Quick window start.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

std::unique_ptr<WebViewEnginePage> WebEnginePlugin::createPage(QWidget* parent, WebViewEnginePage::Events events) {
    return std::make_unique<WebEngineContent>(parent, std::move(events));
}
