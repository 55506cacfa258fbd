#pragma once

#include "DataModel/DataModel.h"

#include <QJsonObject>

#include <optional>

namespace LoginAnswer {
// The longest "PID" and "SK" a login takes. A customer id is a number of a few digits and a signing key a hash or a
// GUID of 32 to 40 characters; 256 leaves them room to grow several times over. Anything longer is no login: the key
// and the id go into every later query and signature, where a megabyte of either would hold up every call.
constexpr qsizetype kMaxKeyLength = 256;

// The login an answer to the login call gives. A "success" is a login only with a first "Data" record holding a
// "PID" and an "SK" of 1 to kMaxKeyLength characters: without them no signed call could work. A record without
// "UserMobile" leaves the mobile number absent. Anything else gives no login. A pure function of the answer: it runs
// where the answer is parsed (a completion's reader).
std::optional<DataModel::LoginRecord> record(const QJsonObject& answer);
} // namespace LoginAnswer
