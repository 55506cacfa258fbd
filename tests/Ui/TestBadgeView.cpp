/*
 * Qt Test cases for BadgeView. Each case shows a parent, sets a count or a text on the badge, and
 * checks whether the badge is visible, what text it reports, and how its width and centre change.
 * Every row builds its own parent, so no state carries from one row to the next.
 */
#include "Ui/BadgeView.h"

#include <QTest>

class TestBadgeView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void hidesAtZero_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("text");
        // Values of zero or below expect a hidden badge with empty text. Positive values show as
        // their decimal digits, so 128 gives "128".
        QTest::newRow("zero") << 0 << false << "";
        QTest::newRow("negative") << -3 << false << "";
        QTest::newRow("one") << 1 << true << "1";
        QTest::newRow("many") << 128 << true << "128";
    }

    void hidesAtZero() {
        QFETCH(int, value);
        QFETCH(bool, shown);
        QFETCH(QString, text);
        QWidget parent;
        parent.resize(100, 100);
        parent.show();
        auto* badge = new BadgeView(&parent);
        badge->move(40, 40);
        // Setting 5 first makes the badge visible, so a hidden result afterwards comes from the
        // value under test and not from the badge's starting state.
        badge->setBadgeValue(5);
        QVERIFY(badge->isVisible());
        badge->setBadgeValue(value);
        QCOMPARE(badge->isVisible(), shown);
        QCOMPARE(badge->text(), text);
    }

    void showsATextAsGiven_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("shown");
        // Only the exact strings "0" and "" hide the badge. "00" and "05" stay shown with their
        // text unchanged, so the check is on the string as given, not on its number.
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("leading zero") << "05" << true;
        QTest::newRow("zeros") << "00" << true;
        QTest::newRow("words") << "99+" << true;
    }

    void showsATextAsGiven() {
        QFETCH(QString, text);
        QFETCH(bool, shown);
        QWidget parent;
        parent.resize(100, 100);
        parent.show();
        auto* badge = new BadgeView(&parent);
        badge->setBadgeValue(5);
        badge->setBadgeText(text);
        QCOMPARE(badge->isVisible(), shown);
        QCOMPARE(badge->text(), text);
        // A shown badge must be at least as wide as its text's advance in its own font.
        if (shown)
            QVERIFY(badge->width() >= badge->fontMetrics().horizontalAdvance(text));
    }

    void widensForMoreDigitsAroundItsCentre() {
        QWidget parent;
        parent.resize(100, 100);
        auto* badge = new BadgeView(&parent);
        badge->setBadgeValue(1);
        // Places the one-digit badge so its horizontal centre sits at x = 50 in the parent.
        badge->move(50 - badge->width() / 2, 10);
        const QPoint centre = badge->geometry().center();
        const int narrow = badge->width();
        badge->setBadgeValue(1000);
        QVERIFY(badge->width() > narrow);
        // Going from "1" to "1000" must widen the badge while its centre moves at most one pixel
        // in total, which leaves room for rounding when the added width is odd.
        QVERIFY((badge->geometry().center() - centre).manhattanLength() <= 1);
    }
};

QTEST_MAIN(TestBadgeView)
#include "TestBadgeView.moc"
