// Paints every named image of the client as a PNG into the directory given as the only argument.

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cmath>
#include <functional>

namespace {

// kBlue over kDeepBlue makes the gradient of the guide pages, the splash and the app icon; kGrey
// and kBlue are the idle and selected tab colours.
const QColor kBlue(0x00, 0x7f, 0xd3);
const QColor kDeepBlue(0x00, 0x4f, 0x8f);
const QColor kGrey(0x8a, 0x8a, 0x8a);
const QColor kLightGrey(0xb4, 0xb4, 0xb4);
const QColor kRed(0xde, 0x43, 0x49);
// The selected gesture point uses this blue for both its ring and its dot.
const QColor kPathBlue(12, 102, 200);

using Painter = std::function<void(QPainter&, const QSize&)>;

// Reads alpha straight from the scan lines, one QRgb per pixel, which holds because save() always
// paints into 32-bit ARGB. The first alpha below 255 ends the scan; an image of zero size counts
// as opaque.
bool isOpaque(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return false;
        }
    }
    return true;
}

bool save(const QDir& dir, const QString& name, const QSize& size, const Painter& paint) {
    // Filled transparent first, so any pixel the painter leaves untouched stays see-through and
    // isOpaque() can tell.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter sits in its own block so that it ends, finishing its painting, before the
        // image is examined, converted and saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        paint(painter, size);
    }
    // A picture that covers all of its size is written without an alpha channel: the client decodes it faster, and the
    // splash is decoded on the way to the first screen.
    if (isOpaque(image))
        image = image.convertToFormat(QImage::Format_RGB32);
    // For example, the name "AppIcon" gives AppIcon.png in the output directory.
    const QString path = dir.filePath(name + QStringLiteral(".png"));
    // A failed write is reported and returned; main() carries on with the other images, and only
    // its exit code records the failure.
    if (!image.save(path, "PNG")) {
        QTextStream(stderr) << "cannot write " << path << "\n";
        return false;
    }
    return true;
}

// The size is set in pixels, not points, so text drawn in a picture is the same size in pixels on
// every machine; if the named family is missing, Qt substitutes another font.
QFont font(int pixelSize, bool bold = false) {
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

void background(QPainter& p, const QSize& size) {
    // A vertical gradient from the top edge to the bottom edge that covers the whole picture, so
    // every picture drawn on it is opaque and saved without alpha.
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, kBlue);
    gradient.setColorAt(1, kDeepBlue);
    p.fillRect(QRect(QPoint(0, 0), size), gradient);
}

// A prepaid card seen at a slant: the client's emblem.
void card(QPainter& p, const QPointF& centre, double width, double angle) {
    // save() and restore() wrap the translate and rotate, so the caller's painter is left as it
    // was.
    p.save();
    p.translate(centre);
    p.rotate(angle);
    // For example, a card 150 pixels wide is 93 pixels high.
    const double height = width * 0.62;
    // Centred on the origin, so the rotation turns the card about its own middle.
    const QRectF body(-width / 2, -height / 2, width, height);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRoundedRect(body, width * 0.07, width * 0.07);
    p.setBrush(kBlue);
    // The stripe starts a fifth of the way down and is 16% of the height tall.
    p.drawRect(QRectF(body.left(), body.top() + height * 0.2, width, height * 0.16));
    p.setBrush(QColor(0xf5, 0xb9, 0x32));
    // The chip sits near the left edge, halfway down.
    p.drawRoundedRect(QRectF(body.left() + width * 0.1, body.top() + height * 0.5, width * 0.18, height * 0.24), 3, 3);
    p.setBrush(kLightGrey);
    // Three blocks, each 13% of the width, placed 17% apart from 38%; at a width of 150 their left
    // edges are 57, 82.5 and 108 pixels from the card's left edge.
    for (int i = 0; i < 3; ++i)
        p.drawRect(
            QRectF(body.left() + width * (0.38 + 0.17 * i), body.top() + height * 0.56, width * 0.13, height * 0.1));
    p.restore();
}

// Unlike card(), this draws in the caller's coordinates without save() or restore(), and leaves
// the pen, brush and font changed.
void phone(QPainter& p, const QPointF& centre, double height) {
    // For example, 0.3 of a 568-pixel page gives a phone 170.4 high and 93.72 wide.
    const double width = height * 0.55;
    const QRectF body(centre.x() - width / 2, centre.y() - height / 2, width, height);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRoundedRect(body, width * 0.15, width * 0.15);
    p.setBrush(kBlue);
    // The screen is inset by a tenth of the width on each side, 12% of the height at the top and
    // 20% at the bottom, which leaves room for the button below it.
    p.drawRect(body.adjusted(width * 0.1, height * 0.12, -width * 0.1, -height * 0.2));
    p.setBrush(QColor(255, 255, 255, 235));
    // The button sits a tenth of the height above the bottom edge.
    p.drawEllipse(QPointF(centre.x(), body.bottom() - height * 0.1), width * 0.07, width * 0.07);
    // A coin on the screen: top-up.
    p.setBrush(QColor(0xf5, 0xb9, 0x32));
    // The coin is lifted 4% of the height above the centre, and its radius is a quarter of the
    // width.
    p.drawEllipse(QPointF(centre.x(), centre.y() - height * 0.04), width * 0.25, width * 0.25);
    p.setPen(QPen(Qt::white, 3));
    p.setFont(font(static_cast<int>(width * 0.3), true));
    // The text box is the coin's bounding square, so the centred sign lands on the coin.
    p.drawText(QRectF(centre.x() - width * 0.25, centre.y() - height * 0.04 - width * 0.25, width * 0.5, width * 0.5),
               Qt::AlignCenter, QStringLiteral("¥"));
}

