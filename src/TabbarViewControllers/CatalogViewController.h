#pragma once

#include "BasicViewController.h"

#include <QString>

class CategoryList;
class QPushButton;
class TableView;

// The "目录" tab's root screen: the station's root categories, loaded once; a category opens its sub-categories.
// The search button in the navigation bar presents the search, whose results open here.
class CatalogViewController : public BasicViewController {
    Q_OBJECT
public:
    static inline const QString kEmptyText = QStringLiteral("抱歉,没有找到符合条件的目录!");

    explicit CatalogViewController(QWidget* parent = nullptr);
    ~CatalogViewController() override;

    TableView* tableView = nullptr;
    CategoryList* DataSource = nullptr; // the root categories
    QPushButton* searchButton = nullptr;

    // Tag 10: the search; any other tag does nothing.
    void BtnAction(int tag);

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void openCategory(const QJsonObject& record);
};
