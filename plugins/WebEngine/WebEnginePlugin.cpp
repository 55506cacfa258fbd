#include "WebEngine/WebEnginePlugin.h"

#include "WebEngine/WebEngineContent.h"

std::unique_ptr<WebViewEnginePage> WebEnginePlugin::createPage(QWidget* parent, WebViewEnginePage::Events events) {
    return std::make_unique<WebEngineContent>(parent, std::move(events));
}
