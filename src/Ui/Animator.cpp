#include "Ui/Animator.h"

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QList>
#include <QPointer>

#include <memory>
#include <utility>

namespace {
int g_running = 0;
// The animations started here, for finishAll; kept short by dropping those that have ended.
QList<QPointer<QAbstractAnimation>> g_animations;

struct SettledWaiter {
    QPointer<QObject> context;
    std::function<void()> then;
};
QList<SettledWaiter> g_settledWaiters;

// Hands the waiters a turn later; one that finds something moving again by then waits on.
void runSettledWaiters() {
    if (g_running > 0 || g_settledWaiters.isEmpty())
        return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            if (g_running > 0)
                return;
            const QList<SettledWaiter> waiters = std::exchange(g_settledWaiters, {});
            for (const SettledWaiter& waiter : waiters) {
                if (waiter.context)
                    waiter.then();
            }
        },
        Qt::QueuedConnection);
}

void pruneStopped() {
    g_animations.removeIf([](const QPointer<QAbstractAnimation>& animation) {
        return !animation || animation->state() == QAbstractAnimation::Stopped;
    });
}
} // namespace

void Animator::start(QAbstractAnimation* animation) {
    if (!animation)
        return;
    ++g_running;
    pruneStopped();
    g_animations.append(animation);
    // Either the end or the destruction (an animation whose owner went away) stops the count, never both.
    auto counted = std::make_shared<bool>(true);
    auto done = [counted] {
        if (*counted) {
            *counted = false;
            --g_running;
            runSettledWaiters();
        }
    };
    QObject::connect(animation, &QAbstractAnimation::finished, animation, done);
    QObject::connect(animation, &QObject::destroyed, done);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void Animator::finish(QAbstractAnimation* animation) {
    if (animation && animation->state() != QAbstractAnimation::Stopped)
        animation->setCurrentTime(animation->totalDuration());
}

void Animator::motionStarted() {
    ++g_running;
}

void Animator::motionEnded() {
    --g_running;
    runSettledWaiters();
}

void Animator::finishAll() {
    // A finished handler may start the next step of a transition; a few rounds take those too. (Motion that is not
    // one of our animations runs on by itself.)
    for (int round = 0; round < 8; ++round) {
        pruneStopped();
        if (g_animations.isEmpty())
            break;
        const QList<QPointer<QAbstractAnimation>> running = g_animations;
        for (const QPointer<QAbstractAnimation>& animation : running)
            finish(animation);
    }
}

int Animator::runningCount() {
    return g_running;
}

void Animator::whenSettled(QObject* context, std::function<void()> then) {
    g_settledWaiters.append({context, std::move(then)});
    runSettledWaiters();
}
