#pragma once

#include "BasicViewController.h"
#include "Cells/CatalogViewCellDelegate.h"
#include "Request/RequestCompletion.h"

#include <QString>

class CategoryList;
class TableView;

// The sub-categories of one category, each with its favourite star; a sub-category opens its products. The tab bar
// stays hidden here and on every screen opened from here.
class TwoDirectoryViewController : public BasicViewController, public CatalogViewCellDelegate {
    Q_OBJECT
public:
    // The station's wording for an empty level, as for products.
    static inline const QString kEmptyText = QStringLiteral("抱歉,没有找到符合条件的商品!");

    explicit TwoDirectoryViewController(QWidget* parent = nullptr);
    ~TwoDirectoryViewController() override;

    // Inputs, set before the push.
    QString NavTitleStr; // the parent category's name
    Arg CategoryID;      // the parent category's PID

    TableView* tableView = nullptr;
    CategoryList* DataSource = nullptr; // the sub-categories, stars from their IsCollect

    void CollectBtndidSelectRowAtIndex(QAbstractButton* sender) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void openCategory(const QJsonObject& record);
};
