#pragma once

#include "BasicViewController.h"
#include "Cells/CatalogViewCellDelegate.h"
#include "Cells/CommodityViewCelldelegate.h"
#include "Tools/LatestOnly.h"

#include <QJsonObject>
#include <QString>

#include <functional>

class CategoryList;
class PagedList;
class ProductRowList;
class QAbstractButton;
class QLineEdit;
class QPushButton;
class TableView;

// The keyword search over the station's catalogue, in category mode (Btn_1 selected) or product mode. It opens
// nothing itself: a tapped category or a buy button dismisses it, and then the record goes to its presenter's
// callback, which opens the category's products or the purchase screen on the presenter's own navigation stack.
//
// Only the newest search counts: a new keyword or a mode switch drops the answers of every search before it. The
// product results page as every product list does; a pull-up asks for the next page of the keyword that was
// searched, a pull-down for page 1 of what the field holds now.
class SearchViewController : public BasicViewController,
                             public CatalogViewCellDelegate,
                             public CommodityViewCelldelegate {
    Q_OBJECT
public:
    static inline const QString kEmptyText = QStringLiteral("抱歉,没有找到相关的数据!");
    static constexpr int kCancelTag = 10;
    static constexpr int kCategoryModeTag = 11;
    static constexpr int kProductModeTag = 12;
    // The presenters' search button.
    static constexpr int kSearchButtonTag = 10;

    explicit SearchViewController(QWidget* parent = nullptr);
    ~SearchViewController() override;

    using RecordAction = std::function<void(const QJsonObject& record)>;
    RecordAction BuyAction;           // a product's buy button: the product record
    RecordAction CatalogCellAction;   // a category row: the category record
    RecordAction CommodityCellAction; // a product's detail screen; this screen has no road to it

    // The search button of a tab's navigation bar ("SearchIcon", tag 10); the caller connects it.
    static QPushButton* searchButton();
    // What both tabs do with their search button: a new search screen whose callbacks push the purchase screen,
    // the category's products or the product's detail onto presenter's navigation stack (the tab bar hidden for
    // them), presented in a navigation controller of its own without animation.
    static SearchViewController* presentFrom(ViewController* presenter);

    QLineEdit* searchBar = nullptr;
    QPushButton* cancelButton = nullptr; // tag 10, "取消"
    QPushButton* Btn_1 = nullptr;        // tag 11, category mode
    QPushButton* Btn_2 = nullptr;        // tag 12, product mode
    TableView* tableView = nullptr;

    CategoryList* CatalogArr = nullptr;     // the category results, as the station sent them
    ProductRowList* CommodityArr = nullptr; // the product results as product rows (product id under "PID")
    PagedList* pagedList = nullptr;         // the pages of the product results

    // The page of the product search last asked for; 0 until the first.
    qint64 PageNum() const { return m_pageNum; }
    // True from the first search started with the search key on.
    bool isSearch = false;
    bool isCategoryMode() const;

    void BtnAction(int tag);
    // The keyboard's search key.
    void searchBarSearchButtonClicked();

    void CollectBtndidSelectRowAtIndex(QAbstractButton* sender) override;
    void CommodityViewCellBtnActionWithTag(int tag) override;

    // The product mode's pull-down header and pull-up footer.
    void addHeaderAll();
    void addFooterAll();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void switchMode(int tag);
    void search();
    void searchCategories();
    void searchProducts();
    void updateNoDataView();
    // Dismisses the screen; action runs with the record once the dismissal is complete.
    void dismissThen(const RecordAction& action, const QJsonObject& record);

    LatestOnly m_categorySearches;
    QString m_productKeyword; // the keyword of the product pages on show
    qint64 m_pageNum = 0;
    // From sending a search of emptied lists until the station answers it: until then an empty list says nothing.
    bool m_awaitingAnswer = false;
    bool m_dismissing = false;
};
