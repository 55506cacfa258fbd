#pragma once

#include <QString>

// Every key the client keeps in the settings store and in the secure store. The names are those of files already on
// users' machines: never rename one.
class StoreKeys {
public:
    StoreKeys() = delete;

    // Settings store.
    // The guide pages have been shown.
    static inline const QString kIsFirstEnter = QStringLiteral("isfirstenter");
    // When the client last went to the background.
    static inline const QString kLastDate = QStringLiteral("lastDate");
    // When the network alert was last shown.
    static inline const QString kErrorLastTime = QStringLiteral("errorLastTime");
    // The stations added, in order, and the current one.
    static inline const QString kSite = QStringLiteral("Site");
    static inline const QString kDomainName = QStringLiteral("DomainName");
    // The user name of the last manual login.
    static inline const QString kUserName = QStringLiteral("username");
    // "user id,channel id" of the push channel, and whether binding it succeeded.
    static inline const QString kDeviceToken = QStringLiteral("DeviceToken");
    static inline const QString kDevicePush = QStringLiteral("DevicePush");
    // The random device identifier of a machine without a unique id.
    static inline const QString kDeviceIdentifier = QStringLiteral("deviceIdentifier");

    // Secure store.
    static inline const QString kPassword = QStringLiteral("password");
    static inline const QString kGesturePwd = QStringLiteral("GesturePwd");
};
