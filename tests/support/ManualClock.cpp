/*
 * Fixes the manual clock's starting local time.
 */
#include "support/ManualClock.h"

ManualClock::ManualClock() : m_now(QDate(2024, 3, 1), QTime(9, 30)) {}
