#pragma once

#include "BasicViewController.h"
#include "Ui/AlertView.h"

class QFrame;
class QLineEdit;
class QPushButton;

// Changes the login password on the current station. Only emptiness is checked here; every other rule is the
// station's. The saved password for automatic login is deliberately left alone.
class ChangePasswordViewController : public BasicViewController, public AlertViewDelegate {
    Q_OBJECT
public:
    explicit ChangePasswordViewController(QWidget* parent = nullptr);

    QFrame* View_1 = nullptr;
    QFrame* View_2 = nullptr;
    QLineEdit* TextF_1 = nullptr;              // current password
    QLineEdit* TextF_2 = nullptr;              // new password
    QPushButton* submitButton = nullptr;       // tag 10
    QPushButton* showPasswordButton = nullptr; // tag 11

    // One handler for both buttons, told apart by tag: 10 sends the form, 11 makes the new password readable or
    // hides it again.
    void BtnAction(QPushButton* sender);
    bool textFieldShouldReturn(QLineEdit* textField);
    void alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex) override;

    static constexpr int kSuccessAlertTag = 20;
    static inline const QString kSuccessMessage = QStringLiteral("密码修改成功");

protected:
    void viewDidLoad() override;

private:
    void loadLayout();
    void submit();

    bool m_submitting = false;
};
