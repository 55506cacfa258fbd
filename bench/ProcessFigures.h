#pragma once

// Figures a benchmark process takes of itself: a monotonic clock that another process can share (the start time is
// handed to a child through its environment) and the resident memory. Header-only so that BareWindow, which links
// nothing of ours, uses the same measure as the benchmarks.

#include <QFile>
#include <QString>

#include <ctime>

inline qint64 monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The milliseconds from the time a parent took with monotonicNs() just before starting this process, handed to it in
// the given environment variable, to now; -1 when none was handed.
inline double msSinceStartedAt(const char* variable) {
    bool ok = false;
    const qint64 startedNs = qEnvironmentVariable(variable).toLongLong(&ok);
    return ok && startedNs > 0 ? double(monotonicNs() - startedNs) / 1e6 : -1;
}

// A "Name:  N kB" field of /proc/self/status: -1 when the file cannot be read, 0 when the field is missing. Read by
// hand: a regular expression would bring its library's pages into the very memory being measured, the first time.
inline qint64 statusKiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = status.readAll();
    const QByteArray name = QByteArray("\n") + field + ':';
    const qsizetype at = text.indexOf(name);
    if (at < 0)
        return 0;
    const qsizetype end = text.indexOf('\n', at + 1);
    return text.mid(at + name.size(), end < 0 ? -1 : end - at - name.size()).replace("kB", "").trimmed().toLongLong();
}

// The resident memory of the process now (VmRSS).
inline qint64 residentKiB() {
    return statusKiB("VmRSS");
}

// The peak resident memory of the process so far (VmHWM).
inline qint64 peakResidentKiB() {
    return statusKiB("VmHWM");
}
