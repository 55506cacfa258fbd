#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

// What the sample station knows: its customers with their records and messages, and its system notices.
// Screens of later work add their fields and records here; keep additions next to the kind they belong to.
struct SampleMessage {
    QString pid;
    QString title;
    QString sendedTime; // "yyyy-MM-dd HH:mm:ss"
    QString content;
    bool read = false;
};

struct SampleCustomer {
    QString userName;
    QString password;
    QString pid;
    QString mobile;
    QJsonObject baseInfo;    // the "Baseinfo" record
    QJsonObject financeInfo; // the "Financeinfo" record
    QList<SampleMessage> messages;
    // The trade password: empty until the customer first sets one; purchases ask for it only while it is on.
    QString tradePassword;
    bool tradePasswordOn = false;
    // When the station may push: "0" never, "1" all day, "2" within pushPeriod ("19:30-22:30").
    QString pushType = QStringLiteral("1");
    QString pushPeriod;
    // The feedback sent, as title and text.
    QList<QPair<QString, QString>> feedback;
};

struct SampleNotice {
    QString pid;
    QString title;
    QString publishTime;
    QString content;
};

struct SampleData {
    QList<SampleCustomer> customers;
    QList<SampleNotice> notices;
    // Registration with an SMS code: the code sent to each number, and the numbers whose code has been checked.
    QHash<QString, QString> securityCodes;
    QSet<QString> verifiedMobiles;

    // The data every sample station starts with.
    static SampleData initial();

    SampleCustomer* customerByUserName(const QString& userName);
    SampleCustomer* customerByPid(const QString& pid);
};
