/*
 * Keeps the one clock the toolkit reads: a handed-in clock, or else a static system clock.
 */
#include "Ui/ToolkitClock.h"

namespace {
Clock* g_installed = nullptr;
} // namespace

Clock& ToolkitClock::clock() {
    static SystemClock systemClock;
    // Chosen anew on each call, so a reference kept from an earlier call still points at the clock
    // installed then.
    return g_installed ? *g_installed : systemClock;
}

Clock* ToolkitClock::install(Clock* clock) {
    Clock* previous = g_installed;
    g_installed = clock;
    return previous;
}
