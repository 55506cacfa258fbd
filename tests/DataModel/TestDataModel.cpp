#include "DataModel/DataModel.h"

#include <QTest>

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
};

QTEST_GUILESS_MAIN(TestDataModel)
#include "TestDataModel.moc"
