/*
 * Paints a table row: a background that turns grey when the cell is selected and its selection
 * style is not None, an optional one-pixel separator along the bottom edge, and a chevron or
 * checkmark on the right unless an accessory widget takes its place. The standard labels and
 * picture are made on first use, and each new one runs the layout at once. layoutStandardViews
 * also runs on resize and on accessory changes. It reserves the accessory's room on the right and
 * the picture's on the left, then places the labels by style.
 */
#include "Ui/TableViewCell.h"

#include "Ui/ElidedLabel.h"

#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {
// Both the side insets and the gap between the picture and the labels.
constexpr int kMargin = 15;
constexpr int kAccessoryWidth = 20;
// The square around the accessory's centre that holds all it draws (its pen's round ends included).
constexpr int kAccessoryBox = 20;
const QColor kSelectedColor(217, 217, 217);

// The chevron or the checkmark, centred on (cx, cy).
void drawAccessory(QPainter& painter, TableViewCell::AccessoryType type, int cx, int cy) {
    // The chevron spans 6×12 pixels and the checkmark 14×11 around the centre. The 2-pixel pen
    // with round caps adds one pixel on each side, which still fits inside kAccessoryBox.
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
}

// The accessory drawn once on an opaque ground, kept per kind and ground: stroking its antialiased path costs more
// than the rest of a row's painting. Moved by whole pixels, the same path gives the same pixels, so a copy of the
// picture is what drawing it in place would give.
const QImage& accessoryPicture(TableViewCell::AccessoryType type, const QColor& ground) {
    // Images, not pixmaps: they may outlive the application object.
    static QHash<QPair<int, QRgb>, QImage> pictures;
    // The ground is part of the key, so a selected cell and an unselected one each get their own
    // picture.
    const QPair<int, QRgb> key(int(type), ground.rgba());
    auto it = pictures.find(key);
    if (it == pictures.end()) {
        // Filled with the ground before stroking, so the antialiased edges blend into it. This is
        // why the picture is only used on an opaque ground of that exact colour.
        QImage picture(kAccessoryBox, kAccessoryBox, QImage::Format_ARGB32_Premultiplied);
        picture.fill(ground);
        QPainter painter(&picture);
        drawAccessory(painter, type, kAccessoryBox / 2, kAccessoryBox / 2);
        painter.end();
        it = pictures.insert(key, picture);
    }
    return *it;
}
} // namespace

TableViewCell::TableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent) {}

TableViewCell::TableViewCell(Style style, const QString& reuseIdentifier, QWidget* parent)
    : QWidget(parent), m_reuseIdentifier(reuseIdentifier), m_style(style) {
    setObjectName(QStringLiteral("tableViewCell"));
}

TableViewCell::~TableViewCell() = default;

QLabel* TableViewCell::makeLabel(const char* name) {
    // Parented to the cell and shown at once, since the cell may already be visible. Plain text
    // keeps data from being read as rich text.
    auto* label = new ElidedLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->show();
    return label;
}

QLabel* TableViewCell::textLabel() {
    if (!m_textLabel) {
        m_textLabel = makeLabel("textLabel");
        QFont font = m_textLabel->font();
        font.setPixelSize(16);
        m_textLabel->setFont(font);
        layoutStandardViews();
    }
    return m_textLabel;
}

QLabel* TableViewCell::detailTextLabel() {
    if (!m_detailTextLabel) {
        m_detailTextLabel = makeLabel("detailTextLabel");
        QFont font = m_detailTextLabel->font();
        // Subtitle puts the detail under the title in a smaller size; the other styles use 15 px.
        font.setPixelSize(m_style == Style::Subtitle ? 12 : 15);
        m_detailTextLabel->setFont(font);
        QPalette palette = m_detailTextLabel->palette();
        palette.setColor(QPalette::WindowText, QColor(142, 142, 147));
        m_detailTextLabel->setPalette(palette);
        // In Value1 the detail label covers the same rect as the text label and sits
        // right-aligned, so the two share the row's width.
        if (m_style == Style::Value1)
            m_detailTextLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layoutStandardViews();
    }
    return m_detailTextLabel;
}

QLabel* TableViewCell::imageView() {
    if (!m_imageView) {
        m_imageView = makeLabel("imageView");
        m_imageView->setAlignment(Qt::AlignCenter);
        layoutStandardViews();
    }
    return m_imageView;
}

void TableViewCell::setAccessoryType(AccessoryType type) {
    m_accessoryType = type;
    layoutStandardViews();
    update();
}

void TableViewCell::setAccessoryView(QWidget* view) {
    // Returns early when the same view is passed again, so the delete below never destroys the
    // view being set.
    if (m_accessoryView == view)
        return;
    delete m_accessoryView;
    m_accessoryView = view;
    if (view) {
        view->setParent(this);
        view->show();
    }
    layoutStandardViews();
}

