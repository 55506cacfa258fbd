#pragma once

#include <QUrl>

// Hands an address to the system (the store's review page).
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool openUrl(const QUrl& url) = 0;
};
