#include "Diagnostics/StartupProbe.h"

#include "Ui/NavigationController.h"
#include "Ui/Window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>

#include <cstdio>
#include <ctime>

namespace {
const char* kScreenVariable = "CARDCLIENT_STARTUP_PROBE";
const char* kStartVariable = "CARDCLIENT_STARTUP_PROBE_START_NS";
const QString kFirstScreen = QStringLiteral("first");

// The process's peak resident memory so far (VmHWM), in KiB; -1 when it cannot be read.
qint64 peakResidentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = status.readAll();
    const qsizetype at = text.indexOf("VmHWM:");
    if (at < 0)
        return -1;
    const qsizetype end = text.indexOf('\n', at);
    return text.mid(at + 6, end - at - 6).replace("kB", "").trimmed().toLongLong();
}

// Whether the web engine's library has been mapped: start-up must not pay for it.
bool webEngineLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("WebEngine");
}
} // namespace

std::unique_ptr<StartupProbe> StartupProbe::fromEnvironment(qint64 mainEnteredNs) {
    if (!qEnvironmentVariableIsSet(kScreenVariable))
        return {};
    QString screen = qEnvironmentVariable(kScreenVariable);
    if (screen.isEmpty())
        screen = kFirstScreen;
    bool ok = false;
    const qint64 startNs = qEnvironmentVariable(kStartVariable).toLongLong(&ok);
    std::unique_ptr<StartupProbe> probe(new StartupProbe(screen, ok && startNs > 0 ? startNs : mainEnteredNs));
    QCoreApplication::instance()->installEventFilter(probe.get());
    return probe;
}

qint64 StartupProbe::monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

StartupProbe::StartupProbe(QString screen, qint64 startNs) : m_screen(std::move(screen)), m_startNs(startNs) {}

QString StartupProbe::shownScreen() {
    const Window* window = Window::keyWindow();
    const ViewController* root = window ? window->rootViewController() : nullptr;
    if (const auto* navigation = qobject_cast<const NavigationController*>(root))
        root = navigation->topViewController();
    return root ? QString::fromLatin1(root->metaObject()->className()) : QString();
}

bool StartupProbe::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Paint || m_done || m_endPending)
        return false;
    const Window* window = Window::keyWindow();
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!window || !widget || (widget != window && !window->isAncestorOf(widget)))
        return false;
    if (!m_paintNs && m_screen != kFirstScreen && shownScreen() != m_screen)
        return false;
    // One frame paints many widgets, all in the same state of the root switch: the first of them tells it. The new
    // root shows once the switch has moved at all (the old root's picture is no longer opaque, or has moved aside),
    // and is fully shown once the switch has ended.
    const bool shown = !window->isTransitioning();
    const bool seen = shown || window->transitionProgress() > 0;
    if (m_paintNs && !(m_seenNs ? shown : seen))
        return false;
    // The paint ends when the window has been drawn and flushed, that is when the event loop takes the next event.
    m_endPending = true;
    m_pendingSeen = seen;
    m_pendingShown = shown;
    QMetaObject::invokeMethod(this, &StartupProbe::paintEnded, Qt::QueuedConnection);
    return false;
}

void StartupProbe::paintEnded() {
    const qint64 now = monotonicNs();
    m_endPending = false;
    if (!m_paintNs) {
        m_paintNs = now;
        m_paintPeakKiB = peakResidentKiB();
        m_painted = shownScreen();
    }
    if (!m_seenNs && m_pendingSeen)
        m_seenNs = now;
    if (m_pendingShown)
        report(now);
}

void StartupProbe::report(qint64 shownNs) {
    m_done = true;
    QCoreApplication::instance()->removeEventFilter(this);
    std::printf("screen=%s paint_ms=%.2f seen_ms=%.2f shown_ms=%.2f paint_peak_kib=%lld peak_kib=%lld web_engine=%d\n",
                qPrintable(m_painted), double(m_paintNs - m_startNs) / 1e6, double(m_seenNs - m_startNs) / 1e6,
                double(shownNs - m_startNs) / 1e6, m_paintPeakKiB, peakResidentKiB(), webEngineLoaded() ? 1 : 0);
    std::fflush(stdout);
    QCoreApplication::exit(0);
}
