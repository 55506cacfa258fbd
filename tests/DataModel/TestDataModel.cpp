#include "DataModel/DataModel.h"

#include <QJsonArray>
#include <QTest>

namespace {
QJsonObject answer(const QString& code, const QJsonValue& data) {
    QJsonObject envelope{{QStringLiteral("Status"), QJsonObject{{QStringLiteral("Code"), code}}}};
    if (!data.isUndefined())
        envelope.insert(QStringLiteral("Data"), data);
    return envelope;
}

const QJsonObject kRecord{{QStringLiteral("PID"), QStringLiteral("1024")},
                          {QStringLiteral("SK"), QStringLiteral("signing-key")},
                          {QStringLiteral("UserMobile"), QStringLiteral("13800000000")}};

QJsonObject without(const QString& key) {
    QJsonObject record = kRecord;
    record.remove(key);
    return record;
}
} // namespace

Q_DECLARE_METATYPE(std::optional<QString>)

class TestDataModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void oneInstanceStartingLoggedOut() {
        DataModel* model = DataModel::shareDataSource();
        QCOMPARE(DataModel::shareDataSource(), model);
        QVERIFY(!model->UserIsLogin);
        QVERIFY(!model->DomainName && !model->CustomerID && !model->SKStr && !model->UserMobile);
        QVERIFY(model->UserInfo.isEmpty() && model->FinanceInfo.isEmpty());
    }

    void absentAndEmptyStayApart() {
        DataModel* model = DataModel::shareDataSource();
        model->CustomerID = QString();
        QVERIFY(model->CustomerID.has_value());
        model->CustomerID.reset();
        QVERIFY(!model->CustomerID.has_value());
    }

    void resetGivesAFreshState() {
        DataModel* model = DataModel::shareDataSource();
        model->DomainName = QStringLiteral("shop.example.com");
        model->UserIsLogin = true;
        model->SKStr = QStringLiteral("k");
        model->UserInfo.insert(QStringLiteral("CustomerName"), QStringLiteral("n"));
        model->reset();
        QCOMPARE(DataModel::shareDataSource(), model);
        QVERIFY(!model->UserIsLogin && !model->DomainName && !model->SKStr && model->UserInfo.isEmpty());
    }

    void logIn_data() {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QString>("customerId");
        QTest::addColumn<std::optional<QString>>("mobile");
        QTest::newRow("login record") << answer("success", QJsonArray{kRecord}) << true << "1024"
                                      << std::optional<QString>("13800000000");
        QTest::newRow("numeric PID, no mobile") << answer("success", QJsonArray{QJsonObject{{"PID", 77}, {"SK", "k"}}})
                                                << true << "77" << std::optional<QString>();
        QTest::newRow("refused") << answer("fail", QJsonArray{kRecord}) << false << "" << std::optional<QString>();
        QTest::newRow("no Data") << answer("success", QJsonValue::Undefined) << false << "" << std::optional<QString>();
        QTest::newRow("empty Data") << answer("success", QJsonArray()) << false << "" << std::optional<QString>();
        QTest::newRow("Data not a list") << answer("success", kRecord) << false << "" << std::optional<QString>();
        QTest::newRow("record not an object")
            << answer("success", QJsonArray{QStringLiteral("x")}) << false << "" << std::optional<QString>();
        QTest::newRow("no PID") << answer("success", QJsonArray{without("PID")}) << false << ""
                                << std::optional<QString>();
        QTest::newRow("no SK") << answer("success", QJsonArray{without("SK")}) << false << ""
                               << std::optional<QString>();
        QTest::newRow("empty SK") << answer("success", QJsonArray{QJsonObject{{"PID", "1"}, {"SK", ""}}}) << false << ""
                                  << std::optional<QString>();
    }

    void logIn() {
        QFETCH(QJsonObject, answer);
        QFETCH(bool, loggedIn);
        QFETCH(QString, customerId);
        QFETCH(std::optional<QString>, mobile);
        DataModel* model = DataModel::shareDataSource();
        model->reset();
        model->UserMobile = QStringLiteral("previous");
        QCOMPARE(model->logIn(answer), loggedIn);
        QCOMPARE(model->UserIsLogin, loggedIn);
        if (!loggedIn) {
            // Nothing of a failed login is taken.
            QVERIFY(!model->CustomerID && !model->SKStr);
            QCOMPARE(model->UserMobile, std::optional<QString>("previous"));
            return;
        }
        QCOMPARE(model->CustomerID, std::optional<QString>(customerId));
        QVERIFY(model->SKStr && !model->SKStr->isEmpty());
        QCOMPARE(model->UserMobile, mobile);
    }

    void logOutForgetsTheCustomerButNotTheStation() {
        DataModel* model = DataModel::shareDataSource();
        model->reset();
        model->DomainName = QStringLiteral("shop.example.com");
        QVERIFY(model->logIn(answer("success", QJsonArray{kRecord})));
        model->UserInfo.insert(QStringLiteral("CustomerName"), QStringLiteral("n"));
        model->FinanceInfo.insert(QStringLiteral("Balance"), QStringLiteral("1.00"));
        model->logOut();
        QVERIFY(!model->UserIsLogin);
        QVERIFY(!model->CustomerID && !model->SKStr && !model->UserMobile);
        QVERIFY(model->UserInfo.isEmpty() && model->FinanceInfo.isEmpty());
        QCOMPARE(model->DomainName, std::optional<QString>("shop.example.com"));
    }
};

QTEST_GUILESS_MAIN(TestDataModel)
#include "TestDataModel.moc"
