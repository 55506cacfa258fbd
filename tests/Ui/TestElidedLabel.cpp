/*
 * Qt Test cases for ElidedLabel, a QLabel subclass whose elidedText() is what it draws. A line
 * wider than the label ends in "…", lines beyond the label's height are joined into one, and the
 * result is recomputed for a new width, text or font, and with word wrap or text format. Each case
 * also checks that text() stays as set. Drawing checks paint an ElidedLabel and a plain QLabel
 * given the elided text onto white images through drawn(), and require the two images to be equal
 * pixel for pixel.
 */
#include "Ui/ElidedLabel.h"

#include <QFontMetrics>
#include <QImage>
#include <QTest>

namespace {
// U+2026, the single horizontal ellipsis character that a cut line is expected to end with.
constexpr QChar kEllipsis(0x2026);

// The label as drawn on white.
QImage drawn(QLabel* label) {
    // RGB32 has no alpha, so filling with white first gives every render the same background, and
    // pixels the label leaves untouched compare equal.
    QImage image(label->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    label->render(&image);
    return image;
}
} // namespace

class TestElidedLabel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cutsOnlyWhatDoesNotFit_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("cut");
        // Expected to overflow the 100 px width used below, as the rows marked cut require.
        const QString longTitle = QStringLiteral("中国移动全国通用充值卡一百元面值快速到账");
        QTest::newRow("short title, centred") << QStringLiteral("首 页") << int(Qt::AlignCenter) << false;
        QTest::newRow("long title, centred") << longTitle << int(Qt::AlignCenter) << true;
        QTest::newRow("long row, left") << longTitle << int(Qt::AlignLeft | Qt::AlignVCenter) << true;
        QTest::newRow("long row, right") << longTitle << int(Qt::AlignRight | Qt::AlignVCenter) << true;
        // Sixty W characters make one word with no break point, so the cut must fall inside the
        // word.
        QTest::newRow("one long word") << QString(60, QLatin1Char('W')) << int(Qt::AlignLeft) << true;
        // Only the second line is long: "短" must come back unchanged while the second line is cut,
        // so elision works line by line.
        QTest::newRow("second line long") << QStringLiteral("短\n%1").arg(longTitle) << int(Qt::AlignLeft) << true;
    }

    void cutsOnlyWhatDoesNotFit() {
        QFETCH(QString, text);
        QFETCH(int, alignment);
        QFETCH(bool, cut);
        ElidedLabel label;
        label.setTextFormat(Qt::PlainText);
        label.setAlignment(Qt::Alignment(alignment));
        label.setText(text);
        label.resize(100, 44);

        const QString shown = label.elidedText();
        QCOMPARE(label.text(), text);
        if (!cut) {
            QCOMPARE(shown, text);
            return;
        }
        const QStringList wholeLines = text.split(QLatin1Char('\n'));
        const QStringList shownLines = shown.split(QLatin1Char('\n'));
        // Elision keeps the number of lines: a line that is too long is shortened, never dropped.
        QCOMPARE(shownLines.size(), wholeLines.size());
        const QFontMetrics metrics = label.fontMetrics();
        for (qsizetype i = 0; i < shownLines.size(); ++i) {
            const QString& line = shownLines.at(i);
            // Every shown line must fit the width. A whole line that fits comes back as is.
            // Otherwise the shown line, with its last character chopped, must be a prefix of the
            // whole line and must end in the ellipsis.
            QVERIFY2(metrics.horizontalAdvance(line) <= label.width(), qPrintable(line));
            if (metrics.horizontalAdvance(wholeLines.at(i)) <= label.width()) {
                QCOMPARE(line, wholeLines.at(i));
            } else {
                QVERIFY2(line.endsWith(kEllipsis), qPrintable(line));
                QVERIFY(wholeLines.at(i).startsWith(line.chopped(1)));
            }
        }
    }

    // A label with room for fewer lines than its text has shows them on one line, each break as a blank; one with
    // room for them all keeps them.
    void linesThatDoNotFitShowAsOne_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines"); // the lines the label has room for
        QTest::addColumn<QString>("shown");
        // Line feed, CR LF and U+2028 each count as one break and become one blank, so "张\r\n三"
        // gives "张 三", not two blanks.
        QTest::newRow("line feed, one line") << QStringLiteral("张\n三") << 1 << QStringLiteral("张 三");
        QTest::newRow("CR LF, one line") << QStringLiteral("张\r\n三") << 1 << QStringLiteral("张 三");
        QTest::newRow("line separator, one line") << QStringLiteral("张\u2028三") << 1 << QStringLiteral("张 三");
        // A text made only of two breaks gives two blanks.
        QTest::newRow("breaks only, one line") << QStringLiteral("\n\n") << 1 << QStringLiteral("  ");
        // Three lines in room for two are all joined, not cut to the first two.
        QTest::newRow("three lines in two") << QStringLiteral("a\nb\nc") << 2 << QStringLiteral("a b c");
        QTest::newRow("two lines in two") << QStringLiteral("a\nb") << 2 << QStringLiteral("a\nb");
    }

    void linesThatDoNotFitShowAsOne() {
        QFETCH(QString, text);
        QFETCH(int, lines);
        QFETCH(QString, shown);
        ElidedLabel label;
        label.setTextFormat(Qt::PlainText);
        label.setText(text);
        const QFontMetrics metrics = label.fontMetrics();
        // Room for exactly the given number of lines: the first line's height, one line spacing
        // for each further line, and one pixel more. With height 16 and spacing 17, two lines give
        // 16 + 17 + 1 = 34 px.
        label.resize(200, metrics.height() + (lines - 1) * metrics.lineSpacing() + 1);
        QCOMPARE(label.elidedText(), shown);
        QCOMPARE(label.text(), text);
        // Drawn as a label shows the one line.
        QLabel plain(shown);
        plain.setTextFormat(Qt::PlainText);
        plain.resize(label.size());
        // The joined line must render exactly as a QLabel of the same size holding it.
        QCOMPARE(drawn(&label), drawn(&plain));
        // Made high enough, the label shows its lines again.
        label.resize(200, 10 * metrics.lineSpacing());
        // Ten line spacings hold every row's lines, so the breaks return. The texts themselves
        // have no spaces, so any space would be a leftover joining blank.
        QVERIFY(!label.elidedText().contains(QLatin1Char(' ')));
    }

    void followsWidthTextAndFont() {
        // What is drawn is worked out again for a new width, a new text and a new font.
        ElidedLabel label;
        label.setText(QStringLiteral("中国移动全国通用充值卡"));
        label.resize(60, 20);
        // At 60 px the eleven characters do not fit, so the text is cut.
        QVERIFY(label.elidedText().endsWith(kEllipsis));
        // Four pixels beyond the text's own advance lets the whole text show.
        label.resize(label.fontMetrics().horizontalAdvance(label.text()) + 4, 20);
        QCOMPARE(label.elidedText(), label.text());
        // Appending without resizing must cut again, so elision is recomputed on setText as well
        // as on resize.
        label.setText(label.text() + QStringLiteral("一百元"));
        QVERIFY(label.elidedText().endsWith(kEllipsis));
        label.setText(QStringLiteral("中国移动全国通用充值卡"));
        QCOMPARE(label.elidedText(), label.text());
        QFont larger = label.font();
        // pixelSize() is -1 for a font sized in points. The font is then set to 30 px; otherwise
        // its pixel size is doubled. Either way the same text stops fitting.
        larger.setPixelSize(larger.pixelSize() > 0 ? larger.pixelSize() * 2 : 30);
        label.setFont(larger);
        QVERIFY(label.elidedText().endsWith(kEllipsis));
    }

    void drawsAsAPlainLabel_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("frame");
        QTest::addColumn<QString>("styleSheet");
        // Centre, left, bottom right and top left, each tried for every text, pixel size and
        // height below.
        const QList<QPair<const char*, Qt::Alignment>> alignments = {{"centre", Qt::AlignCenter},
                                                                     {"left", Qt::AlignLeft | Qt::AlignVCenter},
                                                                     {"right bottom", Qt::AlignRight | Qt::AlignBottom},
                                                                     {"left top", Qt::AlignLeft | Qt::AlignTop}};
        // The sizes of the list rows' texts, in boxes as high as the rows give them, and lower than the line (cut at
        // the top and bottom as QLabel cuts it).
        for (const QString& text : {QStringLiteral("骏网一卡通 10元 第3号"), QStringLiteral("¥9.70 首页 Home")}) {
            // 2 texts × 4 pixel sizes × 3 heights × 4 alignments make 96 generated rows.
            for (const int pixelSize : {12, 13, 15, 16}) {
                for (const int height : {12, 16, 22}) {
                    for (const auto& [name, alignment] : alignments) {
                        // Row names take only the first three characters of the text, which differ
                        // between the two texts and so keep the names distinct.
                        QTest::addRow("%s, %d px in %d px, %s", qPrintable(text.left(3)), pixelSize, height, name)
                            << text << pixelSize << QSize(200, height) << int(alignment) << true << int(QFrame::NoFrame)
                            << QString();
                    }
                }
            }
        }
        // A disabled label draws with the palette's disabled group, which must match too.
        QTest::newRow("disabled") << QStringLiteral("首页 Home") << 14 << QSize(120, 30) << int(Qt::AlignCenter)
                                  << false << int(QFrame::NoFrame) << QString();
        QTest::newRow("leading blank") << QStringLiteral("  首页") << 14 << QSize(120, 30)
                                       << int(Qt::AlignRight | Qt::AlignVCenter) << true << int(QFrame::NoFrame)
                                       << QString();
        QTest::newRow("two lines") << QStringLiteral("首页\nHome") << 14 << QSize(120, 40) << int(Qt::AlignCenter)
                                   << true << int(QFrame::NoFrame) << QString();
        // Frames are drawn as QLabel draws them: its own, and a border its style sheet gives it.
        QTest::newRow("framed") << QStringLiteral("首页 Home") << 14 << QSize(120, 30) << int(Qt::AlignCenter) << true
                                << int(QFrame::Box) << QString();
        QTest::newRow("style sheet border")
            << QStringLiteral("首页 Home") << 14 << QSize(120, 30) << int(Qt::AlignCenter) << true
            << int(QFrame::NoFrame) << QStringLiteral("QLabel { border: 2px solid blue; background: yellow; }");
    }

    void drawsAsAPlainLabel() {
        // A text that fits looks exactly as QLabel draws it, in the same place, colour and alignment; a text cut
        // with "…" looks exactly as QLabel draws the cut text.
        QFETCH(QString, text);
        QFETCH(int, pixelSize);
        QFETCH(QSize, size);
        QFETCH(int, alignment);
        QFETCH(bool, enabled);
        QFETCH(int, frame);
        QFETCH(QString, styleSheet);
        // Each row runs once with its text and once with the text tripled, so the same settings
        // are drawn with a longer text as well.
        for (const QString& shown : {text, QString(text + text + text)}) {
            ElidedLabel ours;
            QLabel plain;
            ours.setText(shown);
            plain.setText(shown);
            // Both labels get the same settings in the same order, so the only difference left is
            // how each one draws.
            for (QLabel* label : {static_cast<QLabel*>(&ours), &plain}) {
                label->setTextFormat(Qt::PlainText);
                label->setAlignment(Qt::Alignment(alignment));
                QFont font = label->font();
                font.setPixelSize(pixelSize);
                label->setFont(font);
                QPalette palette = label->palette();
                palette.setColor(QPalette::WindowText, Qt::red);
                label->setPalette(palette);
                label->setEnabled(enabled);
                label->setFrameShape(QFrame::Shape(frame));
                label->setStyleSheet(styleSheet);
                label->resize(size);
            }
            // The plain label shows the elided string, since a cut ElidedLabel must look like
            // QLabel drawing that string.
            plain.setText(ours.elidedText());
            // Drawn twice: the second time from what the first kept.
            QCOMPARE(drawn(&ours), drawn(&plain));
            QCOMPARE(drawn(&ours), drawn(&plain));
        }
    }

    void leavesWrappingAndMarkupToQLabel() {
        ElidedLabel label;
        // 40 px wide and 200 px high. With word wrap on, the text wraps within the height and
        // stays whole. With wrap off, the one line overflows and is cut.
        label.resize(40, 200);
        label.setText(QStringLiteral("a long text that wraps over several lines"));
        label.setWordWrap(true);
        QCOMPARE(label.elidedText(), label.text());
        label.setWordWrap(false);
        QVERIFY(label.elidedText().endsWith(kEllipsis));
        // Rich text is also left uncut, even with word wrap off.
        label.setTextFormat(Qt::RichText);
        QCOMPARE(label.elidedText(), label.text());
    }

    void aLayoutMayNarrowIt() {
        ElidedLabel label;
        label.setText(QStringLiteral("中国移动全国通用充值卡一百元面值"));
        // The minimum width hint must be under a quarter of the text's advance, so a layout can
        // squeeze the label well below its text. The preferred size stays QLabel's own for the
        // same text.
        QVERIFY(label.minimumSizeHint().width() < label.fontMetrics().horizontalAdvance(label.text()) / 4);
        QCOMPARE(label.sizeHint(), QLabel(label.text()).sizeHint());
    }
};

QTEST_MAIN(TestElidedLabel)
#include "TestElidedLabel.moc"
