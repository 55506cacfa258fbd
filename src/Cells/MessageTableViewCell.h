#pragma once

#include "Ui/TableViewCell.h"

class QLabel;

// A row of the message box: the message's title, the date and time it was sent on the right, and a dot in front of
// the title while the message is unread.
class MessageTableViewCell : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("MessageTableViewCell");
    static constexpr int kHeight = 60;

    // The cell as its layout file builds it: the dot rounded, a white background.
    static MessageTableViewCell* create();

    explicit MessageTableViewCell(QWidget* parent = nullptr);

    QLabel* Lab_1 = nullptr;       // title
    QLabel* Lab_2 = nullptr;       // date
    QLabel* Lab_3 = nullptr;       // time
    QWidget* isReadView = nullptr; // the unread dot
};
