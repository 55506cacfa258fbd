/*
 * Builds the fake service set and swaps it in for the lifetime of a TestServices. It saves the
 * previous service set, request feedback and toolkit clock so that the destructor restores them in
 * reverse order of installation. installCurrent rebuilds the whole Services::Set from the members
 * each time, so a new settings store or image loader takes effect only through it.
 */
#include "support/TestServices.h"

#include "Platform/SettingsStore.h"
#include "Ui/ToolkitClock.h"

#include <QtGlobal>

TestServices::TestServices() {
    if (!m_dir.isValid())
        qFatal("TestServices: no temporary directory");
    m_settings = std::make_unique<SettingsStore>(m_dir.filePath(QStringLiteral("cardclient.ini")));
    m_previous = Services::current();
    installCurrent();
    m_previousFeedback = RequestFeedback::install(&m_requestFeedback);
    // The toolkit's delays run on the same manual clock as the screens'.
    m_previousToolkitClock = ToolkitClock::install(&m_clock);
}

TestServices::~TestServices() {
    ToolkitClock::install(m_previousToolkitClock);
    RequestFeedback::install(m_previousFeedback);
    Services::install(m_previous);
}

SettingsStore& TestServices::reopenSettings() {
    const QString path = m_settings->filePath();
    m_settings.reset();
    m_settings = std::make_unique<SettingsStore>(path);
    installCurrent();
    return *m_settings;
}

void TestServices::useImageLoader(ImageLoader* loader) {
    // A null loader switches back to the built-in fake.
    m_activeImageLoader = loader ? loader : &m_imageLoader;
    installCurrent();
}

void TestServices::installCurrent() {
    Services::Set set;
    set.settings = m_settings.get();
    set.secureStore = &m_secureStore;
    set.clock = &m_clock;
    set.deviceId = &m_deviceId;
    set.urlOpener = &m_urlOpener;
    set.imageLoader = m_activeImageLoader;
    set.iconBadge = &m_iconBadge;
    set.analytics = &m_analytics;
    set.pushClient = &m_pushClient;
    Services::install(set);
}
