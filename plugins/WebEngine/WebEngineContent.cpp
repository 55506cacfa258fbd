#include "WebEngine/WebEngineContent.h"

#include "WebEngine/WebViewPage.h"

#include <QCoreApplication>
#include <QResizeEvent>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <utility>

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

QWebEngineProfile* WebEngineContent::makeProfile() {
    // Off the record: no cookies, cache or storage on disk.
    auto* profile = new QWebEngineProfile;
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    profile->setUrlRequestInterceptor(new SchemeFilter(profile));
    QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile,
                     [](QWebEngineDownloadRequest* download) { download->cancel(); });

    QWebEngineSettings* settings = profile->settings();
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
    // The view scrolls by dragging and shows its own thin indicator, as every list of the client does.
    settings->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    return profile;
}

WebEngineContent::WebEngineContent(QWidget* parent, Events events, QWebEngineProfile* profile)
    : m_profile(profile ? profile : makeProfile()) {
    m_page = new WebViewPage(m_profile);
    m_page->setAlertHandler(std::move(events.alert));
    if (events.navigationBlocked)
        QObject::connect(m_page, &WebViewPage::navigationBlocked, m_page, std::move(events.navigationBlocked));
    if (events.loadStarted)
        QObject::connect(m_page, &QWebEnginePage::loadStarted, m_page, std::move(events.loadStarted));
    if (events.loadFinished)
        QObject::connect(m_page, &QWebEnginePage::loadFinished, m_page, std::move(events.loadFinished));
    if (events.scrolled) {
        QObject::connect(m_page, &QWebEnginePage::scrollPositionChanged, m_page, events.scrolled);
        QObject::connect(m_page, &QWebEnginePage::contentsSizeChanged, m_page, std::move(events.scrolled));
    }
    m_view = new QWebEngineView(parent);
    m_view->setObjectName(QStringLiteral("webEngineView"));
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_view->setPage(m_page);
    watchAncestors();
}

WebEngineContent::~WebEngineContent() {
    for (const QPointer<QWidget>& widget : std::as_const(m_watched)) {
        if (widget)
            widget->removeEventFilter(this);
    }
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

QPointF WebEngineContent::scrollPosition() const {
    return m_page->scrollPosition();
}

QSizeF WebEngineContent::contentsSize() const {
    return m_page->contentsSize();
}

void WebEngineContent::scrollTo(const QPointF& position) {
    // In a world of its own: the page's scripts neither see nor can change what is run there.
    m_page->runJavaScript(QStringLiteral("window.scrollTo(%1, %2)").arg(position.x()).arg(position.y()),
                          QWebEngineScript::ApplicationWorld);
}

// The engine takes the view's place on the screen when the view is shown, resized, or its window moves, and places
// the page's popups (a drop-down list, a date picker) by it; a move of a widget around the view, such as the slide
// of a screen being pushed, it does not see. It is told here, after every move of the view or of anything it lies
// in, once the moves of one turn of the event loop are done.
void WebEngineContent::watchAncestors() {
    for (const QPointer<QWidget>& widget : std::as_const(m_watched)) {
        if (widget)
            widget->removeEventFilter(this);
    }
    m_watched.clear();
    for (QWidget* widget = m_view; widget; widget = widget->parentWidget()) {
        widget->installEventFilter(this);
        m_watched.append(widget);
    }
}

bool WebEngineContent::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ParentChange:
        watchAncestors();
        Q_FALLTHROUGH();
    case QEvent::Move:
        if (!std::exchange(m_positionPending, true))
            QMetaObject::invokeMethod(this, &WebEngineContent::tellScreenPosition, Qt::QueuedConnection);
        break;
    case QEvent::Show:
    case QEvent::Hide:
        // The engine takes the place itself when its widget shows.
        if (watched == m_view)
            m_toldScreenPosition.reset();
        break;
    default:
        break;
    }
    return false;
}

void WebEngineContent::tellScreenPosition() {
    m_positionPending = false;
    if (!m_view->isVisible())
        return;
    const QPoint at = m_view->mapToGlobal(QPoint(0, 0));
    if (m_toldScreenPosition == at)
        return;
    m_toldScreenPosition = at;
    // The engine's widget takes its place again at every resize; one of the same size changes nothing else.
    for (QWidget* child : m_view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->inherits("QQuickWidget"))
            continue;
        QResizeEvent resize(child->size(), child->size());
        QCoreApplication::sendEvent(child, &resize);
    }
}
