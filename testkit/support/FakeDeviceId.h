#pragma once

#include "Platform/DeviceId.h"

// A fixed device identifier so tests can expect it in queries.
class FakeDeviceId final : public DeviceId {
public:
    static inline const QString kIdentifier = QStringLiteral("0123456789abcdef0123456789abcdef01234567");
    QString identifier() const override { return m_identifier; }
    void setIdentifier(const QString& identifier) { m_identifier = identifier; }

private:
    QString m_identifier = kIdentifier;
};
