#pragma once

// The application icon's badge number. A desktop has no such badge; the stand-in keeps the number so that the
// window can show it.
class IconBadge {
public:
    virtual ~IconBadge() = default;
    virtual void setBadgeNumber(int number) = 0;
    virtual int badgeNumber() const = 0;
};