void TableViewCell::setBackgroundColor(const QColor& color) {
    m_backgroundColor = color;
    update();
}

void TableViewCell::setSelected(bool selected, bool animated) {
    // Returns before update() when nothing changes, so reselecting a row costs no repaint.
    Q_UNUSED(animated)
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void TableViewCell::setSeparator(bool visible, const QColor& color, int leftInset) {
    // The table may apply the same separator on every layout pass; returning early avoids a
    // repaint each time.
    if (m_separatorVisible == visible && m_separatorColor == color && m_separatorInset == leftInset)
        return;
    m_separatorVisible = visible;
    m_separatorColor = color;
    m_separatorInset = leftInset;
    update();
}

void TableViewCell::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event)
    QPainter painter(this);
    const bool highlighted = m_selected && selectionStyle != SelectionStyle::None;
    painter.fillRect(rect(), highlighted ? kSelectedColor : m_backgroundColor);
    if (m_separatorVisible) {
        // A fill of whole pixels: a line drawn with antialiasing would cost a third of a scroll step.
        painter.fillRect(QRect(m_separatorInset, height() - 1, width() - m_separatorInset, 1), m_separatorColor);
    }
    if (!m_accessoryView && m_accessoryType != AccessoryType::None) {
        // For example, a 375×44 cell gives cx = 375 − 15 − 10 = 350 and cy = 22, so the box is
        // (340, 12, 20, 20).
        const int cx = width() - kMargin - kAccessoryWidth / 2;
        const int cy = height() / 2;
        const QRect box(cx - kAccessoryBox / 2, cy - kAccessoryBox / 2, kAccessoryBox, kAccessoryBox);
        const QColor ground = highlighted ? kSelectedColor : m_backgroundColor;
        // The kept picture only where it covers nothing but the ground: an opaque one, on a device of whole pixels,
        // clear of the separator.
        const bool clearOfSeparator = !m_separatorVisible || box.bottom() < height() - 1;
        // The picture has one pixel per unit, and a box cut off by the cell's edge would be
        // clipped differently, so both cases fall back to drawing.
        if (ground.alpha() == 255 && devicePixelRatio() == 1 && rect().contains(box) && clearOfSeparator)
            painter.drawImage(box.topLeft(), accessoryPicture(m_accessoryType, ground));
        else
            drawAccessory(painter, m_accessoryType, cx, cy);
    }
}

void TableViewCell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutStandardViews();
}

void TableViewCell::layoutStandardViews() {
    int left = kMargin;
    int right = width() - kMargin;
    if (m_accessoryView) {
        // A view that has not been sized yet uses its sizeHint. After the view, 8 pixels of gap
        // separate it from the labels.
        const QSize size = m_accessoryView->size().isEmpty() ? m_accessoryView->sizeHint() : m_accessoryView->size();
        m_accessoryView->setGeometry(right - size.width(), (height() - size.height()) / 2, size.width(), size.height());
        right -= size.width() + 8;
    } else if (m_accessoryType != AccessoryType::None) {
        // With no accessory view, a drawn accessory keeps the same room: in a 375-wide cell, right
        // = 360 − 28 = 332.
        right -= kAccessoryWidth + 8;
    }
    if (m_imageView && !m_imageView->pixmap().isNull()) {
        // Each side is limited to the row height: a 60×60 picture in a 44-pixel row becomes 44×44.
        const QSize size = m_imageView->pixmap().deviceIndependentSize().toSize().boundedTo(QSize(height(), height()));
        m_imageView->setGeometry(left, (height() - size.height()) / 2, size.width(), size.height());
        left += size.width() + kMargin;
    } else if (m_imageView) {
        // An image view without a pixmap collapses to nothing and takes no room from the labels.
        m_imageView->setGeometry(left, 0, 0, 0);
    }
    // Clamped so that a very narrow cell gives the labels a width of zero instead of a negative
    // one.
    const int w = qMax(0, right - left);
    switch (m_style) {
    case Style::Default:
        if (m_textLabel)
            m_textLabel->setGeometry(left, 0, w, height());
        if (m_detailTextLabel)
            m_detailTextLabel->setGeometry(left, 0, 0, 0);
        break;
    case Style::Value1:
        if (m_textLabel)
            m_textLabel->setGeometry(left, 0, w, height());
        if (m_detailTextLabel)
            m_detailTextLabel->setGeometry(left, 0, w, height());
        break;
    case Style::Subtitle: {
        // The title ends at the middle and the detail starts there: in a 60-pixel row the text
        // spans 8–30 and the detail 30–48.
        const int half = height() / 2;
        if (m_textLabel)
            m_textLabel->setGeometry(left, half - 22, w, 22);
        if (m_detailTextLabel)
            m_detailTextLabel->setGeometry(left, half, w, 18);
        break;
    }
    }
}
