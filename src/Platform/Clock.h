#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <functional>

// The time source of every time-dependent rule (network alert, return lock) and of the delays a screen waits out
// (a grid's error display, a pause before a screen closes), so tests can move time by hand.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Runs block once, ms milliseconds from now, unless context has gone by then.
    virtual void singleShot(int ms, QObject* context, std::function<void()> block) = 0;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    void singleShot(int ms, QObject* context, std::function<void()> block) override {
        QTimer::singleShot(ms, context, std::move(block));
    }
};
