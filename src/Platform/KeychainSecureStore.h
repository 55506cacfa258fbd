/*
 * A SecureStore over the Secret Service: every entry it reads, writes or removes is filed under
 * the service name given at construction, by default cardclient.
 */
#pragma once

#include "Platform/SecureStore.h"

// The desktop Secret Service through QtKeychain.
class KeychainSecureStore final : public SecureStore {
public:
    explicit KeychainSecureStore(QString service = QStringLiteral("cardclient"));
    void read(const QString& key, QObject* context, ReadCallback callback) override;
    void write(const QString& key, const QString& value, QObject* context, WriteCallback callback) override;
    void remove(const QString& key, QObject* context, WriteCallback callback) override;

private:
    QString m_service;
};
