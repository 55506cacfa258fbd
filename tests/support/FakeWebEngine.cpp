/*
 * Implements the test web engine and its pages. Each FakeWebPage adds itself to the engine's page
 * list when built and removes itself when destroyed. load() goes through the engine, which logs
 * the address and starts the page, and the page finishes on a later event-loop turn unless loads
 * are held. Script calls are reduced to a function name, logged, and answered from the engine's
 * table one turn later or when released. Timers and held answers are tied to the page's widget, so
 * they are dropped once that widget is gone.
 */
#include "support/FakeWebEngine.h"

#include "Ui/WebEngineLoader.h"

#include <QRegularExpression>
#include <QTimer>
#include <QWidget>

class FakeWebPage : public WebViewEnginePage {
public:
    // The widget is made as a child of the given parent, and the destructor deletes it. The
    // QPointer turns that delete into a no-op if the parent has already destroyed it.
    FakeWebPage(FakeWebEngine* engine, QWidget* parent, Events events)
        : m_engine(engine), m_widget(new QWidget(parent)), m_events(std::move(events)) {
        m_widget->setObjectName(QStringLiteral("fakeWebPage"));
        m_engine->m_pages.append(this);
    }
    ~FakeWebPage() override {
        m_engine->m_pages.removeAll(this);
        delete m_widget.data();
    }

    QWidget* widget() const override { return m_widget; }
    void load(const QUrl& url) override { m_engine->loadOn(this, url); }
    QUrl url() const override { return m_url; }
    // Every stop is counted, and a page still loading then finishes with loadFinished(false).
    void stop() override {
        ++m_engine->stops;
        if (m_loading)
            finish(false);
    }
    void runJavaScript(const QString& script, std::function<void(const QVariant&)> callback) override {
        m_engine->run(this, script, std::move(callback));
    }
    // A page that fits its view: there is nothing to scroll.
    QPointF scrollPosition() const override { return {}; }
    QSizeF contentsSize() const override { return m_widget ? QSizeF(m_widget->size()) : QSizeF(); }
    void scrollTo(const QPointF&) override {}
    void endEditing() override {
        m_engine->calls.append(QStringLiteral("endEditing"));
        if (!m_engine->m_fieldFocused)
            return;
        // Losing the focus goes through the engine a turn later. The engine clears its flag and
        // tells the last page. The widget as context drops the call if this page is destroyed
        // first.
        QTimer::singleShot(0, m_widget, [engine = m_engine] { engine->focusField(false); });
    }
    void fieldFocused(bool focused) {
        if (m_events.textFieldFocused)
            m_events.textFieldFocused(focused);
    }

    // Loading takes a turn of the event loop, as a real page's does.
    void start(const QUrl& url) {
        m_url = url;
        m_loading = true;
        // The widget, not the page, is the timer's context. Destroying the page deletes the widget
        // and with it the pending start.
        QTimer::singleShot(0, m_widget, [this] {
            if (m_events.loadStarted)
                m_events.loadStarted();
            if (!m_engine->m_holdLoads)
                finish(true);
        });
    }
    void finish(bool ok) {
        // A second finish does nothing, so loadFinished is sent once per started load. This covers
        // a stop after the load ended, and finishLoads on an idle page.
        if (!m_loading)
            return;
        m_loading = false;
        if (ok)
            ++m_engine->finishedLoads;
        if (m_events.loadFinished)
            m_events.loadFinished(ok);
    }
    bool loading() const { return m_loading; }
    QWidget* guard() const { return m_widget; }

private:
    FakeWebEngine* m_engine;
    QPointer<QWidget> m_widget;
    Events m_events;
    QUrl m_url;
    bool m_loading = false;
};

FakeWebEngine::FakeWebEngine() {
    // Installs itself and keeps the engine it replaced, which the destructor puts back.
    m_previous = WebEngineLoader::useEngine(this);
}

FakeWebEngine::~FakeWebEngine() {
    WebEngineLoader::useEngine(m_previous);
}

std::unique_ptr<WebViewEnginePage> FakeWebEngine::createPage(QWidget* parent, WebViewEnginePage::Events events) {
    return std::make_unique<FakeWebPage>(this, parent, std::move(events));
}

void FakeWebEngine::loadOn(FakeWebPage* page, const QUrl& url) {
    loads.append(url);
    page->start(url);
}

void FakeWebEngine::finishLoads(bool ok) {
    for (FakeWebPage* page : std::as_const(m_pages))
        page->finish(ok);
}

void FakeWebEngine::navigate(const QUrl& url) {
    // Only the newest page moves; with no pages, nothing happens.
    if (!m_pages.isEmpty())
        m_pages.last()->start(url);
}

void FakeWebEngine::focusField(bool focused) {
    m_fieldFocused = focused;
    if (!m_pages.isEmpty())
        m_pages.last()->fieldFocused(focused);
}

void FakeWebEngine::run(FakeWebPage* page, const QString& script, std::function<void(const QVariant&)> callback) {
    // The view wraps the call: "(function(){ try { return NAME(); } ...".
    static const QRegularExpression call(QStringLiteral("return ([A-Za-z_$][A-Za-z0-9_$]*)\\(\\)"));
    // The name comes from the first "return NAME()" in the script. A name missing from the table
    // is answered with an invalid QVariant.
    const QString name = call.match(script).captured(1);
    calls.append(name);
    const QVariant value = m_functions.value(name);
    // The page's widget guards the answer. A pending timer with it as context is dropped, and
    // releaseScripts() skips a held call whose guard has become null.
    HeldScript held{page->guard(), value, std::move(callback)};
    if (m_holdScripts) {
        m_heldScripts.append(std::move(held));
        return;
    }
    // Answered later, as a real engine does.
    QTimer::singleShot(0, page->guard(), [held = std::move(held)] {
        if (held.callback)
            held.callback(held.value);
    });
}

void FakeWebEngine::releaseScripts() {
    // The list is taken out before it is walked. A callback that makes a new held call adds to the
    // fresh list, and that call waits for the next release.
    const QList<HeldScript> held = std::exchange(m_heldScripts, {});
    for (const HeldScript& script : held) {
        if (script.guard && script.callback)
            script.callback(script.value);
    }
}
