/*
 * Collects free-text feedback and sends it to the station under the current customer ID with a
 * fixed title. The send button sits in the navigation bar and routes through BtnAction by its tag.
 * m_sending blocks a second send until the request ends either way. The text field takes focus
 * once the screen appears, the return key only dismisses the keyboard, and the success alert's
 * button pops the screen.
 */
#include "ViewControllers/FeedbackViewController.h"

#include "DataModel/DataModel.h"
#include "Request/Request.h"
#include "Tools/AnswerHandler.h"
#include "Tools/Theme.h"
#include "Tools/tooles.h"
#include "Ui/NavigationController.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTextEdit>
#include <QPushButton>

namespace {
constexpr int kMargin = 10;
constexpr int kTextHeight = 160;
constexpr int kCornerRadius = 5;
const QSize kSendSize(40, 44);
constexpr int kSendFontSize = 15;
} // namespace

FeedbackViewController::FeedbackViewController(QWidget* parent) : BasicViewController(parent) {
    setObjectName(QStringLiteral("FeedbackViewController"));
    hidesBottomBarWhenPushed = true;
}

void FeedbackViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    NavTitle->setText(QStringLiteral("意见反馈"));

    TextView = Theme::textView(this, QStringLiteral("TextView"), kCornerRadius);
    // Set again in viewDidLayoutSubviews so the width follows later resizes.
    TextView->setGeometry(kMargin, kMargin, width() - 2 * kMargin, kTextHeight);
    TextView->installEventFilter(this);

    sendButton = Theme::barButton(QStringLiteral("sendButton"), QStringLiteral("发送"), kSendFontSize);
    sendButton->setFixedSize(kSendSize);
    Theme::setTag(sendButton, kSendTag);
    // The tag is read back from the button, so BtnAction sees kSendTag.
    connect(sendButton, &QPushButton::clicked, this, [this] { BtnAction(Theme::tagOf(sendButton)); });
    navigationItem().rightItems = {sendButton};
    navigationItemChanged();
}

void FeedbackViewController::viewDidLayoutSubviews() {
    BasicViewController::viewDidLayoutSubviews();
    if (TextView)
        TextView->setGeometry(kMargin, kMargin, width() - 2 * kMargin, kTextHeight);
}

void FeedbackViewController::viewDidAppear(bool animated) {
    BasicViewController::viewDidAppear(animated);
    TextView->setFocus();
}

bool FeedbackViewController::eventFilter(QObject* watched, QEvent* event) {
    // The return key puts the keyboard away instead of breaking the line; pasted line breaks stay.
    if (watched == TextView && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            TextView->clearFocus();
            // Consuming the key press stops the line break. Pasted text arrives without key
            // presses, so its breaks are kept.
            return true;
        }
    }
    return BasicViewController::eventFilter(watched, event);
}

void FeedbackViewController::BtnAction(int senderTag) {
    // A second tap while a request is out is ignored.
    if (senderTag != kSendTag || m_sending)
        return;
    // Blanks are a text too.
    const QString text = TextView->toPlainText();
    if (text.isEmpty()) {
        tooles::showHUDWithText(QStringLiteral("请填写您的意见!"), 1.0);
        return;
    }
    m_sending = true;
    Request::FeedbackWithCustomerID(
        DataModel::shareDataSource()->CustomerID, QStringLiteral("标题"), text,
        AnswerHandler(this).always([this] { m_sending = false; }).onSuccess([this](const QJsonObject&) {
            auto* alert = new AlertView(QString(), QStringLiteral("意见反馈成功!"), this, QStringLiteral("确定"));
            alert->tag = kDoneAlertTag;
            alert->show();
        }));
}

void FeedbackViewController::alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex) {
    // Only the done alert's single button, index 0, leaves the screen.
    if (alertView->tag != kDoneAlertTag || buttonIndex != 0)
        return;
    if (NavigationController* nav = navigationController())
        nav->popViewController(true);
}
