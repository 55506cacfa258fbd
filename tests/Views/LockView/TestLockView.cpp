/*
 * Tests the gesture grid alone: a 265 square holding nine 65-point buttons, point1 to point9,
 * placed at 100-point steps. Recorder keeps the LockNum and LockAction callbacks in call order,
 * and drags through LockViewDriver produce the string of point tags crossed. LockAction's code is
 * traced through setting and confirming a pattern, counting mismatches and rejecting short
 * patterns. ShowErrorWithLockNum marks points and the path red and blocks touches until the
 * TestServices clock has moved kErrorDisplayMs. Each test gets fresh TestServices, so no clock
 * time is carried between tests.
 */
#include "Views/LockView/LockView.h"

#include "Views/LockView/LockViewDriver.h"
#include "support/TestServices.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace LockViewDriver;

namespace {

// Records what the grid hands its owner, in call order.
struct Recorder {
    struct Call {
        QString block; // "LockNum" or "LockAction"
        QString pattern;
        // Stays -1 for LockNum calls, which carry no code.
        qint64 code = -1;
        // The grid the callback reported, checked against the grid that was dragged.
        LockView* grid = nullptr;
    };
    QList<Call> calls;

    void attachLockNum(LockView* grid) {
        // The lambda captures the recorder by pointer, so the recorder must outlive every touch on
        // the grid; in each test both are locals of the same function.
        grid->LockNum = [this](const QString& pattern, LockView* v) { calls.append({"LockNum", pattern, -1, v}); };
    }
    void attachLockAction(LockView* grid) {
        grid->LockAction = [this](const QString& pattern, qint64 code, LockView* v) {
            calls.append({"LockAction", pattern, code, v});
        };
    }
};

// Between points 1 and 2, between rows, and in the middle of the grid's empty squares.
const QPoint kBetween1And2(82, 32);
// Point columns span x 0 to 64 and 100 to 164, so 82 falls between them; the same holds for y,
// which puts this spot inside no point.
const QPoint kGap(82, 82); // the tap beside the points of drawPattern("")

QImage rendered(LockView* grid) {
    // Filled with transparent first, so any pixel the grid does not paint compares equal to
    // Qt::transparent.
    QImage image(grid->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    grid->render(&image);
    return image;
}

// A path counts as shown when the imageView label holds a pixmap. The label must exist, since the
// result of findChild is used without a check.
bool pathShown(LockView* grid) {
    auto* imageView = grid->findChild<QLabel*>(QStringLiteral("imageView"));
    return !imageView->pixmap().isNull();
}

} // namespace

class TestLockView : public QObject {
    Q_OBJECT

private:
    // The error display's time is the services' clock.
    std::unique_ptr<TestServices> m_services;

private Q_SLOTS:
    void init() { m_services = std::make_unique<TestServices>(); }
    void cleanup() { m_services.reset(); }

    void layout();
    void patterns_data();
    void patterns();
    void tapOnPointShowsSelectionWithoutPath();
    void createAndConfirmCodes();
    void tooShortPatternsTakeNothing_data();
    void tooShortPatternsTakeNothing();
    void bothBlocksLockNumFirst();
    void pressStartsFreshPattern();
    void pathColours();
    void errorDisplayBlocksTouchesFor600ms();
    void errorDisplayIgnoresNonPoints_data();
    void errorDisplayIgnoresNonPoints();
};

void TestLockView::layout() {
    LockView grid;
    QCOMPARE(grid.size(), QSize(265, 265));
    const QStringList rows{"123", "456", "789"};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const int tag = rows.at(row).at(column).digitValue();
            auto* point = grid.findChild<QPushButton*>(QStringLiteral("point%1").arg(tag));
            QVERIFY(point);
            // Point n sits at 100 times its column and row. Point 9 therefore spans 200 to 264,
            // which ends exactly at the grid's 265 edge.
            QCOMPARE(point->pos(), QPoint(100 * column, 100 * row));
            QCOMPARE(point->size(), QSize(65, 65));
            QCOMPARE(grid.pointImageName(tag), QStringLiteral("pointImage"));
        }
    }
    QVERIFY(!pathShown(&grid));
}

