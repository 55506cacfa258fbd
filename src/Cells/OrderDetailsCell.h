#pragma once

#include "Ui/TableViewCell.h"

class QLabel;

// One card of an order: its number on the left, its password on the right.
class OrderDetailsCell : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("cell");

    // The cell as its layout file builds it (labels connected, the layout's white background).
    static OrderDetailsCell* create();

    explicit OrderDetailsCell(QWidget* parent = nullptr);

    QLabel* Lab_1 = nullptr; // card number
    QLabel* Lab_2 = nullptr; // card password

    // The background the layout file gives the cell.
    static QColor defaultBackground();

    void prepareForReuse() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutOutlets();
};
