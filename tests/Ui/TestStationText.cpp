/*
 * Table-driven checks of the text helpers: bounded cuts a string to a length that includes its
 * ellipsis, boundedLines bounds both the whole text and each line, and isolated wraps text in
 * Unicode isolate marks.
 */
#include "Ui/StationText.h"

#include <QTest>

class TestStationText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void bounded_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("drawn");
        QTest::newRow("short stays whole") << QStringLiteral("充值成功") << 4 << QStringLiteral("充值成功");
        // Four places in all: three letters and the ellipsis.
        QTest::newRow("long is cut with an ellipsis") << QStringLiteral("abcdef") << 4 << QStringLiteral("abc…");
        // "a😀b": the emoji is a surrogate pair, never cut in half.
        QTest::newRow("no half surrogate pair") << QStringLiteral("a\U0001F600bcd") << 3 << QStringLiteral("a…");
        QTest::newRow("empty") << QString() << 4 << QString();
    }

    void bounded() {
        QFETCH(QString, text);
        QFETCH(int, maxLength);
        QFETCH(QString, drawn);
        QCOMPARE(StationText::bounded(text, maxLength), drawn);
    }

    void boundedLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("drawn");
        QTest::newRow("short lines stay whole") << QStringLiteral("ab\ncd\n") << QStringLiteral("ab\ncd\n");
        QTest::newRow("each long line is cut") << QStringLiteral("abcdef\nxy") << QStringLiteral("abc…\nxy");
        QTest::newRow("the whole is cut first") << QStringLiteral("ab\ncd\nefghij") << QStringLiteral("ab\ncd\nefg…");
    }

    void boundedLines() {
        QFETCH(QString, text);
        QFETCH(QString, drawn);
        // Going by the rows, 10 bounds the whole text and 4 bounds each line. The 12-character
        // third row comes out at exactly 10, ellipsis included.
        QCOMPARE(StationText::boundedLines(text, 10, 4), drawn);
    }

    void isolatedEndsItsOwnDirectionMarks() {
        const QString isolated = StationText::isolated(QStringLiteral("\u202Eabc"));
        QCOMPARE(isolated, QStringLiteral("\u2068\u202Eabc\u2069"));
        // Overlong text is held to kMaxLength, and the two isolate marks come on top.
        QCOMPARE(StationText::isolated(QString(10000, QLatin1Char('x'))).size(), StationText::kMaxLength + 2);
    }
};

QTEST_MAIN(TestStationText)
#include "TestStationText.moc"
