#pragma once

#include "Ui/WebViewEngine.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <functional>

class FakeWebPage;

// A web engine for screen tests, installed for the lifetime of the object in place of the engine plugin. Its pages
// load at once (or when the test lets them), report what they were asked to load, and answer their script functions
// from a table the test sets; calls can be held to answer them later.
class FakeWebEngine : public WebViewEngine {
public:
    FakeWebEngine();
    ~FakeWebEngine() override;
    FakeWebEngine(const FakeWebEngine&) = delete;
    FakeWebEngine& operator=(const FakeWebEngine&) = delete;

    std::unique_ptr<WebViewEnginePage> createPage(QWidget* parent, WebViewEnginePage::Events events) override;

    // What the page function of that name returns; a function not set is missing (no value).
    void setFunction(const QString& name, const QVariant& value) { m_functions.insert(name, value); }
    void removeFunction(const QString& name) { m_functions.remove(name); }

    // While held, script calls wait for releaseScripts(), which answers them in order.
    void holdScripts(bool hold) { m_holdScripts = hold; }
    void releaseScripts();
    int heldScripts() const { return int(m_heldScripts.size()); }
    // The functions called so far, in order.
    QStringList calls;

    // While held, loads start but do not finish until finishLoads().
    void holdLoads(bool hold) { m_holdLoads = hold; }
    void finishLoads(bool ok = true);
    // Every address loaded (reloads included), the loads that finished well, and the stops asked for.
    QList<QUrl> loads;
    int finishedLoads = 0;
    int stops = 0;

    // The page moves to another address of its own accord (a link, a script): it starts and finishes loading there.
    void navigate(const QUrl& url);

    // A text field of the last page takes (true) or loses (false) the focus, and the page says so. endEditing() on a
    // page whose field has the focus makes it lose it, a turn later; each call is in calls as "endEditing".
    void focusField(bool focused);
    bool fieldFocused() const { return m_fieldFocused; }

private:
    friend class FakeWebPage;
    void run(FakeWebPage* page, const QString& script, std::function<void(const QVariant&)> callback);
    void loadOn(FakeWebPage* page, const QUrl& url);

    QHash<QString, QVariant> m_functions;
    bool m_holdScripts = false;
    bool m_holdLoads = false;
    bool m_fieldFocused = false;
    struct HeldScript {
        QPointer<QObject> guard;
        QVariant value;
        std::function<void(const QVariant&)> callback;
    };
    QList<HeldScript> m_heldScripts;
    QList<FakeWebPage*> m_pages;
    WebViewEngine* m_previous = nullptr;
};