void shield(QPainter& p, const QPointF& centre, double size) {
    QPainterPath path;
    // The outline starts at the top point, runs out to shoulders 42% of the size on each side,
    // then follows quadratic curves down to the bottom point.
    path.moveTo(centre.x(), centre.y() - size / 2);
    path.lineTo(centre.x() + size * 0.42, centre.y() - size * 0.32);
    path.quadTo(centre.x() + size * 0.42, centre.y() + size * 0.3, centre.x(), centre.y() + size / 2);
    path.quadTo(centre.x() - size * 0.42, centre.y() + size * 0.3, centre.x() - size * 0.42, centre.y() - size * 0.32);
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawPath(path);
    // The gesture grid on the shield.
    p.setBrush(kBlue);
    // A 3 x 3 grid spaced 18% of the size apart and moved 4 pixels up; the polyline below uses the
    // same spacing and offset, so its stroke passes through four of the dot centres.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            p.drawEllipse(QPointF(centre.x() + (column - 1) * size * 0.18, centre.y() + (row - 1) * size * 0.18 - 4),
                          size * 0.045, size * 0.045);
    p.setPen(QPen(kBlue, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QList<QPointF>{{centre.x() - size * 0.18, centre.y() - size * 0.18 - 4},
                                  {centre.x(), centre.y() - 4},
                                  {centre.x() + size * 0.18, centre.y() - size * 0.18 - 4},
                                  {centre.x() + size * 0.18, centre.y() + size * 0.18 - 4}});
}

// The title is a 26-pixel bold font in a 40-pixel band, and the line is a 15-pixel font in
// slightly see-through white 44 pixels lower; both are centred across the full width.
void caption(QPainter& p, const QSize& size, double top, const QString& title, const QString& line) {
    p.setPen(Qt::white);
    p.setFont(font(26, true));
    p.drawText(QRectF(0, top, size.width(), 40), Qt::AlignCenter, title);
    p.setPen(QColor(255, 255, 255, 200));
    p.setFont(font(15));
    p.drawText(QRectF(0, top + 44, size.width(), 24), Qt::AlignCenter, line);
}

void guidePage(QPainter& p, const QSize& size, int page) {
    background(p, size);
    const double h = size.height();
    // Positions scale with the height, so one drawing fits both page heights; for example, the
    // centre is at y 204.48 on 568 and at y 172.8 on 480.
    const QPointF centre(size.width() / 2.0, h * 0.36);
    // Soft circle behind the picture.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawEllipse(centre, h * 0.2, h * 0.2);
    switch (page) {
    case 1:
        // The two cards are offset and tilted opposite ways, and the second is drawn over the
        // first.
        card(p, centre + QPointF(-14, 10), h * 0.26, -12);
        card(p, centre + QPointF(14, -8), h * 0.26, 8);
        caption(p, size, h * 0.62, QStringLiteral("海量卡品"), QStringLiteral("游戏点卡  充值卡  随心选购"));
        break;
    case 2:
        phone(p, centre, h * 0.3);
        caption(p, size, h * 0.62, QStringLiteral("手机充值"), QStringLiteral("输入号码  选择面值  即时到账"));
        break;
    // Any page other than 1 or 2 gets the shield; main() asks only for pages 1 to 3.
    default:
        shield(p, centre, h * 0.28);
        caption(p, size, h * 0.62, QStringLiteral("安全交易"), QStringLiteral("交易密码  手势密码  双重保护"));
        break;
    }
}

void splash(QPainter& p, const QSize& size) {
    background(p, size);
    const double h = size.height();
    // The card has a fixed width of 150 pixels that does not scale with the height, and it sits at
    // 40% of the height.
    card(p, QPointF(size.width() / 2.0, h * 0.4), 150, -8);
    p.setPen(Qt::white);
    p.setFont(font(24, true));
    p.drawText(QRectF(0, h * 0.55, size.width(), 40), Qt::AlignCenter, QStringLiteral("充值卡交易平台"));
}

