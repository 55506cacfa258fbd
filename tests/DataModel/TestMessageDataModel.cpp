/*
 * Tests the shared MessageDataModel singleton: one instance, starting with no message flagged, and
 * a pending notification held as a single dictionary that a later one overwrites. The first test
 * relies on running before the second, which leaves HaveMessage set.
 */
#include "DataModel/MessageDataModel.h"

#include <QTest>

class TestMessageDataModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void oneInstanceWithNothingWaiting() {
        MessageDataModel* model = MessageDataModel::shareMessageDataSource();
        QCOMPARE(MessageDataModel::shareMessageDataSource(), model);
        QVERIFY(!model->HaveMessage);
        QVERIFY(model->messageDic.isEmpty());
    }

    void aSecondNotificationReplacesTheFirst() {
        MessageDataModel* model = MessageDataModel::shareMessageDataSource();
        model->HaveMessage = true;
        model->messageDic = {{QStringLiteral("MessageID"), QStringLiteral("1")}};
        // Assignment replaces the whole dictionary instead of merging into it.
        model->messageDic = {{QStringLiteral("MessageID"), QStringLiteral("2")}};
        QCOMPARE(MessageDataModel::shareMessageDataSource()->messageDic.value(QStringLiteral("MessageID")).toString(),
                 QStringLiteral("2"));
        QVERIFY(MessageDataModel::shareMessageDataSource()->HaveMessage);
    }
};

QTEST_GUILESS_MAIN(TestMessageDataModel)
#include "TestMessageDataModel.moc"
