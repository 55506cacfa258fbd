#pragma once

#include "BasicViewController.h"
#include "Ui/AlertView.h"

class QFrame;
class QLineEdit;
class QPushButton;
class QWidget;
class Switch;

// Changes, sets or switches off the trade password through the station's one
// setting operation. The switch stands at the current state; the form below
// fits the state and the switch.
class TradePasswordSetViewController : public BasicViewController, public AlertViewDelegate {
    Q_OBJECT
public:
    explicit TradePasswordSetViewController(QWidget* parent = nullptr);

    // Set by the creator before the screen loads: whether the trade password is
    // on now.
    bool switchBool = false;

    QFrame* View_0 = nullptr;
    Switch* switch_1 = nullptr;
    QWidget* View_1 = nullptr; // change form
    QFrame* View_1_1 = nullptr;
    QFrame* View_1_2 = nullptr;
    QLineEdit* View_1_TextF_1 = nullptr;   // current trade password
    QLineEdit* View_1_TextF_2 = nullptr;   // new trade password
    QPushButton* View_1_Btn = nullptr;     // tag 10
    QPushButton* View_1_ShowBtn = nullptr; // tag 11
    QWidget* View_2 = nullptr;             // set form
    QFrame* View_2_1 = nullptr;
    QLineEdit* View_2_TextF_1 = nullptr;   // new trade password
    QPushButton* View_2_Btn = nullptr;     // tag 10
    QPushButton* View_2_ShowBtn = nullptr; // tag 11
    QWidget* View_3 = nullptr;             // switch-off form
    QFrame* View_3_1 = nullptr;
    QLineEdit* View_3_TextF_1 = nullptr; // current trade password
    QPushButton* View_3_Btn = nullptr;   // tag 10

    void switchAction(Switch* sender);
    void UpLoadsubViewShowORHiden();
    // Each form's buttons share one handler that reads the tag: 10 sends the form, 11 makes its new password
    // readable or hides it again.
    void View_1_BtnAction(QPushButton* sender);
    void View_2_BtnAction(QPushButton* sender);
    void View_3_BtnAction(QPushButton* sender);
    bool textFieldShouldReturn(QLineEdit* textField);
    void alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex) override;

    static constexpr int kSuccessAlertTag = 10;

protected:
    void viewDidLoad() override;

private:
    void loadLayout();
    void submit(QLineEdit* checkedField, const QString& shortMessage, const QString& tradePassword,
                const QString& newPassword, const QString& successMessage);
    static void toggleShowPassword(QPushButton* button, QLineEdit* field);

    bool m_submitting = false;
};
