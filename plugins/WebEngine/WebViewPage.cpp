/*
 * Turns down what a page asks of the client: feature permissions, file system access, protocol
 * handlers, new windows, file pickers, confirm and prompt dialogs. Alerts go to the alert handler,
 * if one is set, and console messages are dropped. Navigation is let through only to the origin
 * that setAllowedOrigin recorded, which WebEngineContent::load sets before each load; any other
 * URL is refused and reported through navigationBlocked.
 */
#include "WebEngine/WebViewPage.h"

#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineRegisterProtocolHandlerRequest>

WebViewPage::WebViewPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {
    connect(this, &QWebEnginePage::featurePermissionRequested, this, [this](const QUrl& origin, Feature feature) {
        setFeaturePermission(origin, feature, PermissionDeniedByUser);
    });
    connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
}

void WebViewPage::setAllowedOrigin(const QUrl& url) {
    m_scheme = url.scheme().toLower();
    m_host = url.host().toLower();
    m_port = url.port(m_scheme == QLatin1String("https") ? 443 : 80);
}

// The scheme must be http or https but need not equal the recorded one; host and port must match.
// Before any setAllowedOrigin the host is empty, so every URL is refused.
bool WebViewPage::isAllowed(const QUrl& url) const {
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    return !m_host.isEmpty() && url.host().toLower() == m_host &&
           url.port(scheme == QLatin1String("https") ? 443 : 80) == m_port;
}

// The same check holds for every navigation type and for sub-frames as well as the main frame.
bool WebViewPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    Q_UNUSED(type)
    Q_UNUSED(isMainFrame)
    if (isAllowed(url))
        return true;
    Q_EMIT navigationBlocked(url);
    return false;
}

// Returning null means no new window or tab is opened.
QWebEnginePage* WebViewPage::createWindow(WebWindowType type) {
    Q_UNUSED(type)
    return nullptr;
}

QStringList WebViewPage::chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                                     const QStringList& acceptedMimeTypes) {
    Q_UNUSED(mode)
    Q_UNUSED(oldFiles)
    Q_UNUSED(acceptedMimeTypes)
    return {};
}

void WebViewPage::javaScriptAlert(const QUrl& securityOrigin, const QString& msg) {
    Q_UNUSED(securityOrigin)
    if (m_alertHandler)
        m_alertHandler(msg);
}

// False answers the dialog as if it were cancelled.
bool WebViewPage::javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) {
    Q_UNUSED(securityOrigin)
    Q_UNUSED(msg)
    return false;
}

bool WebViewPage::javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                                   QString* result) {
    Q_UNUSED(securityOrigin)
    Q_UNUSED(msg)
    Q_UNUSED(defaultValue)
    Q_UNUSED(result)
    return false;
}

void WebViewPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber,
                                           const QString& sourceID) {
    // The page's console may print what the user typed into its form: not logged.
    Q_UNUSED(level)
    Q_UNUSED(message)
    Q_UNUSED(lineNumber)
    Q_UNUSED(sourceID)
}
