#pragma once

#include "Ui/TableViewCell.h"

class ActivityIndicatorView;
class QLabel;

// A two-label row: a title on the left and a state text on the right. The account-security list uses it, and so
// do the settings and about lists, which set only Lab_1.
class AccountSecurityViewCell : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("AccountSecurityViewCell");

    // The cell as its layout file builds it: labels connected, white background, Lab_2 empty. When the layout
    // file yields no cell, a plain cell without labels.
    static AccountSecurityViewCell* init();

    // A bare cell; the layout file adds the labels.
    explicit AccountSecurityViewCell(QWidget* parent = nullptr);

    QLabel* Lab_1 = nullptr; // the row title
    QLabel* Lab_2 = nullptr; // the row's state text, empty unless a list sets it
    ActivityIndicatorView* activityIndicatorView = nullptr;

    // The colour Lab_2 has in the layout file.
    static QColor defaultStateColor();

    void prepareForReuse() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutOutlets();
};
