#include "Ui/WrappedLabel.h"

#include "Ui/KineticScroll.h"
#include "support/HostileText.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>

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

// The text laid out as one, as QPainter::drawText lays out a wrapped text: each line's top, and the bottom of the
// last.
struct OneLayout {
    QTextLayout layout;
    qreal height = 0;
};

std::unique_ptr<OneLayout> layOutAsOne(const QString& text, const QFont& font, int width) {
    auto one = std::make_unique<OneLayout>();
    QString laid = text;
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    one->layout.setText(laid);
    one->layout.setFont(font);
    QTextOption option(Qt::AlignLeft);
    option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    one->layout.setTextOption(option);
    const qreal leading = QFontMetricsF(font).leading();
    qreal height = -leading;
    one->layout.beginLayout();
    for (QTextLine line = one->layout.createLine(); line.isValid(); line = one->layout.createLine()) {
        line.setLineWidth(width);
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
    }
    one->layout.endLayout();
    one->height = height;
    return one;
}

qint64 threadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// A label that measures the GUI thread's time each of its passes takes (with what its grown() sets off).
class TimedLabel : public WrappedLabel {
public:
    qint64 longestPassMs() const { return m_longestNs / 1000000; }

protected:
    void timerEvent(QTimerEvent* event) override {
        const qint64 start = threadCpuNs();
        WrappedLabel::timerEvent(event);
        m_longestNs = std::max(m_longestNs, threadCpuNs() - start);
    }

private:
    qint64 m_longestNs = 0;
};

