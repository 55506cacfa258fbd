#pragma once

#include "Ui/WebViewEngine.h"

#include <QObject>
#include <QPointer>

class QWebEngineProfile;

// The root object of the web engine plugin, found by WebView through Qt's plugin loader.
class WebEnginePlugin : public QObject, public WebViewEngine {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID WebViewEngine_iid)
    Q_INTERFACES(WebViewEngine)
public:
    WebEnginePlugin();
    bool startStep() override;
    std::unique_ptr<WebViewEnginePage> createPage(QWidget* parent, WebViewEnginePage::Events events) override;

private:
    bool m_started = false;
    // Made while the engine starts, for the first page.
    QPointer<QWebEngineProfile> m_firstProfile;
};