// Tab icons, 30 x 30, drawn in one colour.
void tabHome(QPainter& p, const QColor& c) {
    // Coordinates are absolute pixels for a 30 x 30 picture: the roof, the walls, then the door.
    p.setPen(QPen(c, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QList<QPointF>{{3, 15}, {15, 4}, {27, 15}});
    p.drawPolyline(QList<QPointF>{{7, 12}, {7, 26}, {23, 26}, {23, 12}});
    p.drawRect(QRectF(12.5, 18, 5, 8));
}

void tabCatalog(QPainter& p, const QColor& c) {
    p.setPen(QPen(c, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Four 9 x 9 squares at 4 and 16, which leaves 3 pixels between them and 5 at the far edges.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            p.drawRoundedRect(QRectF(4 + column * 12, 4 + row * 12, 9, 9), 2, 2);
}

void tabRecommend(QPainter& p, const QColor& c) {
    QPainterPath star;
    // Ten points alternate between an outer radius of 12.5 and an inner radius of 5.5, stepping 36
    // degrees from straight up, which gives five points. The star is centred one pixel low at y
    // 16, so i=0 is at (15, 3.5).
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? 12.5 : 5.5;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const QPointF point(15 + radius * std::cos(angle), 16 + radius * std::sin(angle));
        if (i == 0)
            star.moveTo(point);
        else
            star.lineTo(point);
    }
    star.closeSubpath();
    p.setPen(QPen(c, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(star);
}

void tabMe(QPainter& p, const QColor& c) {
    p.setPen(QPen(c, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(15, 10), 5.5, 5.5);
    QPainterPath body;
    body.moveTo(4, 27);
    body.cubicTo(4, 17, 26, 17, 26, 27);
    p.drawPath(body);
}

// Only the width is read, so the picture is taken as square; both uses are 70 x 70. When search is
// false this draws the box, NoDataViewImage_1; when it is true, the magnifier, NoDataViewImage_2.
void noData(QPainter& p, const QSize& size, bool search) {
    p.setPen(QPen(kLightGrey, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const double w = size.width();
    if (!search) {
        // An open empty box.
        p.drawPolygon(
            QList<QPointF>{{w * 0.15, w * 0.4}, {w * 0.85, w * 0.4}, {w * 0.85, w * 0.85}, {w * 0.15, w * 0.85}});
        // The two flaps open outward from the top corners and meet at the middle of the top edge.
        p.drawPolyline(
            QList<QPointF>{{w * 0.15, w * 0.4}, {w * 0.05, w * 0.22}, {w * 0.4, w * 0.22}, {w * 0.5, w * 0.4}});
        p.drawPolyline(
            QList<QPointF>{{w * 0.5, w * 0.4}, {w * 0.6, w * 0.22}, {w * 0.95, w * 0.22}, {w * 0.85, w * 0.4}});
    } else {
        // A magnifier over nothing.
        p.drawEllipse(QPointF(w * 0.42, w * 0.42), w * 0.27, w * 0.27);
        // The handle is twice as thick as the lens, and the pen goes back to 3 for the dash inside
        // the lens.
        p.setPen(QPen(kLightGrey, 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(w * 0.62, w * 0.62), QPointF(w * 0.88, w * 0.88));
        p.setPen(QPen(kLightGrey, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(w * 0.32, w * 0.42), QPointF(w * 0.52, w * 0.42));
    }
}

// Gesture points, 65 x 65: a ring at rest, a ring with a dot when selected or refused.
void gesturePoint(QPainter& p, const QSize& size, const QColor& ring, const QColor& dot) {
    // The ring and dot colours may differ; an invalid QColor, as main() passes for the resting
    // point, leaves out the dot.
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    p.setPen(QPen(ring, 2));
    p.setBrush(QColor(255, 255, 255, 30));
    // The radius is 2 less than half the size, so the 2-pixel ring stays inside the picture.
    p.drawEllipse(centre, size.width() / 2.0 - 2, size.height() / 2.0 - 2);
    if (dot.isValid()) {
        p.setPen(Qt::NoPen);
        p.setBrush(dot);
        // The dot's diameter is a third of the size, about 21.7 pixels at 65.
        p.drawEllipse(centre, size.width() / 6.0, size.height() / 6.0);
    }
}

// The show-password button: an eye, struck through while the password is hidden.
void eye(QPainter& p, const QSize& size, bool open) {
    // Open is blue with no slash; closed is grey with a slash from lower left to upper right.
    const QColor c = open ? kBlue : kGrey;
    const double w = size.width();
    const double h = size.height();
    p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath outline;
    outline.moveTo(w * 0.1, h * 0.5);
    // Two quadratic curves with control points above and below the midline make the almond
    // outline.
    outline.quadTo(w * 0.5, h * 0.1, w * 0.9, h * 0.5);
    outline.quadTo(w * 0.5, h * 0.9, w * 0.1, h * 0.5);
    p.drawPath(outline);
    p.setBrush(c);
    p.drawEllipse(QPointF(w * 0.5, h * 0.5), w * 0.12, w * 0.12);
    if (!open) {
        p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(w * 0.15, h * 0.85), QPointF(w * 0.85, h * 0.15));
    }
}

// The outcome of an order, 50 x 50: a tick for success, a cross for failure, arrows while it is being topped up, a
// clock while it waits.
const QColor kSuccessGreen(35, 202, 49);
const QColor kFailureRed(208, 26, 36);
const QColor kPendingBlue(86, 187, 235);

// The outcome picks both the disc colour and the white sign of outcome().
enum class Outcome { Success, Failure, Recharging, Waiting };

void outcome(QPainter& p, const QSize& size, Outcome kind) {
    const double w = size.width();
    const QPointF centre(w / 2.0, size.height() / 2.0);
    // Success is green and Failure red; Recharging and Waiting share the pending blue.
    const QColor colour = kind == Outcome::Success   ? kSuccessGreen
                          : kind == Outcome::Failure ? kFailureRed
                                                     : kPendingBlue;
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // The disc fills the picture less one pixel of radius.
    p.drawEllipse(centre, w / 2.0 - 1, w / 2.0 - 1);
    // The stroke scales with the size: 4.5 pixels at a width of 50.
    p.setPen(QPen(Qt::white, w * 0.09, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (kind) {
    case Outcome::Success:
        p.drawPolyline(QList<QPointF>{{w * 0.27, w * 0.52}, {w * 0.44, w * 0.68}, {w * 0.74, w * 0.36}});
        break;
    case Outcome::Failure:
        p.drawLine(QPointF(w * 0.33, w * 0.33), QPointF(w * 0.67, w * 0.67));
        p.drawLine(QPointF(w * 0.67, w * 0.33), QPointF(w * 0.33, w * 0.67));
        break;
    case Outcome::Recharging: {
        // Two arrows chasing each other round the circle.
        const QRectF ring(w * 0.26, w * 0.26, w * 0.48, w * 0.48);
        // Qt measures these angles in sixteenths of a degree. Two 130-degree arcs start at 30 and
        // 210 degrees, which leaves two 50-degree gaps where the arrowheads sit.
        p.drawArc(ring, 30 * 16, 130 * 16);
        p.drawArc(ring, 210 * 16, 130 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // The arrowheads are filled, so the pen is removed and the brush set to white first.
        p.drawPolygon(QList<QPointF>{{w * 0.64, w * 0.22}, {w * 0.80, w * 0.40}, {w * 0.58, w * 0.44}});
        p.drawPolygon(QList<QPointF>{{w * 0.36, w * 0.78}, {w * 0.20, w * 0.60}, {w * 0.42, w * 0.56}});
        break;
    }
    case Outcome::Waiting:
        p.drawEllipse(centre, w * 0.26, w * 0.26);
        p.drawPolyline(QList<QPointF>{{w * 0.5, w * 0.34}, {w * 0.5, w * 0.52}, {w * 0.63, w * 0.6}});
        break;
    }
}

// Section icons of the order detail, 32 x 32 (shown at 16 x 16): product, order, recharge data, cards.
void sectionIcon(QPainter& p, const QSize& size, int kind) {
    // Kinds 1 to 3 choose a tag, a sheet or a coin; any other value, including the 4 that main()
    // passes, draws the card.
    const double w = size.width();
    p.setPen(QPen(kBlue, w * 0.08, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (kind) {
    case 1: {
        // A price tag.
        QPainterPath tag;
        tag.moveTo(w * 0.12, w * 0.12);
        tag.lineTo(w * 0.5, w * 0.12);
        tag.lineTo(w * 0.88, w * 0.5);
        tag.lineTo(w * 0.5, w * 0.88);
        tag.lineTo(w * 0.12, w * 0.5);
        tag.closeSubpath();
        p.drawPath(tag);
        p.drawEllipse(QPointF(w * 0.32, w * 0.32), w * 0.07, w * 0.07);
        break;
    }
    case 2:
        // A sheet with lines.
        p.drawRoundedRect(QRectF(w * 0.18, w * 0.1, w * 0.64, w * 0.8), w * 0.06, w * 0.06);
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(w * 0.32, w * (0.32 + 0.18 * i)), QPointF(w * 0.68, w * (0.32 + 0.18 * i)));
        break;
    case 3:
        // A coin.
        p.drawEllipse(QPointF(w * 0.5, w * 0.5), w * 0.38, w * 0.38);
        // The font size follows the width; 0.46 times 32 is cut to 14 pixels.
        p.setFont(font(static_cast<int>(w * 0.46), true));
        // A plain pen of the same blue draws the sign, so it is not stroked with the thick
        // round-capped pen.
        p.setPen(kBlue);
        p.drawText(QRectF(0, 0, w, w), Qt::AlignCenter, QStringLiteral("¥"));
        break;
    default:
        // A card with its stripe.
        p.drawRoundedRect(QRectF(w * 0.08, w * 0.22, w * 0.84, w * 0.56), w * 0.06, w * 0.06);
        p.drawLine(QPointF(w * 0.08, w * 0.4), QPointF(w * 0.92, w * 0.4));
        p.drawLine(QPointF(w * 0.2, w * 0.62), QPointF(w * 0.42, w * 0.62));
        break;
    }
}

// The tick of the success overlay, 37 x 37, white on the overlay's dark panel.
void checkmark(QPainter& p, const QSize& size) {
    // The stroke is a tenth of the width, 3.7 pixels at 37.
    const double w = size.width();
    p.setPen(QPen(Qt::white, w * 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QList<QPointF>{{w * 0.12, w * 0.52}, {w * 0.38, w * 0.78}, {w * 0.88, w * 0.22}});
}

// The arrow of the order records' range button, 24 x 24 (shown at 12 x 12): white, pointing down, on the bar.
void rangeArrow(QPainter& p, const QSize& size) {
    const double w = size.width();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // A filled triangle pointing down, with its tip at 72% of the height.
    p.drawPolygon(QList<QPointF>{{w * 0.15, w * 0.32}, {w * 0.85, w * 0.32}, {w * 0.5, w * 0.72}});
}

// The marks of the range menu's rows, 18 x 18: a blue disc with a tick for the current range, a grey ring otherwise.
void rangeMark(QPainter& p, const QSize& size, bool current) {
    // Only the width is read, so the mark is taken as square.
    const double w = size.width();
    const QPointF centre(w / 2.0, w / 2.0);
    // The resting ring returns early; only the current range gets the filled disc and the tick.
    if (!current) {
        p.setPen(QPen(kLightGrey, 1.4));
        p.setBrush(Qt::NoBrush);
        // The ring is inset 1.5 pixels so the 1.4-pixel pen stays inside the picture.
        p.drawEllipse(centre, w / 2.0 - 1.5, w / 2.0 - 1.5);
        return;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawEllipse(centre, w / 2.0 - 1, w / 2.0 - 1);
    p.setPen(QPen(Qt::white, w * 0.11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QList<QPointF>{{w * 0.28, w * 0.52}, {w * 0.44, w * 0.67}, {w * 0.72, w * 0.36}});
}

// The status icons of an order row, 32 x 32 (shown at 16 x 16), in the colour of the status text beside them:
// a clock while it waits, a cross once cancelled, a tick on success, arrows while it is being topped up.
void orderStatusIcon(QPainter& p, const QSize& size, int kind) {
    // The colour is chosen by kColours[kind - 1], so kind must be 1 to 4.
    static const QColor kColours[] = {QColor(37, 143, 208), QColor(87, 87, 87), QColor(85, 194, 99),
                                      QColor(236, 108, 34)};
    const double w = size.width();
    const QPointF centre(w / 2.0, w / 2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(kColours[kind - 1]);
    p.drawEllipse(centre, w / 2.0 - 1, w / 2.0 - 1);
    p.setPen(QPen(Qt::white, w * 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Kinds 1 to 3 draw the clock, the cross and the tick; 4 falls to the default arrows, which
    // have the same gaps as the recharging outcome.
    switch (kind) {
    case 1:
        p.drawEllipse(centre, w * 0.27, w * 0.27);
        p.drawPolyline(QList<QPointF>{{w * 0.5, w * 0.34}, {w * 0.5, w * 0.52}, {w * 0.62, w * 0.6}});
        break;
    case 2:
        p.drawLine(QPointF(w * 0.34, w * 0.34), QPointF(w * 0.66, w * 0.66));
        p.drawLine(QPointF(w * 0.66, w * 0.34), QPointF(w * 0.34, w * 0.66));
        break;
    case 3:
        p.drawPolyline(QList<QPointF>{{w * 0.27, w * 0.52}, {w * 0.44, w * 0.68}, {w * 0.74, w * 0.36}});
        break;
    default: {
        const QRectF ring(w * 0.27, w * 0.27, w * 0.46, w * 0.46);
        p.drawArc(ring, 30 * 16, 130 * 16);
        p.drawArc(ring, 210 * 16, 130 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPolygon(QList<QPointF>{{w * 0.63, w * 0.2}, {w * 0.82, w * 0.4}, {w * 0.57, w * 0.45}});
        p.drawPolygon(QList<QPointF>{{w * 0.37, w * 0.8}, {w * 0.18, w * 0.6}, {w * 0.43, w * 0.55}});
        break;
    }
    }
}

// A banner page while its picture loads (or when it cannot), 320 x 120: a quiet grey with the emblem and a word.
void bannerLoading(QPainter& p, const QSize& size) {
    // The flat fill covers the picture, so it is saved without alpha.
    p.fillRect(QRect(QPoint(0, 0), size), QColor(0xe6, 0xea, 0xef));
    // The opacity fades everything card() draws and is set back to full before the text.
    p.setOpacity(0.35);
    card(p, QPointF(size.width() * 0.3, size.height() / 2.0), 64, -10);
    p.setOpacity(1);
    p.setPen(kGrey);
    p.setFont(font(15));
    // The text starts at 42% of the width, to the right of the faded card at 30%, and is centred
    // vertically.
    p.drawText(QRectF(size.width() * 0.42, 0, size.width() * 0.55, size.height()), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("图片加载中…"));
}

// The home tab's phone top-up entry, 40 x 40: a phone with a coin on a blue disc.
void phoneRechargeIcon(QPainter& p, const QSize& size) {
    const double w = size.width();
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(w / 2, w / 2), w / 2 - 0.5, w / 2 - 0.5);
    // The phone is 62% of the width tall; phone() leaves the painter's state changed, and nothing
    // is drawn after it here.
    phone(p, QPointF(w / 2, w / 2), w * 0.62);
}

// The favourite star of a product, 22 x 22: an outline while the product is not a favourite, filled once it is.
// Its orange shows on the blue navigation bar and on the light detail row alike.
void favouriteStar(QPainter& p, const QSize& size, bool filled) {
    const QColor orange(0xf5, 0xa6, 0x23);
    // c is both the centre and the base of the radii: the outer radius is c - 1.5 and the inner
    // one 45% of that, so 9.5 and 4.275 at a width of 22. The star sits one pixel low.
    const double c = size.width() / 2.0;
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? c - 1.5 : (c - 1.5) * 0.45;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const QPointF point(c + radius * std::cos(angle), c + 1 + radius * std::sin(angle));
        if (i == 0)
            star.moveTo(point);
        else
            star.lineTo(point);
    }
    star.closeSubpath();
    p.setPen(QPen(orange, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Filled uses a solid orange brush; otherwise there is no brush and only the outline is drawn.
    p.setBrush(filled ? QBrush(orange) : QBrush(Qt::NoBrush));
    p.drawPath(star);
}

// The arrow of a product row, 12 x 12, pointing right; the row turns it down while its detail row is open.
void rowArrow(QPainter& p, const QSize& size) {
    const double w = size.width();
    p.setPen(QPen(kGrey, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // A chevron from 15% to 85% of the height, with its tip at 70% of the width.
    p.drawPolyline(QList<QPointF>{{w * 0.35, w * 0.15}, {w * 0.7, w * 0.5}, {w * 0.35, w * 0.85}});
}

// The notch under an open product row, 16 x 8, in the detail row's colour: the detail hangs from its product.
void openNotch(QPainter& p, const QSize& size) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf2, 0xf6, 0xfa));
    // A triangle from the two bottom corners up to the middle of the top edge.
    p.drawPolygon(QList<QPointF>{
        {0, double(size.height())}, {size.width() / 2.0, 0}, {double(size.width()), double(size.height())}});
}

// The search button of the catalogue and recommended tabs, 22 x 22: a white magnifier on the blue navigation bar.
void searchIcon(QPainter& p, const QSize& size) {
    const double w = size.width();
    p.setPen(QPen(Qt::white, w * 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // The lens is centred at 42% with a radius of 28%, and the handle runs from near its edge out
    // to 88%.
    p.drawEllipse(QPointF(w * 0.42, w * 0.42), w * 0.28, w * 0.28);
    p.drawLine(QPointF(w * 0.63, w * 0.63), QPointF(w * 0.88, w * 0.88));
}

// Menu icons of the "我的" tab, 44 x 44 (shown at 22 x 22): a rounded coloured tile with a white sign.
enum class MenuIcon { Funds, Security, Orders, Movements, Messages, Categories, Products };

void menuIcon(QPainter& p, const QSize& size, MenuIcon kind) {
    const double w = size.width();
    // One tile per MenuIcon, indexed by the enum's value in declaration order, so a new value
    // needs a colour at the same position.
    static const QColor kTiles[] = {QColor(0xf5, 0xa6, 0x23), QColor(0x2e, 0xb8, 0x72), QColor(0x00, 0x7f, 0xd3),
                                    QColor(0x8e, 0x5c, 0xd9), QColor(0xe8, 0x5a, 0x4f), QColor(0x1a, 0xa7, 0xc4),
                                    QColor(0xf0, 0x7b, 0x3f)};
    p.setPen(Qt::NoPen);
    p.setBrush(kTiles[static_cast<int>(kind)]);
    p.drawRoundedRect(QRectF(0, 0, w, w), w * 0.22, w * 0.22);
    p.setPen(QPen(Qt::white, w * 0.07, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (kind) {
    case MenuIcon::Funds:
        // A wallet.
        p.drawRoundedRect(QRectF(w * 0.2, w * 0.3, w * 0.6, w * 0.44), w * 0.06, w * 0.06);
        p.drawLine(QPointF(w * 0.56, w * 0.52), QPointF(w * 0.8, w * 0.52));
        break;
    case MenuIcon::Security: {
        // A padlock.
        p.drawRoundedRect(QRectF(w * 0.27, w * 0.45, w * 0.46, w * 0.34), w * 0.05, w * 0.05);
        // The shackle is the upper half of an ellipse, 0 to 180 degrees in sixteenths, above the
        // body.
        p.drawArc(QRectF(w * 0.35, w * 0.2, w * 0.3, w * 0.5), 0, 180 * 16);
        break;
    }
    case MenuIcon::Orders:
        // A list.
        for (int i = 0; i < 3; ++i) {
            const double y = w * (0.32 + 0.18 * i);
            // With the round-capped pen, a point becomes a dot as wide as the pen, about 3 pixels
            // at 44.
            p.drawPoint(QPointF(w * 0.28, y));
            p.drawLine(QPointF(w * 0.4, y), QPointF(w * 0.74, y));
        }
        break;
    case MenuIcon::Movements:
        // Two arrows, in and out.
        p.drawLine(QPointF(w * 0.25, w * 0.38), QPointF(w * 0.75, w * 0.38));
        p.drawPolyline(QList<QPointF>{{w * 0.62, w * 0.26}, {w * 0.75, w * 0.38}, {w * 0.62, w * 0.5}});
        p.drawLine(QPointF(w * 0.25, w * 0.64), QPointF(w * 0.75, w * 0.64));
        p.drawPolyline(QList<QPointF>{{w * 0.38, w * 0.52}, {w * 0.25, w * 0.64}, {w * 0.38, w * 0.76}});
        break;
    case MenuIcon::Messages:
        // An envelope.
        p.drawRoundedRect(QRectF(w * 0.2, w * 0.3, w * 0.6, w * 0.42), w * 0.04, w * 0.04);
        p.drawPolyline(QList<QPointF>{{w * 0.2, w * 0.32}, {w * 0.5, w * 0.55}, {w * 0.8, w * 0.32}});
        break;
    case MenuIcon::Categories:
        // A folder with a star.
        p.drawPolygon(QPolygonF(QList<QPointF>{{w * 0.2, w * 0.3},
                                               {w * 0.42, w * 0.3},
                                               {w * 0.48, w * 0.38},
                                               {w * 0.8, w * 0.38},
                                               {w * 0.8, w * 0.74},
                                               {w * 0.2, w * 0.74}}));
        p.drawLine(QPointF(w * 0.2, w * 0.46), QPointF(w * 0.8, w * 0.46));
        break;
    case MenuIcon::Products: {
        // A star.
        QPainterPath star;
        for (int i = 0; i < 10; ++i) {
            // The outer radius is 30% of the width and the inner 14%, centred at 0.5 across and
            // 0.53 down.
            const double radius = (i % 2 ? 0.14 : 0.3) * w;
            const double angle = -M_PI / 2 + i * M_PI / 5;
            const QPointF point(w * 0.5 + radius * std::cos(angle), w * 0.53 + radius * std::sin(angle));
            if (i == 0)
                star.moveTo(point);
            else
                star.lineTo(point);
        }
        star.closeSubpath();
        p.drawPath(star);
        break;
    }
    }
}

// The gear of the settings button, white for the blue navigation bar, 40 x 40 (shown at 20 x 20).
void settingGear(QPainter& p, const QSize& size) {
    const double w = size.width();
    const QPointF centre(w / 2, w / 2);
    p.setPen(QPen(Qt::white, w * 0.12, Qt::SolidLine, Qt::RoundCap));
    // Eight teeth, one every 45 degrees, each a thick line from 30% to 42% of the width out from
    // the centre; at 40 wide they run from 12 to 16.8 pixels out.
    for (int i = 0; i < 8; ++i) {
        const double angle = i * M_PI / 4;
        p.drawLine(centre + QPointF(std::cos(angle), std::sin(angle)) * w * 0.3,
                   centre + QPointF(std::cos(angle), std::sin(angle)) * w * 0.42);
    }
    // The body ring and the small hole ring use a thinner pen.
    p.setPen(QPen(Qt::white, w * 0.1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, w * 0.25, w * 0.25);
    p.drawEllipse(centre, w * 0.08, w * 0.08);
}

// The arrow at the right end of a menu row, 16 x 24 (shown at 8 x 12).
void menuRowArrow(QPainter& p, const QSize& size) {
    const double w = size.width();
    const double h = size.height();
    p.setPen(QPen(kLightGrey, w * 0.18, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Width and height are read separately because the picture is not square, 16 x 24.
    p.drawPolyline(QList<QPointF>{{w * 0.2, h * 0.12}, {w * 0.8, h * 0.5}, {w * 0.2, h * 0.88}});
}

// The application's icon on the about screen, 120 x 120 (shown at 60 x 60): a card on the brand blue.
void appIcon(QPainter& p, const QSize& size) {
    const double w = size.width();
    // The same gradient as background(), but inside a rounded square, so the corners stay
    // transparent and the icon keeps its alpha.
    QLinearGradient fill(0, 0, 0, w);
    fill.setColorAt(0, kBlue);
    fill.setColorAt(1, kDeepBlue);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(0, 0, w, w), w * 0.22, w * 0.22);
    card(p, QPointF(w * 0.5, w * 0.5), w * 0.62, -12);
}

} // namespace

int main(int argc, char* argv[]) {
    // The application object is created before any painting, since fonts and text drawing need it.
    QGuiApplication app(argc, argv);
    // Exactly one argument is expected, the output directory; otherwise the program prints its
    // usage and exits with 2.
    if (argc != 2) {
        QTextStream(stderr) << "usage: draw-images OUTPUT_DIR\n";
        return 2;
    }
    QDir dir(QString::fromLocal8Bit(argv[1]));
    // Creates the directory and any missing parents, and exits with 1 if that fails.
    if (!dir.mkpath(QStringLiteral("."))) {
        QTextStream(stderr) << "cannot create " << dir.path() << "\n";
        return 1;
    }

    // Each save() is folded in with &=, so one failure does not stop the rest but turns the exit
    // code to 1.
    bool ok = true;
    // Two page heights, each marked by a suffix on the file name; for example, page 2 on the
    // 480-high page is WelcomePageView2_960.
    const QList<std::pair<QString, QSize>> screens{{QStringLiteral("_1136"), QSize(320, 568)},
                                                   {QStringLiteral("_960"), QSize(320, 480)}};
    for (const auto& [suffix, size] : screens) {
        for (int page = 1; page <= 3; ++page)
            ok &= save(dir, QStringLiteral("WelcomePageView%1%2").arg(page).arg(suffix), size,
                       [page](QPainter& p, const QSize& s) { guidePage(p, s, page); });
        // The splash is named "640" followed by the same suffix.
        ok &= save(dir, QStringLiteral("640") + suffix, size, splash);
    }

    // Each tab icon is saved twice, grey for idle and blue with _down for selected; the lambdas
    // ignore the size because the tab painters draw in fixed 30 x 30 coordinates.
    const QList<std::function<void(QPainter&, const QColor&)>> tabs{tabHome, tabCatalog, tabRecommend, tabMe};
    for (int i = 0; i < tabs.size(); ++i) {
        const auto draw = tabs[i];
        // The names count from 1, so index 0 becomes Tabbar_1.
        ok &= save(dir, QStringLiteral("Tabbar_%1").arg(i + 1), QSize(30, 30),
                   [draw](QPainter& p, const QSize&) { draw(p, kGrey); });
        ok &= save(dir, QStringLiteral("Tabbar_%1_down").arg(i + 1), QSize(30, 30),
                   [draw](QPainter& p, const QSize&) { draw(p, kBlue); });
    }

    ok &= save(dir, QStringLiteral("NoDataViewImage_1"), QSize(70, 70),
               [](QPainter& p, const QSize& s) { noData(p, s, false); });
    ok &= save(dir, QStringLiteral("NoDataViewImage_2"), QSize(70, 70),
               [](QPainter& p, const QSize& s) { noData(p, s, true); });

    // The resting point is a grey ring without a dot, the selected point is in path blue, and the
    // refused point is red.
    ok &= save(dir, QStringLiteral("pointImage"), QSize(65, 65),
               [](QPainter& p, const QSize& s) { gesturePoint(p, s, kGrey, QColor()); });
    ok &= save(dir, QStringLiteral("selectedImage"), QSize(65, 65),
               [](QPainter& p, const QSize& s) { gesturePoint(p, s, kPathBlue, kPathBlue); });
    ok &= save(dir, QStringLiteral("cuowImage"), QSize(65, 65),
               [](QPainter& p, const QSize& s) { gesturePoint(p, s, kRed, kRed); });
    ok &= save(dir, QStringLiteral("ShowBtn_normal"), QSize(30, 30),
               [](QPainter& p, const QSize& s) { eye(p, s, false); });
    ok &= save(dir, QStringLiteral("ShowBtn_selected"), QSize(30, 30),
               [](QPainter& p, const QSize& s) { eye(p, s, true); });
    ok &= save(dir, QStringLiteral("RechargeResultsImage_1"), QSize(50, 50),
               [](QPainter& p, const QSize& s) { outcome(p, s, Outcome::Success); });
    ok &= save(dir, QStringLiteral("RechargeResultsImage_2"), QSize(50, 50),
               [](QPainter& p, const QSize& s) { outcome(p, s, Outcome::Failure); });
    ok &= save(dir, QStringLiteral("RechargeResultsImage_3"), QSize(50, 50),
               [](QPainter& p, const QSize& s) { outcome(p, s, Outcome::Recharging); });
    ok &= save(dir, QStringLiteral("RechargeResultsImage_4"), QSize(50, 50),
               [](QPainter& p, const QSize& s) { outcome(p, s, Outcome::Waiting); });
    // Kinds 1 to 4 give OrderDetailsSectionIcon_1 to _4; kind 4 comes from sectionIcon()'s default
    // branch.
    for (int kind = 1; kind <= 4; ++kind)
        ok &= save(dir, QStringLiteral("OrderDetailsSectionIcon_%1").arg(kind), QSize(32, 32),
                   [kind](QPainter& p, const QSize& s) { sectionIcon(p, s, kind); });
    ok &= save(dir, QStringLiteral("37x-Checkmark"), QSize(37, 37), checkmark);
    ok &= save(dir, QStringLiteral("jiantou_1"), QSize(24, 24), rangeArrow);
    // The current-range mark and the resting ring come from the same painter, told apart by the
    // bool.
    ok &= save(dir, QStringLiteral("jiantou_2"), QSize(18, 18),
               [](QPainter& p, const QSize& s) { rangeMark(p, s, true); });
    ok &= save(dir, QStringLiteral("jiantou_3"), QSize(18, 18),
               [](QPainter& p, const QSize& s) { rangeMark(p, s, false); });
    // The loop keeps kind within 1 to 4, the range that orderStatusIcon()'s colour table allows.
    for (int kind = 1; kind <= 4; ++kind)
        ok &= save(dir, QStringLiteral("MoneyDetailCellStatus_%1").arg(kind), QSize(32, 32),
                   [kind](QPainter& p, const QSize& s) { orderStatusIcon(p, s, kind); });
    ok &= save(dir, QStringLiteral("bannerLoading"), QSize(320, 120), bannerLoading);
    ok &= save(dir, QStringLiteral("PhoneRechargeIcon"), QSize(40, 40), phoneRechargeIcon);
    ok &= save(dir, QStringLiteral("CommodityViewStar_1"), QSize(22, 22),
               [](QPainter& p, const QSize& s) { favouriteStar(p, s, false); });
    ok &= save(dir, QStringLiteral("CommodityViewStar_2"), QSize(22, 22),
               [](QPainter& p, const QSize& s) { favouriteStar(p, s, true); });
    ok &= save(dir, QStringLiteral("CommodityViewCellArrow"), QSize(12, 12), rowArrow);
    ok &= save(dir, QStringLiteral("CommodityViewCellOpen"), QSize(16, 8), openNotch);
    ok &= save(dir, QStringLiteral("SearchIcon"), QSize(22, 22), searchIcon);
    // The file numbers are not consecutive; each names the picture for its MenuIcon, so 9 gives
    // ForMeTableIcon_9 with the Categories sign.
    const QList<std::pair<int, MenuIcon>> menuIcons{
        {2, MenuIcon::Funds},    {3, MenuIcon::Security},   {4, MenuIcon::Orders},   {5, MenuIcon::Movements},
        {7, MenuIcon::Messages}, {9, MenuIcon::Categories}, {10, MenuIcon::Products}};
    for (const auto& [number, kind] : menuIcons)
        ok &= save(dir, QStringLiteral("ForMeTableIcon_%1").arg(number), QSize(44, 44),
                   [kind](QPainter& p, const QSize& s) { menuIcon(p, s, kind); });
    ok &= save(dir, QStringLiteral("ForMeViewSetting"), QSize(40, 40), settingGear);
    ok &= save(dir, QStringLiteral("ForMeArrow"), QSize(16, 24), menuRowArrow);
    ok &= save(dir, QStringLiteral("AppIcon"), QSize(120, 120), appIcon);
    // Returns 0 when every image was written, else 1.
    return ok ? 0 : 1;
}
