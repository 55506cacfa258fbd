#include "Request/Answer.h"

#include <QLocale>
#include <QVariant>

#include <cmath>
#include <limits>

namespace {
// Doubles whose integral value an int64 holds exactly enough to print without a fraction.
constexpr double kInt64Bound = 9223372036854775808.0; // 2^63

qint64 clampToInt64(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= kInt64Bound)
        return std::numeric_limits<qint64>::max();
    if (value < -kInt64Bound)
        return std::numeric_limits<qint64>::min();
    return qint64(value); // truncates toward zero, as the platform's integer reading of a number does
}

// Leading white space, an optional sign, then the digits up to the first other character; saturates on overflow.
qint64 leadingInteger(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    quint64 magnitude = 0;
    const quint64 limit =
        negative ? quint64(std::numeric_limits<qint64>::max()) + 1 : quint64(std::numeric_limits<qint64>::max());
    bool saturated = false;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
        const quint64 digit = quint64(text.at(i).unicode() - u'0');
        if (saturated || magnitude > (limit - digit) / 10) {
            saturated = true;
            continue;
        }
        magnitude = magnitude * 10 + digit;
    }
    if (saturated)
        magnitude = limit;
    if (negative)
        return magnitude == quint64(std::numeric_limits<qint64>::max()) + 1 ? std::numeric_limits<qint64>::min()
                                                                            : -qint64(magnitude);
    return qint64(magnitude);
}
} // namespace

namespace Answer {

QString text(const QJsonValue& value) {
    if (value.isString())
        return value.toString();
    // Whole numbers are kept as 64-bit integers by the parser: exact even beyond a double's 53 bits.
    if (const QVariant number = value.toVariant(); number.typeId() == QMetaType::LongLong)
        return QString::number(number.toLongLong());
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (std::trunc(number) == number && std::fabs(number) < kInt64Bound)
            return QString::number(qint64(number));
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    return QString();
}

QString text(const QJsonObject& object, const QString& key) {
    return text(object.value(key));
}

qint64 integer(const QJsonValue& value) {
    if (const QVariant number = value.toVariant(); number.typeId() == QMetaType::LongLong)
        return number.toLongLong();
    if (value.isDouble())
        return clampToInt64(value.toDouble());
    if (value.isString())
        return leadingInteger(value.toString());
    // A station that answers a flag as true/false means 1/0, as the platform reads a boolean as a number.
    if (value.isBool())
        return value.toBool() ? 1 : 0;
    return 0;
}

qint64 integer(const QJsonObject& object, const QString& key) {
    return integer(object.value(key));
}

QJsonArray records(const QJsonObject& answer, const QString& member) {
    return answer.value(member).toArray();
}

QJsonObject firstRecord(const QJsonObject& answer, const QString& member) {
    return records(answer, member).at(0).toObject();
}

bool hasFirstRecord(const QJsonObject& answer, const QString& member) {
    const QJsonArray array = records(answer, member);
    return !array.isEmpty() && array.first().isObject();
}

bool isSuccess(const QJsonObject& answer) {
    const QJsonValue code = answer.value(QLatin1String("Status")).toObject().value(QLatin1String("Code"));
    return code.isString() && code.toString() == QLatin1String("success");
}

QString message(const QJsonObject& answer) {
    return text(answer.value(QLatin1String("Status")).toObject(), QStringLiteral("Msg"));
}

} // namespace Answer
