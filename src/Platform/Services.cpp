/*
 * Keeps one process-wide set of facility pointers; install replaces it and hands back the old set
 * so a caller can put it back later, and each accessor reaches its pointer through require, which
 * stops the process with the facility's name when that pointer is null.
 */
#include "Platform/Services.h"

#include <QtGlobal>

namespace {
// Starts with every pointer null, so any accessor called before the first install fails.
Services::Set g_current;

template <typename T> T& require(T* facility, const char* name) {
    if (!facility)
        qFatal("Platform facility used before it was installed: %s", name);
    return *facility;
}
} // namespace

Services::Set Services::install(const Set& set) {
    // Copied before overwriting, since the return must be the set that was replaced.
    Set previous = g_current;
    g_current = set;
    return previous;
}

const Services::Set& Services::current() {
    return g_current;
}

SettingsStore& Services::settings() {
    return require(g_current.settings, "settings");
}
SecureStore& Services::secureStore() {
    return require(g_current.secureStore, "secureStore");
}
Clock& Services::clock() {
    return require(g_current.clock, "clock");
}
DeviceId& Services::deviceId() {
    return require(g_current.deviceId, "deviceId");
}
UrlOpener& Services::urlOpener() {
    return require(g_current.urlOpener, "urlOpener");
}
ImageLoader& Services::imageLoader() {
    return require(g_current.imageLoader, "imageLoader");
}
IconBadge& Services::iconBadge() {
    return require(g_current.iconBadge, "iconBadge");
}
Analytics& Services::analytics() {
    return require(g_current.analytics, "analytics");
}
PushClient& Services::pushClient() {
    return require(g_current.pushClient, "pushClient");
}
