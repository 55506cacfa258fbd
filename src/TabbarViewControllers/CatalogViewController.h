#pragma once

#include "TabbarViewControllers/SearchTabViewController.h"

#include <QString>

class CategoryList;

// The "目录" tab's root screen: the station's root categories, loaded once; a category opens its sub-categories.
// The search button in the navigation bar presents the search, whose results open here (SearchTabViewController:
// tableView, searchButton, BtnAction).
class CatalogViewController : public SearchTabViewController {
    Q_OBJECT
public:
    static inline const QString kEmptyText = QStringLiteral("抱歉,没有找到符合条件的目录!");

    explicit CatalogViewController(QWidget* parent = nullptr);
    ~CatalogViewController() override;

    CategoryList* DataSource = nullptr; // the root categories

protected:
    void viewDidLoad() override;

private:
    void openCategory(const QJsonObject& record);
};
