#pragma once

#include "BasicViewController.h"
#include "Ui/AlertView.h"

#include <QPointer>

class ClockTimer;
class QFrame;
class QLabel;
class QLineEdit;
class QPropertyAnimation;
class QPushButton;

// Registers a mobile number as a user name, proven by the security code the station texts to it. The screen writes
// no settings and leaves the login state alone: what was typed goes with it.
class RegistrationViewController : public BasicViewController, public AlertViewDelegate {
    Q_OBJECT
public:
    explicit RegistrationViewController(QWidget* parent = nullptr);

    // The get-code button's countdown, one step a second ("countDownTimer", on the clock); null until the first code
    // was sent.
    ClockTimer* timer = nullptr;
    int countDown = 60;

    QLineEdit* TextF_1 = nullptr;              // tag 20: mobile number (also the user name)
    QLineEdit* TextF_2 = nullptr;              // tag 21: security code
    QLineEdit* TextF_4 = nullptr;              // login password
    QPushButton* Btn_1 = nullptr;              // tag 10: get the code, shows the countdown
    QPushButton* RegistrationBtn = nullptr;    // tag 13
    QPushButton* showPasswordButton = nullptr; // tag 12
    QFrame* View_1 = nullptr;
    QFrame* View_2 = nullptr;
    QFrame* View_3 = nullptr;
    QFrame* View_4 = nullptr;
    QFrame* View_5 = nullptr;
    QLabel* Lab_1 = nullptr;
    QLabel* Lab_2 = nullptr;

    // Dispatches on the button's tag: 10 asks for a code, 12 shows or hides the password, 13 registers.
    void BtnAction(QPushButton* sender);
    void resetTimer();
    void timerIntervalEvent();

    void textFieldDidBeginEditing(QLineEdit* textField);
    void textFieldDidEndEditing(QLineEdit* textField);
    bool textFieldShouldReturn(QLineEdit* textField);
    // The mobile and code fields take digits only, at most 11 and 6 of them.
    bool textFieldShouldChangeCharactersInRange(QLineEdit* textField, int location, int length,
                                                const QString& replacementString);
    void animateTextField(QLineEdit* textField, bool up);

    void alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex) override;

    static constexpr int kSuccessAlertTag = 200;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadLayout();
    void AdjustView();
    static void Adjustment_Height(QWidget* view, double factor);
    static void Adjustment_Y(QWidget* view, int y);
    void getSecurityCode();
    void registerAccount();
    void setCodeButtonTitleColor(const QColor& color);
    static bool acceptsChange(int tag, qsizetype currentLength, int length, const QString& replacement);

    bool m_requestingCode = false;
    bool m_registering = false;
    QPointer<QPropertyAnimation> m_viewAnimation;
};
