/*
 * Draws three banner pictures in memory and hands them out with their paths as PNG bytes. pictures
 * builds the list once, when it is first called, into a function-local static. Each entry comes
 * from draw, which fills a 640 x 240 image with a diagonal gradient between two colours. It then
 * lets a motif function paint over that gradient and encodes the result to PNG into a byte array
 * through a QBuffer. The motifs use the pixel coordinates of that image directly.
 */
#include "BannerPictures.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {
// Twice the banner's 320 x 120 points, so that it stays sharp on a dense screen.
constexpr int kWidth = 640;
constexpr int kHeight = 240;

QByteArray draw(const QColor& top, const QColor& bottom, const std::function<void(QPainter&)>& motif) {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The gradient runs from the top-left corner (0,0) to the bottom-right one (640,240), so the
    // two colours blend diagonally.
    QLinearGradient background(0, 0, kWidth, kHeight);
    background.setColorAt(0, top);
    background.setColorAt(1, bottom);
    // Covers the whole uninitialised image, so no stray pixels show through.
    painter.fillRect(image.rect(), background);
    motif(painter);
    // Painting is ended before the image is read for encoding.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// A phone with coins falling into it: the top-up.
void phone(QPainter& painter) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 40));
    // The translucent circle is centred at (520,40) with radius 160, so it runs off the top and
    // right edges.
    painter.drawEllipse(QPointF(520, 40), 160, 160);
    painter.setBrush(QColor(255, 255, 255));
    painter.drawRoundedRect(QRectF(420, 40, 110, 180), 16, 16);
    painter.setBrush(QColor(40, 120, 200));
    painter.drawRoundedRect(QRectF(430, 62, 90, 130), 6, 6);
    painter.setBrush(QColor(255, 200, 40));
    for (int i = 0; i < 3; ++i)
        painter.drawEllipse(QPointF(330 + i * 30, 70 + i * 38), 18, 18);
    painter.setBrush(QColor(255, 255, 255, 220));
    // The white bars on the left take the place of lines of text, and the same holds in the other
    // motifs.
    painter.drawRoundedRect(QRectF(40, 70, 220, 26), 13, 13);
    painter.drawRoundedRect(QRectF(40, 120, 160, 18), 9, 9);
    painter.drawRoundedRect(QRectF(40, 152, 120, 18), 9, 9);
}

// A fan of prepaid cards.
void cards(QPainter& painter) {
    painter.setPen(QPen(QColor(255, 255, 255), 3));
    const QColor faces[] = {QColor(255, 120, 60), QColor(250, 180, 50), QColor(230, 70, 90)};
    for (int i = 0; i < 3; ++i) {
        // save and restore keep each card's translate and rotate from adding up over the loop.
        painter.save();
        painter.translate(470, 210);
        // The angles are -25, -5 and 15 degrees around (470,210). Each card sits above that pivot
        // (y from -170 to -70), so the three cards fan out.
        painter.rotate(-25 + i * 20);
        painter.setBrush(faces[i]);
        painter.drawRoundedRect(QRectF(-80, -170, 160, 100), 10, 10);
        painter.setBrush(QColor(255, 255, 255, 180));
        painter.drawRect(QRectF(-60, -140, 60, 12));
        painter.restore();
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 230));
    painter.drawRoundedRect(QRectF(40, 80, 200, 26), 13, 13);
    painter.drawRoundedRect(QRectF(40, 130, 140, 18), 9, 9);
}

// A gift box: the station's offers.
void gift(QPainter& painter) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 50));
    for (int i = 0; i < 6; ++i)
        painter.drawEllipse(QPointF(60 + i * 100, 30 + (i % 2) * 170), 24, 24);
    painter.setBrush(QColor(230, 60, 70));
    painter.drawRect(QRectF(400, 100, 160, 110));
    painter.drawRect(QRectF(385, 75, 190, 35));
    painter.setBrush(QColor(255, 210, 60));
    painter.drawRect(QRectF(468, 75, 24, 135));
    QPainterPath bow;
    bow.moveTo(480, 75);
    // Both curves start and end at (480,75), one looping left and one right, to form the bow.
    bow.cubicTo(420, 10, 400, 80, 480, 75);
    bow.cubicTo(560, 10, 540, 80, 480, 75);
    painter.drawPath(bow);
    painter.setBrush(QColor(255, 255, 255, 230));
    painter.drawRoundedRect(QRectF(40, 80, 240, 26), 13, 13);
    painter.drawRoundedRect(QRectF(40, 130, 170, 18), 9, 9);
}
} // namespace

const QList<QPair<QByteArray, QByteArray>>& BannerPictures::pictures() {
    // Built on the first call only; later calls return the same list without drawing again.
    static const QList<QPair<QByteArray, QByteArray>> kPictures = {
        {QByteArrayLiteral("/banner/1.png"), draw(QColor(30, 100, 190), QColor(80, 170, 240), phone)},
        {QByteArrayLiteral("/banner/2.png"), draw(QColor(250, 110, 50), QColor(255, 190, 90), cards)},
        {QByteArrayLiteral("/banner/3.png"), draw(QColor(40, 150, 110), QColor(120, 210, 150), gift)},
    };
    return kPictures;
}
