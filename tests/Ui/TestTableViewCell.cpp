#include "Ui/TableViewCell.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTest>

namespace {
// The cell as drawn into an image of the given format, over black (not over its window's background).
QImage drawn(TableViewCell& cell, QImage::Format format) {
    QImage image(cell.size(), format);
    image.fill(Qt::black);
    cell.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// What the cell's ground, separator and accessory are, drawn in place with plain painter calls.
QImage expected(const QSize& size, QImage::Format format, const QColor& ground, bool separator,
                TableViewCell::AccessoryType type) {
    QImage image(size, format);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.fillRect(image.rect(), ground);
    if (separator)
        painter.fillRect(QRect(15, size.height() - 1, size.width() - 15, 1), QColor(200, 199, 204));
    const int cx = size.width() - 15 - 10;
    const int cy = size.height() / 2;
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    if (type == TableViewCell::AccessoryType::DisclosureIndicator) {
        painter.setPen(QPen(QColor(199, 199, 204), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        path.moveTo(cx - 3, cy - 6);
        path.lineTo(cx + 3, cy);
        path.lineTo(cx - 3, cy + 6);
    } else {
        painter.setPen(QPen(QColor(0, 122, 255), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        path.moveTo(cx - 7, cy);
        path.lineTo(cx - 2, cy + 5);
        path.lineTo(cx + 7, cy - 6);
    }
    painter.drawPath(path);
    return image;
}
} // namespace

class TestTableViewCell : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void accessoryLooksAsDrawnInPlace_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QColor>("ground");
        QTest::addColumn<bool>("selected");
        const QList<QPair<const char*, TableViewCell::AccessoryType>> types = {
            {"chevron", TableViewCell::AccessoryType::DisclosureIndicator},
            {"checkmark", TableViewCell::AccessoryType::Checkmark}};
        for (const auto& [name, type] : types) {
            QTest::addRow("%s, white row", name) << int(type) << QSize(320, 44) << QColor(Qt::white) << false;
            QTest::addRow("%s, odd height", name) << int(type) << QSize(301, 51) << QColor(Qt::white) << false;
            QTest::addRow("%s, coloured row", name) << int(type) << QSize(320, 44) << QColor(239, 239, 244) << false;
            QTest::addRow("%s, selected", name) << int(type) << QSize(320, 44) << QColor(Qt::white) << true;
            // Drawn in place: on a clear ground, and where the accessory reaches the separator.
            QTest::addRow("%s, clear ground", name) << int(type) << QSize(320, 44) << QColor(0, 0, 255, 80) << false;
            QTest::addRow("%s, low row", name) << int(type) << QSize(320, 18) << QColor(Qt::white) << false;
        }
    }

    void accessoryLooksAsDrawnInPlace() {
        // The accessory is drawn from a kept picture where that gives the very pixels drawing it in place gives.
        QFETCH(int, type);
        QFETCH(QSize, size);
        QFETCH(QColor, ground);
        QFETCH(bool, selected);
        TableViewCell cell;
        cell.resize(size);
        cell.setAccessoryType(TableViewCell::AccessoryType(type));
        cell.setBackgroundColor(ground);
        cell.setSeparator(true, QColor(200, 199, 204), 15);
        cell.setSelected(selected);
        const QColor shownGround = selected ? QColor(217, 217, 217) : ground;
        for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
            const QImage want = expected(size, format, shownGround, true, TableViewCell::AccessoryType(type));
            // Twice: the second time from the kept picture.
            QCOMPARE(drawn(cell, format), want);
            QCOMPARE(drawn(cell, format), want);
        }
    }
};

QTEST_MAIN(TestTableViewCell)
#include "TestTableViewCell.moc"
