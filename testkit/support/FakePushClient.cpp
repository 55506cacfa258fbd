/*
 * Keeps what setup was given and passes scripted service answers to the delegate it received, so a
 * test must set the fake up with a delegate before answering anything.
 */
#include "support/FakePushClient.h"

#include <QTest>

void FakePushClient::setup(const QVariantMap& options, PushClientDelegate* delegate) {
    ++setupCount;
    launchOptions = options;
    m_delegate = delegate;
}

void FakePushClient::answerBind(const QString& userId, const QString& channelId, int errorCode) {
    answerMethod(QStringLiteral("bind"), {{QStringLiteral("user_id"), userId},
                                          {QStringLiteral("channel_id"), channelId},
                                          {QStringLiteral("error_code"), errorCode}});
}

void FakePushClient::answerMethod(const QString& method, const QVariantMap& response) {
    // On failure QVERIFY2 records it and returns from this function, so no call goes through a
    // null delegate.
    QVERIFY2(m_delegate, "the push client was never set up with a delegate");
    m_delegate->onMethod(method, response);
}
