#pragma once

class SettingsStore;
class SecureStore;
class Clock;
class DeviceId;
class UrlOpener;
class ImageLoader;
class IconBadge;
class Analytics;
class PushClient;

// The one place where the platform facilities are installed: the application installs the real ones at launch,
// tests install fakes through a scoped object (testkit/support/TestServices). Accessors never return null once
// installed; using one before installation is a programming error.
class Services {
public:
    struct Set {
        SettingsStore* settings = nullptr;
        SecureStore* secureStore = nullptr;
        Clock* clock = nullptr;
        DeviceId* deviceId = nullptr;
        UrlOpener* urlOpener = nullptr;
        ImageLoader* imageLoader = nullptr;
        IconBadge* iconBadge = nullptr;
        Analytics* analytics = nullptr;
        PushClient* pushClient = nullptr;
    };

    // Installs a set (not owned) and returns the previous one.
    static Set install(const Set& set);
    static const Set& current();

    static SettingsStore& settings();
    static SecureStore& secureStore();
    static Clock& clock();
    static DeviceId& deviceId();
    static UrlOpener& urlOpener();
    static ImageLoader& imageLoader();
    static IconBadge& iconBadge();
    static Analytics& analytics();
    static PushClient& pushClient();
};
