#pragma once

#include <QString>

// Built-in settings. Each has a default here and can be overridden by an environment variable.
namespace AppConfig {
QString directoryHost();   // CARDCLIENT_DIRECTORY_HOST: host of the station directory (and the built-in test station)
QString storeLookupHost(); // CARDCLIENT_STORE_LOOKUP_HOST: the application store's lookup host (the directory's)
QString storeAppId();      // CARDCLIENT_STORE_APP_ID: the application's store identifier
QString storePageUrl();    // CARDCLIENT_STORE_PAGE_URL: the store's review page of the application
QString analyticsKey();    // CARDCLIENT_ANALYTICS_KEY: 24 lowercase hexadecimal digits
QString bundleVersion();   // the application's own version
} // namespace AppConfig
