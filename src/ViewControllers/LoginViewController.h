#pragma once

#include "BasicViewController.h"

// Placeholder until the screen lands.
class LoginViewController : public BasicViewController {
    Q_OBJECT
public:
    using BasicViewController::BasicViewController;
};
