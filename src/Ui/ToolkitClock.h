#pragma once

#include "Platform/Clock.h"

// The clock the toolkit's delays run on (a HUD that hides after a while, a toast's time on screen, a banner's
// automatic move): the system clock unless one is handed in, as tests hand in a manual clock to move past them.
namespace ToolkitClock {
Clock& clock();
// Not owned; it must outlive its use. nullptr goes back to the system clock. Returns the clock handed in before.
Clock* install(Clock* clock);
} // namespace ToolkitClock
