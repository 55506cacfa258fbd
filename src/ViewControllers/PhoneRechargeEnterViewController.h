#pragma once

#include "BasicViewController.h"

#include <QJsonObject>
#include <QPointer>

class QFrame;
class QLabel;
class QPushButton;
class TransactionPwdAlv;

// The last step of a phone top-up: the number and face value to confirm, and one submit that asks the station
// whether the account uses a trade password (taken in the sheet if so), sends the recharge and opens the result.
// The screen keeps its inputs, so the same top-up can be sent again after coming back from the result.
class PhoneRechargeEnterViewController : public BasicViewController {
    Q_OBJECT
public:
    static constexpr int kSubmitTag = 10;

    explicit PhoneRechargeEnterViewController(QWidget* parent = nullptr);
    ~PhoneRechargeEnterViewController() override;

    // Inputs, set before the push.
    QString PhoneNumber;    // shown and sent as MobilePhone
    QString RechargeAmount; // the face value as the station listed it; shown and sent as ParValue
    QString AmountPayable;  // shown in Lab_5 (the entry screen leaves it empty)

    QLabel* Lab_1 = nullptr; // "充值号码"
    QLabel* Lab_2 = nullptr; // "充值面额"
    QLabel* Lab_3 = nullptr; // the number
    QLabel* Lab_4 = nullptr; // the face value
    QLabel* Lab_5 = nullptr; // the amount payable
    QFrame* BGView = nullptr;
    QPushButton* submitBtn = nullptr; // tag 10

    void BtnAction(int tag);

protected:
    void viewDidLoad() override;

private:
    // Where a submit stands; taps count only while it is idle, so one tap sends at most one recharge.
    enum class Phase { Idle, CheckingTradePassword, AskingTradePassword, Recharging };

    void loadLayout();
    void tradePasswordAnswered(const QJsonObject& answer);
    void askTradePassword();
    void recharge(const QString& tradePassword);
    void rechargeSucceeded(const QJsonObject& answer);
    void endSubmit();

    Phase m_phase = Phase::Idle;
    QPointer<TransactionPwdAlv> m_sheet;
};
