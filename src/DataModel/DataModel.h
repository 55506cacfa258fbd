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

    // Takes the login from an answer to the login call. A "success" is a login only with a first "Data" record
    // holding a "PID" and an "SK": without them no signed call could work. A record without "UserMobile" leaves
    // UserMobile absent. Anything else returns false and changes nothing.
    bool logIn(const QJsonObject& answer);
    // Forgets the customer: the login, its signing key and the records fetched for it. The station stays.
    void logOut();

    // Back to a fresh process's state (tests).
    void reset() { *this = DataModel(); }
};
