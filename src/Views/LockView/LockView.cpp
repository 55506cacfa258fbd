/*
 * Turns a drag across a 3 x 3 grid of point buttons into a digit string and reports it to the
 * owner. The point buttons sit on a transparent label that covers the widget and also shows the
 * stroked path. Press, move and release share the selection list, the path end points and the
 * drawing flag: a press clears them, a move adds points and redraws, and a release reports the
 * pattern and resets the points. Each move also renders the same path in the error colour into
 * ErrorImage, which ShowErrorWithLockNum later shows for kErrorDisplayMs while touches are off.
 */
#include "Views/LockView/LockView.h"

#include "Platform/Clock.h"
#include "Platform/Services.h"
#include "Tools/Images.h"
#include "Tools/Theme.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>

#include <utility>

namespace {

const QString kPointImage = QStringLiteral("pointImage");
const QString kSelectedImage = QStringLiteral("selectedImage");
const QString kErrorImage = QStringLiteral("cuowImage.png");
// The image name is stored on each button as a dynamic property, so pointImageName can report what
// a point currently shows.
const char* const kImageNameProperty = "lockImageName";

// A point's top-left corner is at (100 * column, 100 * row), so tag 6 (row 1, column 2) sits at
// (200, 100).
constexpr int kPointSpacing = 100;
constexpr qreal kLineWidth = 5.0;

} // namespace

// The widget is a fixed kSide square. The label takes the whole area at the origin, so label and
// widget coordinates coincide, and buttonAt relies on that.
LockView::LockView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("lockView"));
    setGeometry(0, 0, kSide, kSide);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);

    imageView = Theme::label(this, QStringLiteral("imageView"));
    imageView->setGeometry(rect());
    imageView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    imageView->setAutoFillBackground(false);
    // Without this the full-size label would take the presses meant for the grid's own handlers.
    imageView->setAttribute(Qt::WA_TransparentForMouseEvents);

    createLockPoints();
}

LockView::~LockView() = default;

QColor LockView::normalLineColor() {
    return Theme::patternLine();
}

QColor LockView::errorLineColor() {
    return Theme::patternLineError();
}

void LockView::createLockPoints() {
    const QPixmap image = Images::named(kPointImage);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Example: row 2, column 0 gives tag 7. Buttons are appended in tag order, so
            // buttonArray index + 1 is the tag.
            const int tag = 3 * row + column + 1;
            QPushButton* button = Theme::imageButton(imageView, QStringLiteral("point%1").arg(tag));
            button->setFocusPolicy(Qt::NoFocus);
            button->setGeometry(kPointSpacing * column, kPointSpacing * row, image.width(), image.height());
            button->setIconSize(image.size());
            // The grid tracks every touch itself.
            button->setAttribute(Qt::WA_TransparentForMouseEvents);
            setPointImage(button, kPointImage);
            buttonArray.append(button);
        }
    }
}

// Icon and property are set together, so the property always names the image shown.
void LockView::setPointImage(QPushButton* button, const QString& name) {
    button->setIcon(QIcon(Images::named(name)));
    button->setProperty(kImageNameProperty, name);
}

QString LockView::pointImageName(int tag) const {
    // Tags outside 1..buttonArray.size() (1 to 9 here) give an empty name instead of an
    // out-of-range access.
    if (tag < 1 || tag > buttonArray.size())
        return {};
    return buttonArray.at(tag - 1)->property(kImageNameProperty).toString();
}

// Bounds are half-open. The first button in tag order that holds the point wins, and a position
// between points gives nullptr.
QPushButton* LockView::buttonAt(const QPointF& position) const {
    for (QPushButton* button : buttonArray) {
        const QPointF local = position - QPointF(button->geometry().topLeft());
        if (local.x() >= 0 && local.y() >= 0 && local.x() < button->width() && local.y() < button->height())
            return button;
    }
    return nullptr;
}

// No duplicate check happens here: the press path starts from a cleared list, and the move path
// tests contains first.
void LockView::selectButton(QPushButton* button) {
    selectedButtons.append(button);
    setPointImage(button, kSelectedImage);
}

// ErrorImage is cleared as well, so an error shown after a press without movement draws no path.
void LockView::resetSelection() {
    for (QPushButton* button : std::as_const(selectedButtons))
        setPointImage(button, kPointImage);
    selectedButtons.clear();
    drawFlag = false;
    imageView->clear();
    ErrorImage = QImage();
}

