#include "Ui/WrappedLabel.h"

#include <QDir>
#include <QImage>
#include <QTest>
#include <QVBoxLayout>

namespace {
template <typename Label>
void style(Label& label, const QString& text, Qt::Alignment alignment, int pixelSize, bool bold) {
    label.setTextFormat(Qt::PlainText);
    label.setWordWrap(true);
    label.setAlignment(alignment);
    label.setContentsMargins(16, 0, 16, 0);
    QFont font = label.font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label.setFont(font);
    label.setText(text);
}
} // namespace

class TestWrappedLabel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Where the label replaces a word-wrapped QLabel, nothing may move: the same height for a width and the same
    // pixels, whatever the alignment, lines, script or direction.
    void drawsAsAWrappedQLabel_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("extraHeight");
        const int center = Qt::AlignCenter;
        const int topLeft = Qt::AlignLeft | Qt::AlignTop;
        QTest::newRow("one CJK line, centred") << "登录密码错误，请重新输入" << center << 14 << false << 270 << 0;
        QTest::newRow("bold title") << "提示" << center << 17 << true << 270 << 0;
        QTest::newRow("CJK, two lines") << "您的账户余额不足，请先充值后再购买此商品。如有疑问请联系客服。" << center
                                        << 14 << false << 270 << 0;
        QTest::newRow("line breaks and an empty line")
            << "1. 修复了已知问题\n2. 优化了界面\n\n3. The quick brown fox jumps over the lazy dog again" << center
            << 14 << false << 270 << 0;
        QTest::newRow("words, left and top")
            << "The station could not be reached. Please check your connection and try again." << topLeft << 14 << false
            << 290 << 0;
        QTest::newRow("centred in a taller label") << "已保存" << center << 14 << false << 270 << 23;
        QTest::newRow("bottom right") << "a few words to wrap onto a second line here"
                                      << int(Qt::AlignRight | Qt::AlignBottom) << 14 << false << 200 << 9;
        QTest::newRow("right to left") << "שלום עולם, זוהי הודעה ארוכה מעט כדי לבדוק את הכיוון" << center << 14 << false
                                       << 270 << 0;
    }

    void drawsAsAWrappedQLabel() {
        QFETCH(QString, text);
        QFETCH(int, alignment);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        QFETCH(int, width);
        QFETCH(int, extraHeight);
        QLabel reference;
        style(reference, text, Qt::Alignment(alignment), pixelSize, bold);
        WrappedLabel label;
        style(label, text, Qt::Alignment(alignment), pixelSize, bold);

        const int height = reference.heightForWidth(width);
        QCOMPARE(label.heightForWidth(width), height);
        reference.resize(width, height + extraHeight);
        label.resize(width, height + extraHeight);
        const QImage expected = reference.grab().toImage();
        const QImage drawn = label.grab().toImage();
        QCOMPARE(drawn.size(), expected.size());
        if (drawn != expected) {
            const QString saved = QDir::temp().filePath(QStringLiteral("wrapped-%1.png"));
            expected.save(saved.arg(QStringLiteral("expected")));
            drawn.save(saved.arg(QStringLiteral("drawn")));
            QFAIL(qPrintable(QStringLiteral("drawn differently from QLabel (see %1)").arg(saved)));
        }
    }

    // A layout asks for the hints before the label has a width: the label must still take the height its text needs
    // at the width it is given, whole and drawn.
    void sizedByTheWidthItIsGiven() {
        QWidget box;
        auto* column = new QVBoxLayout(&box);
        column->setContentsMargins(0, 0, 0, 0);
        auto* label = new WrappedLabel(&box);
        label->setText(QString(200, QChar(0x4e2d)));
        column->addWidget(label);
        const int width = 150;
        const int height = box.heightForWidth(width);
        box.resize(width, height);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QCOMPARE(label->size(), QSize(width, height));
        QCOMPARE(height, label->sizeForWidth(width).height());
        // More than a line, less than a line per character.
        QVERIFY(height > 2 * label->fontMetrics().height());
        QVERIFY(height < 100 * label->fontMetrics().height());
        // The last line is drawn too.
        const QImage image = label->grab().toImage();
        bool inked = false;
        for (int x = 0; x < image.width() && !inked; ++x)
            inked = image.pixelColor(x, image.height() - label->fontMetrics().height() / 2).lightness() < 128;
        QVERIFY(inked);
    }

    // A word wider than the label is broken onto further lines rather than cut off at the label's edge.
    void wordWiderThanTheLabelIsBroken() {
        WrappedLabel label;
        label.setText(QStringLiteral("http://example.com/") + QString(80, QLatin1Char('a')));
        const QSize size = label.sizeForWidth(120);
        QVERIFY(size.width() <= 120);
        QVERIFY(size.height() >= 3 * label.fontMetrics().lineSpacing());
    }

    void laidOutAgainWhenTheTextOrFontChanges() {
        WrappedLabel label;
        label.setText(QStringLiteral("短"));
        const int oneLine = label.heightForWidth(100);
        label.setText(QString(40, QChar(0x4e2d)));
        QVERIFY(label.heightForWidth(100) > 2 * oneLine);
        QFont font = label.font();
        font.setPixelSize(font.pixelSize() > 0 ? 2 * font.pixelSize() : 30);
        const int before = label.heightForWidth(100);
        label.setFont(font);
        QVERIFY(label.heightForWidth(100) > before);
    }
};

QTEST_MAIN(TestWrappedLabel)
#include "TestWrappedLabel.moc"
