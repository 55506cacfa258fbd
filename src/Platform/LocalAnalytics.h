#pragma once

#include "Platform/Analytics.h"

// Analytics stand-in: there is no analytics service to report to, so starting only notes that it happened.
class LocalAnalytics final : public Analytics {
public:
    void start(const QString& appKey) override;
    bool isStarted() const override { return m_started; }

private:
    bool m_started = false;
};