// The lines of one layout that reach into rows top to top + height, drawn on white.
QImage drawn(const OneLayout& one, int width, int top, int height) {
    QPixmap image(width, height);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    for (int i = 0; i < one.layout.lineCount(); ++i) {
        const QTextLine line = one.layout.lineAt(i);
        if (line.rect().bottom() < top || line.rect().top() > top + height)
            continue;
        // Where the label puts it: a right-to-left text's lines go to the right, as QLabel aligns them.
        const qreal left =
            one.layout.textOption().textDirection() == Qt::RightToLeft ? width - line.horizontalAdvance() : 0;
        line.draw(&painter, QPointF(left, -top));
    }
    painter.end();
    return image.toImage();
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

    // A long text is laid out in pieces; at every piece's edge the lines go on as one layout of the whole text lays
    // them, so the label is as tall and draws the same pixels, whether it lays out at once or a piece per pass.
    void piecesLayOutAsOne_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("progressive");
        const QString cjk = QStringLiteral("本站将于6月13日凌晨进行系统升级，期间暂停交易（充值、提货）。请各位代理商"
                                           "提前做好准备！Upgrade starts at 02:00, 请知悉。\n")
                                .repeated(400);
        const QString words =
            QStringLiteral("The station could not be reached; please check your connection and try again. ")
                .repeated(400);
        const QString word = QString(30000, QLatin1Char('w'));
        const QString breaks = QString(1500, QLatin1Char('\n')) + QStringLiteral("最后一行");
        const QString rightToLeft =
            QStringLiteral("שלום עולם, זוהי הודעה ארוכה מעט כדי לבדוק את הכיוון. ").repeated(400);
        for (const bool progressive : {false, true}) {
            const char* how = progressive ? "progressive" : "at once";
            QTest::addRow("CJK and punctuation, %s", how) << cjk << progressive;
            QTest::addRow("words, %s", how) << words << progressive;
            QTest::addRow("one long word, %s", how) << word << progressive;
            QTest::addRow("line breaks, %s", how) << breaks << progressive;
            QTest::addRow("right to left, %s", how) << rightToLeft << progressive;
        }
    }

    void piecesLayOutAsOne() {
        QFETCH(QString, text);
        QFETCH(bool, progressive);
        const int width = 290;
        WrappedLabel label;
        QFont font = label.font();
        font.setPixelSize(14);
        label.setFont(font);
        label.setProgressive(progressive);
        label.setAutoFillBackground(true);
        QPalette palette = label.palette();
        palette.setColor(QPalette::Window, Qt::white);
        palette.setColor(QPalette::WindowText, Qt::black);
        label.setPalette(palette);
        label.setText(text);
        (void)label.sizeForWidth(width);
        QTRY_VERIFY_WITH_TIMEOUT(label.isLaidOut(), 30000);

        const std::unique_ptr<OneLayout> one = layOutAsOne(text, font, width);
        const int height = int(std::ceil(one->height));
        QCOMPARE(label.sizeForWidth(width).height(), height);
        label.resize(width, height);
        const int band = 1500;
        for (int top = 0; top < height; top += band) {
            const int rows = qMin(band, height - top);
            const QImage expected = drawn(*one, width, top, rows);
            const QImage shown = label.grab(QRect(0, top, width, rows)).toImage().convertToFormat(expected.format());
            if (shown != expected) {
                const QString saved = QDir::temp().filePath(QStringLiteral("pieces-%1.png"));
                expected.save(saved.arg(QStringLiteral("expected")));
                shown.save(saved.arg(QStringLiteral("drawn")));
                QFAIL(qPrintable(QStringLiteral("rows %1 to %2 drawn differently from one layout (see %3)")
                                     .arg(top)
                                     .arg(top + rows)
                                     .arg(saved)));
            }
        }
    }

    // A progressive label never holds the event loop for long, whatever a station sends: a megabyte of different
    // characters, one word, or one line break after another. Shown at its start in a view that scrolls, it lays out
    // a piece at the first question and more at pass after pass, each within a bound on the GUI thread's time (what
    // drawing a screen of new glyphs costs is the same for any label, and not counted here).
    void progressiveLabelWorksInShortPasses_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("1 MB of CJK") << HostileText::hugeCjk();
        QTest::newRow("a 1 MB word") << QString(1 << 20, QLatin1Char('w'));
        QTest::newRow("a million line breaks") << QString(1 << 20, QLatin1Char('\n'));
    }

    void progressiveLabelWorksInShortPasses() {
        QFETCH(QString, text);
        // As a screen shows a long text: dragged, with no desktop scroll bar.
        QScrollArea area;
        KineticScroll::install(&area);
        area.resize(320, 480);
        auto* label = new TimedLabel;
        QFont font = label->font();
        font.setPixelSize(14);
        label->setFont(font);
        label->setProgressive(true);
        area.setWidget(label);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        // The fonts a script needs are looked up once per process: not the label's work.
        label->setText(HostileText::cjk(16));
        label->grab();

        label->setText(text);
        const qint64 before = threadCpuNs();
        label->resize(290, label->heightForWidth(290));
        const qint64 firstMs = (threadCpuNs() - before) / 1000000;
        QVERIFY(!label->isLaidOut());
        QSignalSpy grown(label, &WrappedLabel::grown);
        QObject::connect(label, &WrappedLabel::grown, label,
                         [label] { label->resize(290, label->heightForWidth(290)); });
        QTRY_VERIFY_WITH_TIMEOUT(grown.size() >= 40 || label->isLaidOut(), 60000);
        QVERIFY(label->height() > area.viewport()->height());
        // A pass's worth in a release build is a few milliseconds; sanitizers slow the text engine's allocations
        // several times over, and a loaded machine's shared caches stretch even CPU time, so there the bound keeps
        // a margin (laying the whole text out at once takes seconds in such a build).
#if defined(QT_NO_DEBUG) && !defined(__SANITIZE_ADDRESS__)
        constexpr qint64 kPassBoundMs = 100;
#else
        constexpr qint64 kPassBoundMs = 300;
#endif
        QVERIFY2(firstMs < kPassBoundMs, qPrintable(QString::number(firstMs)));
        QVERIFY2(label->longestPassMs() < kPassBoundMs, qPrintable(QString::number(label->longestPassMs())));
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
