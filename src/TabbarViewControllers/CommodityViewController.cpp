#include "TabbarViewControllers/CommodityViewController.h"

#include <QLabel>

CommodityViewController::CommodityViewController(QWidget* parent) : BasicViewController(parent) {
    setObjectName(QStringLiteral("CommodityViewController"));
}

void CommodityViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    NavTitle->setText(QStringLiteral("推荐"));
}
