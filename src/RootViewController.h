#pragma once

#include "Request/RequestCompletion.h"
#include "Ui/TabBarController.h"

#include <QVariantMap>

#include <functional>

class AlertView;

// The main screen: four tabs, each a navigation controller around its root screen. It also shows a notification
// that was parked while another screen was the window's root.
class RootViewController : public TabBarController {
    Q_OBJECT
public:
    explicit RootViewController(QWidget* parent = nullptr);
    ~RootViewController() override;

    // The "新消息通知" alert for a notification payload; the block gets the tapped index (1 = "查看").
    static AlertView* showMessageAlert(const QVariantMap& payload, std::function<void(int buttonIndex)> block);
    // "查看": while a login holds, presents the message's detail over the presenter and, once shown, marks the
    // message read. A parked notification marks the id held in MessageDataModel at that moment.
    static void openMessage(ViewController* presenter, const QVariantMap& payload, bool parked = false);
    // "MessageID" of a payload as text (a number becomes its decimal text); absent when missing or unusable.
    static Arg messageID(const QVariantMap& payload);
    // The text under "alert" inside "aps", or "" when there is none.
    static QString alertText(const QVariantMap& payload);

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
};
