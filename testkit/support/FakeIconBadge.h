#pragma once

#include "Platform/IconBadge.h"

#include <QList>

// Keeps the badge number and every number set, in order.
class FakeIconBadge final : public IconBadge {
public:
    void setBadgeNumber(int number) override {
        m_number = number;
        history.append(number);
    }
    int badgeNumber() const override { return m_number; }

    QList<int> history;

private:
    int m_number = 0;
};
