// The floors BenchStartup measures the client against: a plain Qt Widgets program that starts, shows a window of the
// phone's size, paints it once and quits. With --text it also draws one line of Chinese text in the client's font
// (Qt's default font at the size of the client's buttons), so that it pays the same font start-up as the client's
// first screens. It prints what the client's start-up probe prints, measured the same way: the time from its start
// (handed in by the benchmark, as for the client) to the end of its first paint and the peak resident memory; then
// what shows that the paint did its work: how many pixels the text inked and which font drew its glyphs.
// Built a second time as BareNetworkedWindow (CARDCLIENT_NETWORKED_FLOOR): the text window of a networked desktop
// client, which links what the client loads before its first paint (Qt Network, the keychain library and with it
// Qt D-Bus) and, before it shows its window, claims a single-instance lock on a file in its config folder and listens
// on a local socket in the runtime directory, as the client does.
#include "../ProcessFigures.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <QWidget>

#ifdef CARDCLIENT_NETWORKED_FLOOR
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QStandardPaths>
#include <qt6keychain/keychain.h>

#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#endif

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
        const char* const kScreenName =
#ifdef CARDCLIENT_NETWORKED_FLOOR
            "networked";
#else
            m_withText ? "text" : "bare";
#endif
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
                    kScreenName, double(paintedNs - m_startNs) / 1e6, double(paintedNs - m_startNs) / 1e6, peak, peak,
                    inked,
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
#ifdef CARDCLIENT_NETWORKED_FLOOR
    // The lock beside the program's settings, an advisory lock on a file of the config folder; the socket in the
    // runtime directory.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                           QStringLiteral("/bare-networked-window");
    QDir().mkpath(config);
    const int lock = ::open(QFile::encodeName(config + QStringLiteral("/settings.ini.instance.lock")).constData(),
                            O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0)
        return 1;
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QDir().mkpath(runtime);
    QLocalServer server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(runtime + QStringLiteral("/bare-networked-window"));
    if (!server.listen(runtime + QStringLiteral("/bare-networked-window")))
        return 1;
    // The secret store's job, made and not started: its library is loaded, as the client's is before its first paint.
    const auto job = std::make_unique<QKeychain::ReadPasswordJob>(QStringLiteral("bare-networked-window"));
    job->setAutoDelete(false);
    const bool withText = true;
#else
    const bool withText = QApplication::arguments().contains(QStringLiteral("--text"));
#endif
    Surface surface(startNs, withText);
    surface.resize(320, 568);
    surface.show();
    return QApplication::exec();
}
