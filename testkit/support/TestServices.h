#pragma once

#include "Platform/Services.h"
#include "Tools/ScreenRequestFeedback.h"
#include "support/FakeAnalytics.h"
#include "support/FakeDeviceId.h"
#include "support/FakeIconBadge.h"
#include "support/FakeImageLoader.h"
#include "support/FakePushClient.h"
#include "support/FakeUrlOpener.h"
#include "support/ManualClock.h"
#include "support/MemorySecureStore.h"

#include <QTemporaryDir>

#include <memory>

class SettingsStore;

// Installs a fresh set of fake facilities for the lifetime of the object and puts the previous set back when it
// goes: a settings store on a new file in a temporary directory, the in-memory secure store, a manual clock and
// recording fakes for the rest. It also installs the application's own feedback on station calls (overlay and
// alerts), as the application does at start. Make one per test function (a local, or created in init() and
// destroyed in cleanup()).
class TestServices {
public:
    TestServices();
    ~TestServices();
    TestServices(const TestServices&) = delete;
    TestServices& operator=(const TestServices&) = delete;

    SettingsStore& settings() { return *m_settings; }
    MemorySecureStore& secureStore() { return m_secureStore; }
    ManualClock& clock() { return m_clock; }
    FakeDeviceId& deviceId() { return m_deviceId; }
    FakeUrlOpener& urlOpener() { return m_urlOpener; }
    FakeImageLoader& imageLoader() { return m_imageLoader; }
    FakeIconBadge& iconBadge() { return m_iconBadge; }
    FakeAnalytics& analytics() { return m_analytics; }
    FakePushClient& pushClient() { return m_pushClient; }

    // Replaces the settings store by a new one on the same file, as a restart of the application would.
    SettingsStore& reopenSettings();
    // Installs another image loader (e.g. the real one against a local server); not owned.
    void useImageLoader(ImageLoader* loader);

private:
    void installCurrent();

    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> m_settings;
    MemorySecureStore m_secureStore;
    ManualClock m_clock;
    FakeDeviceId m_deviceId;
    FakeUrlOpener m_urlOpener;
    FakeImageLoader m_imageLoader;
    ImageLoader* m_activeImageLoader = &m_imageLoader;
    FakeIconBadge m_iconBadge;
    FakeAnalytics m_analytics;
    FakePushClient m_pushClient;
    Services::Set m_previous;
    ScreenRequestFeedback m_requestFeedback;
    RequestFeedback* m_previousFeedback = nullptr;
    Clock* m_previousToolkitClock = nullptr;
};
