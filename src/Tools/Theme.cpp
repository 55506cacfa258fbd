/*
 * Builds the client's shared look: fixed colour accessors, fonts, and factory functions that
 * create, name and style labels, buttons, fields, form rows and picker wheels, each handed back
 * for the caller to place. Most styling goes through style sheets filled in with arg() from the
 * colour accessors and the size constants. Palettes carry the rest: text colour, background fill
 * and the form-row line. Tabs depend on a dynamic "chosen" property matched by their style sheet,
 * so switching one must go through setTabChosen. The "tag" property written by setTag is what
 * tagOf reads back.
 */
#include "Tools/Theme.h"

#include "Tools/Images.h"
#include "Ui/ElidedLabel.h"
#include "Ui/KineticScroll.h"
#include "Ui/StationText.h"
#include "Ui/Switch.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmapCache>
#include <QTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVariant>

namespace Theme {

namespace {

// Gives #rrggbb with no alpha, so any transparency in the colour is lost in a style sheet;
// brandBlue becomes "#007fd3".
QString hex(const QColor& color) {
    return color.name(QColor::HexRgb);
}

// The pressed fill is brandBlue darker(125), its value divided by 1.25 (0xd3, 211, drops to about
// 168); %2 is kButtonSize, 16 px.
QString primaryStyle() {
    return QStringLiteral("QPushButton { background-color: %1; color: white; border: none; border-radius: 4px; "
                          "font-size: %2px; }"
                          "QPushButton:pressed { background-color: %3; }"
                          "QPushButton:disabled { background-color: %4; }")
        .arg(hex(brandBlue()), QString::number(kButtonSize), hex(brandBlue().darker(125)), hex(brandBlueDisabled()));
}

// %1 is used for both the text and the 1px border, so both follow brandBlue; only the fill
// changes, to a pale blue, while pressed.
QString smallStyle() {
    return QStringLiteral("QPushButton { background-color: white; color: %1; border: 1px solid %1; "
                          "border-radius: 4px; font-size: %2px; padding: 0px; }"
                          "QPushButton:pressed { background-color: %3; }")
        .arg(hex(brandBlue()), QString::number(kSmallSize), hex(QColor(0xe5, 0xf2, 0xfb)));
}

// Transparent and borderless, so pressing only darkens the text colour, by the same darker(125) as
// the primary button.
QString linkStyle(int pixelSize) {
    return QStringLiteral("QPushButton { background: transparent; border: none; color: %1; font-size: %2px; }"
                          "QPushButton:pressed { color: %3; }")
        .arg(hex(brandBlue()), QString::number(pixelSize), hex(brandBlue().darker(125)));
}

// The second rule matches the dynamic property that setTabChosen sets; a bool true property
// compares as the string "true" in the selector.
QString tabStyle(const QColor& chosenFill) {
    return QStringLiteral("QPushButton { background-color: %1; color: black; border: none; font-size: %2px; }"
                          "QPushButton[chosen=\"true\"] { background-color: %3; color: white; }")
        .arg(hex(unselectedGrey()), QString::number(kBodySize), hex(chosenFill));
}

// A grey magnifier for the search field, drawn rather than shipped as an image. Drawn once and kept: an icon keeps
// the copies it scales for drawing in the pixmap cache under its picture's key, so a new picture for every search
// field would leave a new copy behind with every screen that shows one.
QIcon magnifierIcon() {
    // QPixmapCache may evict the entry at any time; the next call then simply draws the picture
    // again under the same key.
    static const QString kKey = QStringLiteral("cardclient-magnifier");
    QPixmap pixmap;
    if (QPixmapCache::find(kKey, &pixmap))
        return QIcon(pixmap);
    // 32×32 device pixels at ratio 2.0 make a 16×16 logical icon, so the painter's coordinates
    // below are logical units.
    pixmap = QPixmap(32, 32);
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0x8e, 0x8e, 0x93), 1.6, Qt::SolidLine, Qt::RoundCap));
        // The lens spans 2.5 to 10.5; the handle starts at 9.5, near its lower right edge, and
        // runs to 13.5 inside the 16-unit square.
        painter.drawEllipse(QRectF(2.5, 2.5, 8.0, 8.0));
        painter.drawLine(QPointF(9.5, 9.5), QPointF(13.5, 13.5));
    }
    QPixmapCache::insert(kKey, pixmap);
    return QIcon(pixmap);
}

