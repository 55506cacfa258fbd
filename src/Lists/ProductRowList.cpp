/*
 * Serves product records to a table in which each product row can open a detail row beneath it.
 * The rows live either in an attached PagedList or in m_own; rows() and records() pick whichever
 * is in use, so every method works on the same list. Opening a product inserts a detail record
 * right after it, and closing removes it. Detail cells fetch their product's details; the answers
 * are cached in m_details by product ID, and their IsCollect is copied into the product records.
 */
#include "Lists/ProductRowList.h"

#include "Cells/CommodityViewCell.h"
#include "Cells/ProductDetailsCell.h"
#include "Request/Answer.h"
#include "Tools/PagedList.h"
#include "Tools/Theme.h"
#include "Ui/StationText.h"
#include "Ui/TableView.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>

namespace {
const QString kCell = QStringLiteral("Cell");
const QString kIsAttached = QStringLiteral("isAttached");
const QString kIsCollect = QStringLiteral("IsCollect");
// A row is one line of each: more is never drawn.
constexpr int kRowTextShown = 200;

// Whether a record is a product row depends only on its Cell member; detail records and anything
// else are not.
bool isProduct(const QJsonObject& record) {
    return record.value(kCell).toString() == ProductRowList::kMainCell;
}

QString rowText(const QJsonObject& record, const QString& key) {
    // Each text is bounded to kRowTextShown before it reaches a label.
    return StationText::bounded(Answer::text(record, key), kRowTextShown);
}

QJsonObject detailRecord() {
    // A detail record carries no product ID: its product is the record just above it.
    return QJsonObject{{kCell, ProductRowList::kAttachedCell}, {kIsAttached, true}};
}
} // namespace

ProductRowList::ProductRowList(QObject* screen, QString productKey, CommodityViewCelldelegate* cellDelegate)
    : QObject(screen), m_key(std::move(productKey)), m_cellDelegate(cellDelegate) {
    setObjectName(QStringLiteral("productRows"));
}

void ProductRowList::usePagedList(PagedList* list) {
    // Drops only this list's connections to the old PagedList, so a later change there no longer
    // reloads this table.
    if (m_paged)
        disconnect(m_paged, nullptr, this, nullptr);
    m_paged = list;
    if (!list)
        return;
    // The paged list turns each page's answer into records with productsOf.
    list->setRecordReader(&ProductRowList::productsOf);
    connect(list, &PagedList::changed, this, [this] {
        if (m_table)
            m_table->reloadData();
    });
}

void ProductRowList::attach(TableView* table) {
    m_table = table;
    if (!table)
        return;
    table->setDataSource(this);
    table->setDelegate(this);
    table->reloadData();
}

qsizetype ProductRowList::appendProducts(const QJsonObject& answer) {
    return appendProducts(productRecords(answer));
}

qsizetype ProductRowList::appendProducts(const QList<QJsonObject>& products) {
    // With a paged list, rows() is that list's own records, so the append changes the list
    // directly.
    rows().append(products);
    if (m_table)
        m_table->reloadData();
    return count();
}

void ProductRowList::clear() {
    // With a paged list, that list is cleared, and this method reloads nothing itself.
    if (m_paged) {
        m_paged->clear();
        return;
    }
    m_own.clear();
    if (m_table)
        m_table->reloadData();
}

QJsonObject ProductRowList::productRecord(const QJsonObject& item) {
    QJsonObject record = item;
    // Every product starts closed, and any Cell or isAttached member the item already carried is
    // overwritten.
    record.insert(kCell, kMainCell);
    record.insert(kIsAttached, false);
    return record;
}

QList<QJsonObject> ProductRowList::productRecords(const QJsonObject& answer, const QString& member) {
    QList<QJsonObject> records;
    const QJsonArray items = Answer::records(answer, member);
    records.reserve(items.size());
    for (const QJsonValue& item : items) {
        // Items that are not objects are dropped, so ["a", {...}] gives one row.
        if (item.isObject())
            records.append(productRecord(item.toObject()));
    }
    return records;
}

const QList<QJsonObject>& ProductRowList::records() const {
    return m_paged ? std::as_const(*m_paged).records() : m_own;
}

QList<QJsonObject>& ProductRowList::rows() {
    return m_paged ? m_paged->records() : m_own;
}

bool ProductRowList::isProductRow(int row) const {
    const QList<QJsonObject>& list = records();
    return row >= 0 && row < list.size() && isProduct(list.at(row));
}

std::optional<QJsonObject> ProductRowList::productAt(int row) const {
    if (!isProductRow(row))
        return std::nullopt;
    return records().at(row);
}

std::optional<QString> ProductRowList::productIDAt(int row) const {
    if (!isProductRow(row))
        return std::nullopt;
    return Answer::text(records().at(row), m_key);
}

