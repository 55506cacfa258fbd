// The floor BenchStartup measures the client against: a plain Qt Widgets program that starts, shows a window of the
// phone's size, paints it once and quits. It prints the time from its start (handed in by the benchmark, as for the
// client) to its first paint and its resident memory at that point.
#include "../ProcessFigures.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace {
class Surface : public QWidget {
public:
    qint64 spawnedNs = 0;

protected:
    void paintEvent(QPaintEvent* event) override {
        // Measured where the client is measured: as its first paint begins.
        const qint64 paintedNs = monotonicNs();
        QWidget::paintEvent(event);
        QPainter(this).fillRect(rect(), Qt::white);
        if (m_painted)
            return;
        m_painted = true;
        QTimer::singleShot(0, this, [this, paintedNs] {
            std::printf("first_screen_ms=%.1f rss_kib=%lld\n", double(paintedNs - spawnedNs) / 1e6, residentKiB());
            QApplication::quit();
        });
    }

private:
    bool m_painted = false;
};
} // namespace

int main(int argc, char* argv[]) {
    const QByteArray spawned = qgetenv("BENCH_STARTUP_SPAWNED_NS");
    const qint64 spawnedNs = spawned.isEmpty() ? monotonicNs() : spawned.toLongLong();
    QApplication app(argc, argv);
    Surface surface;
    surface.spawnedNs = spawnedNs;
    surface.resize(320, 568);
    surface.show();
    return QApplication::exec();
}
