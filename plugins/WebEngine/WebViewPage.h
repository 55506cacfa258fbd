#pragma once

#include <QWebEnginePage>

#include <functional>

// The page behind a web view: navigations stay on one host (and port), nothing opens a window, no file is chosen,
// no permission is granted, and the page's dialogs never block (an alert goes to the alert handler, a confirm or
// prompt is answered "no").
class WebViewPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit WebViewPage(QWebEngineProfile* profile, QObject* parent = nullptr);

    // The only origin the page may navigate to; set from the URL the screen loads.
    void setAllowedOrigin(const QUrl& url);
    bool isAllowed(const QUrl& url) const;
    void setAlertHandler(std::function<void(const QString& message)> handler) { m_alertHandler = std::move(handler); }

Q_SIGNALS:
    void navigationBlocked(const QUrl& url);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                            const QStringList& acceptedMimeTypes) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                          QString* result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber,
                                  const QString& sourceID) override;

private:
    QString m_scheme;
    QString m_host;
    int m_port = -1;
    std::function<void(const QString& message)> m_alertHandler;
};