void ProductRowList::tapRow(int row) {
    QList<QJsonObject>& list = rows();
    // Detail rows and rows out of range are ignored, so tapping a detail row does nothing.
    if (!isProductRow(row))
        return;
    // The state is read before it is flipped; the detail row is always row + 1.
    const bool wasOpen = list.at(row).value(kIsAttached).toBool();
    const IndexPath detail = IndexPath::forRow(row + 1, 0);
    list[row].insert(kIsAttached, !wasOpen);
    if (wasOpen) {
        // Only a non-product record right after the row is removed from the records.
        if (row + 1 < list.size() && !isProduct(list.at(row + 1)))
            list.removeAt(row + 1);
        if (m_table)
            m_table->deleteRowsAtIndexPaths({detail}, TableView::RowAnimation::Top);
    } else {
        // For example, with products at rows 0 and 1, opening row 0 gives [P0, detail, P1], and P1
        // moves to row 2.
        list.insert(row + 1, detailRecord());
        if (m_table)
            m_table->insertRowsAtIndexPaths({detail}, TableView::RowAnimation::Automatic);
    }
    if (!m_table)
        return;
    // The tapped product's cell shows its new state with animation; cells drawn later take it,
    // without animation, from isAttached.
    if (auto* cell = qobject_cast<CommodityViewCell*>(m_table->cellForRowAtIndexPath(IndexPath::forRow(row, 0))))
        cell->showAttached(!wasOpen, true);
    // The other rows kept their cells (an open detail row does not ask for its product again); the buy buttons of
    // those that moved learn their new rows.
    for (const IndexPath& shown : m_table->indexPathsForVisibleRows()) {
        if (auto* cell = qobject_cast<CommodityViewCell*>(m_table->cellForRowAtIndexPath(shown)))
            Theme::setTag(cell->BuyBtn, shown.row);
    }
}

int ProductRowList::numberOfRowsInSection(TableView* tableView, int section) {
    Q_UNUSED(tableView)
    return section == 0 ? int(count()) : 0;
}

int ProductRowList::heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    Q_UNUSED(tableView)
    const QList<QJsonObject>& list = records();
    if (indexPath.row < 0 || indexPath.row >= list.size())
        return -1;
    // A row past the list gets -1; any other row gets the product or detail height, chosen by its
    // Cell member.
    return isProduct(list.at(indexPath.row)) ? kProductRowHeight : kDetailRowHeight;
}

void ProductRowList::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    // Rows show no selection; a selection kept would only move about as detail rows come and go.
    tableView->deselectRowAtIndexPath(indexPath, false);
    tapRow(indexPath.row);
}

TableViewCell* ProductRowList::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    const QList<QJsonObject>& list = records();
    if (indexPath.row < 0 || indexPath.row >= list.size())
        return nullptr;
    const QJsonObject& record = list.at(indexPath.row);
    if (isProduct(record))
        return productCell(tableView, record, indexPath.row);
    // Any record that is not a product is drawn as the detail cell of the row above it.
    return detailCell(tableView, indexPath.row);
}

TableViewCell* ProductRowList::productCell(TableView* tableView, const QJsonObject& record, int row) {
    auto* cell = qobject_cast<CommodityViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(CommodityViewCell::kReuseIdentifier));
    if (!cell) {
        cell = CommodityViewCell::create();
        // The delegate and the selection style are set once, when the cell is created; reused
        // cells keep them.
        cell->delegate = m_cellDelegate;
        cell->selectionStyle = TableViewCell::SelectionStyle::None;
    }
    // Every text is set, an absent one as empty: a reused cell keeps nothing of its last row.
    cell->TitleLab->setText(rowText(record, QStringLiteral("ProductName")));
    cell->Lab_1->setText(QStringLiteral("¥%1").arg(rowText(record, QStringLiteral("SalePrice"))));
    cell->Lab_3->setText(rowText(record, QStringLiteral("Parvalue")));
    cell->Lab_4->setText(rowText(record, QStringLiteral("btnBuy")));
    // The buy button's tag is its row, which is why tapRow renumbers the tags of visible cells
    // when detail rows shift the rows.
    Theme::setTag(cell->BuyBtn, row);
    cell->showAttached(record.value(kIsAttached).toBool(), false);
    return cell;
}

TableViewCell* ProductRowList::detailCell(TableView* tableView, int row) {
    auto* cell = qobject_cast<ProductDetailsCell*>(
        tableView->dequeueReusableCellWithIdentifier(ProductDetailsCell::kReuseIdentifier));
    if (!cell) {
        cell = ProductDetailsCell::create();
        cell->selectionStyle = TableViewCell::SelectionStyle::None;
        // Connected once per created cell, so a reused cell never connects twice.
        connect(cell, &ProductDetailsCell::productInfoArrived, this, &ProductRowList::productInfoArrived);
        connect(cell, &ProductDetailsCell::collectChanged, this, [this](const QString& productID, bool collected) {
            setIsCollect(productID, collected ? QStringLiteral("true") : QStringLiteral("false"));
        });
    }
    // QList::value gives an empty object when row - 1 is out of range, so a detail row at row 0
    // gets an empty product ID.
    const QJsonObject product = records().value(row - 1);
    const QString productID = Answer::text(product, m_key);
    const auto known = m_details.constFind(productID);
    // A cached detail answer shows at once; without one, only the star from the product record
    // shows, if the record has IsCollect.
    if (known != m_details.constEnd())
        cell->showProduct(*known);
    else if (product.contains(kIsCollect))
        cell->showCollect(Answer::text(product, kIsCollect) == QLatin1String("true"));
    // The request goes out even when an answer is cached, so the details shown are refreshed from
    // the station.
    cell->SetProductInfoWithProductID(productID);
    return cell;
}

void ProductRowList::productInfoArrived(const QString& productID, const QJsonObject& product) {
    m_details.insert(productID, product);
    // The detail's IsCollect is copied to the product rows, so a detail cell drawn later starts
    // with the right star.
    if (product.contains(kIsCollect))
        setIsCollect(productID, Answer::text(product, kIsCollect));
}

void ProductRowList::setIsCollect(const QString& productID, const QString& isCollect) {
    QList<QJsonObject>& list = rows();
    // Every product row with that ID changes, and so does the cached detail below, so the rows and
    // the cache agree.
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (isProduct(list.at(i)) && Answer::text(list.at(i), m_key) == productID)
            list[i].insert(kIsCollect, isCollect);
    }
    const auto known = m_details.find(productID);
    if (known != m_details.end())
        known->insert(kIsCollect, isCollect);
}
