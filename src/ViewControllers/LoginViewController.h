#pragma once

#include "BasicViewController.h"
#include "Tools/PickOptionsView.h"

#include <QPointer>
#include <QVariantMap>

class QLabel;
class QLineEdit;
class QPushButton;

// Choose the station, log in to it, or go on to add a station or register. Always the root of a navigation
// controller whose bar it hides; a successful login replaces the window's root with the main screen.
class LoginViewController : public BasicViewController, public PickOptionsViewdelegate {
    Q_OBJECT
public:
    explicit LoginViewController(QWidget* parent = nullptr);
    ~LoginViewController() override;

    QWidget* View_1 = nullptr;
    QWidget* View_2 = nullptr;
    QWidget* View_3 = nullptr;
    QLabel* SiteLab = nullptr;
    QLineEdit* TextF_1 = nullptr; // user name
    QLineEdit* TextF_2 = nullptr; // password
    QPushButton* RegistrationBtn = nullptr;

    // 10 add a station, 11 station list, 13 log in, 14 register; other tags do nothing.
    void BtnAction(int tag);
    // The station picker's confirmation.
    void PickOptionsViewSelectRow(int row, int ForNumber) override;
    // The station picker's deletion, after the picker removed the row from its own list.
    void DeleteBtnAction(int removedRow, const QStringList& remaining);
    // The end of a successful login: keeps the credentials that were sent and shows the main screen.
    void PushRootViewController();

    QPushButton* buttonWithTag(int tag) const;
    PickOptionsView* stationPicker() const { return m_picker; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void buildLayout();
    void login(QPushButton* sender);
    void registerOnCurrentStation();
    void showStationList();
    void pushAddStation();
    void showSite(const QVariantMap& site);
    void showNoSite();

    QList<QPushButton*> m_buttons;
    QPointer<PickOptionsView> m_picker;
    // The credentials of the login in flight: what is kept is what was sent, whatever the fields hold later.
    QString m_sentUserName;
    QString m_sentPassword;
};
