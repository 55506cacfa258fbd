#pragma once

#include "Request/RequestFeedback.h"

// The client's feedback on station calls: the one busy overlay (CustomLoading), the network alert at most once per
// 3 s, the alert that an order's outcome is unknown (every time), an answer's text that came after its screen closed
// in an alert with "确定", the alert "该站点未开通手机服务" after a failed station check and the 1.5 s text
// "网络请求失败,请检查网络!" after a failed store lookup. Installed by the application at start.
class ScreenRequestFeedback final : public RequestFeedback {
public:
    void busyStarted() override;
    void busyStopped() override;
    void networkFailure() override;
    void orderOutcomeUnknown() override;
    void answerAfterClose(const QString& message) override;
    void stationCheckFailed() override;
    void storeLookupFailed() override;
};
