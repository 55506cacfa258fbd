#pragma once

#include "BasicViewController.h"
#include "Request/RequestCompletion.h"

class QLabel;
class QPushButton;
class SelectableButton;

// One product on a screen of its own ("商品明细"): name, type, par value and introduction as the station sends them,
// the favourite star in the navigation bar and a buy button that opens the purchase screen.
class CommodityDetailedViewController : public BasicViewController {
    Q_OBJECT
public:
    static constexpr int kBuyTag = 10;
    static constexpr int kStarTag = 11;
    static constexpr double kHudSeconds = 1.0;

    explicit CommodityDetailedViewController(QWidget* parent = nullptr);
    ~CommodityDetailedViewController() override;

    Arg ProductID; // the one input, set before the push; without it nothing is asked

    QLabel* Lab_1 = nullptr;             // ProductName
    QLabel* Lab_2 = nullptr;             // ProductType
    QLabel* Lab_3 = nullptr;             // Parvalue
    QLabel* Lab_4 = nullptr;             // Introduct
    QPushButton* BuyBtn = nullptr;       // tag 10
    SelectableButton* StarBtn = nullptr; // tag 11, in the navigation bar

    void BtnAction(int tag);

protected:
    void viewDidLoad() override;

private:
    void loadLayout();
    void showProduct(const QJsonObject& answer);
    void toggleFavourite();
};
