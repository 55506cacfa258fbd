#pragma once

#include "BasicViewController.h"
#include "Ui/AlertView.h"
#include "Ui/TableView.h"
#include "Ui/TableViewDataSource.h"
#include "Ui/TableViewDelegate.h"

#include <QVariantMap>

class QLineEdit;
class QPushButton;

// "用户注册": a new account on the current station, with a mobile number (type "1") or an e-mail address (type "2")
// as its user name. Success returns to the login screen; nothing is stored here.
class NewRegistrationViewController : public BasicViewController,
                                      public TableViewDataSource,
                                      public TableViewDelegate,
                                      public AlertViewDelegate {
    Q_OBJECT
public:
    explicit NewRegistrationViewController(QWidget* parent = nullptr);

    QPushButton* Btn_1 = nullptr;     // tag 10: mobile-number user name
    QPushButton* Btn_2 = nullptr;     // tag 11: e-mail user name
    QPushButton* SubmitBtn = nullptr; // tag 13
    TableView* tableView = nullptr;

    QString TypeNum;
    QString Username;
    QString Password;
    QString Name;
    QString QQNumber;
    QString HigherNumber;
    bool isShow = false;
    // Two sections of rows; a row holds "title" and "placeholder".
    QList<QList<QVariantMap>> DataSource;

    // 10 and 11 choose the type (and clear the form), 13 submits; other tags do nothing.
    void BtnAction(int tag);
    void TextFieldADidChange(QLineEdit* sender);
    void TextFieldBDidChange(QLineEdit* sender);
    void TextFieldCDidChange(QLineEdit* sender);
    void TextFieldDDidChange(QLineEdit* sender);
    void TextFieldEDidChange(QLineEdit* sender);

    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    void alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void buildLayout();
    void chooseType(int tag);
    void submit();
    bool checkInput();
    QString* valueOfRow(const IndexPath& indexPath);
};
