/*
 * Checks the static readers of Answer against small JSON objects built from literal byte strings:
 * text, integer, records, the first-record pair, isSuccess and message. Each data function lists
 * rows of input and expected result, and its test slot fetches one row, parses it with parse and
 * calls the reader. The rows fix how every reader treats wrong types, missing keys, null, empty
 * strings, fractions and values beyond the qint64 range. A change in Answer that moves any of
 * these edge cases makes a row fail here.
 */
#include "Request/Answer.h"

#include <QJsonDocument>
#include <QTest>

#include <limits>

namespace {
// fromJson gives a null document for malformed input, and object() of a document that is not an
// object is empty, so a mistyped literal behaves like the "missing" rows instead of failing on its
// own.
QJsonObject parse(const QByteArray& json) {
    return QJsonDocument::fromJson(json).object();
}
} // namespace

class TestAnswer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Only strings and numbers give text; every other JSON kind and an absent key give an empty
    // string.
    void text_data() {
        QTest::addColumn<QByteArray>("json"); // {"v": ...}
        QTest::addColumn<QString>("text");
        QTest::newRow("string") << QByteArray(R"({"v":"已读"})") << QStringLiteral("已读");
        // QCOMPARE treats a null and an empty QString as equal, so this row does not tell which of
        // the two Answer::text returns.
        QTest::newRow("empty string") << QByteArray(R"({"v":""})") << QString();
        QTest::newRow("integer") << QByteArray(R"({"v":12})") << QStringLiteral("12");
        // 12.0 arrives as a double with no fraction and must print as "12", the same as the
        // integer row.
        QTest::newRow("integral double") << QByteArray(R"({"v":12.0})") << QStringLiteral("12");
        QTest::newRow("negative") << QByteArray(R"({"v":-3})") << QStringLiteral("-3");
        QTest::newRow("fraction") << QByteArray(R"({"v":12.5})") << QStringLiteral("12.5");
        // The expected "0.1" needs the shortest form that reads back as the same double, not a
        // long decimal expansion of the binary value.
        QTest::newRow("short fraction") << QByteArray(R"({"v":0.1})") << QStringLiteral("0.1");
        // 9007199254740993 is 2^53 + 1; as a double it would round to 9007199254740992, so the row
        // passes only if the value keeps its integer form all the way to the text.
        QTest::newRow("large id") << QByteArray(R"({"v":9007199254740993})") << QStringLiteral("9007199254740993");
        // true does not become "true": booleans count as having no text, unlike integer(), which
        // maps them to 1.
        QTest::newRow("bool") << QByteArray(R"({"v":true})") << QString();
        QTest::newRow("null") << QByteArray(R"({"v":null})") << QString();
        QTest::newRow("array") << QByteArray(R"({"v":["a"]})") << QString();
        QTest::newRow("object") << QByteArray(R"({"v":{"a":1}})") << QString();
        QTest::newRow("missing") << QByteArray(R"({})") << QString();
    }

    // The whole object and the key are passed, so the key lookup and the absent-key case are
    // handled inside Answer::text.
    void text() {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        QCOMPARE(Answer::text(parse(json), QStringLiteral("v")), text);
    }

    // Numbers truncate toward zero, text is read from its leading number, and anything out of
    // range saturates at kMax or kMin instead of wrapping.
    void integer_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("value");
        constexpr qint64 kMax = std::numeric_limits<qint64>::max();
        constexpr qint64 kMin = std::numeric_limits<qint64>::min();
        QTest::newRow("number") << QByteArray(R"({"v":7})") << qint64(7);
        // Truncation, not rounding: 7.9 gives 7 and -7.9 gives -7, not -8.
        QTest::newRow("fraction truncates") << QByteArray(R"({"v":7.9})") << qint64(7);
        QTest::newRow("negative fraction") << QByteArray(R"({"v":-7.9})") << qint64(-7);
        QTest::newRow("large number") << QByteArray(R"({"v":9007199254740993})") << qint64(9007199254740993);
        // 1e30 is far beyond kMax (about 9.22e18), and the expected result is the clamp, not an
        // undefined float-to-integer conversion.
        QTest::newRow("huge number") << QByteArray(R"({"v":1e30})") << kMax;
        QTest::newRow("text") << QByteArray(R"({"v":"42"})") << qint64(42);
        // Leading blanks are skipped and reading stops at the first non-digit, so " 42abc" gives
        // 42, and "1.9" below stops at the dot and gives 1.
        QTest::newRow("leading blanks and trailing text") << QByteArray(R"({"v":" 42abc"})") << qint64(42);
        QTest::newRow("signed texts") << QByteArray(R"({"v":"-5"})") << qint64(-5);
        QTest::newRow("plus sign") << QByteArray(R"({"v":"+5"})") << qint64(5);
        QTest::newRow("decimal text") << QByteArray(R"({"v":"1.9"})") << qint64(1);
        QTest::newRow("not a number") << QByteArray(R"({"v":"abc"})") << qint64(0);
        QTest::newRow("empty text") << QByteArray(R"({"v":""})") << qint64(0);
        // Twenty nines exceed the qint64 range on each sign, so the two rows expect kMax and kMin.
        QTest::newRow("overflowing text") << QByteArray(R"({"v":"99999999999999999999"})") << kMax;
        QTest::newRow("underflowing text") << QByteArray(R"({"v":"-99999999999999999999"})") << kMin;
        // The magnitude of this value is one more than kMax, so a parser that reads the digits as
        // positive before negating would overflow on it.
        QTest::newRow("lowest text") << QByteArray(R"({"v":"-9223372036854775808"})") << kMin;
        // Booleans count as 1 and 0 here, while null, arrays and absent keys give 0.
        QTest::newRow("true") << QByteArray(R"({"v":true})") << qint64(1);
        QTest::newRow("false") << QByteArray(R"({"v":false})") << qint64(0);
        QTest::newRow("null") << QByteArray(R"({"v":null})") << qint64(0);
        QTest::newRow("array") << QByteArray(R"({"v":[1]})") << qint64(0);
        QTest::newRow("missing") << QByteArray(R"({})") << qint64(0);
    }

    void integer() {
        QFETCH(QByteArray, json);
        QFETCH(qint64, value);
        const QJsonObject object = parse(json);
        QCOMPARE(Answer::integer(object, QStringLiteral("v")), value);
        // The single-value overload gets the same expected result; object.value on an absent key
        // returns an undefined value, which must also give 0.
        QCOMPARE(Answer::integer(object.value(QStringLiteral("v"))), value);
    }

    // records returns the Data member as an array with every element, while hasFirstRecord and
    // firstRecord look only at its first element and need it to be an object.
    void records_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("hasFirst");
        QTest::addColumn<QString>("firstPid");
        QTest::newRow("records") << QByteArray(R"({"Data":[{"PID":"1"},{"PID":"2"}]})") << 2 << true << "1";
        QTest::newRow("missing") << QByteArray(R"({})") << 0 << false << "";
        QTest::newRow("empty array") << QByteArray(R"({"Data":[]})") << 0 << false << "";
        QTest::newRow("not an array") << QByteArray(R"({"Data":{"PID":"1"}})") << 0 << false << "";
        QTest::newRow("text") << QByteArray(R"({"Data":"none"})") << 0 << false << "";
        QTest::newRow("null") << QByteArray(R"({"Data":null})") << 0 << false << "";
        // The count stays 2 although the first element is a string: records does not filter, but
        // the first record is then treated as absent.
        QTest::newRow("first not an object") << QByteArray(R"({"Data":["x",{"PID":"2"}]})") << 2 << false << "";
    }

    void records() {
        QFETCH(QByteArray, json);
        QFETCH(int, count);
        QFETCH(bool, hasFirst);
        QFETCH(QString, firstPid);
        const QJsonObject answer = parse(json);
        QCOMPARE(Answer::records(answer).size(), count);
        QCOMPARE(Answer::hasFirstRecord(answer), hasFirst);
        // When there is no first record, firstRecord still returns an object, and reading PID from
        // it gives empty text.
        QCOMPARE(Answer::text(Answer::firstRecord(answer), QStringLiteral("PID")), firstPid);
    }

    // firstRecord takes an optional member name, while hasFirstRecord here reads only Data, which
    // this answer lacks.
    void otherMembers() {
        const QJsonObject answer = parse(R"({"Message":[{"MessageTitle":"t"}],"Time":[{"Time":"8:30-12:30"}]})");
        QCOMPARE(Answer::text(Answer::firstRecord(answer, QStringLiteral("Message")), QStringLiteral("MessageTitle")),
                 QStringLiteral("t"));
        QCOMPARE(Answer::text(Answer::firstRecord(answer, QStringLiteral("Time")), QStringLiteral("Time")),
                 QStringLiteral("8:30-12:30"));
        QVERIFY(!Answer::hasFirstRecord(answer));
    }

    // Success needs Status.Code to be exactly the string "success": a different case, a number or
    // a Status that is not an object all count as failure, and Msg is turned into text the way
    // text() does it.
    void status_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("message");
        QTest::newRow("success") << QByteArray(R"({"Status":{"Code":"success","Msg":"好"}})") << true << "好";
        QTest::newRow("failure") << QByteArray(R"({"Status":{"Code":"fail","Msg":"密码错误"}})") << false << "密码错误";
        QTest::newRow("other case") << QByteArray(R"({"Status":{"Code":"Success"}})") << false << "";
        // Code 1 is not success, while the numeric Msg 5 still reads as "5".
        QTest::newRow("numeric code") << QByteArray(R"({"Status":{"Code":1,"Msg":5}})") << false << "5";
        QTest::newRow("status not an object") << QByteArray(R"({"Status":"success"})") << false << "";
        QTest::newRow("no status") << QByteArray(R"({"Data":[]})") << false << "";
    }

    // Both readers take the whole answer, so the Status lookup and its type checks happen inside
    // Answer.
    void status() {
        QFETCH(QByteArray, json);
        QFETCH(bool, success);
        QFETCH(QString, message);
        QCOMPARE(Answer::isSuccess(parse(json)), success);
        QCOMPARE(Answer::message(parse(json)), message);
    }
};

// The guiless main builds only a core application; these checks need no widgets.
QTEST_GUILESS_MAIN(TestAnswer)
#include "TestAnswer.moc"
