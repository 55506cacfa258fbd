#pragma once

// The bare QListView that stands for Qt's floor beside a list benchmark's own view.

#include <QAbstractItemDelegate>
#include <QAbstractItemModel>
#include <QListView>
#include <QSize>

// Rows of one height, scrolled by the pixel, no scroll bars and no frame, at size; shown at x, beside the view that
// is measured, so that the two never cover each other.
inline void showFloorList(QListView& list, QAbstractItemModel* model, QAbstractItemDelegate* delegate,
                          const QSize& size, int x) {
    list.setItemDelegate(delegate);
    list.setModel(model);
    list.setUniformItemSizes(true);
    list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.setFrameShape(QFrame::NoFrame);
    list.resize(size);
    list.move(x, 0);
    list.show();
}
