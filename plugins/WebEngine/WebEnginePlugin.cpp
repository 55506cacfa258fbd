#include "WebEngine/WebEnginePlugin.h"

#include "WebEngine/WebEngineContent.h"

#include <QQuickWindow>
#include <QWebEngineProfile>

#include <utility>

WebEnginePlugin::WebEnginePlugin() {
    // Pages are drawn by Qt Quick's software renderer and Chromium composites on the CPU. With the GPU renderer a
    // page's view is a texture that only a window composited through OpenGL can show, and Qt replaces the client's
    // window with a new native one when the first page appears in it; making the window that way from the start
    // would load the GL driver at every launch. Set before the engine and its first Qt Quick window start.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

bool WebEnginePlugin::startStep() {
    // The first profile starts Chromium: its threads, and its helper processes, whose start it waits for. Qt does all
    // of that in this one call; the pages come in steps of their own.
    if (!std::exchange(m_started, true))
        m_firstProfile = WebEngineContent::makeProfile();
    return true;
}

std::unique_ptr<WebViewEnginePage> WebEnginePlugin::createPage(QWidget* parent, WebViewEnginePage::Events events) {
    // The first page takes the profile made while the engine started; every later one makes its own.
    auto page = std::make_unique<WebEngineContent>(parent, std::move(events), m_firstProfile.data());
    m_firstProfile = nullptr;
    return page;
}
