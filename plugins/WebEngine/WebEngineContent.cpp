#include "WebEngine/WebEngineContent.h"

#include "WebEngine/WebViewPage.h"

#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

namespace {
// Sub-resources of the page may come from http(s) and inline data only: no file, qrc or other local scheme.
class SchemeFilter : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const QString scheme = info.requestUrl().scheme().toLower();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("data") &&
            scheme != QLatin1String("blob"))
            info.block(true);
    }
};
} // namespace

WebEngineContent::WebEngineContent(QWidget* parent, Events events) {
    // Off the record: no cookies, cache or storage on disk.
    m_profile = new QWebEngineProfile;
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    m_profile->setUrlRequestInterceptor(new SchemeFilter(m_profile));
    QObject::connect(m_profile, &QWebEngineProfile::downloadRequested, m_profile,
                     [](QWebEngineDownloadRequest* download) { download->cancel(); });

    QWebEngineSettings* settings = m_profile->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    settings->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    settings->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
    settings->setAttribute(QWebEngineSettings::AllowWindowActivationFromJavaScript, false);
    settings->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    settings->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);

    m_page = new WebViewPage(m_profile);
    m_page->setAlertHandler(std::move(events.alert));
    if (events.navigationBlocked)
        QObject::connect(m_page, &WebViewPage::navigationBlocked, m_page, std::move(events.navigationBlocked));
    if (events.loadStarted)
        QObject::connect(m_page, &QWebEnginePage::loadStarted, m_page, std::move(events.loadStarted));
    if (events.loadFinished)
        QObject::connect(m_page, &QWebEnginePage::loadFinished, m_page, std::move(events.loadFinished));
    m_view = new QWebEngineView(parent);
    m_view->setObjectName(QStringLiteral("webEngineView"));
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_view->setPage(m_page);
}

WebEngineContent::~WebEngineContent() {
    // The view goes before its page, the page before its profile.
    delete m_view;
    delete m_page;
    delete m_profile;
}

QWidget* WebEngineContent::widget() const {
    return m_view;
}

void WebEngineContent::load(const QUrl& url) {
    m_page->setAllowedOrigin(url);
    m_page->load(url);
}

void WebEngineContent::stop() {
    m_page->triggerAction(QWebEnginePage::Stop);
}

QUrl WebEngineContent::url() const {
    return m_page->url();
}

void WebEngineContent::runJavaScript(const QString& script, std::function<void(const QVariant& value)> callback) {
    m_page->runJavaScript(script, QWebEngineScript::MainWorld, std::move(callback));
}