// A press that misses every point leaves drawFlag false. Moves then draw nothing, and the release
// still reports an empty pattern.
void LockView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_userInteractionEnabled)
        return;
    // A press always starts a fresh pattern, even if the end of an earlier touch never arrived.
    resetSelection();
    m_touchActive = true;
    if (QPushButton* button = buttonAt(event->position())) {
        lineStartPoint = QRectF(button->geometry()).center();
        drawFlag = true;
        selectButton(button);
    }
}

// Both images are rebuilt on every move, so ErrorImage always holds the latest path in red.
void LockView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_touchActive || !drawFlag)
        return;
    lineEndPoint = event->position();
    QPushButton* button = buttonAt(lineEndPoint);
    if (button && !selectedButtons.contains(button))
        selectButton(button);
    imageView->setPixmap(QPixmap::fromImage(drawUnlockLine()));
    ErrorImage = drawUnlockErrorLine();
}

// The release is gated by m_touchActive, not by the interaction flag, so a drag that began while
// touches were allowed still ends with a report.
void LockView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_touchActive)
        return;
    m_touchActive = false;
    imageView->clear();
    outputSelectedButtons();
}

QImage LockView::drawUnlockLine() const {
    return drawLine(normalLineColor());
}

QImage LockView::drawUnlockErrorLine() const {
    return drawLine(errorLineColor());
}

// The path starts at the first point's centre, so its first lineTo has zero length. The image
// matches the label's size and therefore covers the widget.
QImage LockView::drawLine(const QColor& color) const {
    QImage image(imageView->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Separate subpaths, so the stroke gets no joins (mitred corners at the dots); the last segment ends under the
    // finger.
    QPainterPath path(lineStartPoint);
    for (QPushButton* button : selectedButtons) {
        const QPointF centre = QRectF(button->geometry()).center();
        path.lineTo(centre);
        path.moveTo(centre);
    }
    path.lineTo(lineEndPoint);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(path, QPen(color, kLineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    return image;
}

// The pattern is the tags in selection order: a drag over the top-left, centre and bottom-right
// points gives "159". LockStr and num persist across drags.
void LockView::outputSelectedButtons() {
    // The drag is over before the owner hears of it.
    const QList<QPushButton*> selected = std::exchange(selectedButtons, {});
    drawFlag = false;
    QString pattern;
    for (QPushButton* button : selected) {
        setPointImage(button, kPointImage);
        pattern += QString::number(buttonArray.indexOf(button) + 1);
    }
    // Copies, so that an owner may replace a block from inside its own call.
    const LockNumBlock lockNum = LockNum;
    const LockActionBlock lockAction = LockAction;
    if (lockNum)
        lockNum(pattern, this);
    if (!lockAction)
        return;
    // Example: "123" has 3 points, so it gets kCodeTooShort and LockStr is left unset.
    if (pattern.size() < kMinimumPoints) {
        lockAction(pattern, kCodeTooShort, this);
    } else if (LockStr.isEmpty()) {
        LockStr = pattern;
        lockAction(pattern, kCodeFirstPatternTaken, this);
    } else if (pattern == LockStr) {
        lockAction(pattern, kCodePatternsMatch, this);
    } else if (num < 8) {
        ++num;
        lockAction(pattern, num, this);
    }
}

// Each digit character maps to its button, so "1a5" marks points 1 and 5. A repeated digit only
// repeats the same image call.
void LockView::ShowErrorWithLockNum(const QString& lockNum) {
    // Only the points 1 to 9 can be shown; anything else in the text is passed over.
    QList<QPushButton*> points;
    for (const QChar c : lockNum) {
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9'))
            points.append(buttonArray.at(c.digitValue() - 1));
    }
    if (points.isEmpty())
        return;
    for (QPushButton* button : std::as_const(points))
        setPointImage(button, kErrorImage);
    // Touches stay off until the timer restores the point images, re-enables touches and clears
    // the red path.
    m_userInteractionEnabled = false;
    imageView->setPixmap(QPixmap::fromImage(ErrorImage));
    Services::clock().singleShot(kErrorDisplayMs, this, [this, points] {
        for (QPushButton* button : points)
            setPointImage(button, kPointImage);
        m_userInteractionEnabled = true;
        imageView->clear();
    });
}
