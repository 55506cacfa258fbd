#pragma once

#include "Platform/UrlOpener.h"

// Opens web addresses in the desktop's browser. Anything but http and https is refused, so an address from a
// station or a setting can never start a local program or open a file.
class DesktopUrlOpener final : public UrlOpener {
public:
    bool openUrl(const QUrl& url) override;
};
