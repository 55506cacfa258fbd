#pragma once

#include <QObject>
#include <QPluginLoader>

class QThread;
class WebViewEngine;

// Starts the web engine that WebView's pages come from (see WebViewEngine). The engine lives in a plugin that the
// client does not link: its libraries are mapped on a worker thread from the first web view on, then its engine is
// made and started on the GUI thread in pieces, one per turn of the event loop while nothing of ours moves, so that
// the window goes on drawing meanwhile. Views that want a page while it starts wait for startEnded.
// One per application, owned by it: made on first use as a child of the application (tests make web views without
// main.cpp), it goes with the application, and waits for its worker as the application quits, at the latest as it goes.
// The plugin is loaded once and stays for the rest of the process (Chromium's threads outlive any page); a start that
// failed is not tried again.
class WebEngineLoader final : public QObject {
    Q_OBJECT
public:
    // Why no engine can be had.
    enum class Problem {
        None,
        // This process runs as root and the engine's sandbox is on: Chromium would end the whole process.
        SandboxRefusesRoot,
        // The plugin is missing, or did not load.
        PluginNotLoaded,
    };

    // The application's loader; null without an application.
    static WebEngineLoader* instance();
    ~WebEngineLoader() override;

    // True when this process runs as root and the web engine's sandbox is not switched off
    // (QTWEBENGINE_DISABLE_SANDBOX, or --no-sandbox in QTWEBENGINE_CHROMIUM_FLAGS or on the command line): the engine
    // would refuse to start and end the whole process, so it is not started.
    static bool sandboxRefusesRoot();

    // Pages made from now on come from this engine instead of the plugin (a test's fake engine); null goes back to
    // the plugin. Returns the engine installed before. Not owned.
    static WebViewEngine* useEngine(WebViewEngine* engine);

    // A web view has been made to show a page: the plugin's libraries start mapping now, unless an engine is installed
    // in its place or the engine cannot start.
    void prepare();
    // Starts the plugin's engine unless it is starting or has started; startEnded follows. False, and nothing
    // follows, when it cannot start (problem() says why).
    bool start();
    // The engine that makes pages now: the one installed in the plugin's place, or the plugin's once it has started;
    // null otherwise.
    WebViewEngine* engine() const;
    // Why the plugin's engine cannot be had; None while it runs, starts or may still start.
    Problem problem() const;

Q_SIGNALS:
    // The engine's start has ended: engine() makes pages from now on, or problem() says why none can be made.
    void startEnded();

private:
    explicit WebEngineLoader(QObject* parent);

    enum class State { NotStarted, Starting, Ready, Failed };

    void mapLibraries();
    void waitForWorker();
    void queueStep();
    void step();
    // The plugin's engine, made on this thread once the worker has mapped its libraries; null when it did not load.
    WebViewEngine* loadPluginEngine();
    void finishStart(State outcome);

    // Maps the plugin's libraries on the worker, then makes its instance on the GUI thread.
    QPluginLoader m_plugin;
    bool m_mappingStarted = false;
    // Runs m_plugin.load(); null when no plugin file was found.
    QThread* m_worker = nullptr;
    bool m_librariesMapped = false;
    State m_state = State::NotStarted;
    WebViewEngine* m_pluginEngine = nullptr;
    WebViewEngine* m_installedEngine = nullptr;
    bool m_stepQueued = false;
    bool m_waitingToSettle = false;
    bool m_sandboxLogged = false;
};
