// The library BarePluginWebView loads when its first page opens: the only piece of that floor that links Qt
// WebEngine. It makes a plain QWebEngineView.
#include <QUrl>
#include <QWebEngineView>

#include <functional>

extern "C" Q_DECL_EXPORT QWidget* bareMakeWebView(QWidget* parent, const QRect& geometry, const QUrl& url,
                                                  std::function<void(bool)> loaded) {
    auto* view = new QWebEngineView(parent);
    view->setGeometry(geometry);
    view->show();
    QObject::connect(view, &QWebEngineView::loadFinished, view, std::move(loaded));
    view->load(url);
    return view;
}
