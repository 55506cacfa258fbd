#include "Platform/AppConfig.h"

#include "Platform/HostName.h"
#include "Platform/Logging.h"

#include <QDebug>
#include <QRegularExpression>
#include <QUrl>

// Defaults for a development installation: the station directory, its built-in test station and the store lookup
// are all served by the sample station (tools/sample-station) on this machine. A deployment sets the environment
// variables instead of rebuilding.
namespace {
const QString kDefaultDirectoryHost = QStringLiteral("127.0.0.1:8090");
const QString kDefaultStoreAppId = QStringLiteral("1048913572");
const QString kDefaultAnalyticsKey = QStringLiteral("5f2c9b7e41a83d06e9b4c271");

// An override that does not have the shape of its setting is ignored (and named in the log, its value not), so a
// typo cannot send the client somewhere odd.
QString setting(const char* variable, const QString& fallback, bool (*valid)(const QString&)) {
    const QString value = qEnvironmentVariable(variable);
    if (value.isEmpty())
        return fallback;
    if (!valid(value)) {
        qCWarning(lcPlatform, "%s is not valid and is ignored", variable);
        return fallback;
    }
    return value;
}

bool isAppId(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9._-]{1,100}$"));
    return pattern.match(text).hasMatch();
}

bool isWebAddress(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
           !url.host().isEmpty();
}

bool isAnalyticsKey(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{24}$"));
    return pattern.match(text).hasMatch();
}
} // namespace

namespace AppConfig {
QString directoryHost() {
    return setting("CARDCLIENT_DIRECTORY_HOST", kDefaultDirectoryHost, HostName::isPlainHost);
}

QString storeLookupHost() {
    // Unless set apart, the store lookup and its review page live with the station directory in use.
    return setting("CARDCLIENT_STORE_LOOKUP_HOST", directoryHost(), HostName::isPlainHost);
}

QString storeAppId() {
    return setting("CARDCLIENT_STORE_APP_ID", kDefaultStoreAppId, isAppId);
}

QString storePageUrl() {
    // The review page lives with the lookup service and names the application by its store identifier.
    const QString fallback =
        QStringLiteral("http://%1/app/id%2?action=write-review").arg(storeLookupHost(), storeAppId());
    return setting("CARDCLIENT_STORE_PAGE_URL", fallback, isWebAddress);
}

QString analyticsKey() {
    return setting("CARDCLIENT_ANALYTICS_KEY", kDefaultAnalyticsKey, isAnalyticsKey);
}

QString bundleVersion() {
    return QStringLiteral(CARDCLIENT_VERSION);
}
} // namespace AppConfig
