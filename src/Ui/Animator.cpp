#include "Ui/Animator.h"

#include <QAbstractAnimation>
#include <QList>
#include <QPointer>

#include <memory>

namespace {
int g_running = 0;
// The animations started here, for finishAll; kept short by dropping those that have ended.
QList<QPointer<QAbstractAnimation>> g_animations;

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
