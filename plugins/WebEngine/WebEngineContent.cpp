#include "WebEngine/WebEngineContent.h"

#include "WebEngine/WebViewPage.h"

#include <QCoreApplication>
#include <QFile>
#include <QResizeEvent>
#include <QWebChannel>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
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
// Our scripts run in a world of their own: the page's scripts neither see nor can change what runs there, and the
// page is left as the station sent it.
constexpr quint32 kOwnWorld = QWebEngineScript::ApplicationWorld;

// Tells which text fields of the page take and lose the focus, as a phone's keyboard comes up and goes down for them:
// fields that take typed text (not buttons, boxes, ranges, pickers of files or colours), enabled and writable. Only the
// engine's own focus events count (a page's script can dispatch look-alikes).
const char* const kFieldFocusScript = R"(
(function () {
    var notTyped = ['button', 'checkbox', 'color', 'file', 'hidden', 'image', 'radio', 'range', 'reset', 'submit'];
    function isTextField(e) {
        if (!e || e.nodeType !== 1)
            return false;
        if (e.isContentEditable)
            return true;
        if (e.tagName === 'TEXTAREA')
            return !e.disabled && !e.readOnly;
        return e.tagName === 'INPUT' && !e.disabled && !e.readOnly &&
               notTyped.indexOf(String(e.type).toLowerCase()) < 0;
    }
    new QWebChannel(qt.webChannelTransport, function (channel) {
        var report = channel.objects.fieldFocus;
        function follow(focused) {
            return function (event) {
                if (event.isTrusted && isTextField(event.target))
                    report.focused(focused);
            };
        }
        document.addEventListener('focusin', follow(true), true);
        document.addEventListener('focusout', follow(false), true);
    });
})();
)";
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
    reportFieldFocus(std::move(events.textFieldFocused));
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
    m_page->runJavaScript(QStringLiteral("window.scrollTo(%1, %2)").arg(position.x()).arg(position.y()), kOwnWorld);
}

void WebEngineContent::endEditing() {
    // Scripts run in the page's frame in the order they were asked for: what comes after this finds the blur and
    // whatever the page's handlers of it did (a change handler recomputing the order) done.
    m_page->runJavaScript(QStringLiteral("(function () { var e = document.activeElement;"
                                         " if (e && e !== document.body && e.blur) e.blur(); })()"),
                          kOwnWorld);
}

// The page's own scripts cannot see the channel: it is open to our world only, where the script that uses it runs too.
void WebEngineContent::reportFieldFocus(std::function<void(bool focused)> report) {
    if (!report)
        return;
    QFile channelScript(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!channelScript.open(QIODevice::ReadOnly)) {
        qWarning("The web channel's script is missing: a page's fields cannot tell when they lose the focus");
        return;
    }
    m_channel = new QWebChannel(m_page);
    m_channel->registerObject(QStringLiteral("fieldFocus"), new FieldFocusReport(std::move(report), m_channel));
    m_page->setWebChannel(m_channel, kOwnWorld);
    QWebEngineScript script;
    script.setName(QStringLiteral("fieldFocus"));
    script.setSourceCode(QString::fromUtf8(channelScript.readAll()) + QLatin1String(kFieldFocusScript));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(kOwnWorld);
    script.setRunsOnSubFrames(false);
    m_page->scripts().insert(script);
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
