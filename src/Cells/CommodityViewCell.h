#pragma once

#include "Ui/TableViewCell.h"

class CommodityViewCelldelegate;
class QAbstractButton;
class QLabel;
class QPushButton;
class RotatableImageView;

// A product row: name, sale price, par value and the station's buy button, and an arrow that turns down while the
// row's detail row is open. Everything it shows is set from its record each time the row is drawn.
class CommodityViewCell : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("CommodityViewCell");
    static constexpr int kHeight = 50;
    // The arrow's quarter turn when the row opens or closes.
    static constexpr int kTurnMs = 300;

    // The cell as its layout file builds it, with a clear background.
    static CommodityViewCell* create();

    explicit CommodityViewCell(QWidget* parent = nullptr);

    CommodityViewCelldelegate* delegate = nullptr; // the list screen; not owned

    QLabel* TitleLab = nullptr;    // product name
    QLabel* Lab_1 = nullptr;       // "¥" and the sale price
    QLabel* Lab_3 = nullptr;       // par value
    QLabel* Lab_4 = nullptr;       // the station's buy caption, drawn on the buy button
    QPushButton* BuyBtn = nullptr; // its tag is the row's index
    QWidget* OffView = nullptr;    // the line under a closed row
    QLabel* OpenImage = nullptr;   // the notch under an open row
    RotatableImageView* ArrowImageView = nullptr;

    void BtnAction(QAbstractButton* sender);
    // Closed: the line shows and the arrow points right; open: the notch shows and the arrow points down, turned
    // there over kTurnMs when animated.
    void showAttached(bool attached, bool animated);

    void prepareForReuse() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutOutlets();
};
