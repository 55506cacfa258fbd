#pragma once

#include "Tools/LatestOnly.h"
#include "Ui/TableViewCell.h"

#include <QJsonObject>

class QLabel;
class SelectableButton;

// The detail row under an open product row: supplier, stock state and introduction fetched from the station, and
// the favourite star. An answer counts only while the cell still shows the product it was asked for (the row may
// have closed, or the cell may have moved on to another product), and a reused cell starts blank.
class ProductDetailsCell : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("ProductDetailsCell");
    static constexpr int kHeight = 100;
    // The introduction grows to its text up to this height; the row stays kHeight high.
    static constexpr int kIntroductionMaxHeight = 45;
    static constexpr double kHudSeconds = 1.0;

    // The cell as its layout file builds it.
    static ProductDetailsCell* create();

    explicit ProductDetailsCell(QWidget* parent = nullptr);

    QLabel* Lab_2 = nullptr; // Supplier
    QLabel* Lab_3 = nullptr; // StocksState
    QLabel* Lab_4 = nullptr; // the introduction, sized to its text
    SelectableButton* CollectionBtn = nullptr;

    // Asks the station for the product and shows it when the answer comes.
    void SetProductInfoWithProductID(const QString& productID);
    QString productID() const { return ProductID; }
    // Shows a product record (the detail answer's, or one the list kept from an earlier answer for this product).
    void showProduct(const QJsonObject& product);
    // Shows the star, selected for a favourite.
    void showCollect(bool collected);
    // Adds or removes the favourite, as the star shows it now; the star changes once the station agreed.
    void CollectionBtnAction();

    // "商品介绍: " and the introduction, or "无" without one.
    static QString introductionText(const QJsonObject& product);

    void prepareForReuse() override;

Q_SIGNALS:
    // A product's details arrived for the row that asked (the list keeps them).
    void productInfoArrived(const QString& productID, const QJsonObject& product);
    // The station added or removed a favourite, whatever the cell shows by then.
    void collectChanged(const QString& productID, bool collected);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutOutlets();
    // The introduction keeps its left and top edges and takes the size its text needs, within the layout's frame.
    void placeIntroduction();
    // The cell still shows this product in the table.
    bool shows(const QString& productID) const;

    QString ProductID;
    LatestOnly m_infoRequests;
};
