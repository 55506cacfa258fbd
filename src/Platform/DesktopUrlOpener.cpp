#include "Platform/DesktopUrlOpener.h"

#include <QDebug>
#include <QDesktopServices>

bool DesktopUrlOpener::openUrl(const QUrl& url) {
    const bool web = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    if (!url.isValid() || !web || url.host().isEmpty()) {
        qWarning() << "Refused to open an address that is not a web page";
        return false;
    }
    if (!QDesktopServices::openUrl(url)) {
        qWarning() << "The desktop could not open the page";
        return false;
    }
    return true;
}
