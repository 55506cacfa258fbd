/*
 * Keeps the badge number and signals only when it actually changes.
 */
#include "Platform/DesktopIconBadge.h"

void DesktopIconBadge::setBadgeNumber(int number) {
    if (number == m_number)
        return;
    m_number = number;
    Q_EMIT badgeNumberChanged(number);
}
