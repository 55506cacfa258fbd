// What loaded screens add to the cost of delivering an event anywhere in the application. With 1, 10 and 40 loaded
// screens side by side in one window (as a navigation stack and the tab roots keep them), each one overriding
// eventFilter and passing on to the base as the form screens do, it prints the nanoseconds per event beside Qt's own
// floor measured in the same run: the same window with plain widgets in place of the screens. Each run sets up and
// measures the floor, then the screens, so that both see the same load; figures are the median of the runs (--runs N,
// at least 7) with the smallest and largest, the ratio taken run by run.
//   "plain": an event of no interest to the screens (as paints, timers and layout requests are), sent to a widget
//            of another top-level window;
//   "tap":   a press and its release (the figure is per event) on a widget inside the last screen.
// Run by hand: build/bench/BenchScreenEvents (offscreen unless QT_QPA_PLATFORM or a display says otherwise).
#include "BasicViewController.h"
#include "support/TestServices.h"

#include "Series.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {
constexpr int kEvents = 200000;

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

double nsPerEvent(const std::function<void()>& sendOne) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kEvents; ++i)
        sendOne();
    return double(timer.nsecsElapsed()) / kEvents;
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
    figures.plainNs = nsPerEvent([&otherWindow] {
        PlainEvent event;
        QCoreApplication::sendEvent(&otherWindow, &event);
    });
    const QPointF local(20, 20);
    const QPointF global = tapped->mapToGlobal(local);
    figures.tapNs = nsPerEvent([&] {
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
    const int runs = runsFromArguments(argc, argv, 7);
    QApplication app(argc, argv);
    TestServices services;
    measure(1, true); // warm-up: fonts, styles
    std::printf("platform %s; ns per event, median (min-max) of %d runs of %d events, floor and screens in turn "
                "(floor: plain widgets, no screen)\n",
                qPrintable(QGuiApplication::platformName()), runs, kEvents);
    for (int count : {1, 10, 40}) {
        Series plain, plainFloor, plainRatio, tap, tapFloor, tapRatio;
        for (int run = 0; run < runs; ++run) {
            const Figures floor = measure(count, false);
            const Figures f = measure(count, true);
            plain.add(f.plainNs);
            plainFloor.add(floor.plainNs);
            plainRatio.add(f.plainNs / floor.plainNs);
            tap.add(f.tapNs);
            tapFloor.add(floor.tapNs);
            tapRatio.add(f.tapNs / floor.tapNs);
        }
        std::printf("%2d screens  plain: %s, floor %s, ratio %s\n", count, plain.text().c_str(),
                    plainFloor.text().c_str(), plainRatio.text(2).c_str());
        std::printf("            tap:   %s, floor %s, ratio %s\n", tap.text().c_str(), tapFloor.text().c_str(),
                    tapRatio.text(2).c_str());
    }
    return 0;
}