// A search field that paints the bar it sits on, around the rounded box its style sheet draws.
class SearchField : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    // The bar drawn behind the field's box; searchField replaces it only with a valid colour.
    QColor barColor = kSearchBarColor;

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            QPainter painter(this);
            painter.fillRect(rect(), barColor);
        }
        QLineEdit::paintEvent(event);
    }

public:
    static inline const QColor kSearchBarColor = QColor(0xc9, 0xc9, 0xce);
};

} // namespace

QColor brandBlue() {
    return QColor(0x00, 0x7f, 0xd3);
}

QColor brandBlueDisabled() {
    return QColor(0x9c, 0xc9, 0xe8);
}

QColor screenBackground() {
    return QColor(242, 242, 242);
}

QColor borderGrey() {
    return QColor(215, 215, 215);
}

QColor textColor() {
    return QColor(Qt::black);
}

QColor captionColor() {
    return QColor(80, 80, 80);
}

QColor noteGrey() {
    return QColor(0x88, 0x88, 0x88);
}

QColor onGreen() {
    return QColor(0x00, 0xc6, 0x05);
}

QColor errorRed() {
    return QColor(0xea, 0x00, 0x00);
}

QColor codeOrange() {
    return QColor(0xf0, 0x83, 0x00);
}

QColor unselectedGrey() {
    return QColor(224, 224, 224);
}

QColor countdownGrey() {
    return QColor(0xaa, 0xaa, 0xaa);
}

QColor patternLine() {
    return QColor(12, 102, 200);
}

QColor patternLineError() {
    return QColor(222, 67, 73);
}

QColor priceRed() {
    return QColor(0xe4, 0x39, 0x3c);
}

QColor detailBackground() {
    return QColor(0xf2, 0xf6, 0xfa);
}

