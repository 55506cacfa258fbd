/*
 * Tests AlertView inside a HostWindow that is opened before each slot and closed after it, with
 * cleanup asserting that no alert is still registered as visible. Alerts are built with a title,
 * message, optional delegate, cancel title and other titles. They are shown with or without a
 * completion block, then answered through AlertDriver, ScreenDriver, mouse clicks or
 * clickButtonAtIndex / clickButtonWithTitle. The checks cover button indexing, the block taking
 * the delegate's place, single delivery, the visible-alert registry and plain-text labels. They
 * also cover layout of short and very long texts in a kinetic scroll area, balancing of lone
 * last-line characters, hairlines between buttons, and a deleted delegate never being called.
 */
#include "support/AlertDriver.h"
#include "support/HostWindow.h"
#include "support/ScreenDriver.h"
#include "Ui/AlertView.h"
#include "Ui/KineticScroll.h"
#include "Ui/StationText.h"
#include "Ui/ViewController.h"
#include "Ui/Window.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {
// Logs each delegate call with the index and the alert's tag. It is also a QObject;
// deletedDelegateIsNotCalled shows that once it is deleted, the alert's delegate() reads null.
class RecordingDelegate : public QObject, public AlertViewDelegate {
public:
    explicit RecordingDelegate(QStringList* log) : m_log(log) {}
    void alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex) override {
        m_log->append(QStringLiteral("delegate %1 tag %2").arg(buttonIndex).arg(alertView->tag));
    }

private:
    // Not owned: each test's log outlives the delegate that writes to it.
    QStringList* m_log;
};
} // namespace

class TestAlertView : public QObject {
    Q_OBJECT

private:
    // One host window for the whole class, reopened in init and closed in cleanup.
    HostWindow m_window;

private Q_SLOTS:
    void init() { m_window.open(); }

    void cleanup() {
        m_window.close();
        // Every slot must leave no alert registered as visible, so a tapped alert has to
        // unregister itself.
        QCOMPARE(AlertView::visibleAlerts().size(), 0);
    }

    // Columns: cancel title (empty means no cancel button), other titles, the title to tap, the
    // index it must report, and the expected cancelButtonIndex. Cancel takes index 0 and the
    // others follow, e.g. "last of three" has 取消 at 0, 拍照 at 1 and 相册 at 2. Without a cancel, the
    // others start at 0 and cancelButtonIndex is −1.
    void indices_data() {
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QStringList>("others");
        QTest::addColumn<QString>("tap");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("cancelIndex");
        QTest::newRow("cancel only") << "确定" << QStringList() << "确定" << 0 << 0;
        QTest::newRow("cancel of two") << "取消" << QStringList({"确定"}) << "取消" << 0 << 0;
        QTest::newRow("other of two") << "取消" << QStringList({"确定"}) << "确定" << 1 << 0;
        QTest::newRow("last of three") << "取消" << QStringList({"拍照", "相册"}) << "相册" << 2 << 0;
        QTest::newRow("no cancel, first") << "" << QStringList({"是", "否"}) << "是" << 0 << -1;
        QTest::newRow("no cancel, second") << "" << QStringList({"是", "否"}) << "否" << 1 << -1;
    }

