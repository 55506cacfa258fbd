#include "Platform/AnswerBudget.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {
// A list answer of count records {"PID":"<n>"}, followed by trailing members.
QByteArray listAnswer(int count, const QByteArray& trailing = QByteArray()) {
    QByteArray body = R"({"Status":{"Code":"success","Msg":""},"Data":[)";
    for (int i = 0; i < count; ++i)
        body += (i ? "," : "") + QByteArray(R"({"PID":")") + QByteArray::number(i) + "\"}";
    return body + "]" + trailing + "}";
}

// Brackets and escaped quotes inside strings, escapes, and every kind of scalar.
const QByteArray kTrickyRecord = "{\"t\":\"[{\\\"[{\\\\}\",\"u\":\"\\u4e2d\\n\",\"n\":-0.5e+3,\"b\":true,\"z\":null}";

QJsonObject parsed(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    [&] { QCOMPARE(error.errorString(), QJsonParseError().errorString()); }();
    return document.object();
}
} // namespace

class TestAnswerBudget : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void answerWithinTheBudgetIsHandedOnAsItIs() {
        const QByteArray body = listAnswer(97);
        const AnswerBudget::Result result = AnswerBudget::bound(body, 100); // root, Status, Data and 97 records
        QCOMPARE(result.error, QString());
        QVERIFY(!result.trimmed());
        QCOMPARE(result.json.constData(), body.constData()); // not even copied
    }

    void listKeepsItsFirstRecordsInOrder() {
        const QByteArray body = listAnswer(5000, R"(,"Total":5000,"Page":{"Index":1},"Tail":"end")");
        const AnswerBudget::Result result = AnswerBudget::bound(body, 100);
        QCOMPARE(result.error, QString());
        QVERIFY(result.trimmed());
        QCOMPARE(result.containers, 5004);
        QCOMPARE(result.kept, 101); // the budget, and Page kept past it
        const QJsonObject answer = parsed(result.json);
        QCOMPARE(answer.value("Status").toObject().value("Code").toString(), QString("success"));
        const QJsonArray data = answer.value("Data").toArray();
        QCOMPARE(data.size(), 97); // root, Status and Data took three
        for (int i = 0; i < data.size(); ++i)
            QCOMPARE(data.at(i).toObject().value("PID").toString(), QString::number(i));
        // After the list, the answer keeps its members; what they hold is left out past the budget.
        QCOMPARE(answer.value("Total").toInt(), 5000);
        QCOMPARE(answer.value("Tail").toString(), QString("end"));
        QCOMPARE(answer.value("Page").toObject(), (QJsonObject{{"Index", 1}}));
    }

    void statusAfterTheRecordsStillCounts() {
        // Members in another order than ours: the status comes last, a detail record beside it.
        QByteArray body = R"({"Data":[)";
        for (int i = 0; i < 5000; ++i)
            body += (i ? "," : "") + QByteArray(R"({"PID":")") + QByteArray::number(i) + "\"}";
        body += R"(],"OrderDetail":[{"No":"SO1","Cards":[{"No":1}]}],"Status":{"Code":"success","Msg":"ok"}})";
        const AnswerBudget::Result result = AnswerBudget::bound(body, 100);
        QCOMPARE(result.error, QString());
        const QJsonObject answer = parsed(result.json);
        QCOMPARE(answer.value("Data").toArray().size(), 98); // root and Data took two
        QCOMPARE(answer.value("Status").toObject(), (QJsonObject{{"Code", "success"}, {"Msg", "ok"}}));
        QCOMPARE(answer.value("OrderDetail").toArray(), QJsonArray()); // its record is past the budget
    }

    void answerOfOnlyObjectMembersStaysBounded() {
        QByteArray body = "{";
        for (int i = 0; i < 5000; ++i)
            body += (i ? "," : "") + QByteArray("\"m") + QByteArray::number(i) + "\":{\"a\":[1]}";
        body += "}";
        const AnswerBudget::Result result = AnswerBudget::bound(body, 100);
        QCOMPARE(result.error, QString());
        const QJsonObject answer = parsed(result.json);
        // Root and 49 whole members make 99; the 50th is emptied by the budget; 64 more are kept empty.
        QCOMPARE(answer.size(), 50 + 64);
        QCOMPARE(answer.value("m48").toObject().value("a").toArray(), QJsonArray{1});
        QCOMPARE(answer.value("m49").toObject(), QJsonObject());
        QCOMPARE(answer.value("m113").toObject(), QJsonObject());
        QVERIFY(!answer.contains("m114"));
    }

    void stringsAndEscapesAreReadNotCounted() {
        // Brackets inside strings are text; escaped quotes do not end a string.
        QByteArray body = R"({"Data":[)";
        for (int i = 0; i < 300; ++i)
            body += (i ? "," : "") + kTrickyRecord;
        body += "]}";
        const AnswerBudget::Result result = AnswerBudget::bound(body, 10);
        QCOMPARE(result.containers, 302);
        const QJsonArray data = parsed(result.json).value("Data").toArray();
        QCOMPARE(data.size(), 8);
        QCOMPARE(data.at(7).toObject().value("t").toString(), QStringLiteral("[{\"[{\\}"));
        QCOMPARE(data.at(7).toObject().value("u").toString(), QString::fromUtf8("中\n"));
        QCOMPARE(data.at(7).toObject().value("n").toDouble(), -500.0);
    }

    void nestedArraysCountEveryLevel() {
        // Tiny nested records are the costliest to parse: [[1],[1],...] in a list of lists.
        QByteArray body = R"({"Data":[)";
        for (int i = 0; i < 100; ++i) {
            body += i ? ",[" : "[";
            for (int j = 0; j < 100; ++j)
                body += j ? ",[1]" : "[1]";
            body += "]";
        }
        body += "]}";
        const AnswerBudget::Result result = AnswerBudget::bound(body, 500);
        QCOMPARE(result.kept, 500);
        const QJsonArray data = parsed(result.json).value("Data").toArray();
        qsizetype inner = 0;
        for (const QJsonValue& list : data)
            inner += list.toArray().size();
        QCOMPARE(2 + data.size() + inner, 500);
    }

    // What is left out is still read to the end: a broken answer stays broken, a sound one of any form passes.
    void leftOutPartIsChecked_data() {
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<bool>("sound");
        QTest::newRow("sound values") << QByteArray("{\"a\":[1,-2.5E-3,0,.5,\"x\\\"y\\u00e9\\/\",true,false,null,{}]}")
                                      << true;
        QTest::newRow("unknown escape, as the parser allows") << QByteArray("\"\\q\"") << true;
        QTest::newRow("unterminated string") << QByteArray("{\"a\":\"open") << false;
        QTest::newRow("broken unicode escape") << QByteArray("\"\\u12x4\"") << false;
        QTest::newRow("invalid UTF-8") << QByteArray("\"\xC0\x80\"") << false;
        QTest::newRow("UTF-8 surrogate") << QByteArray("\"\xED\xA0\x80\"") << false;
        QTest::newRow("misspelt literal") << QByteArray("tru") << false;
        QTest::newRow("lone minus") << QByteArray("-") << false;
        QTest::newRow("missing name separator") << QByteArray(R"({"a" 1})") << false;
        QTest::newRow("missing value separator") << QByteArray("[1 2]") << false;
        QTest::newRow("comma before the end") << QByteArray("[1,]") << false;
        QTest::newRow("mismatched bracket") << QByteArray("[1}") << false;
        QTest::newRow("nested too deep") << QByteArray(1100, '[') + QByteArray(1100, ']') << false;
    }

    void leftOutPartIsChecked() {
        QFETCH(QByteArray, tail);
        QFETCH(bool, sound);
        QByteArray body = R"({"Data":[)";
        for (int i = 0; i < 100; ++i)
            body += "{},";
        body += tail + "]}";
        const AnswerBudget::Result result = AnswerBudget::bound(body, 10);
        QCOMPARE(result.error.isEmpty(), sound);
        if (sound)
            QCOMPARE(parsed(result.json).value("Data").toArray().size(), 8);
        else
            QVERIFY(result.json.isEmpty());
    }

    void brokenOutsideTheLeftOutPartIsRefused_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("cut short") << listAnswer(200).chopped(10);
        QTest::newRow("garbage at the end") << listAnswer(200) + " x";
        QTest::newRow("no document") << QByteArray(400, '[').replace(0, 1, "x");
    }

    void brokenOutsideTheLeftOutPartIsRefused() {
        QFETCH(QByteArray, body);
        const AnswerBudget::Result result = AnswerBudget::bound(body, 100);
        QVERIFY(!result.error.isEmpty());
        QVERIFY(result.json.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAnswerBudget)
#include "TestAnswerBudget.moc"
