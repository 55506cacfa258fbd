#include "Platform/Logging.h"

Q_LOGGING_CATEGORY(lcPlatform, "cardclient.platform")
Q_LOGGING_CATEGORY(lcPush, "cardclient.push")
Q_LOGGING_CATEGORY(lcShell, "cardclient.shell")
Q_LOGGING_CATEGORY(lcToolkit, "cardclient.toolkit")
