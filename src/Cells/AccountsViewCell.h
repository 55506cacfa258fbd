#pragma once

#include "Ui/TableViewCell.h"

#include <QColor>
#include <QRect>

#include <optional>

class QLabel;

// A label and value row: the account data and the account funds lists.
class AccountsViewCell : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("AccountsViewCell");

    // The cell as its layout file builds it: labels connected, white background. When the layout file yields no
    // cell, a plain cell without labels.
    static AccountsViewCell* init();

    // A bare cell; the layout file adds the labels.
    explicit AccountsViewCell(QWidget* parent = nullptr);

    QLabel* Lab_1 = nullptr; // the label
    QLabel* Lab_2 = nullptr; // the value

    // What the layout file gives the value: its colour and alignment.
    static QColor defaultValueColor();
    static Qt::Alignment defaultValueAlignment();

    // Places the value in its own frame (in the cell's coordinates) instead of the layout file's, until reuse.
    void setValueFrame(const QRect& frame);
    // Shows the row's label whole: a label longer than the label column ("营业执照/身份证号") widens it on this row.
    void setLabelText(const QString& text);

    void prepareForReuse() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutOutlets();

    std::optional<QRect> m_valueFrame;
};
