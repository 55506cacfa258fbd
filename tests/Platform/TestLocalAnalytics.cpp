/*
 * Checks that LocalAnalytics starts only once and that its log holds the fixed start message but
 * not the key, by routing every Qt message into a list through a temporary handler.
 */
#include "Platform/LocalAnalytics.h"

#include <QLoggingCategory>
#include <QTest>

namespace {
QStringList g_messages;
void record(QtMsgType, const QMessageLogContext&, const QString& message) {
    g_messages.append(message);
}
} // namespace

class TestLocalAnalytics : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One line at the first start, none later, and never the key.
    void startsOnceWithoutLoggingTheKey() {
        const QString key = QStringLiteral("5f2c9b7e41a83d06e9b4c271");
        LocalAnalytics analytics;
        QVERIFY(!analytics.isStarted());
        g_messages.clear();
        // Turns on the info level of this category; without it the expected start line would be
        // filtered out.
        QLoggingCategory::setFilterRules(QStringLiteral("cardclient.platform.info=true"));
        const QtMessageHandler previous = qInstallMessageHandler(record);
        analytics.start(key);
        const bool startedOnce = analytics.isStarted();
        analytics.start(key);
        // Restores the previous handler before any QVERIFY can return early, so a failure leaves
        // record uninstalled.
        qInstallMessageHandler(previous);
        QVERIFY(startedOnce);
        QCOMPARE(g_messages, QStringList{QStringLiteral("Analytics started")});
    }
};

QTEST_GUILESS_MAIN(TestLocalAnalytics)
#include "TestLocalAnalytics.moc"