    void indices() {
        QFETCH(QString, cancel);
        QFETCH(QStringList, others);
        QFETCH(QString, tap);
        QFETCH(int, index);
        QFETCH(int, cancelIndex);

        // Each row runs three times so the same index is checked through the block, through the
        // delegate, and with both present.
        for (int variant = 0; variant < 3; ++variant) {
            // 0: completion only, 1: delegate only, 2: both given: the block takes the delegate's place.
            QStringList log;
            RecordingDelegate delegate(&log);
            auto* alert = new AlertView(QStringLiteral("提示"), QStringLiteral("消息"),
                                        variant >= 1 ? &delegate : nullptr, cancel, others);
            alert->tag = 7;
            QCOMPARE(alert->cancelButtonIndex(), cancelIndex);
            QPointer<AlertView> guard(alert);
            // Only variant 1 shows without a block, so only there may the delegate answer.
            if (variant == 1)
                alert->show();
            else
                alert->showAlertViewWithCompleteBlock(
                    [&log](int buttonIndex) { log.append(QStringLiteral("block %1").arg(buttonIndex)); });
            QCOMPARE(AlertDriver::alertWithMessage(QStringLiteral("消息")), alert);
            // The visible button, as a user taps it.
            QVERIFY(ScreenDriver::tapButton(tap));
            // With both a block and a delegate (variant 2), only the block entry is expected; a
            // delegate line in the log fails the comparison.
            QStringList expected;
            if (variant == 1)
                expected << QStringLiteral("delegate %1 tag 7").arg(index);
            if (variant != 1)
                expected << QStringLiteral("block %1").arg(index);
            QCOMPARE(log, expected);
            QCOMPARE(AlertDriver::visibleCount(), 0);
            // Deletion may happen later through the event loop, hence the polling check on the
            // guard.
            QTRY_VERIFY(guard.isNull());
        }
    }

