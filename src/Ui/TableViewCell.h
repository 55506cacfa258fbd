#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

// A row of a TableView. Subclasses add their own child widgets; the standard labels and picture are made on first
// use. A cell with a reuse identifier is kept for reuse once it leaves the view; prepareForReuse() runs before it
// is handed out again. Cells without one are hidden when out of view and never deleted while the table lives.
class TableViewCell : public QWidget {
    Q_OBJECT
public:
    enum class Style { Default, Value1, Subtitle };
    enum class AccessoryType { None, DisclosureIndicator, Checkmark };
    enum class SelectionStyle { None, Default };

    explicit TableViewCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    TableViewCell(Style style, const QString& reuseIdentifier, QWidget* parent = nullptr);
    ~TableViewCell() override;

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    Style style() const { return m_style; }

    // Plain-text labels (a line too long for the row ends in "…") and a picture laid out by the style; made on
    // first use.
    QLabel* textLabel();
    QLabel* detailTextLabel();
    QLabel* imageView();

    void setAccessoryType(AccessoryType type);
    AccessoryType accessoryType() const { return m_accessoryType; }
    // A widget on the right in place of the drawn accessory; owned by the cell.
    void setAccessoryView(QWidget* view);
    QWidget* accessoryView() const { return m_accessoryView; }

    SelectionStyle selectionStyle = SelectionStyle::Default;
    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const { return m_backgroundColor; }

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected, bool animated = false);

    // Runs before a reused cell is handed out again.
    virtual void prepareForReuse() {}

    // Used by the table: the line under the cell and its left inset.
    void setSeparator(bool visible, const QColor& color, int leftInset);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Lays out the standard labels, picture and accessory; subclasses that place their own children may override.
    virtual void layoutStandardViews();

private:
    QLabel* makeLabel(const char* name);

    QString m_reuseIdentifier;
    Style m_style = Style::Default;
    QLabel* m_textLabel = nullptr;
    QLabel* m_detailTextLabel = nullptr;
    QLabel* m_imageView = nullptr;
    QWidget* m_accessoryView = nullptr;
    AccessoryType m_accessoryType = AccessoryType::None;
    QColor m_backgroundColor = Qt::white;
    bool m_selected = false;
    bool m_separatorVisible = false;
    QColor m_separatorColor;
    int m_separatorInset = 15;
};
