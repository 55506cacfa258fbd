#pragma once

// What the floor programs of BenchCommodityBuy share: a plain Qt window of the phone's size in which a web view is
// made and loads the page the program is given, twice (the first time the web engine starts with it, the second time
// a new view loads the page in the running engine, as a second purchase screen does). Printed on one line: the
// milliseconds from being started to main() (when the parent handed the start time, see ProcessFigures.h), from main()
// to the window's first paint, from making each view to its page having loaded, from making the first view to the
// first paint after it, the longest stand-still of the event loop during the first open, and the resident memory
// before and after. The program only says how a view is made; everything else is Qt's own.

#include "../ProcessFigures.h"
#include "../StandStill.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdio>
#include <functional>

namespace BareOpen {
constexpr QSize kScreen(320, 568);
constexpr QRect kPage(0, 80, 320, 568 - 80 - 64 - 64);
constexpr int kWaitMs = 60000;

// Makes a web view in the window, shown at kPage, loading the URL; calls loaded(ok) when its load has ended.
using MakeView = std::function<QWidget*(QWidget* window, const QUrl& url, std::function<void(bool)> loaded)>;

// Waits in an event loop for the given time, so that what the engine does after a load settles before the next.
inline void settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Open {
    double ms = -1;
    double firstPaintMs = -1;
    double standStillMs = -1;
};

inline Open openPage(QWidget* window, const QUrl& url, const MakeView& make) {
    Open open;
    StandStill standStill;
    standStill.start();
    FirstPaintAfter paint(&monotonicNs, FirstPaintAfter::inside("QWebEngineView"));
    const qint64 start = monotonicNs();
    QEventLoop loop;
    bool loaded = false;
    QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
    QWidget* view = make(window, url, [&](bool ok) {
        loaded = ok;
        loop.quit();
    });
    if (view)
        loop.exec();
    const qint64 end = monotonicNs();
    open.standStillMs = standStill.stop();
    delete view;
    if (!loaded)
        return open;
    open.ms = double(end - start) / 1e6;
    open.firstPaintMs = paint.paintedAt() ? double(paint.paintedAt() - start) / 1e6 : -1;
    return open;
}

// The whole program after its QApplication is made: returns main()'s exit code.
inline int run(const MakeView& make, qint64 mainStartNs, double mainMs) {
    const QUrl url(QApplication::arguments().value(1));
    if (!url.isValid() || url.scheme() != QLatin1String("http")) {
        std::printf("usage: %s http://HOST:PORT/PATH\n", qPrintable(QApplication::applicationName()));
        return 2;
    }
    QWidget window;
    window.resize(kScreen);
    {
        FirstPaintAfter paint(&monotonicNs, [](const QWidget*) { return true; });
        window.show();
        QEventLoop loop;
        while (!paint.paintedAt())
            loop.processEvents(QEventLoop::WaitForMoreEvents);
        const double setupMs = double(paint.paintedAt() - mainStartNs) / 1e6;
        settle(100);

        const qint64 before = residentKiB();
        const Open cold = openPage(&window, url, make);
        settle(100);
        const Open warm = openPage(&window, url, make);
        const qint64 after = residentKiB();
        if (cold.ms < 0 || warm.ms < 0) {
            std::printf("error: the page did not load\n");
            return 1;
        }
        std::printf("cold_ms=%.1f warm_ms=%.1f stall_ms=%.1f frame_ms=%.1f rss_before_kib=%lld rss_after_kib=%lld "
                    "main_ms=%.1f setup_ms=%.1f\n",
                    cold.ms, warm.ms, cold.standStillMs, cold.firstPaintMs, before, after, mainMs, setupMs);
    }
    return 0;
}
} // namespace BareOpen
