#pragma once

#include "Platform/IconBadge.h"

#include <QObject>

// A desktop has no icon badge: the number is kept here and announced, so the window can show it.
class DesktopIconBadge final : public QObject, public IconBadge {
    Q_OBJECT
public:
    using QObject::QObject;

    void setBadgeNumber(int number) override;
    int badgeNumber() const override { return m_number; }

Q_SIGNALS:
    void badgeNumberChanged(int number);

private:
    int m_number = 0;
};
