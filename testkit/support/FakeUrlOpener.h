#pragma once

#include "Platform/UrlOpener.h"

#include <QList>

// Records the addresses handed to the system instead of opening them.
class FakeUrlOpener final : public UrlOpener {
public:
    bool openUrl(const QUrl& url) override {
        openedUrls.append(url);
        return result;
    }

    QList<QUrl> openedUrls;
    bool result = true;
};
