#pragma once

#include <QLoggingCategory>

// The client logs by area, each quiet below warnings unless turned on (QT_LOGGING_RULES="cardclient.push.debug=true").
// The station client logs under "cardclient.request" (Request.cpp). Never log URLs, queries, passwords, keys,
// login answers or gesture patterns.
Q_DECLARE_LOGGING_CATEGORY(lcPlatform) // "cardclient.platform": settings, secure store, pictures, desktop services
Q_DECLARE_LOGGING_CATEGORY(lcPush)     // "cardclient.push": the push stand-in and what the client does with pushes
Q_DECLARE_LOGGING_CATEGORY(lcShell)    // "cardclient.shell": start-up, login, the screens and their resources
Q_DECLARE_LOGGING_CATEGORY(lcToolkit)  // "cardclient.toolkit": the phone-style toolkit (Ui)
