#pragma once

#include <QString>

// Usage analytics. Started once at launch with the application key; the client reports nothing else.
class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void start(const QString& appKey) = 0;
    virtual bool isStarted() const = 0;
};
