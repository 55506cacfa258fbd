/*
 * Tests the shared DataModel singleton. Every test reaches the same instance, so state carries
 * over between test functions, and tests that need a known start call reset first. Fields such as
 * CustomerID are std::optional<QString>, which keeps absent and empty apart, so the tests compare
 * against optionals. logIn takes a record of customer ID, signing key and optional mobile; logOut
 * clears the customer's data but keeps the domain name.
 */
#include "DataModel/DataModel.h"

#include <QTest>

// Registers the optional type so that QFETCH can carry it as a data column.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestDataModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs slots in declaration order, so this sees the instance before any other test has
    // changed it.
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

    void logInTakesTheRecord_data() {
        QTest::addColumn<std::optional<QString>>("mobile");
        QTest::newRow("with mobile") << std::optional<QString>("13800000000");
        QTest::newRow("without mobile") << std::optional<QString>();
    }

    void logInTakesTheRecord() {
        QFETCH(std::optional<QString>, mobile);
        DataModel* model = DataModel::shareDataSource();
        model->reset();
        model->UserMobile = QStringLiteral("previous");
        // The record's mobile replaces the earlier value even when it is absent, so "previous"
        // does not survive.
        model->logIn({QStringLiteral("1024"), QStringLiteral("signing-key"), mobile});
        QVERIFY(model->UserIsLogin);
        QCOMPARE(model->CustomerID, std::optional<QString>("1024"));
        QCOMPARE(model->SKStr, std::optional<QString>("signing-key"));
        QCOMPARE(model->UserMobile, mobile);
    }

    void logOutForgetsTheCustomerButNotTheStation() {
        DataModel* model = DataModel::shareDataSource();
        model->reset();
        model->DomainName = QStringLiteral("shop.example.com");
        model->logIn({QStringLiteral("1024"), QStringLiteral("signing-key"), QStringLiteral("13800000000")});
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
