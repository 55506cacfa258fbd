#pragma once

#include "Platform/Clock.h"

// A clock that moves only when the test moves it.
class ManualClock final : public Clock {
public:
    // Starts at a fixed local time so results do not depend on the day the tests run.
    ManualClock();
    QDateTime now() const override { return m_now; }
    void setNow(const QDateTime& now) { m_now = now; }
    void advance(qint64 ms) { m_now = m_now.addMSecs(ms); }

private:
    QDateTime m_now;
};
