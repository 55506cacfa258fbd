#pragma once

#include <QVariantMap>

// A remote notification that arrived while the main screen was not the root, until the main screen shows it.
class MessageDataModel {
public:
    static MessageDataModel* shareMessageDataSource();

    bool HaveMessage = false;
    QVariantMap messageDic;

    void reset() { *this = MessageDataModel(); }
};
