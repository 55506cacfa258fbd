#pragma once

#include "BasicViewController.h"
#include "DataModel/DataModel.h"

#include <functional>
#include <optional>

class QLabel;

// The splash screen of every launch after the first: logs in again with the saved credentials and routes the
// window's root to the login screen, the unlock screen or the main screen.
class WelcomeViewController : public BasicViewController {
    Q_OBJECT
public:
    explicit WelcomeViewController(QWidget* parent = nullptr);
    ~WelcomeViewController() override;

    QLabel* WelcomeImageView = nullptr;

    // Replaces the window's root according to the login state and the stored gesture pattern.
    void RootView();

    // Asks the application store for the published version and offers the store page when it differs. Nothing in
    // the client starts this check.
    void onCheckVersionStart(std::function<void()> start, std::function<void()> End);
    // Makes a new main screen the window's root without a transition. Nothing in the client calls it.
    void setWindowRootView();

    QString imageName() const { return m_imageName; }

    // The splash is its picture alone, drawn one to one: the window fades that very picture.
    QPixmap transitionPicture() override;

    // With a saved login, the saved password is read once the splash has been drawn, or after this long undrawn.
    static constexpr int kUndrawnLoginDelayMs = 250;

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void readSavedPassword();
    void autoLogin(const QString& userName, const QString& password);
    // What the automatic login gave: a login, or none (a failure, a refusal, an answer without a usable record).
    void loginFinished(const std::optional<DataModel::LoginRecord>& login);
    // This splash screen is the window's root, has not routed yet, and there is a router to ask.
    bool isRoutingRoot() const;

    QString m_imageName;
    bool m_routed = false;
    bool m_passwordAsked = false;
};
