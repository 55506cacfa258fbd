#pragma once

#include "Platform/Clock.h"

#include <QList>
#include <QPointer>

// A clock that moves only when the test moves it. Delays given to it fall due as the test moves it past them.
class ManualClock final : public Clock {
public:
    // Starts at a fixed local time so results do not depend on the day the tests run.
    ManualClock();
    QDateTime now() const override { return m_now; }
    void singleShot(int ms, QObject* context, std::function<void()> block) override;

    // Moving on runs every delay that falls due, in the order of their due times (also those they start), each with
    // the clock at its due time.
    void setNow(const QDateTime& now);
    void advance(qint64 ms) { setNow(m_now.addMSecs(ms)); }
    // Delays not yet due (their context may have gone).
    int pendingCount() const { return int(m_pending.size()); }

private:
    struct Pending {
        QDateTime due;
        quint64 order = 0;
        QPointer<QObject> context;
        std::function<void()> block;
    };

    QDateTime m_now;
    QList<Pending> m_pending;
    quint64 m_nextOrder = 0;
};
