// What loaded screens add to the cost of delivering an event anywhere in the application. With 1, 10 and 40 loaded
// screens side by side in one window (as a navigation stack and the tab roots keep them), each one overriding
// eventFilter and passing on to the base as the form screens do, it prints the nanoseconds per event beside Qt's own
// floor measured in the same run: the same window with plain widgets in place of the screens.
//   "plain": an event of no interest to the screens (as paints, timers and layout requests are), sent to a widget
//            of another top-level window;
//   "tap":   a press and its release (the figure is per event) on a widget inside the last screen.
// Run by hand: build/bench/BenchScreenEvents (offscreen unless QT_QPA_PLATFORM or a display says otherwise).
#include "BasicViewController.h"
#include "support/TestServices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {
constexpr int kEvents = 200000;
constexpr int kRuns = 5;

// A screen that filters events of its own, as the form screens do for their fields.
class FilteringScreen : public BasicViewController {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn && watched != this)
            ++m_focusIns;
        return BasicViewController::eventFilter(watched, event);
    }

private:
    int m_focusIns = 0;
};

// The cheapest event a widget takes: QWidget::event passes it to QObject::event, which ignores it.
class PlainEvent : public QEvent {
public:
    PlainEvent() : QEvent(QEvent::Type(QEvent::User + 1)) {}
};

double bestOf(const std::function<void()>& sendOne) {
    double best = 1e300;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kEvents; ++i)
            sendOne();
        best = std::min(best, double(timer.nsecsElapsed()) / kEvents);
    }
    return best;
}

struct Figures {
    double plainNs = 0;
    double tapNs = 0;
};

Figures measure(int count, bool screens) {
    QWidget screensWindow;
    screensWindow.resize(320, 568);
    QWidget* last = nullptr;
    for (int i = 0; i < count; ++i) {
        if (screens) {
            auto* screen = new FilteringScreen;
            screen->setParent(&screensWindow);
            screen->loadViewIfNeeded();
            last = screen;
        } else {
            last = new QWidget(&screensWindow);
        }
        last->setGeometry(0, 0, 320, 568);
    }
    auto* tapped = new QWidget(last);
    tapped->setGeometry(10, 10, 100, 40);
    QWidget otherWindow;
    otherWindow.resize(320, 568);
    screensWindow.show();
    otherWindow.show();
    QCoreApplication::processEvents();

    Figures figures;
    figures.plainNs = bestOf([&otherWindow] {
        PlainEvent event;
        QCoreApplication::sendEvent(&otherWindow, &event);
    });
    const QPointF local(20, 20);
    const QPointF global = tapped->mapToGlobal(local);
    figures.tapNs = bestOf([&] {
                        QMouseEvent press(QEvent::MouseButtonPress, local, local, global, Qt::LeftButton,
                                          Qt::LeftButton, Qt::NoModifier);
                        QCoreApplication::sendEvent(tapped, &press);
                        QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::LeftButton,
                                            Qt::NoButton, Qt::NoModifier);
                        QCoreApplication::sendEvent(tapped, &release);
                    }) /
                    2;
    return figures;
}
} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestServices services;
    measure(1, true); // warm-up: fonts, styles
    std::printf("platform %s; ns per event, best of %d runs of %d events (floor: plain widgets, no screen)\n",
                qPrintable(QGuiApplication::platformName()), kRuns, kEvents);
    std::printf("%8s | %8s %8s %6s | %8s %8s %6s\n", "screens", "plain", "floor", "ratio", "tap", "floor", "ratio");
    for (int count : {1, 10, 40}) {
        const Figures floor = measure(count, false);
        const Figures f = measure(count, true);
        std::printf("%8d | %8.1f %8.1f %6.2f | %8.1f %8.1f %6.2f\n", count, f.plainNs, floor.plainNs,
                    f.plainNs / floor.plainNs, f.tapNs, floor.tapNs, f.tapNs / floor.tapNs);
    }
    return 0;
}
