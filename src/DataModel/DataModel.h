#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The login state, in memory only. Absent texts (std::nullopt) differ from empty ones on the wire.
class DataModel {
public:
    // What a login gives the client; the station client reads it from the login answer (LoginAnswer).
    struct LoginRecord {
        QString customerID;                // "PID"
        QString signingKey;                // "SK"; never logged
        std::optional<QString> userMobile; // "UserMobile"; absent when the record has none
    };

    static DataModel* shareDataSource();

    std::optional<QString> DomainName; // host (or host:port) of the current station
    bool UserIsLogin = false;
    std::optional<QString> CustomerID; // "PID" of the login record
    std::optional<QString> SKStr;      // signing key: "SK" of the login record; never logged
    std::optional<QString> UserMobile; // "UserMobile" of the login record
    QJsonObject UserInfo;
    QJsonObject FinanceInfo;

    // Logged in as the record's customer.
    void logIn(const LoginRecord& record);
    // Forgets the customer: the login, its signing key and the records fetched for it. The station stays.
    void logOut();

    // Back to a fresh process's state (tests).
    void reset() { *this = DataModel(); }
};
