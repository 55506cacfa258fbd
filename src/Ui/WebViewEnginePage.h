#pragma once

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>

class QWidget;

// One page of the web engine and the widget that shows it (see WebViewEngine). Deleting it deletes the widget.
class WebViewEnginePage {
public:
    // What the page reports, on the GUI thread. The page's alert() arrives as alert, to be shown by the caller
    // without blocking; confirm() and prompt() are answered "no" by the engine itself.
    struct Events {
        std::function<void()> loadStarted;
        std::function<void(bool ok)> loadFinished;
        std::function<void(const QUrl& url)> navigationBlocked;
        std::function<void(const QString& message)> alert;
        // The page's scroll position or the size of its contents changed.
        std::function<void()> scrolled;
        // A text field of the page took (true) or lost (false) the focus: a field the page's script or another
        // element took it from, or the page itself lost it (the widget lost Qt's focus, its window went inactive).
        // Each loss is told, also when another field takes the focus next.
        std::function<void(bool focused)> textFieldFocused;
    };

    virtual ~WebViewEnginePage() = default;

    virtual QWidget* widget() const = 0;
    // Loads an http or https page; from then on the page may navigate on that page's host and port only.
    virtual void load(const QUrl& url) = 0;
    virtual QUrl url() const = 0;
    // Stops the load under way, if any (its loadFinished(false) follows).
    virtual void stop() = 0;
    // Runs a script in the page and hands its value to the callback. The engine may still call it, with no value,
    // while the page is being deleted: callers guard their own lifetime.
    virtual void runJavaScript(const QString& script, std::function<void(const QVariant& value)> callback) = 0;

    // Where the page is scrolled to and how large its contents are, in the widget's pixels, as last reported by the
    // page; scrollTo moves the page there, as a user's scrolling would (the report follows). Nothing of the page is
    // changed: the call runs apart from the page's own scripts, which cannot see or alter it.
    virtual QPointF scrollPosition() const = 0;
    virtual QSizeF contentsSize() const = 0;
    virtual void scrollTo(const QPointF& position) = 0;
    // The page's focused element gives the focus up, as when a phone's keyboard is closed: the page's own handlers
    // of that (a field's change and blur) have run before any script asked for after this call. Run apart from the
    // page's scripts, as scrollTo is.
    virtual void endEditing() = 0;
};
