#pragma once

#include "Ui/TableViewCell.h"

#include <QRect>

#include <optional>

class CatalogViewCellDelegate;
class QAbstractButton;
class QLabel;
class SelectableButton;
class TableView;

// A category row of every category list: the category's name and its favourite star. The cell holds no category of
// its own: the list screen sets the name, the star's visibility, tag and state each time it draws the row.
class CatalogViewCell : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("CatalogViewCell");
    static constexpr int kHeight = 44;
    // The name's place where no star shows (the root, the favourite categories).
    static constexpr QRect kTitleFrame{15, 12, 244, 20};
    // What a row draws of a category's name: one line.
    static constexpr int kTitleShown = 200;

    // The cell as its layout file builds it, with a clear background.
    static CatalogViewCell* create();

    explicit CatalogViewCell(QWidget* parent = nullptr);

    CatalogViewCellDelegate* delegate = nullptr; // the list screen; not owned

    QLabel* TitleLab = nullptr;
    SelectableButton* CollectBtn = nullptr; // selected: a favourite; its tag is the row's index

    // The star was tapped: the delegate hears of it, if there is one.
    void BtnAction(QAbstractButton* sender);

    // A free cell of the table, or a new one that tells delegate of its star.
    static CatalogViewCell* dequeue(TableView* tableView, CatalogViewCellDelegate* delegate = nullptr);
    // Shows a category: its name (plain text, bounded) and, unless collected is empty, the star in that state with
    // the row's index as its tag; without a star the name keeps its frame of the layout file.
    void showCategory(const QString& name, std::optional<bool> collected = std::nullopt, int row = 0);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutOutlets();
};
