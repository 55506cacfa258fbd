// A floor of BenchCommodityBuy: a plain Qt program that links Qt WebEngine and shows the page in a QWebEngineView
// (see BareOpen.h for what it does and prints). Linked, the engine's libraries load before main().
//
//   BareWebView URL
#include "BareOpen.h"

#include <QWebEngineView>

int main(int argc, char* argv[]) {
    const double mainMs = msSinceStartedAt("BENCH_PROCESS_STARTED_NS");
    const qint64 mainStartNs = monotonicNs();
    QApplication app(argc, argv);
    return BareOpen::run(
        [](QWidget* window, const QUrl& url, std::function<void(bool)> loaded) -> QWidget* {
            auto* view = new QWebEngineView(window);
            view->setGeometry(BareOpen::kPage);
            view->show();
            QObject::connect(view, &QWebEngineView::loadFinished, view, std::move(loaded));
            view->load(url);
            return view;
        },
        mainStartNs, mainMs);
}
