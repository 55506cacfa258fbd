/*
 * Checks the Theme factory functions by drawing their widgets. Each widget is grabbed to an image
 * and single pixels are compared with the theme's named colours, next to plain checks of parent,
 * object name, geometry, font and text settings. The pixel helper renders a whole widget for each
 * sample, so every check sees the final drawn look rather than a stylesheet or palette setting.
 * The file also checks that search fields share one cached magnifier image and that the integer
 * tags Theme attaches to objects default to 0.
 */
#include "Tools/Theme.h"

#include <QAction>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {
// Renders the widget off-screen with grab each time and returns the colour at a point in widget
// coordinates. The cost is one full render per sample.
QColor pixel(QWidget* widget, const QPoint& at) {
    return QColor(widget->grab().toImage().pixel(at));
}
} // namespace

// The look the screens are built from, checked the way it is drawn.
class TestTheme : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Markup and a %1 placeholder both stay literal, because Theme labels use plain text and are
    // not formatted.
    void labelsShowPlainText() {
        QWidget parent;
        QLabel* label = Theme::label(&parent, QStringLiteral("Lab_1"), QStringLiteral("<b>%1</b>"), Theme::kNoteSize,
                                     Theme::noteGrey());
        QCOMPARE(label->parent(), &parent);
        QCOMPARE(label->objectName(), QStringLiteral("Lab_1"));
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), QStringLiteral("<b>%1</b>"));
        QCOMPARE(label->font().pixelSize(), Theme::kNoteSize);
        QCOMPARE(label->palette().color(QPalette::WindowText), Theme::noteGrey());
        // The form caption factory also yields a plain-text label.
        QCOMPARE(Theme::formCaption(&parent, QStringLiteral("密码"), QRect(10, 0, 60, 44))->textFormat(),
                 Qt::PlainText);
    }

    void oneBrandBlue() {
        QCOMPARE(Theme::brandBlue(), QColor(0x00, 0x7f, 0xd3));
        QWidget parent;
        parent.resize(320, 100);
        // The primary button is resized to 300 by 44, and (20, 22) lies in its fill, left of the
        // centred title.
        QPushButton* primary = Theme::primaryButton(&parent, QStringLiteral("LoginBtn"), QStringLiteral("登录"));
        primary->resize(300, 44);
        // Beside the title: the fill.
        QCOMPARE(pixel(primary, QPoint(20, 22)), Theme::brandBlue());
        // Disabling the button switches its fill to the separate disabled shade, which the pixel
        // check sees.
        primary->setEnabled(false);
        QCOMPARE(pixel(primary, QPoint(20, 22)), Theme::brandBlueDisabled());

        QPushButton* tab = Theme::tabButton(&parent, QStringLiteral("Btn_1"), QStringLiteral("手机号注册"));
        tab->resize(145, 36);
        // A tab starts grey. setTabChosen switches it to blue and back again, so one tab can be
        // chosen and unchosen repeatedly.
        QCOMPARE(pixel(tab, QPoint(8, 18)), Theme::unselectedGrey());
        Theme::setTabChosen(tab, true);
        QCOMPARE(pixel(tab, QPoint(8, 18)), Theme::brandBlue());
        Theme::setTabChosen(tab, false);
        QCOMPARE(pixel(tab, QPoint(8, 18)), Theme::unselectedGrey());
    }

    void smallButtonIsOutlinedNotBevelled() {
        QWidget parent;
        QPushButton* button = Theme::smallButton(&parent, QStringLiteral("SiteListBtn"), QStringLiteral("切换"));
        button->resize(36, 30);
        // A white face inside a blue line, without the desktop's grey gradient.
        QCOMPARE(pixel(button, QPoint(3, 15)), QColor(Qt::white));
        QCOMPARE(pixel(button, QPoint(0, 15)), Theme::brandBlue());
        QCOMPARE(pixel(button, QPoint(18, 1)), QColor(Qt::white));
    }

    void formRowIsWhiteWithAGreyLine() {
        QWidget parent;
        QFrame* row = Theme::formRow(&parent, QStringLiteral("View_1"), QRect(10, 15, 300, 44));
        QCOMPARE(row->objectName(), QStringLiteral("View_1"));
        QCOMPARE(row->geometry(), QRect(10, 15, 300, 44));
        // A one-pixel grey frame: x 0 and y 43, the last row of a 44-high row, are grey, while the
        // middle is white.
        QCOMPARE(row->frameWidth(), 1);
        QCOMPARE(pixel(row, QPoint(0, 20)), Theme::borderGrey());
        QCOMPARE(pixel(row, QPoint(150, 43)), Theme::borderGrey());
        QCOMPARE(pixel(row, QPoint(150, 20)), QColor(Qt::white));

        QLineEdit* field = Theme::formField(row, QStringLiteral("TextF_1"), QRect(80, 7, 210, 30),
                                            QStringLiteral("请输入"), Theme::Echo::Password);
        QCOMPARE(field->echoMode(), QLineEdit::Password);
        QVERIFY(!field->hasFrame());
        QCOMPARE(field->placeholderText(), QStringLiteral("请输入"));
    }

    void searchFieldIsARoundedBoxOnABar() {
        QWidget parent;
        QLineEdit* field = Theme::searchField(&parent, QStringLiteral("searchBar"), QStringLiteral("请输入主站域名"));
        field->resize(320, 44);
        QCOMPARE(field->height(), 44);
        const QColor bar = pixel(field, QPoint(2, 2));
        // The bar's colour is not near-white (red below 230) and is the same in opposite corners,
        // so it is one flat fill around the box.
        QVERIFY2(bar.red() < 230 && bar == pixel(field, QPoint(317, 41)), qPrintable(bar.name()));
        QCOMPARE(pixel(field, QPoint(160, 22)), QColor(Qt::white));
        // Rounded: the box's very corner is still the bar.
        QCOMPARE(pixel(field, QPoint(8, 8)), bar);

        // In the navigation bar, the bar's own colour shows around the box.
        QWidget navigationBar;
        navigationBar.setAutoFillBackground(true);
        QPalette blue = navigationBar.palette();
        blue.setColor(QPalette::Window, Theme::brandBlue());
        navigationBar.setPalette(blue);
        QLineEdit* inBar =
            Theme::searchField(&navigationBar, QStringLiteral("searchBar"), QString(), QColor(Qt::transparent));
        navigationBar.resize(240, 44);
        inBar->resize(240, 44);
        QCOMPARE(pixel(&navigationBar, QPoint(2, 2)), Theme::brandBlue());
        QCOMPARE(pixel(&navigationBar, QPoint(120, 22)), QColor(Qt::white));
    }

    // A screen with a search field leaves nothing new behind when it closes: every field shows the same magnifier
    // picture, so the copies an icon keeps in the pixmap cache for drawing it are made once, not once per field.
    void searchFieldsShareOneMagnifier() {
        // Returns the first icon action that is not the line edit's built-in clear action, drawn
        // at 16 by 16 with a device pixel ratio of 2.0, or a null pixmap when there is none.
        const auto magnifier = [](QWidget* parent) {
            QLineEdit* field = Theme::searchField(parent, QStringLiteral("searchBar"), QString());
            for (QAction* action : field->actions()) {
                if (action->objectName() != QLatin1String("_q_qlineeditclearaction") && !action->icon().isNull())
                    return action->icon().pixmap(QSize(16, 16), 2.0);
            }
            return QPixmap();
        };
        QWidget first;
        const QPixmap drawn = magnifier(&first);
        QVERIFY(!drawn.isNull());
        QWidget second;
        // An equal cache key means both fields drew the very same cached pixmap, not two equal
        // copies.
        QCOMPARE(magnifier(&second).cacheKey(), drawn.cacheKey());
    }

    void showPasswordButtonChecks() {
        QWidget parent;
        // The eye button is checkable, so it keeps a shown/hidden state, and flat, with an icon.
        QPushButton* eye = Theme::showPasswordButton(&parent, QStringLiteral("ShowBtn"));
        QVERIFY(eye->isCheckable());
        QVERIFY(!eye->icon().isNull());
        QVERIFY(eye->isFlat());
    }

    void tags() {
        QObject object;
        // An untagged object and a null pointer both read as 0.
        QCOMPARE(Theme::tagOf(&object), 0);
        QCOMPARE(Theme::tagOf(nullptr), 0);
        Theme::setTag(&object, 13);
        QCOMPARE(Theme::tagOf(&object), 13);
    }
};

QTEST_MAIN(TestTheme)
#include "TestTheme.moc"
