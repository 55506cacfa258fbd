#include "Platform/LocalAnalytics.h"

#include "Platform/Logging.h"

#include <QDebug>

void LocalAnalytics::start(const QString& appKey) {
    // Started once per launch; the key identifies the application to the service and stays out of the log.
    if (m_started || appKey.isEmpty())
        return;
    m_started = true;
    qCInfo(lcPlatform) << "Analytics started";
}
