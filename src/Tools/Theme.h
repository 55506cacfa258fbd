#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QRect>
#include <QString>

class QAbstractItemView;
class QFrame;
class QLabel;
class QLineEdit;
class QObject;
class QTextEdit;
class QPushButton;
class QWidget;
class Switch;

// The client's one look: its colours and fonts, and the controls every screen builds from, so that no screen
// carries a style of its own.
//
//   QFrame* row = Theme::formRow(this, QStringLiteral("View_1"), QRect(10, 15, 300, 44), QStringLiteral("当前密码"),
//   70); TextF_1 = Theme::formField(row, QStringLiteral("TextF_1"), QRect(80, 7, 210, 30), QStringLiteral("请输入"),
//                              Theme::Echo::Password);
//   submitButton = Theme::primaryButton(this, QStringLiteral("submitButton"), QStringLiteral("确认修改"));
//   QLabel* note = Theme::label(this, QStringLiteral("Lab_1"), text, Theme::kNoteSize, Theme::noteGrey());
//
// Every label made here shows plain text: a station's text can never turn into markup; setStationText also bounds
// what is drawn of it. A line wider than its label ends in "…" (ElidedLabel).
namespace Theme {

// The brand blue of the navigation bar, the primary buttons, chosen tabs and links. (Alerts keep the toolkit's own
// button blue, as system alerts do; the picker's toolbar and the registration's type buttons have blues of their
// own.)
QColor brandBlue();
// A primary button that cannot be pressed (its request is under way).
QColor brandBlueDisabled();
QColor screenBackground(); // the grey behind the forms and lists
QColor borderGrey();       // the thin line around form rows
QColor textColor();        // entries and row titles
QColor captionColor();     // the captions in front of the entries
QColor noteGrey();         // explanations and dates
QColor onGreen();          // "已启用", a confirmed pattern
QColor errorRed();         // "未启用", wrong patterns and warnings
QColor codeOrange();       // the get-code button
QColor unselectedGrey();   // the background of a tab that is not chosen
QColor countdownGrey();    // the get-code button's title while it counts down
QColor patternLine();      // the path of a gesture pattern being drawn
QColor patternLineError(); // the path of a wrong pattern
QColor priceRed();         // a product's sale price
QColor detailBackground(); // an open product's detail row, and the notch that joins it to its row

// Fills the widget's background with that colour (Qt::white for the white screens and bands).
void setBackground(QWidget* widget, const QColor& color);

// Pixel sizes of the fonts in use.
constexpr int kNoteSize = 12;
constexpr int kSmallSize = 13;
constexpr int kBodySize = 14;
constexpr int kRowTitleSize = 15;
constexpr int kButtonSize = 16;
constexpr int kTitleSize = 18;
constexpr int kHeadingSize = 22;
QFont font(int pixelSize, bool bold = false);

// A label with plain text in the given size and colour (an invalid colour keeps the palette's).
QLabel* label(QWidget* parent, const QString& name, const QString& text = QString(), int pixelSize = kBodySize,
              const QColor& color = QColor());
// Puts a station's text on a label as plain text, drawn up to a bounded length (StationText): a huge text cannot
// freeze the screen that shows it.
void setStationText(QLabel* label, const QString& text);
void setTextColor(QWidget* widget, const QColor& color);

// The full-width blue button of a form ("登录", "确认修改").
QPushButton* primaryButton(QWidget* parent, const QString& name, const QString& title);
// A small outlined button inside a row ("切换", "添加").
QPushButton* smallButton(QWidget* parent, const QString& name, const QString& title);
// Blue text without a frame ("注册新用户").
QPushButton* linkButton(QWidget* parent, const QString& name, const QString& title, int pixelSize = kSmallSize);
// White text for the navigation bar ("取消"); a picture set on it stays beside the title.
QPushButton* barButton(const QString& name, const QString& title, int pixelSize = kBodySize);
// An image without a frame (its icon is set by the caller); imageButtonStyle() for a button class of its own.
QPushButton* imageButton(QWidget* parent, const QString& name);
QString imageButtonStyle();
// The checkable eye of a password row: crossed while the text is hidden, open once checked.
QPushButton* showPasswordButton(QWidget* parent, const QString& name);
QIcon showPasswordIcon();
// A button that takes a colour of its own (the get-code button): filled, rounded, grey when disabled. Its title
// colour stays the palette's ButtonText, so the screen can change it.
QPushButton* filledButton(QWidget* parent, const QString& name, const QString& title, const QColor& fill,
                          int pixelSize = kSmallSize, int cornerRadius = 3);
// One of two or more tabs side by side: chosen is blue (the brand's unless chosenFill is valid) with a white title,
// the others grey with a black one.
QPushButton* tabButton(QWidget* parent, const QString& name, const QString& title, const QColor& chosenFill = QColor());
void setTabChosen(QPushButton* tab, bool chosen);
// The rows of a picker wheel: grey texts, the chosen one dark between two hairlines, as a phone draws it.
void stylePickerWheel(QAbstractItemView* wheel);
// A rounded search field with a magnifier, on a grey bar of its own height (or of barColor: Qt::transparent for a
// field in the navigation bar).
QLineEdit* searchField(QWidget* parent, const QString& name, const QString& placeholder,
                       const QColor& barColor = QColor());

// A white multi-line entry of plain text with rounded corners (the feedback text).
QTextEdit* textView(QWidget* parent, const QString& name, int cornerRadius);

// A white form row with a thin grey line around it; with a caption at its left, captionWidth wide.
QFrame* formRow(QWidget* parent, const QString& name, const QRect& geometry);
QFrame* formRow(QWidget* parent, const QString& name, const QRect& geometry, const QString& caption, int captionWidth);
constexpr int kRowInset = 10;
// The caption in front of a row's entry.
QLabel* formCaption(QWidget* row, const QString& text, const QRect& geometry);
// A form row that switches something on or off (the gesture lock, the trade password): its caption ("captionLabel")
// at the left and its switch ("switch_1") at the right, both kSwitchRowInset from the row's edges, the switch
// centred in the row's height.
struct SwitchRow {
    QFrame* row = nullptr;
    QLabel* caption = nullptr;
    Switch* toggle = nullptr;
};
SwitchRow switchRow(QWidget* parent, const QString& name, const QRect& geometry, const QString& caption);
constexpr int kSwitchRowInset = 15;
enum class Echo { Normal, Password };
// The frameless entry of a row.
QLineEdit* formField(QWidget* row, const QString& name, const QRect& geometry, const QString& placeholder,
                     Echo echo = Echo::Normal);

// The "tag" number that tells a screen's controls apart; 0 when there is none (or no object).
int tagOf(const QObject* object);
void setTag(QObject* object, int tag);

} // namespace Theme
