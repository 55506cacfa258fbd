#include "Ui/WebView.h"

#include "Platform/Logging.h"
#include "Ui/AlertView.h"
#include "Ui/WebViewEngine.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QOpenGLContext>
#include <QPluginLoader>
#include <QRegularExpression>

#include <unistd.h>

#include <future>
#include <utility>

QT_BEGIN_NAMESPACE
// Exported by Qt GUI (and declared this way by Qt WebEngine itself): the context every GL context of the program
// shares with.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace {
// Where the engine plugin is installed: in the plugins folder beside the executable, or one level up (the build
// tree keeps the client, the tests and the benchmarks in sibling folders of plugins/).
const char* const kPluginName = "cardclient-webengine";

// Loaded once per process and never unloaded (Chromium's threads outlive any page); a failure is not retried.
QPluginLoader* g_engineLoader = nullptr;

QStringList pluginPaths() {
    const QString base = QCoreApplication::applicationDirPath();
    return {base + QStringLiteral("/plugins/") + QLatin1String(kPluginName),
            base + QStringLiteral("/../plugins/") + QLatin1String(kPluginName)};
}

// Qt WebEngine looks for Qt's global share context when its library loads, and warns when there is none (a program
// that links the engine gets one made before anything else, Qt::AA_ShareOpenGLContexts). Our pages are drawn by Qt
// Quick's software renderer and Chromium composites on the CPU (its GL stays disabled), so nothing draws through the
// context: it is made, before the engine's library loads, but never created, which under X would set up a context of
// the GL driver inside the first page's load for nothing. (On an offscreen platform creating it always failed.)
void makeGlobalShareContext() {
    if (!QOpenGLContext::globalShareContext())
        qt_gl_set_global_share_context(new QOpenGLContext);
}

// Mapping and relocating the engine's libraries (Qt WebEngine and Chromium) is a large part of showing the first
// page. The first view starts it on a worker thread as soon as it is made, so that it runs while its screen is laid
// out and drawn and asks the station which page to show; the first load then waits only for what is left. Only the
// libraries load there: the plugin's instance and the engine are made on this thread, when a page first loads.
std::future<void> g_libraries;
// Kept for the life of the process, as the engine's own loader is: the libraries stay loaded.
QPluginLoader* g_librariesLoader = nullptr;

void preloadEngineLibraries() {
    static bool started = false;
    if (std::exchange(started, true))
        return;
    for (const QString& path : pluginPaths()) {
        auto loader = std::make_unique<QPluginLoader>(path);
        if (loader->fileName().isEmpty())
            continue;
        makeGlobalShareContext();
        g_librariesLoader = loader.release();
        g_libraries = std::async(std::launch::async, [loader = g_librariesLoader] { loader->load(); });
        return;
    }
}

WebViewEngine* loadEngine() {
    // A loader of the same file shares the library's state with the worker's: not touched before the worker is done.
    if (g_libraries.valid())
        g_libraries.wait();
    QStringList errors;
    for (const QString& path : pluginPaths()) {
        auto loader = std::make_unique<QPluginLoader>(path);
        if (loader->fileName().isEmpty()) {
            errors.append(loader->errorString());
            continue;
        }
        makeGlobalShareContext();
        if (auto* found = qobject_cast<WebViewEngine*>(loader->instance())) {
            g_engineLoader = loader.release();
            return found;
        }
        errors.append(loader->errorString());
    }
    qCWarning(lcToolkit) << "Web pages cannot be shown: the web engine plugin did not load:" << errors;
    return nullptr;
}

// An engine installed in place of the plugin's (tests), or null.
WebViewEngine* g_installedEngine = nullptr;

WebViewEngine* engine() {
    if (g_installedEngine)
        return g_installedEngine;
    // Asked before the engine starts, not after: Chromium ends the whole process where it refuses to run.
    if (!g_engineLoader && WebView::sandboxRefusesRoot()) {
        static bool logged = false;
        if (!std::exchange(logged, true))
            qCWarning(lcToolkit) << "Web pages cannot be shown: running as root, the web engine starts only with "
                                    "QTWEBENGINE_DISABLE_SANDBOX=1";
        return nullptr;
    }
    static WebViewEngine* const loaded = loadEngine();
    return loaded;
}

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

