#pragma once

#include "Platform/DeviceId.h"
#include "Platform/StoreKeys.h"

#include <QByteArray>
#include <QSysInfo>

class SettingsStore;

// The device identifier of a desktop: SHA-1 over the machine's unique id and a salt of this application, so that
// stations never see the machine id itself. A machine without one gets a random identifier, made once and kept in
// the settings store.
class SystemDeviceId final : public DeviceId {
public:
    explicit SystemDeviceId(SettingsStore& settings, const QByteArray& machineId = QSysInfo::machineUniqueId());
    QString identifier() const override { return m_identifier; }

    // The settings key of the random identifier.
    static inline const QString& kSettingsKey = StoreKeys::kDeviceIdentifier;

private:
    QString m_identifier;
};
