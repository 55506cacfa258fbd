/*
 * Defines the client's logging categories, each showing only warnings and above unless rules
 * enable more.
 */
#include "Platform/Logging.h"

Q_LOGGING_CATEGORY(lcPlatform, "cardclient.platform", QtWarningMsg)
Q_LOGGING_CATEGORY(lcPush, "cardclient.push", QtWarningMsg)
Q_LOGGING_CATEGORY(lcShell, "cardclient.shell", QtWarningMsg)
Q_LOGGING_CATEGORY(lcToolkit, "cardclient.toolkit", QtWarningMsg)
