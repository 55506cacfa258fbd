/*
 * Gives a LoginRecord only for a successful answer whose first Data record has a PID and an SK of
 * usable length; numbers there become decimal text through Answer::text.
 */
#include "Request/LoginAnswer.h"

#include "Request/Answer.h"

namespace {
const QString kCustomerIdKey = QStringLiteral("PID");
const QString kSigningKeyKey = QStringLiteral("SK");
const QString kUserMobileKey = QStringLiteral("UserMobile");
} // namespace

std::optional<DataModel::LoginRecord> LoginAnswer::record(const QJsonObject& answer) {
    if (!Answer::isSuccess(answer) || !Answer::hasFirstRecord(answer))
        return std::nullopt;
    const QJsonObject first = Answer::firstRecord(answer);
    DataModel::LoginRecord login;
    login.customerID = Answer::text(first, kCustomerIdKey);
    login.signingKey = Answer::text(first, kSigningKeyKey);
    const auto usable = [](const QString& text) { return !text.isEmpty() && text.size() <= kMaxKeyLength; };
    if (!usable(login.customerID) || !usable(login.signingKey))
        return std::nullopt;
    // Presence decides, so a UserMobile that is null or an object yields an empty text, not an
    // absent number.
    if (first.contains(kUserMobileKey))
        login.userMobile = Answer::text(first, kUserMobileKey);
    return login;
}
