/*
 * Builds the main screen and shows a notification that was parked for it. viewDidLoad puts four
 * tab screens in order, each wrapped in its own navigation controller with a title and numbered
 * icons. Each layout pass checks MessageDataModel; if a notification is pending and no alert for
 * it is open, it shows one alert. Tapping either button clears the pending flag, and "查看" goes
 * through openMessage in parked mode. openMessage presents the detail screen and, once that is
 * shown, asks the station to mark the message read.
 */
#include "RootViewController.h"

#include "DataModel/DataModel.h"
#include "DataModel/MessageDataModel.h"
#include "Platform/Logging.h"
#include "Request/Answer.h"
#include "Request/Request.h"
#include "TabbarViewControllers/CatalogViewController.h"
#include "TabbarViewControllers/CommodityViewController.h"
#include "TabbarViewControllers/ConvenienceViewController.h"
#include "TabbarViewControllers/ForMeViewController.h"
#include "Tools/Images.h"
#include "Ui/AlertView.h"
#include "Ui/NavigationController.h"
#include "ViewControllers/NoticeDetailsViewController.h"

#include <QJsonValue>
#include <QPointer>

namespace {
// The alert now showing the parked notification. One notification gets one alert however often the main screen
// lays out, also across a main screen that is rebuilt while the alert is still open.
QPointer<AlertView> g_parkedAlert;

// Wraps the named image as an icon so it can be used for a tab's normal and selected state.
QIcon tabImage(const QString& name) {
    return QIcon(Images::named(name));
}
} // namespace

RootViewController::RootViewController(QWidget* parent) : TabBarController(parent) {
    setObjectName(QStringLiteral("RootViewController"));
}

RootViewController::~RootViewController() = default;

void RootViewController::viewDidLoad() {
    TabBarController::viewDidLoad();

    struct Tab {
        const char* title;
        ViewController* screen;
    };
    const Tab tabs[] = {
        {"首页", new ConvenienceViewController},
        {"目录", new CatalogViewController},
        {"推荐", new CommodityViewController},
        {"我的", new ForMeViewController},
    };
    QList<ViewController*> controllers;
    // Counting from 1 gives the tabs object names "tab1" to "tab4", images "Tabbar_1" to
    // "Tabbar_4" and selected images "Tabbar_1_down" and so on, in the order of the tabs array.
    int number = 1;
    for (const Tab& tab : tabs) {
        auto* navigation = new NavigationController(tab.screen);
        navigation->setObjectName(QStringLiteral("tab%1").arg(number));
        TabBarItem& item = navigation->tabBarItem();
        item.title = QString::fromUtf8(tab.title);
        item.image = tabImage(QStringLiteral("Tabbar_%1").arg(number));
        item.selectedImage = tabImage(QStringLiteral("Tabbar_%1_down").arg(number));
        controllers.append(navigation);
        ++number;
    }
    setViewControllers(controllers);
}

void RootViewController::viewDidLayoutSubviews() {
    TabBarController::viewDidLayoutSubviews();
    MessageDataModel* pending = MessageDataModel::shareMessageDataSource();
    // g_parkedAlert becomes null when the alert object is destroyed, so a new alert appears only
    // after the previous one is gone and a notification is still pending.
    if (!pending->HaveMessage || g_parkedAlert)
        return;
    // The guarded pointer lets the block skip opening the message when this main screen was
    // destroyed before the tap.
    QPointer<RootViewController> self = this;
    g_parkedAlert = showMessageAlert(pending->messageDic, [self](int buttonIndex) {
        MessageDataModel* pending = MessageDataModel::shareMessageDataSource();
        // Cleared for either button, so a later layout pass does not show the same notification
        // again.
        pending->HaveMessage = false;
        if (buttonIndex == 1 && self)
            openMessage(self, pending->messageDic, true);
    });
}

AlertView* RootViewController::showMessageAlert(const QVariantMap& payload, std::function<void(int)> block) {
    auto* alert = new AlertView(QStringLiteral("新消息通知"), alertText(payload), nullptr, QStringLiteral("忽略"),
                                {QStringLiteral("查看")});
    alert->setObjectName(QStringLiteral("messageAlert"));
    alert->showAlertViewWithCompleteBlock(std::move(block));
    return alert;
}

void RootViewController::openMessage(ViewController* presenter, const QVariantMap& payload, bool parked) {
    // Without a presenter, or when no login holds, nothing is presented and nothing is marked
    // read.
    if (!presenter || !DataModel::shareDataSource()->UserIsLogin)
        return;
    const Arg id = messageID(payload);
    // Without a message id there is nothing to open or to mark.
    if (!id) {
        qCDebug(lcPush, "Notification without a message id: nothing to open");
        return;
    }
    auto* details = new NoticeDetailsViewController;
    details->showDismissBtn = true;
    details->PID = id;
    details->NavTitleText = QStringLiteral("消息详情");
    details->DType = 1;
    auto* navigation = new NavigationController(details);
    // Marking happens in the completion, after the detail is shown. In parked mode the id is read
    // again from the model at that moment, so a notification that replaced the parked one
    // meanwhile is the one marked.
    presenter->presentViewController(navigation, true, [id, parked] {
        const Arg readId = parked ? messageID(MessageDataModel::shareMessageDataSource()->messageDic) : id;
        if (readId)
            Request::ReadMessageWithCustomerID(DataModel::shareDataSource()->CustomerID, readId, {});
    });
}

Arg RootViewController::messageID(const QVariantMap& payload) {
    // A payload of {"MessageID": 42} gives "42", and one without the key, or with an empty value,
    // gives empty text, which becomes an absent id.
    const QString text = Answer::text(QJsonValue::fromVariant(payload.value(QStringLiteral("MessageID"))));
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

QString RootViewController::alertText(const QVariantMap& payload) {
    // A missing or non-map "aps" gives an empty map, so the result is "".
    const QVariantMap aps = payload.value(QStringLiteral("aps")).toMap();
    return Answer::text(QJsonValue::fromVariant(aps.value(QStringLiteral("alert"))));
}
