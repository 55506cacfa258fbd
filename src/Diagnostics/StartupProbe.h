#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QWidget;

// Start-up figures of the client as a user starts it, for BenchStartup. With CARDCLIENT_STARTUP_PROBE naming a
// screen (or "first" for whatever screen is drawn first) the client prints, once that screen is the window's root and
// has been painted, the time from the process start to the end of that paint, to the end of the first frame in which
// it shows (a root switch that fades paints the new root first under the old root's still opaque picture), and to
// the end of the first frame in which it is fully shown (after the fade), and the peak resident memory; then it
// quits. The start is the CLOCK_MONOTONIC instant in CARDCLIENT_STARTUP_PROBE_START_NS (taken by whoever started the
// process), else the entry into main. Without the variable nothing of this exists.
class StartupProbe : public QObject {
public:
    // Null unless the environment asks for the figures; mainEnteredNs is the fallback start.
    static std::unique_ptr<StartupProbe> fromEnvironment(qint64 mainEnteredNs);

    // CLOCK_MONOTONIC now, in nanoseconds: the clock a starting process shares with its starter.
    static qint64 monotonicNs();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    StartupProbe(QString screen, qint64 startNs);
    // The class of the screen the user sees at the root: the top of a navigation controller, or the root itself.
    static QString shownScreen();
    void paintEnded();
    void report(qint64 shownNs);

    QString m_screen;
    qint64 m_startNs = 0;
    qint64 m_paintNs = 0;
    qint64 m_seenNs = 0;
    qint64 m_paintPeakKiB = 0;
    QString m_painted;
    bool m_endPending = false;
    // What the frame whose end is pending showed of the screen.
    bool m_pendingSeen = false;
    bool m_pendingShown = false;
    bool m_done = false;
};
