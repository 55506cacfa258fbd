#pragma once

#include "DataModel/DataModel.h"

#include <QJsonObject>

#include <optional>

namespace LoginAnswer {
// The longest "PID" and "SK" a login takes. A customer id is a number of a few digits and a signing key a hash or a
// GUID of 32 to 40 characters today, but a station may issue longer keys (a token of some kilobytes), and a key
// this client cannot take is a customer who can never log in: 4,096 leaves them that room. Anything longer is no
// login: the id goes into every later query and the key into every signature, where a megabyte of either would
// hold up every call.
constexpr qsizetype kMaxKeyLength = 4096;

// The login an answer to the login call gives. A "success" is a login only with a first "Data" record holding a
// "PID" and an "SK" of 1 to kMaxKeyLength characters: without them no signed call could work. A record without
// "UserMobile" leaves the mobile number absent. Anything else gives no login. A pure function of the answer: it runs
// where the answer is parsed (a completion's reader).
std::optional<DataModel::LoginRecord> record(const QJsonObject& answer);
} // namespace LoginAnswer
