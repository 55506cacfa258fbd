// The floors BenchStartup measures the client against: a plain Qt Widgets program that starts, shows a window of the
// phone's size, paints it once and quits. With --text it also draws one line of Chinese text in the client's font
// (Qt's default font at the size of the client's buttons), so that it pays the same font start-up as the client's
// first screens. It prints what the client's start-up probe prints, measured the same way: the time from its start
// (handed in by the benchmark, as for the client) to the end of its first paint and the peak resident memory; then
// what shows that the paint did its work: how many pixels the text inked and which font drew its glyphs.
#include "../ProcessFigures.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <QWidget>

#include <cstdio>

namespace {
const QString kLine = QStringLiteral("欢迎使用卡站客户端");
constexpr int kTextPixelSize = 16;

class Surface : public QWidget {
public:
    Surface(qint64 startNs, bool withText) : m_startNs(startNs), m_withText(withText) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (m_withText) {
            QFont font;
            font.setPixelSize(kTextPixelSize);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(QRect(0, 100, width(), 40), Qt::AlignCenter, kLine);
        }
        if (m_painted)
            return;
        m_painted = true;
        // As in the client: the paint has ended when the event loop takes the next event.
        QMetaObject::invokeMethod(
            this, [this] { report(); }, Qt::QueuedConnection);
    }

private:
    void report() {
        const qint64 paintedNs = monotonicNs();
        const qint64 peak = peakResidentKiB();
        // After the figures: what the paint drew.
        const QImage image = grab().toImage().convertToFormat(QImage::Format_RGB32);
        qint64 inked = 0;
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                inked += qGray(line[x]) < 128;
        }
        QString glyphFonts;
        if (m_withText) {
            QFont font;
            font.setPixelSize(kTextPixelSize);
            QTextLayout layout(kLine, font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            for (const QGlyphRun& run : layout.glyphRuns())
                glyphFonts += (glyphFonts.isEmpty() ? QString() : QStringLiteral("+")) + run.rawFont().familyName();
        }
        std::printf("screen=%s paint_ms=%.2f shown_ms=%.2f paint_peak_kib=%lld peak_kib=%lld inked_px=%lld "
                    "glyph_font=%s\n",
                    m_withText ? "text" : "bare", double(paintedNs - m_startNs) / 1e6,
                    double(paintedNs - m_startNs) / 1e6, peak, peak, inked,
                    glyphFonts.isEmpty() ? "none" : qPrintable(glyphFonts.replace(QLatin1Char(' '), QLatin1Char('_'))));
        std::fflush(stdout);
        QApplication::quit();
    }

    qint64 m_startNs;
    bool m_withText;
    bool m_painted = false;
};
} // namespace

int main(int argc, char* argv[]) {
    const QByteArray start = qgetenv("CARDCLIENT_STARTUP_PROBE_START_NS");
    const qint64 startNs = start.isEmpty() ? monotonicNs() : start.toLongLong();
    QApplication app(argc, argv);
    Surface surface(startNs, QApplication::arguments().contains(QStringLiteral("--text")));
    surface.resize(320, 568);
    surface.show();
    return QApplication::exec();
}
