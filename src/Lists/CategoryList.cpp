/*
 * Holds a screen's category records and answers one table as its data source and delegate. Each
 * set or append reloads the attached table, and cells are built from the record at their row, with
 * a star only when there is a star delegate. A star tap goes through toggleStar, which sends the
 * add or remove request; only on success does starAccepted rewrite the stored IsCollect and reload
 * the rows of that category.
 */
#include "Lists/CategoryList.h"

#include "Cells/CatalogViewCell.h"
#include "DataModel/DataModel.h"
#include "Request/Answer.h"
#include "Request/Request.h"
#include "Tools/AnswerHandler.h"
#include "Tools/Theme.h"
#include "Tools/tooles.h"
#include "Ui/SelectableButton.h"
#include "Ui/TableView.h"

#include <QJsonArray>

CategoryList::CategoryList(QObject* screen, QString nameKey, CatalogViewCellDelegate* starDelegate)
    : QObject(screen), m_nameKey(std::move(nameKey)), m_starDelegate(starDelegate) {
    setObjectName(QStringLiteral("categoryRows"));
}

void CategoryList::attach(TableView* table) {
    m_table = table;
    if (!table)
        return;
    // The reload makes the table show any records set before attach.
    table->setDataSource(this);
    table->setDelegate(this);
    table->reloadData();
}

QList<QJsonObject> CategoryList::recordsOf(const QJsonObject& answer) {
    QList<QJsonObject> list;
    for (const QJsonValue& item : Answer::records(answer)) {
        if (item.isObject())
            list.append(item.toObject());
    }
    return list;
}

bool CategoryList::isCollected(const QJsonObject& record) {
    const QJsonValue value = record.value(kIsCollect);
    // Only the JSON string "true" counts, so a boolean true or "1" gives an unselected star.
    return value.isString() && value.toString() == QLatin1String("true");
}

void CategoryList::setRecords(const QList<QJsonObject>& records) {
    m_records = records;
    if (m_table)
        m_table->reloadData();
}

void CategoryList::appendRecords(const QList<QJsonObject>& records) {
    m_records.append(records);
    if (m_table)
        m_table->reloadData();
}

void CategoryList::clear() {
    setRecords({});
}

std::optional<QJsonObject> CategoryList::recordAt(int row) const {
    if (row < 0 || row >= m_records.size())
        return std::nullopt;
    return m_records.at(row);
}

void CategoryList::setTapAction(TapAction action) {
    m_tapAction = std::move(action);
}

void CategoryList::toggleStar(QAbstractButton* star) {
    // The star's tag is its row; a null star, or a tag past the records, does nothing.
    const std::optional<QJsonObject> record = star ? recordAt(Theme::tagOf(star)) : std::nullopt;
    if (!record)
        return;
    const QString categoryID = Answer::text(*record, kCategoryID);
    // The checked state at the time of the tap decides the action: a checked star means collected,
    // so the request removes it.
    const bool collected = star->isChecked();
    AnswerHandler done(this);
    done.onSuccess([this, categoryID, collected](const QJsonObject&) {
        // The overlay names the result: a star that was selected has been removed, so it shows
        // 取消收藏.
        tooles::showHUDWithText(collected ? QStringLiteral("取消收藏") : QStringLiteral("已收藏"), kHudSeconds);
        // Passes the new state, the opposite of what the star showed when it was tapped.
        starAccepted(categoryID, !collected);
    });
    const Arg customerID = DataModel::shareDataSource()->CustomerID;
    if (collected)
        Request::DeleteCategoryCollectionWithCategoryID(categoryID, customerID, done);
    else
        Request::CollectCategoryWithCategoryID(categoryID, customerID, done);
}

void CategoryList::starAccepted(const QString& categoryID, bool collected) {
    // The row may have scrolled away or moved, and its cell may show another category by now: the records are
    // changed, and their rows drawn again from them.
    QList<IndexPath> rows;
    // Every record with that PID changes, so for records [A, B, A] and category A, rows 0 and 2
    // are reloaded.
    for (qsizetype i = 0; i < m_records.size(); ++i) {
        if (Answer::text(m_records.at(i), kCategoryID) != categoryID)
            continue;
        m_records[i].insert(kIsCollect, collected ? QStringLiteral("true") : QStringLiteral("false"));
        rows.append(IndexPath::forRow(int(i), 0));
    }
    // Only the changed rows are drawn again, and only while the table still exists.
    if (m_table && !rows.isEmpty())
        m_table->reloadRowsAtIndexPaths(rows);
}

int CategoryList::numberOfRowsInSection(TableView* tableView, int section) {
    Q_UNUSED(tableView)
    return section == 0 ? int(m_records.size()) : 0;
}

TableViewCell* CategoryList::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    const std::optional<QJsonObject> record = recordAt(indexPath.row);
    if (!record)
        return nullptr;
    CatalogViewCell* cell = CatalogViewCell::dequeue(tableView, m_starDelegate);
    std::optional<bool> star;
    // Without a star delegate the star stays std::nullopt, so the row shows no star.
    if (m_starDelegate)
        star = isCollected(*record);
    cell->showCategory(Answer::text(*record, m_nameKey), star, indexPath.row);
    return cell;
}

int CategoryList::heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    Q_UNUSED(tableView)
    Q_UNUSED(indexPath)
    return CatalogViewCell::kHeight;
}

void CategoryList::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    // Deselects first, so the row is not left highlighted when the action opens the category.
    tableView->deselectRowAtIndexPath(indexPath, true);
    const std::optional<QJsonObject> record = recordAt(indexPath.row);
    if (record && m_tapAction)
        m_tapAction(*record);
}
