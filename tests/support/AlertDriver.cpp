/*
 * Test helpers that search the alerts AlertView reports as visible, treating the end of that list
 * as the newest, and press their buttons by title.
 */
#include "support/AlertDriver.h"

#include "Ui/AlertView.h"

#include <QTest>

AlertView* AlertDriver::topAlert() {
    const QList<AlertView*> alerts = AlertView::visibleAlerts();
    return alerts.isEmpty() ? nullptr : alerts.last();
}

AlertView* AlertDriver::alertWithMessage(const QString& message) {
    const QList<AlertView*> alerts = AlertView::visibleAlerts();
    // Searches from the end, so that among several alerts with the same message the newest is
    // returned.
    for (qsizetype i = alerts.size() - 1; i >= 0; --i) {
        if (alerts.at(i)->message() == message)
            return alerts.at(i);
    }
    return nullptr;
}

AlertView* AlertDriver::waitForAlert(const QString& message, int timeoutMs) {
    (void)QTest::qWaitFor([&] { return alertWithMessage(message) != nullptr; }, timeoutMs);
    return alertWithMessage(message);
}

bool AlertDriver::tapAlertButton(const QString& title) {
    const QList<AlertView*> alerts = AlertView::visibleAlerts();
    for (qsizetype i = alerts.size() - 1; i >= 0; --i) {
        if (alerts.at(i)->buttonTitles().contains(title))
            return alerts.at(i)->clickButtonWithTitle(title);
    }
    return false;
}

int AlertDriver::visibleCount() {
    return int(AlertView::visibleAlerts().size());
}
