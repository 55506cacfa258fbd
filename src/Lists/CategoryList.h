#pragma once

#include "Ui/TableViewDataSource.h"
#include "Ui/TableViewDelegate.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class CatalogViewCellDelegate;
class QAbstractButton;
class TableView;

// The category rows that the category lists share: the catalogue root and the favourite categories (names only),
// the sub-categories and the search in category mode (names with stars). It keeps the records as the station sent
// them and answers the table (one section, rows 44 high, CatalogViewCell); the screen keeps its table, its empty
// view and what a tap opens.
//
//   m_rows = new CategoryList(this, CategoryList::kCategoryName, this); // this: the CatalogViewCellDelegate (stars)
//   m_rows->setTapAction([this](const QJsonObject& record) { ... open the category ... });
//   m_rows->attach(tableView);
//   Request::GetlistInfoWithCustomerID(id, categoryID, AnswerHandler(this).onSuccess(
//       &CategoryList::recordsOf, [this](QList<QJsonObject> records) {   // read away from the GUI thread
//           m_rows->setRecords(records);
//           showNoDataView(m_rows->count() == 0, kEmptyText);
//       }));
//   void CollectBtndidSelectRowAtIndex(QAbstractButton* star) override { m_rows->toggleStar(star); }
//
// A star is selected exactly when its record's "IsCollect" is the text "true". A toggle goes to the station and only
// its "success" changes anything: the overlay "已收藏" or "取消收藏" shows for a second and every record of that
// category gets its new "IsCollect", so its star is right whenever the row is drawn again. A refusal shows Msg; a
// transport failure has been shown by the request client.
class CategoryList : public QObject, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kCategoryName = QStringLiteral("CategoryName"); // catalogue and search
    static inline const QString kName = QStringLiteral("Name");                 // favourite categories
    static inline const QString kCategoryID = QStringLiteral("PID");
    static inline const QString kIsCollect = QStringLiteral("IsCollect");
    static constexpr double kHudSeconds = 1.0;

    // screen: the owner (answers stop with it); nameKey: what a row shows; starDelegate: told of star taps, and the
    // rows show stars only when there is one.
    CategoryList(QObject* screen, QString nameKey, CatalogViewCellDelegate* starDelegate = nullptr);

    // Becomes the table's data source and delegate.
    void attach(TableView* table);
    TableView* tableView() const { return m_table; }

    // The objects of the answer's "Data", in order (what is not an object would be a blank row: left out). Pure: a
    // reader for AnswerHandler::onSuccess(read, block).
    static QList<QJsonObject> recordsOf(const QJsonObject& answer);
    static bool isCollected(const QJsonObject& record);

    // Each change reloads the table.
    void setRecords(const QList<QJsonObject>& records);
    void appendRecords(const QList<QJsonObject>& records);
    void clear();

    const QList<QJsonObject>& records() const { return m_records; }
    qsizetype count() const { return m_records.size(); }
    std::optional<QJsonObject> recordAt(int row) const;

    // What a tap on a row opens (the row is deselected first); taps on rows that are not there do nothing.
    using TapAction = std::function<void(const QJsonObject& record)>;
    void setTapAction(TapAction action);

    // A star of this list was tapped (its tag is the row): removes the row's category from the favourites when the
    // star is selected, else adds it.
    void toggleStar(QAbstractButton* star);

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

private:
    void starAccepted(const QString& categoryID, bool collected);

    QString m_nameKey;
    CatalogViewCellDelegate* m_starDelegate;
    QPointer<TableView> m_table;
    QList<QJsonObject> m_records;
    TapAction m_tapAction;
};