void TestLockView::patterns_data() {
    QTest::addColumn<QList<QPoint>>("positions");
    QTest::addColumn<QString>("pattern");

    // A throwaway grid used only for point centres; the layout is fixed, so they match the grid
    // that each row drags.
    LockView grid;
    auto c = [&grid](int tag) { return centreOf(&grid, tag); };
    QTest::newRow("tap beside the points") << QList<QPoint>{kGap} << "";
    // A drag that starts in a gap selects nothing, even after it crosses points.
    QTest::newRow("drag begun between points crosses several") << QList<QPoint>{kGap, c(1), c(2), c(3), c(6)} << "";
    // Returning to point 2 does not add it again, so five positions give four tags.
    QTest::newRow("back over a selected point") << QList<QPoint>{c(1), c(2), c(3), c(2), c(5)} << "1235";
    // Only the listed positions arrive as move events. None lands on point 2, so it is skipped.
    QTest::newRow("swipe jumps over the middle point") << QList<QPoint>{c(1), kBetween1And2, c(3)} << "13";
    QTest::newRow("all nine") << QList<QPoint>{c(1), c(2), c(3), c(6), c(5), c(4), c(7), c(8), c(9)} << "123654789";
    // 1,1 is inside point 1, 164,164 is point 5's last pixel, and 264,264 is point 9's last pixel.
    // 65,10 is one pixel right of point 1.
    QTest::newRow("point edges") << QList<QPoint>{QPoint(1, 1), QPoint(164, 164), QPoint(265 - 1, 265 - 1)} << "159";
    QTest::newRow("just outside a point") << QList<QPoint>{QPoint(65, 10)} << "";
    // Lifting outside the grid keeps the points already drawn.
    QTest::newRow("lifted outside the grid") << QList<QPoint>{c(7), c(8), c(5), QPoint(400, -30)} << "785";
}

void TestLockView::patterns() {
    QFETCH(QList<QPoint>, positions);
    QFETCH(QString, pattern);
    LockView grid;
    Recorder recorder;
    recorder.attachLockNum(&grid);
    drag(&grid, positions);
    QCOMPARE(recorder.calls.size(), 1);
    QCOMPARE(recorder.calls.at(0).pattern, pattern);
    QCOMPARE(recorder.calls.at(0).grid, &grid);
    // After the release the path is removed and every point goes back to its plain image.
    QVERIFY(!pathShown(&grid));
    for (int tag = 1; tag <= 9; ++tag)
        QCOMPARE(grid.pointImageName(tag), QStringLiteral("pointImage"));
}

void TestLockView::tapOnPointShowsSelectionWithoutPath() {
    LockView grid;
    Recorder recorder;
    recorder.attachLockNum(&grid);
    // A press on a point selects it at once. No path is drawn before the finger moves.
    QTest::mousePress(&grid, Qt::LeftButton, {}, centreOf(&grid, 5));
    QCOMPARE(grid.pointImageName(5), QStringLiteral("selectedImage"));
    QCOMPARE(grid.pointImageName(4), QStringLiteral("pointImage"));
    QVERIFY(!pathShown(&grid));
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, centreOf(&grid, 5));
    QCOMPARE(grid.pointImageName(5), QStringLiteral("pointImage"));
    QCOMPARE(recorder.calls.size(), 1);
    QCOMPARE(recorder.calls.at(0).pattern, QStringLiteral("5"));
}

void TestLockView::createAndConfirmCodes() {
    LockView grid;
    Recorder recorder;
    recorder.attachLockAction(&grid);
    // Returns -1 when the grid made no call. The count check runs inside a void lambda because
    // QCOMPARE returns from the enclosing function on failure, which only compiles in a function
    // returning void.
    auto codeOf = [&](const QString& tags) -> qint64 {
        recorder.calls.clear();
        drawPattern(&grid, tags);
        if (recorder.calls.isEmpty())
            return -1;
        [&] { QCOMPARE(recorder.calls.size(), 1); }();
        return recorder.calls.at(0).code;
    };
    const QString a = "1235"; // exactly four points
    const QString b = "74159";
    // The first pattern is taken with code 0, and repeating it gives 9. Each different pattern
    // then gives 1 to 8 in turn, the ninth mismatch gives no call at all, and so does a different
    // four-point pattern after that. Pattern A still gives 9, and a two-point pattern still gives
    // 10.
    QCOMPARE(codeOf(a), 0);
    QCOMPARE(recorder.calls.at(0).pattern, a);
    QCOMPARE(codeOf(a), 9);
    for (int mismatch = 1; mismatch <= 8; ++mismatch)
        QCOMPARE(codeOf(b), mismatch);
    QCOMPARE(codeOf(b), -1); // ninth mismatch: silent
    QCOMPARE(codeOf("9876"), -1);
    QCOMPARE(codeOf(a), 9);
    QCOMPARE(codeOf("12"), 10);
    QCOMPARE(codeOf("12354"), -1); // a longer pattern starting like A is still a mismatch
}

