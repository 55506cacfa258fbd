/*
 * Passes each request-feedback event to the client's shared helpers: CustomLoading's busy overlay,
 * the network-error alert, message boxes through tooles::MsgBox and a timed text HUD.
 */
#include "Tools/ScreenRequestFeedback.h"

#include "Tools/CustomLoading.h"
#include "Tools/tooles.h"

void ScreenRequestFeedback::busyStarted() {
    CustomLoading::StarLoadingHUD();
}

void ScreenRequestFeedback::busyStopped() {
    CustomLoading::StopLoadingHUD();
}

void ScreenRequestFeedback::networkFailure() {
    tooles::ShowNetworkError();
}

void ScreenRequestFeedback::orderOutcomeUnknown() {
    tooles::MsgBox(tooles::kOrderOutcomeUnknown);
}

void ScreenRequestFeedback::answerAfterClose(const QString& message) {
    tooles::MsgBox(message);
}

void ScreenRequestFeedback::stationCheckFailed() {
    tooles::MsgBox(QStringLiteral("该站点未开通手机服务"));
}

void ScreenRequestFeedback::storeLookupFailed() {
    // The HUD text shows for 1.5 seconds; the other failures use an alert that waits for the user.
    tooles::showHUDWithText(QStringLiteral("网络请求失败,请检查网络!"), 1.5);
}
