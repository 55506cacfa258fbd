#pragma once

#include "Ui/WebViewEnginePage.h"

#include <QtPlugin>

#include <memory>

class QWidget;

// The web engine as WebView sees it. The engine (Qt WebEngine and its helper process) lives in a plugin that WebView
// loads when the first page is shown, so that the client neither links it nor pays for it at start-up. The plugin
// knows nothing of our toolkit: what its pages report goes back through the page's events.
class WebViewEngine {
public:
    virtual ~WebViewEngine() = default;

    // Starting the engine is long work on the GUI thread. It is done in pieces, one per call, each short enough
    // not to stall the window: the caller calls this once per turn of the event loop until it returns true, and
    // only then asks for a page.
    virtual bool startStep() { return true; }

    // A new page shown in a widget that is a child of parent and fills it; the page stays on the host and port of
    // what it is asked to load, opens no windows, reads no local files, grants no permission, downloads nothing,
    // keeps nothing on disk and never blocks on the page's dialogs.
    virtual std::unique_ptr<WebViewEnginePage> createPage(QWidget* parent, WebViewEnginePage::Events events) = 0;
};

#define WebViewEngine_iid "org.cardclient.WebViewEngine/1.2"
Q_DECLARE_INTERFACE(WebViewEngine, WebViewEngine_iid)
