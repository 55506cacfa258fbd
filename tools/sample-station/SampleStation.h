#pragma once

#include "SampleData.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

class SampleStation;

// One request as the station sees it: the query items with their values decoded, in the order they were sent.
struct StationRequest {
    QList<QPair<QString, QString>> items;
    // The query as it came over the wire (the purchase submission is signed over its items as sent).
    QByteArray rawQuery;

    bool has(const QString& name) const;
    QString value(const QString& name) const;
    QString methodName() const { return value(QStringLiteral("MethodName")); }
};

// A station of our own for trying the client by hand: it answers the mobile interface's operations from
// SampleData and checks every signed request against the key it handed out at login.
class SampleStation {
public:
    using Operation = std::function<QJsonObject(SampleStation& station, const StationRequest& request)>;

    // Every operation is registered once, by name; `isSigned` says whether its requests carry "Sign".
    // Operations of a screen live in a file of their own that registers them with SAMPLE_OPERATION.
    static bool registerOperation(const QString& methodName, bool isSigned, Operation operation);

    SampleStation(SampleData* data, QString name, QString domain);

    // The answer to one request (always an answer envelope).
    QJsonObject answer(const StationRequest& request);

    SampleData& data() { return *m_data; }
    QString name() const { return m_name; }
    QString domain() const { return m_domain; }

    // The stations the directory lists (set on the directory station only).
    QJsonArray directory;

    // Logs a customer in: a new signing key, which replaces the one of an earlier login.
    QString startSession(const QString& pid);
    // Logs the customer out: their key signs nothing more.
    void endSession(const QString& pid);
    // The customer of a signed request (its CustomerID, when that customer is logged in here).
    SampleCustomer* customerOf(const StationRequest& request);

    static QJsonObject success(const QJsonArray& records = {}, const QString& member = QStringLiteral("Data"),
                               const QString& message = QStringLiteral("操作成功"));
    static QJsonObject failure(const QString& message, const QString& code = QStringLiteral("fail"));

private:
    bool signatureMatches(const StationRequest& request) const;

    SampleData* m_data;
    QString m_name;
    QString m_domain;
    QHash<QString, QString> m_keys; // customer id -> signing key
};

#define SAMPLE_CONCAT_INNER(a, b) a##b
#define SAMPLE_CONCAT(a, b) SAMPLE_CONCAT_INNER(a, b)
// Registers an operation from a source file: SAMPLE_OPERATION("apiMobile.Customer.Baseinfo", true, handler);
#define SAMPLE_OPERATION(methodName, isSigned, ...)                                                                    \
    static const bool SAMPLE_CONCAT(kRegistered, __LINE__) =                                                           \
        SampleStation::registerOperation(QStringLiteral(methodName), isSigned, __VA_ARGS__)
