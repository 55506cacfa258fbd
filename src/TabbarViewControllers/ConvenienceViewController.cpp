#include "TabbarViewControllers/ConvenienceViewController.h"

#include <QLabel>

ConvenienceViewController::ConvenienceViewController(QWidget* parent) : BasicViewController(parent) {
    setObjectName(QStringLiteral("ConvenienceViewController"));
}

void ConvenienceViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    NavTitle->setText(QStringLiteral("首页"));
    UpLoadBadgeNumberAndBlock();
}
