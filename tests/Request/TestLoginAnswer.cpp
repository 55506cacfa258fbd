/*
 * Checks that LoginAnswer::record gives an optional DataModel::LoginRecord only for a usable login
 * answer. answer() wraps a Code and an optional Data value in the Status envelope, kRecord is a
 * complete valid record, and without() copies it minus one key. The rows show a record only when
 * Code is "success", Data is a non-empty array whose first element is an object, and PID and SK
 * are both present. SK must also be non-empty, and PID and SK may be at most 4,096 characters
 * long, while UserMobile may be absent or empty.
 */
#include "Request/LoginAnswer.h"

#include <QJsonArray>
#include <QTest>

namespace {
// The Data value may be any JSON value, including an object or a string, so malformed Data shapes
// can be built with the same helper.
QJsonObject answer(const QString& code, const QJsonValue& data) {
    QJsonObject envelope{{QStringLiteral("Status"), QJsonObject{{QStringLiteral("Code"), code}}}};
    // Passing QJsonValue::Undefined leaves Data out entirely, which is how the "no Data" row is
    // built.
    if (!data.isUndefined())
        envelope.insert(QStringLiteral("Data"), data);
    return envelope;
}

// kRecord is the one record with all three members, each held as a string.
const QJsonObject kRecord{{QStringLiteral("PID"), QStringLiteral("1024")},
                          {QStringLiteral("SK"), QStringLiteral("signing-key")},
                          {QStringLiteral("UserMobile"), QStringLiteral("13800000000")}};

// kRecord is copied before the key is removed, so it stays whole for the rows built after this
// one.
QJsonObject without(const QString& key) {
    QJsonObject record = kRecord;
    record.remove(key);
    return record;
}
} // namespace

// The declaration lets std::optional<QString> serve as a QTest column type and be read with
// QFETCH.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestLoginAnswer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void record_data() {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QString>("customerId");
        QTest::addColumn<QString>("signingKey");
        QTest::addColumn<std::optional<QString>>("mobile");
        // The full record keeps its mobile number, so the optional holds a value.
        QTest::newRow("login record") << answer("success", QJsonArray{kRecord}) << true << "1024"
                                      << "signing-key" << std::optional<QString>("13800000000");
        // A numeric PID 77 still yields the customer id "77", and a missing UserMobile gives an
        // empty optional, not an empty string.
        QTest::newRow("numeric PID, no mobile")
            << answer("success", QJsonArray{QJsonObject{{"PID", 77}, {"SK", "k"}}}) << true << "77"
            << "k" << std::optional<QString>();
        // An empty UserMobile gives an optional that holds "", which QCOMPARE tells apart from an
        // empty optional.
        QTest::newRow("empty mobile") << answer("success",
                                                QJsonArray{QJsonObject{{"PID", "1"}, {"SK", "k"}, {"UserMobile", ""}}})
                                      << true << "1"
                                      << "k" << std::optional<QString>("");
        // A full record under Code "fail" gives no login.
        QTest::newRow("refused") << answer("fail", QJsonArray{kRecord}) << false << ""
                                 << "" << std::optional<QString>();
        QTest::newRow("no Data") << answer("success", QJsonValue::Undefined) << false << ""
                                 << "" << std::optional<QString>();
        QTest::newRow("empty Data") << answer("success", QJsonArray()) << false << ""
                                    << "" << std::optional<QString>();
        // Data given as a single object rather than an array of records gives no login.
        QTest::newRow("Data not a list") << answer("success", kRecord) << false << ""
                                         << "" << std::optional<QString>();
        QTest::newRow("record not an object") << answer("success", QJsonArray{QStringLiteral("x")}) << false << ""
                                              << "" << std::optional<QString>();
        QTest::newRow("no PID") << answer("success", QJsonArray{without("PID")}) << false << ""
                                << "" << std::optional<QString>();
        QTest::newRow("no SK") << answer("success", QJsonArray{without("SK")}) << false << ""
                               << "" << std::optional<QString>();
        // An empty SK refuses the login, while an empty mobile in the row above does not.
        QTest::newRow("empty SK") << answer("success", QJsonArray{QJsonObject{{"PID", "1"}, {"SK", ""}}}) << false << ""
                                  << "" << std::optional<QString>();
        // Keys of up to 4,096 characters log in; longer ones would go into every later query: no login.
        const QString longest(4096, QLatin1Char('k'));
        // tooLong is one character over the 4,096 limit; the two rows below check PID and SK
        // against it separately.
        const QString tooLong(4097, QLatin1Char('k'));
        QTest::newRow("PID and SK of 4,096 characters")
            << answer("success", QJsonArray{QJsonObject{{"PID", longest}, {"SK", longest}}}) << true << longest
            << longest << std::optional<QString>();
        QTest::newRow("PID of 4,097 characters")
            << answer("success", QJsonArray{QJsonObject{{"PID", tooLong}, {"SK", "k"}}}) << false << ""
            << "" << std::optional<QString>();
        QTest::newRow("SK of 4,097 characters")
            << answer("success", QJsonArray{QJsonObject{{"PID", "1"}, {"SK", tooLong}}}) << false << ""
            << "" << std::optional<QString>();
        // The 1 MB row has 1,048,576 characters, far past the limit, and must be refused like the
        // 4,097-character one.
        QTest::newRow("1 MB SK")
            << answer("success", QJsonArray{QJsonObject{{"PID", "1"}, {"SK", QString(1024 * 1024, QLatin1Char('k'))}}})
            << false << ""
            << "" << std::optional<QString>();
    }

    // For rows that must not log in, only the missing record is checked; their string columns are
    // empty and unused.
    void record() {
        QFETCH(QJsonObject, answer);
        QFETCH(bool, loggedIn);
        QFETCH(QString, customerId);
        QFETCH(QString, signingKey);
        QFETCH(std::optional<QString>, mobile);
        const std::optional<DataModel::LoginRecord> login = LoginAnswer::record(answer);
        QCOMPARE(login.has_value(), loggedIn);
        if (!loggedIn)
            return;
        QCOMPARE(login->customerID, customerId);
        QCOMPARE(login->signingKey, signingKey);
        // Comparing the optionals compares whether each holds a value as well as the value itself.
        QCOMPARE(login->userMobile, mobile);
    }
};

// The guiless main is enough here, since only JSON parsing runs.
QTEST_GUILESS_MAIN(TestLoginAnswer)
#include "TestLoginAnswer.moc"
