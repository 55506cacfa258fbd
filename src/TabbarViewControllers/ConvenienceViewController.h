#pragma once

#include "BasicViewController.h"

// The home tab ("首页"). Building its view refreshes the application icon badge.
class ConvenienceViewController : public BasicViewController {
    Q_OBJECT
public:
    explicit ConvenienceViewController(QWidget* parent = nullptr);

protected:
    void viewDidLoad() override;
};
