#pragma once

#include "Ui/TableViewCell.h"

class QLabel;

// A row of the order records and of the fund movements: a title (Lab_1) with a status or amount (Lab_2) on the
// right, a kind (Lab_3) and a date (Lab_4) below them, and a status icon (IconImage) in front of the status.
class MoneyDetailCell : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("MoneyDetailCell");
    static constexpr int kHeight = 60;

    // The cell as its layout file builds it, with a white background.
    static MoneyDetailCell* create();

    explicit MoneyDetailCell(QWidget* parent = nullptr);

    QLabel* Lab_1 = nullptr;
    QLabel* Lab_2 = nullptr;
    QLabel* Lab_3 = nullptr;
    QLabel* Lab_4 = nullptr;
    QLabel* IconImage = nullptr;
};
