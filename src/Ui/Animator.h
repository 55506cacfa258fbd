#pragma once

#include <functional>

class QAbstractAnimation;
class QObject;

// Runs the toolkit's transitions and counts the ones still running, so that tests can wait for the screen to
// settle instead of sleeping.
class Animator {
public:
    // Starts the animation, which deletes itself once stopped; it is counted until it finishes or is destroyed.
    static void start(QAbstractAnimation* animation);
    // Jumps a running animation to its end so that its finished handlers run now.
    static void finish(QAbstractAnimation* animation);
    // Motion that is not one of our animations (a flick of a table running on by itself) counts as running from
    // motionStarted() to motionEnded().
    static void motionStarted();
    static void motionEnded();
    // Jumps every running animation to its end (also those their finished handlers start); for tests, which need the
    // settled screen and not the motion.
    static void finishAll();
    static int runningCount();
    // Runs then, a turn of the event loop later, once nothing of ours moves any more (at once when nothing does):
    // for long work on the GUI thread that would stop a transition halfway. Dropped when the context has gone.
    static void whenSettled(QObject* context, std::function<void()> then);

    // Length of the slide of a push, a pop, a presentation and a dismissal.
    static constexpr int kSlideMs = 300;
};
