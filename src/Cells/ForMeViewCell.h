#pragma once

#include "Ui/TableViewCell.h"

class ActivityIndicatorView;
class QLabel;

// A menu row of the "我的" tab: icon, title, a value text, the arrow and a spinner. The tab fills it.
class ForMeViewCell : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("ForMeViewCell");

    // The cell as its layout file builds it, white; a plain cell without outlets when the file yields none.
    static ForMeViewCell* init();

    explicit ForMeViewCell(QWidget* parent = nullptr);

    QLabel* ImageV = nullptr;
    QLabel* Title = nullptr;
    QLabel* Lab_1 = nullptr;
    QLabel* jiantouimage = nullptr;
    ActivityIndicatorView* activityIndicatorView = nullptr;

    // The row's values and any badge go with the row: a reused cell shows none of them.
    void prepareForReuse() override;
};
