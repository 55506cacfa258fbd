#pragma once

#include "BasicViewController.h"

// The "目录" tab's root screen; its content comes with its own screen work.
class CatalogViewController : public BasicViewController {
    Q_OBJECT
public:
    explicit CatalogViewController(QWidget* parent = nullptr);

protected:
    void viewDidLoad() override;
};
