#pragma once

#include <QPointF>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class KineticScroll;
class QLabel;
class TapRecognizer;
class WebViewEngine;
class WebViewEnginePage;

// A web page inside a screen. The web engine is a plugin started on the first load, not before (see WebEngineLoader);
// while it starts, the load is reported as started and waits for it. As root with the engine's sandbox on, the view
// loads nothing and says why inside itself.
// The view stays on the host (and port) of the page it was asked to load, opens no windows, reads no local files (only
// http and https pages load), keeps nothing on disk, and exposes nothing of ours to the page. The page's alert()
// shows as an alert of our own. Without the engine plugin the view stays empty and every load fails. A page taller
// (or wider) than the view is dragged as every list is, with the same thin indicator and no desktop scroll bar; a drag
// in any direction is the view's and never reaches the page as one (it selects nothing), while a tap reaches the page
// as a click. A text field of the page holds the keyboard (see Keyboard) while it has the focus.
class WebView : public QWidget {
    Q_OBJECT
public:
    explicit WebView(QWidget* parent = nullptr);
    ~WebView() override;

    // Loads an http or https page and allows navigation on its host only; false (and nothing loads) otherwise.
    // When the engine cannot be loaded, true and loadFinished(false) follows.
    bool loadRequest(const QUrl& url);
    QUrl url() const;
    // Stops the page loading now (loadFinished(false) follows when one was under way).
    void stop();
    bool isLoading() const { return m_loading; }
    // True once the view holds a page of the engine (the engine has started).
    bool hasWebEngine() const { return m_page != nullptr; }

    // Calls a global function of the page without arguments ("totalPrice") and hands its result as text to the
    // callback: a string as it is, a number in its shortest form, an object as compact JSON, and an empty text
    // when the function is missing or fails. A name that is not a plain identifier is refused (empty result).
    // The callback is dropped when the view is gone.
    void evaluateFunction(const QString& functionName, std::function<void(const QString& result)> callback);
    // The page's focused field gives up the focus, as it does when a phone's keyboard is closed: the page's own
    // handlers of that (a field's change) run before any function evaluated after this call.
    void endEditing();

Q_SIGNALS:
    void loadStarted();
    void loadFinished(bool ok);
    void navigationBlocked(const QUrl& url);
    // A tap on the page: pressed and released without moving as far as a drag starts, however short, wherever on the
    // page or its drop-down lists, and whether the press reached the page at once or only once the view knew it was
    // no drag. Once per tap.
    void tapped();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Makes the page when the engine runs; false when it does not (yet).
    bool ensurePage();
    void engineStarted();
    // The load asked for ends as failed, a turn later.
    void failLoad();
    // How far the page can be scrolled each way.
    QSizeF scrollRange() const;
    void pageScrolled();
    // A reason, shown in place of the page, why no page can be shown.
    void showProblem(const QString& text);
    // The page's widgets, and those added to them later, see no move of a press that may still be a tap.
    void holdMovesOf(QWidget* widget);

    std::unique_ptr<WebViewEnginePage> m_page;
    bool m_loading = false;
    // What loads once the engine has started.
    QUrl m_waitingUrl;
    // loadStarted was sent for the load waiting for the engine; the page's own start is not sent again.
    bool m_startReported = false;
    KineticScroll* m_scroll = nullptr;
    QPointF m_shownScrollPosition;
    QLabel* m_problem = nullptr;
    TapRecognizer* m_taps = nullptr;
    // Cleared first thing on destruction: script results and page events still on their way are then dropped.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
