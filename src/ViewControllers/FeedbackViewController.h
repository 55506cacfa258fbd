#pragma once

#include "BasicViewController.h"
#include "Ui/AlertView.h"

class QTextEdit;
class QPushButton;

// The customer's feedback to the station: a text and "发送".
class FeedbackViewController : public BasicViewController, public AlertViewDelegate {
    Q_OBJECT
public:
    static constexpr int kSendTag = 10;
    static constexpr int kDoneAlertTag = 10;

    explicit FeedbackViewController(QWidget* parent = nullptr);

    QTextEdit* TextView = nullptr;
    QPushButton* sendButton = nullptr;

    // "发送" (tag 10) sends the text; other tags do nothing.
    void BtnAction(int senderTag);
    void alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_sending = false;
};
