#include "Ui/TapRecognizer.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {
// The largest move along one axis that is still no drag on the widget's screen.
int withinDragStart(const QWidget* widget) {
    int within = 0;
    while (!TapRecognizer::isPastDragStart(widget, QPointF(within + 1, 0)))
        ++within;
    return within;
}

// A panel that notes, for each release that reaches it, whether the panel's recognizer took it for a tap.
class Panel : public QWidget {
public:
    explicit Panel(QWidget* parent) : QWidget(parent), taps(new TapRecognizer(this)) {}
    TapRecognizer* taps;
    QList<bool> releases;

protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { releases.append(taps->isTap(event)); }
};

QStringList targets(const QSignalSpy& spy) {
    QStringList names;
    for (const QList<QVariant>& tap : spy)
        names.append(tap.at(0).value<QWidget*>()->objectName());
    return names;
}
} // namespace

// One rule for every tap of the client, told once per tap to every area it lies in.
class TestTapRecognizer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aTapStaysWithinTheDragStart_data() {
        QTest::addColumn<QStringList>("moves");
        QTest::addColumn<QString>("release");
        QTest::addColumn<bool>("tap");
        QTest::newRow("still") << QStringList() << "here" << true;
        QTest::newRow("across as far as a drag does not start") << QStringList() << "across" << true;
        QTest::newRow("down as far as a drag does not start") << QStringList() << "down" << true;
        QTest::newRow("one further") << QStringList() << "past" << false;
        QTest::newRow("across and down added up") << QStringList() << "diagonal" << false;
        QTest::newRow("moving within") << QStringList{"down", "here"} << "across" << true;
        QTest::newRow("past and back") << QStringList{"past"} << "here" << false;
    }

    // However short or long the press: what counts is how far it moved, as the scroller measures a drag.
    void aTapStaysWithinTheDragStart() {
        QFETCH(QStringList, moves);
        QFETCH(QString, release);
        QFETCH(bool, tap);
        QWidget window;
        window.resize(320, 320);
        auto* pad = new QLabel(&window);
        pad->setObjectName(QStringLiteral("pad"));
        pad->setGeometry(40, 40, 240, 240);
        auto* taps = new TapRecognizer(pad);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int within = withinDragStart(pad);
        // A drag starts within a few millimetres, not at a pixel nor across the widget.
        QVERIFY2(within >= 4 && within < 40, qPrintable(QString::number(within)));
        const QPoint from(100, 100);
        const QHash<QString, QPoint> at{{"here", from},
                                        {"across", from + QPoint(within, 0)},
                                        {"down", from + QPoint(0, within)},
                                        {"past", from + QPoint(within + 1, 0)},
                                        {"diagonal", from + QPoint(within / 2 + 1, within / 2 + 1)}};
        QSignalSpy tapped(taps, &TapRecognizer::tapped);
        QTest::mousePress(pad, Qt::LeftButton, {}, from);
        QVERIFY(taps->isTapPending());
        for (const QString& move : moves)
            QTest::mouseMove(pad, at.value(move));
        QVERIFY(taps->isPressed());
        QCOMPARE(taps->isTapPending(), !moves.contains(QStringLiteral("past")));
        QTest::mouseRelease(pad, Qt::LeftButton, {}, at.value(release));
        QVERIFY(!taps->isPressed());
        QCOMPARE(targets(tapped), tap ? QStringList{QStringLiteral("pad")} : QStringList());
        if (tap)
            QCOMPARE(tapped.first().at(1).toPointF(), QPointF(pad->mapToGlobal(at.value(release))));
    }

    // A press that its widget leaves to the parents is seen again on each of them, and a double click's second press
    // comes again as one: each tap is told once, for the widget pressed, and asked about wherever its release arrives.
    void oncePerTap() {
        QWidget window;
        window.resize(320, 320);
        auto* panel = new Panel(&window);
        panel->setObjectName(QStringLiteral("panel"));
        panel->setGeometry(20, 20, 200, 200);
        auto* label = new QLabel(QStringLiteral("确定"), panel);
        label->setObjectName(QStringLiteral("label"));
        label->setGeometry(10, 10, 100, 30);
        auto* windowTaps = new TapRecognizer(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy onPanel(panel->taps, &TapRecognizer::tapped);
        QSignalSpy onWindow(windowTaps, &TapRecognizer::tapped);

        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(targets(onPanel), QStringList{QStringLiteral("label")});
        QCOMPARE(targets(onWindow), QStringList{QStringLiteral("label")});
        QCOMPARE(panel->releases, QList<bool>{true});

        QTest::mousePress(label, Qt::LeftButton);
        QTest::mouseRelease(label, Qt::LeftButton);
        QTest::mousePress(label, Qt::LeftButton);
        QTest::mouseDClick(label, Qt::LeftButton);
        QTest::mouseRelease(label, Qt::LeftButton);
        QCOMPARE(onPanel.count(), 3);
        QCOMPARE(onWindow.count(), 3);
        QCOMPARE(panel->releases, QList<bool>({true, true, true}));

        // A drag's release is asked about too.
        QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(95, 25));
        QCOMPARE(onPanel.count(), 3);
        QCOMPARE(panel->releases, QList<bool>({true, true, true, false}));
    }

    void tellsTheAreasATapLiesIn_data() {
        QTest::addColumn<QString>("tapped");
        QTest::addColumn<bool>("inArea");
        QTest::addColumn<bool>("inScope");
        QTest::newRow("the area's own widget") << "inside" << true << true;
        QTest::newRow("a popup window a widget of the area opened") << "popup" << true << false;
        QTest::newRow("another window the area holds") << "window" << false << false;
        QTest::newRow("beside the area") << "beside" << false << false;
    }

    // An area is its widgets and the popups they open (a drop-down's list), or what its scope takes.
    void tellsTheAreasATapLiesIn() {
        QFETCH(QString, tapped);
        QFETCH(bool, inArea);
        QFETCH(bool, inScope);
        QWidget top;
        top.resize(320, 320);
        auto* area = new QWidget(&top);
        area->setGeometry(0, 0, 320, 160);
        auto* inside = new QPushButton(QStringLiteral("确定"), area);
        auto* beside = new QPushButton(QStringLiteral("确定"), &top);
        beside->setGeometry(0, 200, 100, 40);
        auto* popup = new QWidget(inside, Qt::Popup);
        popup->setGeometry(0, 0, 100, 100);
        auto* inPopup = new QPushButton(QStringLiteral("确定"), popup);
        auto* window = new QWidget(area, Qt::Window);
        auto* inWindow = new QPushButton(QStringLiteral("确定"), window);
        auto* taps = new TapRecognizer(area);
        // Its own widgets only, without their popups.
        auto* scoped = new TapRecognizer(area, [area](const QWidget* widget) { return area->isAncestorOf(widget); });
        top.show();
        const QHash<QString, QPushButton*> buttons{
            {"inside", inside}, {"popup", inPopup}, {"window", inWindow}, {"beside", beside}};
        if (tapped == QLatin1String("popup"))
            popup->show();
        if (tapped == QLatin1String("window"))
            window->show();
        QVERIFY(QTest::qWaitForWindowExposed(buttons.value(tapped)->window()));
        QSignalSpy inAreaSpy(taps, &TapRecognizer::tapped);
        QSignalSpy inScopeSpy(scoped, &TapRecognizer::tapped);
        QSignalSpy clicked(buttons.value(tapped), &QPushButton::clicked);
        QTest::mouseClick(buttons.value(tapped), Qt::LeftButton);
        // The button takes the tap as ever.
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(inAreaSpy.count(), inArea ? 1 : 0);
        QCOMPARE(inScopeSpy.count(), inScope ? 1 : 0);
    }
};

QTEST_MAIN(TestTapRecognizer)
#include "TestTapRecognizer.moc"
