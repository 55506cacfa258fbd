#pragma once

#include "BasicViewController.h"

#include <QJsonValue>

class QLabel;

// The personal centre ("我的"). Each time it is shown it reloads the customer and funds records and the unread
// message count.
class ForMeViewController : public BasicViewController {
    Q_OBJECT
public:
    explicit ForMeViewController(QWidget* parent = nullptr);

    // The unread count as the station sent it, for the message row.
    QJsonValue messageCount() const { return m_messageCount; }

    QLabel* NameLab = nullptr;
    QLabel* BalanceLab = nullptr;
    QLabel* MessageLab = nullptr;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void reloadData();

    QJsonValue m_messageCount;
};
