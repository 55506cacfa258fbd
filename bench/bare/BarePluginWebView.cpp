// A floor of BenchCommodityBuy: a plain Qt program that does not link Qt WebEngine and loads it, as a library of its
// own (BareWebViewModule), when its first page opens, on the GUI thread, set up as the Qt documentation asks of a
// program that loads the engine late: shared GL contexts asked for before the application is made (without them the
// engine does not start). That makes a GL context as the application starts, which the client avoids: it is in this
// floor's time from main() to its first paint. See BareOpen.h for what it does and prints.
//
//   BarePluginWebView URL
#include "BareOpen.h"

#include <QLibrary>

namespace {
using Make = QWidget* (*)(QWidget* parent, const QRect& geometry, const QUrl& url, std::function<void(bool)> loaded);
} // namespace

int main(int argc, char* argv[]) {
    const double mainMs = msSinceStartedAt("BENCH_PROCESS_STARTED_NS");
    const qint64 mainStartNs = monotonicNs();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    Make make = nullptr;
    return BareOpen::run(
        [&make](QWidget* window, const QUrl& url, std::function<void(bool)> loaded) -> QWidget* {
            if (!make) {
                QLibrary module(QCoreApplication::applicationDirPath() + QStringLiteral("/BareWebViewModule"));
                make = reinterpret_cast<Make>(module.resolve("bareMakeWebView"));
                if (!make) {
                    std::printf("error: %s\n", qPrintable(module.errorString()));
                    return nullptr;
                }
            }
            return make(window, BareOpen::kPage, url, std::move(loaded));
        },
        mainStartNs, mainMs);
}
