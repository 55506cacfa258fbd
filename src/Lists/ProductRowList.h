#pragma once

#include "Ui/TableViewDataSource.h"
#include "Ui/TableViewDelegate.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class CommodityViewCelldelegate;
class PagedList;
class TableView;

// The expandable product rows that the product lists share: the recommended tab (often-bought products, one load,
// id key "ProductID"), the favourite products (one load, "ProductID"), a category's products (paged, "PID") and the
// search in product mode (paged, "PID"). It keeps the row list and answers the table (rows, heights, cells, taps);
// the screen keeps its table, its empty view and what its buy button opens.
//
// A screen with one load:
//   m_rows = new ProductRowList(this, ProductRowList::kProductIDKey, this); // this: the CommodityViewCelldelegate
//   m_rows->attach(tableView);                                             // the table's data source and delegate
//   Request::GetFavoriteInfoWithCustomerID(customerID, AnswerHandler(this).onSuccess(
//       &ProductRowList::productsOf, [this](QList<QJsonObject> products) { // "Data" as product rows, read away
//           m_rows->appendProducts(products);                               // from the GUI thread; table reloaded
//           showNoDataView(m_rows->count() == 0, kEmptyText);
//       }));
// A paged screen, on the kit's PagedList (its rules: page 1 replaces the rows and so closes them all, a next page is
// appended after the open rows, stale answers are dropped):
//   m_list = new PagedList(this);
//   m_rows = new ProductRowList(this, ProductRowList::kPIDKey, this);
//   m_rows->usePagedList(m_list);          // the pages become product rows; every change of the list reloads
//   m_rows->attach(tableView);
//   m_list->setFetch(...); m_list->setEmptyView(...); m_list->attach(tableView); m_list->reload();
// The buy button: the cell hands its delegate the row's current index, which stays right while rows above open and
// close. The screen opens the purchase screen from it:
//   void CommodityViewCellBtnActionWithTag(int tag) override {
//       CommodityBuyViewController::openFrom(this, m_rows->productIDAt(tag));
//       // or m_rows->productAt(tag): the whole product record (the search hands it to its presenter)
//   }
// A screen whose table also shows rows of its own (the search in category mode) stays the table's data source and
// delegate and hands the product mode's questions to the public table members below.
//
// Rows are the station's product records marked "Cell" = "MainCell", with "isAttached" telling whether the row is
// open; an open row is followed by a detail record marked "AttachedCell". Tapping a product row toggles its detail
// row (50 and 100 points high); tapping a detail row does nothing. A detail row fetches its product whenever it is
// drawn (scrolled back into view, the table reloaded), not when another row opens or closes, and meanwhile shows the
// last answer for that same product, never another's. An accepted star toggle writes "IsCollect" into every record
// of the product, so the star stays right when the row is drawn again.
class ProductRowList : public QObject, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kProductIDKey = QStringLiteral("ProductID");
    static inline const QString kPIDKey = QStringLiteral("PID");
    static inline const QString kMainCell = QStringLiteral("MainCell");
    static inline const QString kAttachedCell = QStringLiteral("AttachedCell");
    static constexpr int kProductRowHeight = 50;
    static constexpr int kDetailRowHeight = 100;

    // screen: the owner (answers stop with it); productKey: kProductIDKey or kPIDKey; cellDelegate: told of buy taps.
    ProductRowList(QObject* screen, QString productKey, CommodityViewCelldelegate* cellDelegate);

    QString productKey() const { return m_key; }

    // The rows live in the paged list from now on (its record reader makes the pages product rows).
    void usePagedList(PagedList* list);
    // Becomes the table's data source and delegate.
    void attach(TableView* table);
    TableView* tableView() const { return m_table; }

    // One load: the answer's "Data" items appended as product rows, the table reloaded. Returns the rows now held.
    qsizetype appendProducts(const QJsonObject& answer);
    // The same with the rows already made (productsOf).
    qsizetype appendProducts(const QList<QJsonObject>& products);
    // Every row goes (a paged list is cleared, its loads dropped).
    void clear();

    // An item as a product row: a copy with "Cell" = "MainCell" and "isAttached" = false.
    static QJsonObject productRecord(const QJsonObject& item);
    // The objects of the answer's member as product rows (what is not an object would be a blank row: left out).
    static QList<QJsonObject> productRecords(const QJsonObject& answer, const QString& member = QStringLiteral("Data"));
    // Those of "Data". Pure: a reader for AnswerHandler::onSuccess(read, block) and PagedList.
    static QList<QJsonObject> productsOf(const QJsonObject& answer) { return productRecords(answer); }

    const QList<QJsonObject>& records() const;
    qsizetype count() const { return records().size(); }
    bool isProductRow(int row) const;
    // The product record of a product row; nothing for a detail row or a row that is not there.
    std::optional<QJsonObject> productAt(int row) const;
    // Its id under the list's key.
    std::optional<QString> productIDAt(int row) const;

    // A tap on the row: a product row opens or closes, anything else does nothing.
    void tapRow(int row);

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

private:
    QList<QJsonObject>& rows();
    TableViewCell* productCell(TableView* tableView, const QJsonObject& record, int row);
    TableViewCell* detailCell(TableView* tableView, int row);
    void productInfoArrived(const QString& productID, const QJsonObject& product);
    void setIsCollect(const QString& productID, const QString& isCollect);

    QString m_key;
    CommodityViewCelldelegate* m_cellDelegate;
    QPointer<TableView> m_table;
    QPointer<PagedList> m_paged;
    QList<QJsonObject> m_own;
    // What the station last said of each product opened here (its detail record), by product id.
    QHash<QString, QJsonObject> m_details;
};