WebViewEngine* WebView::useEngine(WebViewEngine* engine) {
    return std::exchange(g_installedEngine, engine);
}

bool WebView::sandboxRefusesRoot() {
    if (::getuid() != 0 && ::geteuid() != 0)
        return false;
    const bool noSandbox =
        qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX") ||
        qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(QLatin1String("--no-sandbox")) ||
        (QCoreApplication::instance() && QCoreApplication::arguments().contains(QLatin1String("--no-sandbox")));
    return !noSandbox;
}

WebView::WebView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("webView"));
    // A view is made to show a page: the engine's libraries start loading now (see preloadEngineLibraries).
    if (!g_installedEngine && !g_engineLoader && !sandboxRefusesRoot())
        preloadEngineLibraries();
}

WebView::~WebView() {
    *m_alive = false;
    m_page.reset();
}

bool WebView::ensureEngine() {
    if (m_page)
        return true;
    WebViewEngine* webEngine = engine();
    if (!webEngine)
        return false;
    // The view may be on its way out when the engine reports: what comes after that is dropped.
    const std::weak_ptr<bool> alive = m_alive;
    const auto guarded = [alive](auto handler) {
        return [alive, handler](auto&&... arguments) {
            const auto flag = alive.lock();
            if (flag && *flag)
                handler(std::forward<decltype(arguments)>(arguments)...);
        };
    };
    WebViewEnginePage::Events events;
    events.loadStarted = guarded([this] {
        m_loading = true;
        Q_EMIT loadStarted();
    });
    events.loadFinished = guarded([this](bool ok) {
        m_loading = false;
        Q_EMIT loadFinished(ok);
    });
    events.navigationBlocked = guarded([this](const QUrl& url) { Q_EMIT navigationBlocked(url); });
    // The page must not wait for the user: the alert shows in our window and the script carries on.
    events.alert = [](const QString& message) {
        (new AlertView(QString(), message, nullptr, QStringLiteral("确定")))->show();
    };
    m_page = webEngine->createPage(this, std::move(events));
    QWidget* shown = m_page->widget();
    shown->setGeometry(rect());
    shown->show();
    return true;
}

bool WebView::loadRequest(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    if (!ensureEngine()) {
        if (sandboxRefusesRoot())
            showProblem(QStringLiteral("网页无法显示:以 root 身份运行时,网页引擎须在设置 "
                                       "QTWEBENGINE_DISABLE_SANDBOX=1 后启动。"));
        // Reported as a page that failed to load, and asynchronously, as a real failure would be.
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT loadFinished(false); }, Qt::QueuedConnection);
        return true;
    }
    m_page->load(url);
    return true;
}

void WebView::stop() {
    if (m_page)
        m_page->stop();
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
    m_page->runJavaScript(script, [alive, callback = std::move(callback)](const QVariant& value) {
        const auto flag = alive.lock();
        if (!flag || !*flag || !callback)
            return;
        callback(resultText(value));
    });
}

void WebView::showProblem(const QString& text) {
    if (!m_problem) {
        m_problem = new QLabel(this);
        m_problem->setObjectName(QStringLiteral("webViewProblem"));
        m_problem->setTextFormat(Qt::PlainText);
        m_problem->setAlignment(Qt::AlignCenter);
        m_problem->setWordWrap(true);
        m_problem->setContentsMargins(20, 20, 20, 20);
        QPalette palette = m_problem->palette();
        palette.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
        m_problem->setPalette(palette);
    }
    m_problem->setText(text);
    m_problem->setGeometry(rect());
    m_problem->show();
}

void WebView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_page)
        m_page->widget()->setGeometry(rect());
    if (m_problem)
        m_problem->setGeometry(rect());
}
