/*
 * Hands only valid http or https addresses with a host to the desktop; a refused address or a
 * failed open is logged and returns false.
 */
#include "Platform/DesktopUrlOpener.h"

#include "Platform/Logging.h"

#include <QDebug>
#include <QDesktopServices>

bool DesktopUrlOpener::openUrl(const QUrl& url) {
    const bool web = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    // An invalid URL fails here even when its scheme is http.
    if (!url.isValid() || !web || url.host().isEmpty()) {
        qCWarning(lcPlatform) << "Refused to open an address that is not a web page";
        return false;
    }
    if (!QDesktopServices::openUrl(url)) {
        qCWarning(lcPlatform) << "The desktop could not open the page";
        return false;
    }
    return true;
}
