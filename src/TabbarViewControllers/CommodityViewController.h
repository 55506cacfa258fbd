#pragma once

#include "BasicViewController.h"

// The "推荐" tab's root screen; its content comes with its own screen work.
class CommodityViewController : public BasicViewController {
    Q_OBJECT
public:
    explicit CommodityViewController(QWidget* parent = nullptr);

protected:
    void viewDidLoad() override;
};
