#pragma once

#include "Views/LockView/LockView.h"

#include <QList>
#include <QPoint>
#include <QPushButton>
#include <QTest>

// Drives a gesture grid with one finger, as a user would.
namespace LockViewDriver {

inline QPoint centreOf(LockView* grid, int tag) {
    auto* point = grid->findChild<QPushButton*>(QStringLiteral("point%1").arg(tag));
    Q_ASSERT(point);
    return point->geometry().center();
}

// Pressed at the first position, moved through the others, lifted at the last.
inline void drag(LockView* grid, const QList<QPoint>& positions) {
    QTest::mousePress(grid, Qt::LeftButton, {}, positions.first());
    for (qsizetype i = 1; i < positions.size(); ++i)
        QTest::mouseMove(grid, positions.at(i));
    QTest::mouseRelease(grid, Qt::LeftButton, {}, positions.last());
}

// A drag through the centres of the points with these tags ("" taps beside the points).
inline void drawPattern(LockView* grid, const QString& tags) {
    if (tags.isEmpty()) {
        drag(grid, {QPoint(82, 82)});
        return;
    }
    QList<QPoint> positions;
    for (const QChar c : tags)
        positions.append(centreOf(grid, c.digitValue()));
    drag(grid, positions);
}

} // namespace LockViewDriver
