#pragma once

#include "Ui/TableViewCell.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// A row of the registration form: title, entry field and, on the password row, the show-password button.
class NewRegistrationCell : public TableViewCell {
    Q_OBJECT
public:
    explicit NewRegistrationCell(QWidget* parent = nullptr);

    // Loads the cell from its layout file "NewRegistrationCell".
    static NewRegistrationCell* create();

    QLabel* Lab = nullptr;
    QLineEdit* TextF = nullptr;
    QPushButton* ShowBtn = nullptr; // checked = selected: the password is shown in clear
    std::function<void(QPushButton* sender)> ShowBtnAction;

    // Space between the entry field and the cell's right edge: 68 beside the show button, 8 elsewhere.
    int TextFCS() const { return m_textFCS; }
    void setTextFCS(int constant);

    void BtnAction(QPushButton* sender);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutContent();

    int m_textFCS = 8;
};
