#include "Ui/Animator.h"

#include <QAbstractAnimation>

#include <memory>

namespace {
int g_running = 0;
}

void Animator::start(QAbstractAnimation* animation) {
    if (!animation)
        return;
    ++g_running;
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

int Animator::runningCount() {
    return g_running;
}