void TestLockView::tooShortPatternsTakeNothing_data() {
    QTest::addColumn<QString>("tags");
    QTest::newRow("none") << "";
    QTest::newRow("one") << "5";
    QTest::newRow("two") << "12";
    QTest::newRow("three") << "123";
}

// Patterns under four points are reported with code 10 and their tags, and they are neither stored
// nor counted. The next four-point pattern is therefore taken as the first (code 0), and a
// different one after it is mismatch 1.
void TestLockView::tooShortPatternsTakeNothing() {
    QFETCH(QString, tags);
    LockView grid;
    Recorder recorder;
    recorder.attachLockAction(&grid);
    drawPattern(&grid, tags);
    QCOMPARE(recorder.calls.size(), 1);
    QCOMPARE(recorder.calls.at(0).code, 10);
    QCOMPARE(recorder.calls.at(0).pattern, tags);
    // Nothing was taken as the first pattern, and nothing was counted.
    drawPattern(&grid, "2589");
    QCOMPARE(recorder.calls.last().code, 0);
    drawPattern(&grid, "1478");
    QCOMPARE(recorder.calls.last().code, 1);
}

// With both callbacks set, LockNum is called first and LockAction second, for the same drag.
void TestLockView::bothBlocksLockNumFirst() {
    LockView grid;
    Recorder recorder;
    recorder.attachLockNum(&grid);
    recorder.attachLockAction(&grid);
    drawPattern(&grid, "3579");
    QCOMPARE(recorder.calls.size(), 2);
    QCOMPARE(recorder.calls.at(0).block, QStringLiteral("LockNum"));
    QCOMPARE(recorder.calls.at(1).block, QStringLiteral("LockAction"));
    QCOMPARE(recorder.calls.at(1).pattern, QStringLiteral("3579"));
    QCOMPARE(recorder.calls.at(1).code, 0);
}

void TestLockView::pressStartsFreshPattern() {
    LockView grid;
    Recorder recorder;
    recorder.attachLockNum(&grid);
    // The end of the first touch never arrives; the next press must not continue its pattern.
    QTest::mousePress(&grid, Qt::LeftButton, {}, centreOf(&grid, 1));
    QTest::mouseMove(&grid, centreOf(&grid, 2));
    // A second press arrives without a release. It clears points 1 and 2 and starts over from
    // point 5, so the release reports "569".
    QTest::mousePress(&grid, Qt::LeftButton, {}, centreOf(&grid, 5));
    QCOMPARE(grid.pointImageName(1), QStringLiteral("pointImage"));
    QCOMPARE(grid.pointImageName(2), QStringLiteral("pointImage"));
    QVERIFY(!pathShown(&grid));
    QTest::mouseMove(&grid, centreOf(&grid, 6));
    QTest::mouseMove(&grid, centreOf(&grid, 9));
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, centreOf(&grid, 9));
    QCOMPARE(recorder.calls.size(), 1);
    QCOMPARE(recorder.calls.at(0).pattern, QStringLiteral("569"));

    // A press beside the points after an unfinished drag selects nothing either.
    QTest::mousePress(&grid, Qt::LeftButton, {}, centreOf(&grid, 1));
    QTest::mouseMove(&grid, centreOf(&grid, 2));
    // A press in a gap after an unfinished drag also clears the old pattern. Since it starts
    // beside the points, crossing point 3 adds nothing.
    QTest::mousePress(&grid, Qt::LeftButton, {}, kGap);
    QTest::mouseMove(&grid, centreOf(&grid, 3));
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, centreOf(&grid, 3));
    QCOMPARE(recorder.calls.size(), 2);
    QCOMPARE(recorder.calls.at(1).pattern, QString());
}

