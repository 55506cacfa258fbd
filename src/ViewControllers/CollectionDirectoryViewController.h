#pragma once

#include "BasicViewController.h"

#include <QString>

class CategoryList;
class TableView;

// The customer's favourite categories ("收藏目录"), loaded once per opening; a row opens that category's products.
// Favourites are set and cleared with the stars of the sub-categories and the search, not here.
class CollectionDirectoryViewController : public BasicViewController {
    Q_OBJECT
public:
    static inline const QString kEmptyText = QStringLiteral("抱歉,没有找到符合条件的目录!");

    explicit CollectionDirectoryViewController(QWidget* parent = nullptr);
    ~CollectionDirectoryViewController() override;

    TableView* tableView = nullptr;
    CategoryList* DataSource = nullptr; // the favourite categories ("Name", "PID")

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void openCategory(const QJsonObject& record);
};