    // An empty block and no delegate: tapping the only button still closes and deletes the alert.
    void plainAlertWithoutBlockOrDelegate() {
        auto* alert = new AlertView(QString(), QStringLiteral("已保存"), nullptr, QStringLiteral("确定"));
        QPointer<AlertView> guard(alert);
        alert->showAlertViewWithCompleteBlock({});
        QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("确定")));
        QTRY_VERIFY(guard.isNull());
    }

    // The first click (index 1) is the only answer; later clicks by index or by title are ignored,
    // and the title variant reports false.
    void aSecondTapIsIgnored() {
        int calls = 0;
        auto* alert = new AlertView(QString(), QStringLiteral("m"), nullptr, QStringLiteral("取消"), {"好"});
        alert->showAlertViewWithCompleteBlock([&calls](int) { ++calls; });
        alert->clickButtonAtIndex(1);
        alert->clickButtonAtIndex(0);
        QVERIFY(!alert->clickButtonWithTitle(QStringLiteral("取消")));
        QCOMPARE(calls, 1);
    }

    // With only a cancel button, index 1 and −1 are out of range and an unknown title returns
    // false; nothing fires and the alert stays on top.
    void outOfRangeAndUnknownTitlesDoNothing() {
        int calls = 0;
        auto* alert = new AlertView(QString(), QStringLiteral("m"), nullptr, QStringLiteral("取消"));
        alert->showAlertViewWithCompleteBlock([&calls](int) { ++calls; });
        alert->clickButtonAtIndex(1);
        alert->clickButtonAtIndex(-1);
        QVERIFY(!alert->clickButtonWithTitle(QStringLiteral("确定")));
        QCOMPARE(calls, 0);
        QCOMPARE(AlertDriver::topAlert(), alert);
    }

    // The registry lists alerts in the order shown, and the last shown is on top. Labels use plain
    // text, so markup and "%1" appear literally.
    void registryKeepsOrderAndTextsArePlain() {
        auto* first = new AlertView(QStringLiteral("<b>标题</b>"), QStringLiteral("%1 <i>x</i>"), nullptr,
                                    QStringLiteral("确定"));
        first->show();
        auto* second = new AlertView(QString(), QStringLiteral("second"), nullptr, QStringLiteral("好"));
        second->show();
        QCOMPARE(AlertView::visibleAlerts(), QList<AlertView*>({first, second}));
        QCOMPARE(AlertDriver::topAlert(), second);
        auto* title = first->findChild<QLabel*>(QStringLiteral("alertTitle"));
        QVERIFY(title);
        QCOMPARE(title->textFormat(), Qt::PlainText);
        QCOMPARE(title->text(), QStringLiteral("<b>标题</b>"));
        QCOMPARE(first->findChild<QLabel*>(QStringLiteral("alertMessage"))->textFormat(), Qt::PlainText);
        // The alert covers the window's content and sits above the screens.
        QCOMPARE(first->geometry(), m_window->contentArea()->rect());
        QVERIFY(first->isVisible());
        // Tapping the second alert's button removes only that alert from the registry.
        QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("好")));
        QCOMPARE(AlertView::visibleAlerts(), QList<AlertView*>({first}));
    }

    // However long a station's refusal, the alert fits the window: its texts scroll, its buttons stay in reach and
    // close it; only a bounded part of a huge text is drawn, the alert keeps it whole.
    void longTextsScrollAndButtonsStayInReach_data() {
        // Rows of growing size; 358,400 characters of a CJK letter take 1,075,200 bytes at three
        // UTF-8 bytes each.
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("messageLength");
        QTest::addColumn<QStringList>("others");
        QTest::newRow("5,000 characters, one button") << QString() << 5000 << QStringList();
        QTest::newRow("long title, two buttons") << QString(600, QChar(0x7ad9)) << 5000 << QStringList{"添加主站"};
        QTest::newRow("1 MB, three buttons") << QStringLiteral("提示") << 358400 << QStringList{"一", "二"};
    }

    void longTextsScrollAndButtonsStayInReach() {
        QFETCH(QString, title);
        QFETCH(int, messageLength);
        QFETCH(QStringList, others);
        // A single repeated character, so only the length varies between rows.
        const QString message(messageLength, QChar(0x4e2d));
        auto* alert = new AlertView(title, message, nullptr, QStringLiteral("确定"), others);
        alert->show();
        // message() returns the full text even when what is drawn is cut short.
        QCOMPARE(alert->message(), message);
        const QWidget* area = m_window->alertLayer();
        const QList<QPushButton*> buttons = alert->findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), others.size() + 1);
        for (QPushButton* button : buttons) {
            QVERIFY(button->isVisible());
            // Each button's rectangle, mapped into the alert layer, must lie wholly inside it.
            QVERIFY(area->rect().contains(QRect(button->mapTo(area, QPoint(0, 0)), button->size())));
        }
        auto* texts = alert->findChild<QScrollArea*>(QStringLiteral("alertTexts"));
        QVERIFY(texts);
        // A maximum above zero means the texts are taller than their viewport and can scroll.
        QVERIFY(texts->verticalScrollBar()->maximum() > 0);
        // Dragged like the lists, never with a scroll bar.
        QVERIFY(KineticScroll::of(texts));
        QVERIFY(!texts->verticalScrollBar()->isVisible());
        const QString drawn = alert->findChild<QLabel*>(QStringLiteral("alertMessage"))->text();
        // The drawn label text is capped at StationText::kMaxLength and ends with an ellipsis
        // (U+2026) exactly when the message is longer than that cap.
        QVERIFY(drawn.size() <= StationText::kMaxLength);
        QCOMPARE(drawn.endsWith(QChar(0x2026)), messageLength > StationText::kMaxLength);
        // alertButton0 is the cancel button, index 0; clicking it must close the alert.
        QTest::mouseClick(alert->findChild<QPushButton*>(QStringLiteral("alertButton0")), Qt::LeftButton);
        QVERIFY(AlertView::visibleAlerts().isEmpty());
    }

    // A short message shows whole, at the height a word-wrapped label gives it across the panel, with no scroll bar;
    // the panel holds the texts and the buttons and nothing more.
    void shortTextsShowWholeWithoutScrolling_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("one line") << "提示"
                                  << "登录密码错误，请重新输入";
        QTest::newRow("wrapped, no title") << ""
                                           << "您的账户余额不足，请先充值后再购买此商品。如有疑问请联系客服。";
        QTest::newRow("line breaks") << "版本更新"
                                     << "1. 修复了已知问题\n2. 优化了界面\n\n3. 提升了稳定性";
    }

    // A reference label with the same format, wrapping, margins and font gives the height expected
    // at the 270 px message width.
    void shortTextsShowWholeWithoutScrolling() {
        QFETCH(QString, title);
        QFETCH(QString, message);
        auto* alert = new AlertView(title, message, nullptr, QStringLiteral("确定"));
        alert->show();
        auto* label = alert->findChild<QLabel*>(QStringLiteral("alertMessage"));
        QVERIFY(label);
        QLabel reference;
        reference.setTextFormat(Qt::PlainText);
        reference.setWordWrap(true);
        reference.setContentsMargins(label->contentsMargins());
        reference.setFont(label->font());
        reference.setText(message);
        QCOMPARE(label->size(), QSize(270, reference.heightForWidth(270)));

        auto* texts = alert->findChild<QScrollArea*>(QStringLiteral("alertTexts"));
        // The content fits its viewport exactly, so there is nothing to scroll.
        QCOMPARE(texts->widget()->height(), texts->height());
        QCOMPARE(texts->verticalScrollBar()->maximum(), 0);
        QTRY_VERIFY(!texts->verticalScrollBar()->isVisible());
        // The content is as wide as the viewport, so no scroll bar takes width.
        QCOMPARE(texts->widget()->width(), texts->viewport()->width());
        // The label's bottom sits 12 px above the bottom of the scroll content.
        QCOMPARE(label->mapTo(texts->widget(), QPoint(0, label->height())).y(), texts->widget()->height() - 12);
        auto* panel = alert->findChild<QWidget*>(QStringLiteral("alertPanel"));
        auto* button = alert->findChild<QPushButton*>(QStringLiteral("alertButton0"));
        // The panel is exactly the texts plus one button row high, with nothing else in it.
        QCOMPARE(panel->height(), texts->height() + button->height());
        // The panel is centred vertically in the alert to within one pixel of rounding.
        QVERIFY(qAbs(panel->geometry().center().y() - alert->rect().center().y()) <= 1);
    }

    // Past the window's height the texts scroll: they keep the panel's whole width (no scroll bar takes any), and the
    // first lines are drawn at once, under the title.
    void longMessageShowsItsFirstLines() {
        auto* alert =
            new AlertView(QStringLiteral("提示"), QString(5000, QChar(0x4e2d)), nullptr, QStringLiteral("确定"));
        alert->show();
        auto* texts = alert->findChild<QScrollArea*>(QStringLiteral("alertTexts"));
        auto* label = alert->findChild<QLabel*>(QStringLiteral("alertMessage"));
        // Even when scrolling, the viewport keeps the full 270 px width.
        QCOMPARE(texts->viewport()->width(), 270);
        QCOMPARE(texts->widget()->width(), texts->viewport()->width());
        QCOMPARE(label->width(), texts->viewport()->width());
        QVERIFY(texts->verticalScrollBar()->maximum() > 0);
        const QImage image = texts->viewport()->grab().toImage();
        // A pixel row half a line height into the label, in viewport coordinates, runs through the
        // first line of text.
        const int firstLine = label->mapTo(texts->viewport(), QPoint(0, label->fontMetrics().height() / 2)).y();
        int inked = 0;
        for (int x = 0; x < image.width(); ++x)
            inked += image.pixelColor(x, firstLine).lightness() < 128 ? 1 : 0;
        // More than 20 dark pixels on that row shows the first line is drawn without any
        // scrolling.
        QVERIFY2(inked > 20, qPrintable(QStringLiteral("%1 dark pixels on the first line").arg(inked)));
    }

    // No paragraph ends with one character alone on its last line where a break elsewhere avoids it: its last two
    // lines are balanced instead. Seen on the drawn lines; the texts are made to fill the message's width.
    void lastLineNeverHoldsOneCharacterAlone_data() {
        // kind picks how the message is built; lines is how many drawn lines are expected.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("balanced"); // false: the text shows as it is
        QTest::addColumn<bool>("alone");    // the last line holds a single character
        // One character past a full line would leave it alone, so the text is balanced over two
        // lines.
        QTest::newRow("one character over") << "one over" << 2 << true << false;
        // Two characters past a full line are left as they are.
        QTest::newRow("two characters over") << "two over" << 2 << false << false;
        // A short first paragraph, then one running one character over: three lines, with the
        // second paragraph balanced.
        QTest::newRow("second paragraph") << "paragraph" << 3 << true << false;
        QTest::newRow("words") << "words" << 2 << true << false;
        // A single word as wide as the line, then " x": the only other break is inside the word,
        // so the text is left unchanged and "x" sits alone.
        QTest::newRow("no break but inside a word") << "one word" << 2 << false << true;
    }

    void lastLineNeverHoldsOneCharacterAlone() {
        QFETCH(QString, kind);
        QFETCH(int, lines);
        QFETCH(bool, balanced);
        QFETCH(bool, alone);
        QFont font;
        font.setPixelSize(14);
        const QFontMetrics metrics(font);
        // The message width is 270 less 16 px each side: 238 px.
        const int width = 270 - 2 * 16;
        const QChar cjk(0x5BC6);
        // How many of the CJK letter fit the width; for example, with a 14 px advance 238 / 14
        // gives 17 per line.
        const int perLine = width / metrics.horizontalAdvance(cjk);
        // Words of one letter: as many as the line holds, then one more.
        const auto lineOfWords = [&](const QString& word) {
            QStringList words{word};
            while (metrics.horizontalAdvance((words + QStringList{word}).join(QLatin1Char(' '))) <= width)
                words.append(word);
            return words.join(QLatin1Char(' '));
        };
        QString message;
        QChar single = cjk;
        if (kind == QLatin1String("one over")) {
            message = QString(perLine + 1, cjk);
        } else if (kind == QLatin1String("two over")) {
            message = QString(perLine + 2, cjk);
        } else if (kind == QLatin1String("paragraph")) {
            message = QStringLiteral("短句\n") + QString(perLine + 1, cjk);
        } else if (kind == QLatin1String("words")) {
            single = QLatin1Char('x');
            message = lineOfWords(QStringLiteral("x")) + QStringLiteral(" x");
        } else {
            single = QLatin1Char('x');
            // Grows a run of 'm' to the longest that still fits the width.
            QString word(1, QLatin1Char('m'));
            while (metrics.horizontalAdvance(word + QLatin1Char('m')) <= width)
                word += QLatin1Char('m');
            message = word + QStringLiteral(" x");
        }
        auto* alert = new AlertView(QString(), message, nullptr, QStringLiteral("确定"));
        alert->show();
        auto* label = alert->findChild<QLabel*>(QStringLiteral("alertMessage"));
        QCOMPARE(label->font().pixelSize(), 14);
        // The message itself stays as the station sent it.
        QCOMPARE(alert->message(), message);
        if (!balanced)
            QCOMPARE(label->text(), message);

        // The drawn lines: the span of their ink, line by line.
        auto* panel = alert->findChild<QWidget*>(QStringLiteral("alertPanel"));
        const QImage image = panel->grab().toImage();
        const QRect area(label->mapTo(panel, QPoint(0, 0)), label->size());
        QList<int> inked;
        int left = INT_MAX;
        int right = -1;
        // The loop runs one row past the label, and the inner condition keeps that row empty, so
        // ink reaching the bottom still closes its line.
        for (int y = area.top(); y <= area.bottom() + 1; ++y) {
            int rowLeft = INT_MAX;
            int rowRight = -1;
            for (int x = area.left(); y <= area.bottom() && x <= area.right(); ++x) {
                if (image.pixelColor(x, y).lightness() < 160) {
                    rowLeft = qMin(rowLeft, x);
                    rowRight = qMax(rowRight, x);
                }
            }
            // An inked row widens the current line's span; the first empty row after ink records
            // that line's width and starts the next.
            if (rowRight >= 0) {
                left = qMin(left, rowLeft);
                right = qMax(right, rowRight);
            } else if (right >= 0) {
                inked.append(right - left + 1);
                left = INT_MAX;
                right = -1;
            }
        }
        QCOMPARE(inked.size(), lines);
        const int one = metrics.horizontalAdvance(single);
        // A last line narrower than one and a half characters counts as holding a single
        // character.
        QVERIFY2((inked.last() < one * 3 / 2) == alone,
                 qPrintable(QStringLiteral("last line %1 px, one character %2 px").arg(inked.last()).arg(one)));
        if (balanced) {
            // Balanced, not merely one more character moved down.
            QVERIFY2(inked.last() * 3 > inked.at(inked.size() - 2),
                     qPrintable(QStringLiteral("%1 px above %2 px").arg(inked.at(inked.size() - 2)).arg(inked.last())));
        }
    }

    // A long text is balanced at bounded cost: its first paragraphs only, one layout of the text besides.
    void longTextIsBalancedAtItsFirstParagraphs() {
        QFont font;
        font.setPixelSize(14);
        const int perLine = (270 - 2 * 16) / QFontMetrics(font).horizontalAdvance(QChar(0x5BC6));
        // Twenty paragraphs, each ending with one character alone, and a long one of a hundred lines.
        const QString orphaned = QString(perLine + 1, QChar(0x5BC6));
        // Twenty paragraphs each one character over a line, then one of a hundred full lines plus
        // one.
        QStringList paragraphs(20, orphaned);
        paragraphs.append(QString(perLine * 100 + 1, QChar(0x4E2D)));
        const QString message = paragraphs.join(QLatin1Char('\n'));
        auto* alert = new AlertView(QString(), message, nullptr, QStringLiteral("确定"));
        alert->show();
        const QString shown = alert->findChild<QLabel*>(QStringLiteral("alertMessage"))->text();
        // Eight paragraphs got a break more; nothing else changed.
        QCOMPARE(shown.count(QLatin1Char('\n')), message.count(QLatin1Char('\n')) + 8);
        // Apart from line breaks, the shown text matches the message character for character.
        QCOMPARE(QString(shown).remove(QLatin1Char('\n')), QString(message).remove(QLatin1Char('\n')));
        // The first added break falls inside the first paragraph, before perLine characters.
        QVERIFY(shown.indexOf(QLatin1Char('\n')) < perLine);
    }

    // One other title puts two buttons side by side; two others stack three buttons.
    void hairlinesPartTheButtons_data() {
        QTest::addColumn<QStringList>("others");
        QTest::newRow("side by side") << QStringList{QStringLiteral("注册")};
        QTest::newRow("stacked") << QStringList{QStringLiteral("一"), QStringLiteral("二")};
    }

    void hairlinesPartTheButtons() {
        QFETCH(QStringList, others);
        auto* alert = new AlertView(QString(), QStringLiteral("m"), nullptr, QStringLiteral("取消"), others);
        alert->show();
        // The hairline colour that the grabbed pixels are compared against.
        const QColor line(0xdc, 0xdc, 0xdc);
        auto* panel = alert->findChild<QWidget*>(QStringLiteral("alertPanel"));
        const QImage image = panel->grab().toImage();
        auto at = [&](QPushButton* button, const QPoint& point) {
            // Samples the panel image at a point given relative to the button's top-left corner.
            return QColor(image.pixel(button->geometry().topLeft() + point));
        };
        const QList<QPushButton*> buttons = panel->findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), others.size() + 1);
        for (QPushButton* button : buttons) {
            // A line above every button; where two sit side by side, one between them.
            QCOMPARE(at(button, QPoint(button->width() / 2, 0)), line);
            // Only the right-hand button of a side-by-side pair starts at x > 0, and only it has a
            // hairline along its left edge.
            const bool right = button->x() > 0;
            QCOMPARE(at(button, QPoint(0, button->height() / 2)) == line, right);
        }
    }

    void deletedDelegateIsNotCalled() {
        // The screen that is the delegate closes while its alert is still up, with and without a block.
        for (const bool withBlock : {true, false}) {
            QStringList log;
            auto* delegate = new RecordingDelegate(&log);
            auto* alert = new AlertView(QString(), QStringLiteral("m"), delegate, QStringLiteral("确定"));
            QPointer<AlertView> guard(alert);
            if (withBlock)
                alert->showAlertViewWithCompleteBlock([&log](int) { log.append(QStringLiteral("block")); });
            else
                alert->show();
            delete delegate;
            // Once the delegate is deleted the alert reports none, so the later tap cannot call
            // into it.
            QCOMPARE(alert->delegate(), nullptr);
            QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("确定")));
            // With a block the block still runs; without one, nothing at all is logged.
            QCOMPARE(log, withBlock ? QStringList({"block"}) : QStringList());
            QTRY_VERIFY(guard.isNull());
        }
    }
};

QTEST_MAIN(TestAlertView)
#include "TestAlertView.moc"
