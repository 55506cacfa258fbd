#include "Ui/WebView.h"

#include "Ui/WebViewPage.h"

#include <QJsonDocument>
#include <QRegularExpression>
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

QString resultText(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::QVariantMap:
    case QMetaType::QVariantList:
        return QString::fromUtf8(QJsonDocument::fromVariant(value).toJson(QJsonDocument::Compact));
    case QMetaType::Double:
        // Fifteen digits: what a page computing a price means, without binary noise (0.1 + 0.2 is "0.3").
        return QString::number(value.toDouble(), 'g', 15);
    default:
        return value.toString();
    }
}
} // namespace

WebView::WebView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("webView"));
}

WebView::~WebView() {
    *m_alive = false;
    // The page must go before its profile.
    delete m_view;
    delete m_page;
    delete m_profile;
}

void WebView::ensureEngine() {
    if (m_view)
        return;
    // Off the record: no cookies, cache or storage on disk.
    m_profile = new QWebEngineProfile;
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    m_profile->setUrlRequestInterceptor(new SchemeFilter(m_profile));
    connect(m_profile, &QWebEngineProfile::downloadRequested, this,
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
    connect(m_page, &WebViewPage::navigationBlocked, this, &WebView::navigationBlocked);
    connect(m_page, &QWebEnginePage::loadStarted, this, [this] {
        m_loading = true;
        Q_EMIT loadStarted();
    });
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        m_loading = false;
        Q_EMIT loadFinished(ok);
    });
    m_view = new QWebEngineView(this);
    m_view->setObjectName(QStringLiteral("webEngineView"));
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_view->setPage(m_page);
    m_view->setGeometry(rect());
    m_view->show();
}

bool WebView::loadRequest(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    ensureEngine();
    m_page->setAllowedOrigin(url);
    m_page->load(url);
    return true;
}

QUrl WebView::url() const {
    return m_page ? m_page->url() : QUrl();
}

void WebView::evaluateFunction(const QString& functionName, std::function<void(const QString&)> callback) {
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_$][A-Za-z0-9_$]*$"));
    std::weak_ptr<bool> alive = m_alive;
    if (!m_page || !identifier.match(functionName).hasMatch()) {
        // Still asynchronous, as a real answer would be.
        QMetaObject::invokeMethod(
            this,
            [callback = std::move(callback)] {
                if (callback)
                    callback(QString());
            },
            Qt::QueuedConnection);
        return;
    }
    const QString script =
        QStringLiteral("(function(){ try { return %1(); } catch (e) { return undefined; } })()").arg(functionName);
    m_page->runJavaScript(script, QWebEngineScript::MainWorld,
                          [alive, callback = std::move(callback)](const QVariant& value) {
                              const auto flag = alive.lock();
                              if (!flag || !*flag || !callback)
                                  return;
                              callback(resultText(value));
                          });
}

void WebView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_view)
        m_view->setGeometry(rect());
}
