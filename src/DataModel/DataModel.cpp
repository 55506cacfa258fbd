#include "DataModel/DataModel.h"

#include "Request/Answer.h"

namespace {
const QString kCustomerIdKey = QStringLiteral("PID");
const QString kSigningKeyKey = QStringLiteral("SK");
const QString kUserMobileKey = QStringLiteral("UserMobile");
} // namespace

DataModel* DataModel::shareDataSource() {
    // A function-local static is created once, even when first asked for from two threads at once.
    static DataModel instance;
    return &instance;
}

bool DataModel::logIn(const QJsonObject& answer) {
    if (!Answer::isSuccess(answer) || !Answer::hasFirstRecord(answer))
        return false;
    const QJsonObject record = Answer::firstRecord(answer);
    const QString customerId = Answer::text(record, kCustomerIdKey);
    const QString signingKey = Answer::text(record, kSigningKeyKey);
    if (customerId.isEmpty() || signingKey.isEmpty())
        return false;
    CustomerID = customerId;
    SKStr = signingKey;
    UserMobile =
        record.contains(kUserMobileKey) ? std::optional<QString>(Answer::text(record, kUserMobileKey)) : std::nullopt;
    UserIsLogin = true;
    return true;
}

void DataModel::logOut() {
    UserIsLogin = false;
    CustomerID.reset();
    SKStr.reset();
    UserMobile.reset();
    UserInfo = QJsonObject();
    FinanceInfo = QJsonObject();
}
