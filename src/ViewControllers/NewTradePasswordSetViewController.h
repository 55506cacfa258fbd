#pragma once

#include "BasicViewController.h"
#include "Ui/AlertView.h"

class QFrame;
class QLineEdit;
class QPushButton;
class QWidget;
class Switch;

// Switches the trade password on or off on the station, confirmed with the
// trade password itself. The switch stands at the current state; moving it away
// reveals the one form that fits.
class NewTradePasswordSetViewController : public BasicViewController, public AlertViewDelegate {
    Q_OBJECT
public:
    explicit NewTradePasswordSetViewController(QWidget* parent = nullptr);

    // Set by the creator before the push: whether the trade password is on now.
    bool IsTradePassword = false;

    QFrame* View_0 = nullptr;
    Switch* switch_1 = nullptr;
    QWidget* View_1 = nullptr; // switch-off form
    QFrame* View_1_1 = nullptr;
    QLineEdit* View_1_TextF_1 = nullptr;
    QPushButton* View_1_Btn = nullptr; // tag 10
    QWidget* View_2 = nullptr;         // switch-on form
    QFrame* View_2_1 = nullptr;
    QLineEdit* View_2_TextF_1 = nullptr;
    QPushButton* View_2_Btn = nullptr; // tag 11

    void switchAction(Switch* sender);
    // The off button carries tag 10, the on button tag 11; either sends the new state with the password typed.
    void BtnAction(QPushButton* sender);
    void alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex) override;

    static constexpr int kSuccessAlertTag = 10;
    static inline const QString kSuccessMessage = QStringLiteral("设置成功");

protected:
    void viewDidLoad() override;

private:
    void loadLayout();
    void confirm(QPushButton* button, QLineEdit* field, bool open);
};
