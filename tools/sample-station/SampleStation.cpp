/*
 * Dispatches each request to the operation registered under its MethodName, and checks the MD5
 * signature first when that operation is signed. One operation table is shared by every station
 * and filled as static objects register themselves. Signing keys are per station: each is made at
 * login and dropped at logout. customerOf finds only customers who currently hold a key.
 */
#include "SampleStation.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QTextStream>

#include <algorithm>

namespace {
struct Registered {
    bool isSigned = true;
    SampleStation::Operation operation;
};

// A function-local static, so the table already exists when registrations in other files run
// during static initialization.
QHash<QString, Registered>& registry() {
    static QHash<QString, Registered> operations;
    return operations;
}

QString md5(const QString& text) {
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}
} // namespace

// has and value both go by the first item with the name; value is empty when there is none.
bool StationRequest::has(const QString& name) const {
    return std::any_of(items.begin(), items.end(), [&](const auto& item) { return item.first == name; });
}

QString StationRequest::value(const QString& name) const {
    for (const auto& item : items) {
        if (item.first == name)
            return item.second;
    }
    return {};
}

bool SampleStation::registerOperation(const QString& methodName, bool isSigned, Operation operation) {
    // A later registration under the same name replaces the earlier one. The true result only
    // initializes the static flag in SAMPLE_OPERATION.
    registry().insert(methodName, Registered{isSigned, std::move(operation)});
    return true;
}

SampleStation::SampleStation(SampleData* data, QString name, QString domain)
    : m_data(data), m_name(std::move(name)), m_domain(std::move(domain)) {}

QJsonObject SampleStation::answer(const StationRequest& request) {
    const QString method = request.methodName();
    const auto found = registry().constFind(method);
    if (found == registry().constEnd())
        return failure(QStringLiteral("不支持的操作"), QStringLiteral("unknown_method"));
    if (found->isSigned && !signatureMatches(request))
        return failure(QStringLiteral("签名错误，请重新登录"), QStringLiteral("sign_error"));
    return found->operation(*this, request);
}

QString SampleStation::startSession(const QString& pid) {
    QString key;
    QTextStream stream(&key);
    // Four random 32-bit numbers, each as eight zero-padded hex digits (0xabc gives 00000abc),
    // make a 32-character key.
    for (int i = 0; i < 4; ++i)
        stream << QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, QLatin1Char('0'));
    stream.flush();
    m_keys.insert(pid, key);
    return key;
}

void SampleStation::endSession(const QString& pid) {
    m_keys.remove(pid);
}

SampleCustomer* SampleStation::customerOf(const StationRequest& request) {
    const QString pid = request.value(QStringLiteral("CustomerID"));
    // Only checks that a session exists; for signed operations, answer has already checked the
    // signature.
    return m_keys.contains(pid) ? m_data->customerByPid(pid) : nullptr;
}

bool SampleStation::signatureMatches(const StationRequest& request) const {
    // The client signs the sorted name=value items plus "&key=" and the key it was handed ("(null)" before login).
    QList<QPair<QString, QString>> items;
    QString sign;
    for (const auto& item : request.items) {
        // Sign itself is not signed; if it appears twice, the last value counts.
        if (item.first == QLatin1String("Sign"))
            sign = item.second;
        else
            items.append(item);
    }
    QStringList parts;
    if (request.methodName().startsWith(QLatin1String("apiMobile.Product.Submit"))) {
        // A purchase is signed over its items in the order sent, each as it was written (an item may lack "=").
        QList<QByteArray> pieces = request.rawQuery.split('&');
        // Only a trailing Sign piece is dropped. Each piece is percent-decoded whole, so its name,
        // "=" and value stay as sent.
        if (!pieces.isEmpty() && pieces.last().startsWith("Sign="))
            pieces.removeLast();
        for (const QByteArray& piece : std::as_const(pieces))
            parts.append(QString::fromUtf8(QByteArray::fromPercentEncoding(piece)));
    } else {
        // Stable, so items with the same name keep the order they were sent in.
        std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& item : items)
            parts.append(item.first + QLatin1Char('=') + item.second);
    }
    QString key = QStringLiteral("(null)");
    if (request.has(QStringLiteral("CustomerID")))
        key = m_keys.value(request.value(QStringLiteral("CustomerID")), QStringLiteral("(no session)"));
    // An empty or missing Sign never matches.
    return !sign.isEmpty() && md5(parts.join(QLatin1Char('&')) + QStringLiteral("&key=") + key) == sign;
}

// Both envelopes carry Status with Code and Msg. success puts the records under member, and
// failure always sends an empty Data array.
QJsonObject SampleStation::success(const QJsonArray& records, const QString& member, const QString& message) {
    return {{QStringLiteral("Status"),
             QJsonObject{{QStringLiteral("Code"), QStringLiteral("success")}, {QStringLiteral("Msg"), message}}},
            {member, records}};
}

QJsonObject SampleStation::failure(const QString& message, const QString& code) {
    return {{QStringLiteral("Status"), QJsonObject{{QStringLiteral("Code"), code}, {QStringLiteral("Msg"), message}}},
            {QStringLiteral("Data"), QJsonArray()}};
}
