#pragma once

#include "Platform/Analytics.h"

#include <QStringList>

// Records every start with its key.
class FakeAnalytics final : public Analytics {
public:
    void start(const QString& appKey) override { startedKeys.append(appKey); }
    bool isStarted() const override { return !startedKeys.isEmpty(); }

    QStringList startedKeys;
};
