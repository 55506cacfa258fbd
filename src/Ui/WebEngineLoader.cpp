#include "Ui/WebEngineLoader.h"

#include "Platform/Logging.h"
#include "Ui/Animator.h"
#include "Ui/WebViewEngine.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QPointer>
#include <QThread>

#include <unistd.h>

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
} // namespace

WebEngineLoader* WebEngineLoader::instance() {
    static QPointer<WebEngineLoader> loader;
    if (!loader && QCoreApplication::instance())
        loader = new WebEngineLoader(QCoreApplication::instance());
    return loader;
}

WebEngineLoader::WebEngineLoader(QObject* parent) : QObject(parent) {
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &WebEngineLoader::waitForWorker);
}

WebEngineLoader::~WebEngineLoader() {
    waitForWorker();
}

bool WebEngineLoader::sandboxRefusesRoot() {
    if (::getuid() != 0 && ::geteuid() != 0)
        return false;
    const bool noSandbox =
        qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX") ||
        qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(QLatin1String("--no-sandbox")) ||
        (QCoreApplication::instance() && QCoreApplication::arguments().contains(QLatin1String("--no-sandbox")));
    return !noSandbox;
}

WebViewEngine* WebEngineLoader::useEngine(WebViewEngine* engine) {
    WebEngineLoader* loader = instance();
    return loader ? std::exchange(loader->m_installedEngine, engine) : nullptr;
}

void WebEngineLoader::prepare() {
    if (!m_installedEngine && m_state == State::NotStarted && !sandboxRefusesRoot())
        mapLibraries();
}

// Mapping and relocating the engine's libraries (Qt WebEngine and Chromium) is a large part of showing the first
// page. The first view starts it on the worker as soon as it is made, so that it runs while its screen is laid out and
// drawn and asks the station which page to show. Only the libraries load there: the plugin's instance and the engine
// are made on this thread, when a page first loads, once the worker has said it is done.
void WebEngineLoader::mapLibraries() {
    if (std::exchange(m_mappingStarted, true))
        return;
    for (const QString& path : pluginPaths()) {
        m_plugin.setFileName(path);
        if (m_plugin.fileName().isEmpty())
            continue;
        makeGlobalShareContext();
        // One loader for both halves: load() on the worker, and instance() on this thread, where the plugin's root
        // object must live, once the worker has ended. Never both at once: QPluginLoader is reentrant, not
        // thread-safe.
        m_worker = QThread::create([this] { m_plugin.load(); });
        m_worker->setObjectName(QStringLiteral("web engine libraries"));
        m_worker->setParent(this);
        // Queued: the worker says it is done on this thread.
        connect(m_worker, &QThread::finished, this, [this] {
            m_librariesMapped = true;
            step();
        });
        m_worker->start();
        return;
    }
}

// A mapping cannot be stopped halfway, and the engine's initialisers run on the worker while it maps: the application
// waits for it as it quits, so that the program never ends around them.
void WebEngineLoader::waitForWorker() {
    if (!m_worker)
        return;
    if (m_worker->isRunning())
        qCInfo(lcToolkit) << "waiting for the web engine's libraries to finish loading";
    m_worker->wait();
}

bool WebEngineLoader::start() {
    if (m_state == State::Failed)
        return false;
    // Asked before the engine starts, not after: Chromium ends the whole process where it refuses to run.
    if (m_state == State::NotStarted && sandboxRefusesRoot()) {
        if (!std::exchange(m_sandboxLogged, true))
            qCWarning(lcToolkit) << "Web pages cannot be shown: running as root, the web engine starts only with "
                                    "QTWEBENGINE_DISABLE_SANDBOX=1";
        return false;
    }
    if (m_state == State::NotStarted) {
        m_state = State::Starting;
        mapLibraries();
        queueStep();
    }
    return true;
}

WebViewEngine* WebEngineLoader::engine() const {
    if (m_installedEngine)
        return m_installedEngine;
    return m_state == State::Ready ? m_pluginEngine : nullptr;
}

WebEngineLoader::Problem WebEngineLoader::problem() const {
    if (m_state == State::Failed)
        return Problem::PluginNotLoaded;
    if (m_state == State::NotStarted && sandboxRefusesRoot())
        return Problem::SandboxRefusesRoot;
    return Problem::None;
}

void WebEngineLoader::queueStep() {
    if (!std::exchange(m_stepQueued, true))
        QMetaObject::invokeMethod(this, &WebEngineLoader::step, Qt::QueuedConnection);
}

// One piece of the start per turn (see WebViewEngine::startStep): the plugin's instance, then each of its engine's
// steps.
void WebEngineLoader::step() {
    m_stepQueued = false;
    if (m_state != State::Starting)
        return;
    // The worker says when it is done, and steps on from there.
    if (m_worker && !m_librariesMapped)
        return;
    // A step may still be long (Chromium starts its helper processes and waits for them): not while a screen slides
    // in or the busy overlay fades in, which would stop halfway.
    if (Animator::runningCount() > 0) {
        if (!std::exchange(m_waitingToSettle, true)) {
            Animator::whenSettled(this, [this] {
                m_waitingToSettle = false;
                queueStep();
            });
        }
        return;
    }
    if (!m_pluginEngine) {
        m_pluginEngine = loadPluginEngine();
        if (!m_pluginEngine) {
            finishStart(State::Failed);
            return;
        }
        queueStep();
        return;
    }
    if (!m_pluginEngine->startStep()) {
        queueStep();
        return;
    }
    finishStart(State::Ready);
}

WebViewEngine* WebEngineLoader::loadPluginEngine() {
    // The worker's loader: not touched here before the worker has ended.
    waitForWorker();
    // Looked for again, in the same order: the first file found is the one the worker has loaded, and its instance
    // comes from that load; a file that does not load gives way to the next.
    QStringList errors;
    for (const QString& path : pluginPaths()) {
        m_plugin.setFileName(path);
        if (m_plugin.fileName().isEmpty()) {
            errors.append(m_plugin.errorString());
            continue;
        }
        makeGlobalShareContext();
        if (auto* found = qobject_cast<WebViewEngine*>(m_plugin.instance()))
            return found;
        errors.append(m_plugin.errorString());
    }
    qCWarning(lcToolkit) << "Web pages cannot be shown: the web engine plugin did not load:" << errors;
    return nullptr;
}

void WebEngineLoader::finishStart(State outcome) {
    m_state = outcome;
    Q_EMIT startEnded();
}
