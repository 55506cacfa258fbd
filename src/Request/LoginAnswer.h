#pragma once

#include "DataModel/DataModel.h"

#include <QJsonObject>

#include <optional>

namespace LoginAnswer {
// The login an answer to the login call gives. A "success" is a login only with a first "Data" record holding a
// "PID" and an "SK": without them no signed call could work. A record without "UserMobile" leaves the mobile
// number absent. Anything else gives no login.
std::optional<DataModel::LoginRecord> record(const QJsonObject& answer);
} // namespace LoginAnswer
