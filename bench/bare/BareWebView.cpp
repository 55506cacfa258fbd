// The floor BenchCommodityBuy measures the purchase screen against: a plain Qt program that shows a window of the
// phone's size and, in it, a QWebEngineView loading the page it is given, twice: the first time the web engine starts
// with it, the second time a new view loads the page in the running engine (as a second purchase screen does). It
// prints the milliseconds from making each view to its page having loaded, and its resident memory before and after;
// and, when its parent handed it the time it was started at (BENCH_PROCESS_STARTED_NS, see ProcessFigures.h), the
// milliseconds from then to main(): a program that links Qt WebEngine loads the engine's libraries in that time.
//
//   BareWebView URL
//
// It links nothing of ours; the engine starts as Qt starts it for any program.
#include "../ProcessFigures.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWebEngineView>

#include <cstdio>

namespace {
constexpr QSize kScreen(320, 568);
constexpr QRect kPage(0, 80, 320, 568 - 80 - 64 - 64);
constexpr int kWaitMs = 60000;

// Waits in an event loop for the given time, so that what the engine does after a load settles before the next.
void settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The milliseconds from making a view to its page having loaded, or -1.
double openPage(QWidget* window, const QUrl& url) {
    const qint64 start = monotonicNs();
    auto* view = new QWebEngineView(window);
    view->setGeometry(kPage);
    view->show();
    QEventLoop loop;
    bool loaded = false;
    QObject::connect(view, &QWebEngineView::loadFinished, &loop, [&](bool ok) {
        loaded = ok;
        loop.quit();
    });
    QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
    view->load(url);
    loop.exec();
    const double ms = double(monotonicNs() - start) / 1e6;
    delete view;
    return loaded ? ms : -1;
}
} // namespace

int main(int argc, char* argv[]) {
    const double mainMs = msSinceStartedAt("BENCH_PROCESS_STARTED_NS");
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const QUrl url(arguments.value(1));
    if (!url.isValid() || url.scheme() != QLatin1String("http")) {
        std::printf("usage: BareWebView http://HOST:PORT/PATH\n");
        return 2;
    }
    QWidget window;
    window.resize(kScreen);
    window.show();
    settle(100);

    const qint64 before = residentKiB();
    const double cold = openPage(&window, url);
    settle(100);
    const double warm = openPage(&window, url);
    const qint64 after = residentKiB();
    if (cold < 0 || warm < 0) {
        std::printf("error: the page did not load\n");
        return 1;
    }
    std::printf("cold_ms=%.1f warm_ms=%.1f rss_before_kib=%lld rss_after_kib=%lld main_ms=%.1f\n", cold, warm, before,
                after, mainMs);
    return 0;
}
