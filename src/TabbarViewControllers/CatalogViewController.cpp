#include "TabbarViewControllers/CatalogViewController.h"

#include <QLabel>

CatalogViewController::CatalogViewController(QWidget* parent) : BasicViewController(parent) {
    setObjectName(QStringLiteral("CatalogViewController"));
}

void CatalogViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    NavTitle->setText(QStringLiteral("目录"));
}