void TestLockView::pathColours() {
    LockView grid;
    Recorder recorder;
    recorder.attachLockNum(&grid);
    const QColor normal(12, 102, 200);
    const QColor error(222, 67, 73);
    const QColor none(Qt::transparent);

    // Before the first movement there is no path, only the selected point.
    QTest::mousePress(&grid, Qt::LeftButton, {}, centreOf(&grid, 1));
    QCOMPARE(rendered(&grid).pixelColor(kBetween1And2), none);

    // Path 1 - 2 - 3 with the free end hanging down from point 3 towards point 6.
    QTest::mouseMove(&grid, centreOf(&grid, 2));
    QTest::mouseMove(&grid, centreOf(&grid, 3));
    // x 232 is point 3's centre column and y 90 lies below point 3, so the free segment runs
    // straight down from 232,32. 232,80 is on that segment and 232,95 is past its end.
    const QPoint freeEnd(232, 90);
    QTest::mouseMove(&grid, freeEnd);
    QImage image = rendered(&grid);
    QCOMPARE(image.pixelColor(kBetween1And2), normal);
    QCOMPARE(image.pixelColor(182, 32), normal); // between 2 and 3
    QCOMPARE(image.pixelColor(232, 80), normal); // the free end
    QCOMPARE(image.pixelColor(232, 95), none);   // beyond the finger
    QCOMPARE(image.pixelColor(kGap), none);
    // 82,40 is 8 pixels below the 1 to 2 line at y 32, outside a 5-pixel-wide stroke.
    QCOMPARE(image.pixelColor(82, 40), none); // the line is 5 points wide

    QTest::mouseRelease(&grid, Qt::LeftButton, {}, freeEnd);
    QCOMPARE(recorder.calls.at(0).pattern, QStringLiteral("123"));
    // The path drawn in blue disappears when the finger lifts.
    QCOMPARE(rendered(&grid).pixelColor(kBetween1And2), none);

    // The error display shows the same path, free end included, in red.
    grid.ShowErrorWithLockNum("123");
    image = rendered(&grid);
    QCOMPARE(image.pixelColor(kBetween1And2), error);
    QCOMPARE(image.pixelColor(182, 32), error);
    QCOMPARE(image.pixelColor(232, 80), error);
    QCOMPARE(image.pixelColor(kGap), none);
    m_services->clock().advance(LockView::kErrorDisplayMs);
    QCOMPARE(rendered(&grid).pixelColor(kBetween1And2), none);
}

void TestLockView::errorDisplayBlocksTouchesFor600ms() {
    LockView grid;
    Recorder recorder;
    recorder.attachLockNum(&grid);
    drawPattern(&grid, "1593");
    // Every point of the recorded pattern gets the error image, and the path stays on screen.
    grid.ShowErrorWithLockNum(recorder.calls.at(0).pattern);
    for (int tag : {1, 5, 9, 3})
        QCOMPARE(grid.pointImageName(tag), QStringLiteral("cuowImage.png"));
    QCOMPARE(grid.pointImageName(2), QStringLiteral("pointImage"));
    QVERIFY(!grid.isUserInteractionEnabled());
    QVERIFY(pathShown(&grid));

    // A touch during the display starts no drag and yields nothing, even if it ends after the display.
    QTest::mousePress(&grid, Qt::LeftButton, {}, centreOf(&grid, 2));
    QCOMPARE(grid.pointImageName(2), QStringLiteral("pointImage"));
    m_services->clock().advance(LockView::kErrorDisplayMs - 1);
    QVERIFY(!grid.isUserInteractionEnabled());
    m_services->clock().advance(1);
    QVERIFY(grid.isUserInteractionEnabled());
    QTest::mouseMove(&grid, centreOf(&grid, 6));
    // This release comes after the display ended, but its press was ignored, so no pattern is
    // reported.
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, centreOf(&grid, 6));
    QCOMPARE(recorder.calls.size(), 1);

    for (int tag = 1; tag <= 9; ++tag)
        QCOMPARE(grid.pointImageName(tag), QStringLiteral("pointImage"));
    QVERIFY(!pathShown(&grid));
    // Once the display is over, a new pattern is recognised normally.
    drawPattern(&grid, "2468");
    QCOMPARE(recorder.calls.size(), 2);
    QCOMPARE(recorder.calls.at(1).pattern, QStringLiteral("2468"));
}

void TestLockView::errorDisplayIgnoresNonPoints_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("marked");
    // Only the characters 1 to 9 mark points. When nothing is marked, no display starts and
    // touches stay enabled.
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("zero") << "0"
                          << "";
    QTest::newRow("letters") << "ab"
                             << "";
    QTest::newRow("points among others") << "1x0-9"
                                         << "19";
}

void TestLockView::errorDisplayIgnoresNonPoints() {
    QFETCH(QString, text);
    QFETCH(QString, marked);
    LockView grid;
    grid.ShowErrorWithLockNum(text);
    for (int tag = 1; tag <= 9; ++tag) {
        const bool isMarked = marked.contains(QString::number(tag));
        QCOMPARE(grid.pointImageName(tag), isMarked ? QStringLiteral("cuowImage.png") : QStringLiteral("pointImage"));
    }
    // Touches are blocked only when at least one point was marked.
    QCOMPARE(grid.isUserInteractionEnabled(), marked.isEmpty());
    m_services->clock().advance(LockView::kErrorDisplayMs);
    QVERIFY(grid.isUserInteractionEnabled());
}

// QTEST_MAIN supplies main() and runs each private slot with init and cleanup around it.
QTEST_MAIN(TestLockView)
#include "TestLockView.moc"