// The Window colour is painted only while autoFillBackground is on, so both are set; a null widget
// is ignored.
void setBackground(QWidget* widget, const QColor& color) {
    if (!widget)
        return;
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

// Starts from the application's default font and changes only pixel size and weight.
QFont font(int pixelSize, bool bold) {
    QFont font;
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// Returns an ElidedLabel typed as QLabel. An empty name leaves the object name unset, and an
// invalid colour leaves the palette untouched. Plain text format is set before the text, so
// nothing is read as markup.
QLabel* label(QWidget* parent, const QString& name, const QString& text, int pixelSize, const QColor& color) {
    auto* label = new ElidedLabel(parent);
    if (!name.isEmpty())
        label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font(pixelSize));
    if (color.isValid())
        setTextColor(label, color);
    label->setText(text);
    return label;
}

// Picks the bounding by the label's current wordWrap: wrapped labels get StationText::bounded,
// single-line ones boundedLines. Wrapping must therefore be set before this call.
void setStationText(QLabel* label, const QString& text) {
    if (!label)
        return;
    label->setTextFormat(Qt::PlainText);
    label->setText(label->wordWrap() ? StationText::bounded(text) : StationText::boundedLines(text));
}

// All three text roles get the colour, so it reaches labels (WindowText), entries (Text) and
// buttons (ButtonText) alike.
void setTextColor(QWidget* widget, const QColor& color) {
    if (!widget)
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

// Only the look is set here; the button's size and position are left to the caller.
QPushButton* primaryButton(QWidget* parent, const QString& name, const QString& title) {
    auto* button = new QPushButton(title, parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(primaryStyle());
    return button;
}

QPushButton* smallButton(QWidget* parent, const QString& name, const QString& title) {
    auto* button = new QPushButton(title, parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(smallStyle());
    return button;
}

QPushButton* linkButton(QWidget* parent, const QString& name, const QString& title, int pixelSize) {
    auto* button = new QPushButton(title, parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setFlat(true);
    button->setStyleSheet(linkStyle(pixelSize));
    return button;
}

// Created without a parent, so the caller has to set one or own it; PickOptionsView reparents its
// confirm button onto the toolbar.
QPushButton* barButton(const QString& name, const QString& title, int pixelSize) {
    auto* button = new QPushButton(title);
    button->setObjectName(name);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: transparent; border: none; "
                                         "font-size: %1px; }")
                              .arg(pixelSize));
    return button;
}

// Uses imageButtonStyle, so a change to that string reaches these buttons and any button class
// that uses it.
QPushButton* imageButton(QWidget* parent, const QString& name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setStyleSheet(imageButtonStyle());
    return button;
}

QString imageButtonStyle() {
    return QStringLiteral("QPushButton { border: none; padding: 0px; background: transparent; }");
}

// Checkable, so the icon's On pixmap (ShowBtn_selected) shows while checked and the Off one
// otherwise; the icon is drawn at 22×22.
QPushButton* showPasswordButton(QWidget* parent, const QString& name) {
    QPushButton* button = imageButton(parent, name);
    button->setCheckable(true);
    button->setIcon(showPasswordIcon());
    button->setIconSize(QSize(22, 22));
    return button;
}

QIcon showPasswordIcon() {
    QIcon icon;
    icon.addPixmap(Images::named(QStringLiteral("ShowBtn_normal")), QIcon::Normal, QIcon::Off);
    icon.addPixmap(Images::named(QStringLiteral("ShowBtn_selected")), QIcon::Normal, QIcon::On);
    return icon;
}

QPushButton* filledButton(QWidget* parent, const QString& name, const QString& title, const QColor& fill, int pixelSize,
                          int cornerRadius) {
    auto* button = new QPushButton(title, parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    // The args bind in order, %1 fill, %2 pixelSize, %3 cornerRadius, even though %3 comes first
    // in the string; no text colour is set, which leaves the palette's ButtonText in charge.
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: none; border-radius: %3px; "
                                         "font-size: %2px; }"
                                         "QPushButton:disabled { background-color: #d8d8d8; }")
                              .arg(hex(fill), QString::number(pixelSize), QString::number(cornerRadius)));
    return button;
}

QTextEdit* textView(QWidget* parent, const QString& name, int cornerRadius) {
    // A text edit, not a plain one: that one scrolls line by line, so a drag would move a line per pixel.
    auto* view = new QTextEdit(parent);
    view->setObjectName(name);
    // Rich text is refused, so pasted formatting arrives as plain text.
    view->setAcceptRichText(false);
    // A text longer than the view is dragged like the lists, with their indicator.
    KineticScroll::install(view);
    view->setFont(font(kBodySize));
    view->setStyleSheet(QStringLiteral("QTextEdit { background-color: white; color: %1; border: 1px solid %2; "
                                       "border-radius: %3px; }")
                            .arg(hex(textColor()), hex(borderGrey()), QString::number(cornerRadius)));
    return view;
}

QPushButton* tabButton(QWidget* parent, const QString& name, const QString& title, const QColor& chosenFill) {
    auto* button = new QPushButton(title, parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    // An invalid chosenFill falls back to brandBlue; the fill is baked into the style once and
    // cannot change afterwards.
    button->setStyleSheet(tabStyle(chosenFill.isValid() ? chosenFill : brandBlue()));
    // Sets chosen to false explicitly and repolishes, so the unchosen grey rule applies from the
    // start.
    setTabChosen(button, false);
    return button;
}

void setTabChosen(QPushButton* tab, bool chosen) {
    if (!tab)
        return;
    tab->setProperty("chosen", chosen);
    // A style sheet reads dynamic properties only when the widget is polished again.
    tab->style()->unpolish(tab);
    tab->style()->polish(tab);
    // Repaints at once with the new fill and title colour.
    tab->update();
}

void stylePickerWheel(QAbstractItemView* wheel) {
    if (!wheel)
        return;
    // Rows are grey at kButtonSize; the selected one is black on a pale fill between two
    // hairlines, and outline 0 hides the focus rectangle.
    wheel->setStyleSheet(QStringLiteral("QListView { background-color: white; border: none; outline: 0px; "
                                        "color: %1; font-size: %2px; }"
                                        "QListView::item { color: %1; background-color: white; border: none; }"
                                        "QListView::item:selected { color: black; background-color: %3; "
                                        "border-top: 1px solid %4; border-bottom: 1px solid %4; }")
                             .arg(hex(QColor(0x8e, 0x8e, 0x93)), QString::number(kButtonSize),
                                  hex(QColor(0xf4, 0xf4, 0xf6)), hex(QColor(0xc8, 0xc7, 0xcc))));
}

QLineEdit* searchField(QWidget* parent, const QString& name, const QString& placeholder, const QColor& barColor) {
    auto* field = new SearchField(parent);
    if (barColor.isValid())
        field->barColor = barColor;
    field->setObjectName(name);
    field->setPlaceholderText(placeholder);
    field->setClearButtonEnabled(true);
    // At a fixed 44 px the 8px margin leaves a 28px-high white box, with the clear button and the
    // leading magnifier inside it.
    field->setFixedHeight(44);
    field->addAction(magnifierIcon(), QLineEdit::LeadingPosition);
    // The field is a rounded white box; the margin around it is the grey bar it sits on.
    field->setStyleSheet(QStringLiteral("QLineEdit { background-color: white; border: none; border-radius: 6px; "
                                        "margin: 8px; padding: 0px 4px; font-size: %1px; }")
                             .arg(kBodySize));
    return field;
}

QFrame* formRow(QWidget* parent, const QString& name, const QRect& geometry) {
    auto* row = new QFrame(parent);
    row->setObjectName(name);
    row->setGeometry(geometry);
    row->setAutoFillBackground(true);
    // The line is drawn with the frame's shade colours, which the captions and fields inside do not use, so their
    // text keeps its own colour.
    row->setFrameShape(QFrame::Panel);
    row->setFrameShadow(QFrame::Sunken);
    // A Panel frame, Sunken, 1 wide, draws one pixel on each edge; setting Light and Dark to the
    // same borderGrey makes that line even rather than shaded.
    row->setLineWidth(1);
    QPalette palette = row->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Light, borderGrey());
    palette.setColor(QPalette::Dark, borderGrey());
    row->setPalette(palette);
    return row;
}

QFrame* formRow(QWidget* parent, const QString& name, const QRect& geometry, const QString& caption, int captionWidth) {
    QFrame* row = formRow(parent, name, geometry);
    // The caption starts kRowInset (10) in and spans the full row height: a 300×44 row with
    // captionWidth 70 gets a caption at (10, 0, 70, 44).
    formCaption(row, caption, QRect(kRowInset, 0, captionWidth, geometry.height()));
    return row;
}

QLabel* formCaption(QWidget* row, const QString& text, const QRect& geometry) {
    QLabel* caption = label(row, QString(), text, kBodySize, captionColor());
    caption->setGeometry(geometry);
    return caption;
}

SwitchRow switchRow(QWidget* parent, const QString& name, const QRect& geometry, const QString& caption) {
    SwitchRow made;
    made.row = formRow(parent, name, geometry);
    made.toggle = new Switch(made.row);
    made.toggle->setObjectName(QStringLiteral("switch_1"));
    // The switch takes its sizeHint first, because its width decides both its own x and the
    // caption's width.
    made.toggle->resize(made.toggle->sizeHint());
    // For a 300×44 row and a 51×31 switch: x is 300−15−51 = 234 and y is (44−31)/2 = 6. The
    // caption then starts at 15 and is 234−30 = 204 wide, ending 15 before the switch.
    made.toggle->move(geometry.width() - kSwitchRowInset - made.toggle->width(),
                      (geometry.height() - made.toggle->height()) / 2);
    made.caption = formCaption(made.row, caption,
                               QRect(kSwitchRowInset, 0, made.toggle->x() - 2 * kSwitchRowInset, geometry.height()));
    made.caption->setObjectName(QStringLiteral("captionLabel"));
    return made;
}

QLineEdit* formField(QWidget* row, const QString& name, const QRect& geometry, const QString& placeholder, Echo echo) {
    auto* field = new QLineEdit(row);
    field->setObjectName(name);
    field->setGeometry(geometry);
    // Frameless, so the row's line is the only border; Echo::Normal keeps the default echo mode.
    field->setFrame(false);
    field->setFont(font(kBodySize));
    field->setPlaceholderText(placeholder);
    if (echo == Echo::Password)
        field->setEchoMode(QLineEdit::Password);
    return field;
}

int tagOf(const QObject* object) {
    // A missing or non-numeric property converts to 0, the same as a null object, so 0 cannot be
    // told apart from having no tag.
    return object ? object->property("tag").toInt() : 0;
}

void setTag(QObject* object, int tag) {
    // A null object is ignored; the tag is stored as a dynamic property that tagOf reads back.
    if (object)
        object->setProperty("tag", tag);
}

} // namespace Theme
