#pragma once

#include <QString>

// A stable identifier of this device: 40 lowercase hexadecimal digits, the same at every launch.
class DeviceId {
public:
    virtual ~DeviceId() = default;
    virtual QString identifier() const = 0;
};
