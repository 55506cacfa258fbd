#pragma once

#include <QString>

class AlertView;

// Finds the alerts now shown and taps their buttons, as a user would.
class AlertDriver {
public:
    // The newest shown alert, or null.
    static AlertView* topAlert();
    // The newest shown alert with exactly this message, or null.
    static AlertView* alertWithMessage(const QString& message);
    // Waits until an alert with this message is shown; null on time-out.
    static AlertView* waitForAlert(const QString& message, int timeoutMs = 5000);
    // Taps the button of that title on the newest alert that has one; false when none has.
    static bool tapAlertButton(const QString& title);
    static int visibleCount();
};
