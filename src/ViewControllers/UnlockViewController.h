#pragma once

#include "BasicViewController.h"

#include <QPointer>
#include <QString>

#include <optional>

class LockView;
class QLabel;
class QPushButton;

// Holds the application until the stored gesture pattern is drawn. Three wrong patterns are forgiven; the fourth,
// or the button, clears the login state and presents the login screen over this one.
class UnlockViewController : public BasicViewController {
    Q_OBJECT
public:
    explicit UnlockViewController(QWidget* parent = nullptr);
    ~UnlockViewController() override;

    QLabel* Lab_1 = nullptr; // the current station's name
    QLabel* Lab_2 = nullptr;
    QLabel* Lab_3 = nullptr; // the wrong-pattern message
    QPushButton* Btn_1 = nullptr;
    LockView* lockView = nullptr;
    // Wrong patterns still forgiven before the fall-back to login.
    qint64 num = 3;

    void presentToLoginViewController();
    void BtnAction();

    // Grid top on a tall screen, and how far the views move up on a short one.
    static constexpr int kGridTop = 192;
    static constexpr int kShortScreenLab3Lift = 15;
    static constexpr int kShortScreenGridLift = 40;
    static constexpr int kShortScreenBtn1Lift = 80;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void unlockHandler(const QString& pattern);

    // Set once the secure store has answered with a pattern; an unreadable or missing one never matches.
    std::optional<QString> m_storedPattern;
    QPointer<ViewController> m_loginController;
    // Where the layout puts the moving views on a tall screen.
    int m_lab3Top = 0;
    int m_btn1Top = 0;
};
