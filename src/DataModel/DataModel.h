#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The login state, in memory only. Absent texts (std::nullopt) differ from empty ones on the wire.
class DataModel {
public:
    static DataModel* shareDataSource();

    std::optional<QString> DomainName; // host (or host:port) of the current station
    bool UserIsLogin = false;
    std::optional<QString> CustomerID; // "PID" of the login record
    std::optional<QString> SKStr;      // signing key: "SK" of the login record; never logged
    std::optional<QString> UserMobile; // "UserMobile" of the login record
    QJsonObject UserInfo;
    QJsonObject FinanceInfo;

    // Back to a fresh process's state (tests).
    void reset() { *this = DataModel(); }
};
