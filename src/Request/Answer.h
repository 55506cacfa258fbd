#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// Readers for station answers that never fail on a missing member, an empty array or a wrong type.
namespace Answer {
// A string as it is, a number as decimal text (integers without a fraction); anything else gives "".
QString text(const QJsonValue& value);
QString text(const QJsonObject& object, const QString& key);
// An integer from a number, from a text holding one (leading digits, as the platform reads it) or from a boolean
// (true 1, false 0); else 0.
qint64 integer(const QJsonValue& value);
qint64 integer(const QJsonObject& object, const QString& key);
// The array under member, or an empty array.
QJsonArray records(const QJsonObject& answer, const QString& member = QStringLiteral("Data"));
// The first object of the array under member, or an empty object.
QJsonObject firstRecord(const QJsonObject& answer, const QString& member = QStringLiteral("Data"));
bool hasFirstRecord(const QJsonObject& answer, const QString& member = QStringLiteral("Data"));
// "Code" inside "Status" equals "success".
bool isSuccess(const QJsonObject& answer);
// "Msg" inside "Status".
QString message(const QJsonObject& answer);
} // namespace Answer
