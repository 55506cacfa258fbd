#pragma once

#include <QObject>
#include <QPointer>

class QAbstractScrollArea;
class QScroller;
class QVariantAnimation;
class QWidget;

// Scrolling as on a phone, for TableView and every other view that scrolls (long texts, alerts, pickers): a finger,
// or the left mouse button, drags the content and flicks it on; the press waits a moment, so that the start of a
// drag does not press what lies under it; past either end the content follows at half speed and bounces back.
// A thin indicator shows where the view is while the content moves, and fades once it rests. No desktop scroll bar
// shows.
//
// A scroll area whose scroll bars hold the position (a scroll area, a text view, a list) needs one line:
//   KineticScroll::install(scrollArea);
// A view that places its content itself (TableView) makes one on its viewport, answers the scroller's prepare and
// scroll events, and tells it where the view is (setPosition) and when the user moved it (flashIndicator).
class KineticScroll : public QObject {
    Q_OBJECT
public:
    // Whether the content bounces at its ends only when there is something to scroll, or always (a table: that is
    // also how a pull-to-refresh starts), or never: then the content stays within its ends and every drag past the
    // start distance is the scroller's, in any direction and whether or not there is anything to scroll that way (a
    // web page, which cannot be pulled past its edges and must not take a drag as a selection).
    enum class Bounce { WhenScrollable, Always, Never };

    // How far (in metres on the screen, across and down added up) a press moves before it is a drag: the scroller's
    // rule, and every tap's (see TapRecognizer).
    static constexpr double kDragStartDistance = 0.002;

    // Takes over the drags of the viewport, its parent, and puts the indicator in it.
    KineticScroll(QWidget* viewport, Bounce bounce);
    ~KineticScroll() override;

    // Makes the area scroll so: its scroll bars never show (they keep the position and take the keys and the wheel),
    // and the indicator follows the vertical one. The piece lives in the area's viewport. Installing twice is one.
    static KineticScroll* install(QAbstractScrollArea* area);
    // The piece installed on the area, or null.
    static KineticScroll* of(const QAbstractScrollArea* area);
    // Lets the left mouse button (or a finger) drag the widget's scroller (QScroller::scroller(widget)), in place of
    // QScroller::grabGesture, which leaves a gesture recognizer behind with every widget that goes.
    static void grabDrags(QWidget* widget);

    QScroller* scroller() const;
    QWidget* indicator() const;
    // True while the content moves under a drag or a flick.
    bool isScrolling() const;

    // Where the view is: offset runs from minOffset to maxOffset, and past them while the content is pulled beyond
    // an end. A shown indicator moves there.
    void setPosition(int offset, int minOffset, int maxOffset);
    // Shows the indicator at full strength where the view is; it stays while the content moves and fades a moment
    // after it rests. Content that fits its view shows none.
    void flashIndicator();

private:
    void stateChanged(int state);
    void layoutIndicator();

    QWidget* m_viewport;
    QPointer<QScroller> m_scroller;
    class Indicator;
    Indicator* m_indicator = nullptr;
    QPointer<QVariantAnimation> m_fade;
    int m_serial = 0;
    int m_offset = 0;
    int m_minOffset = 0;
    int m_maxOffset = 0;
    // A flick counts as a running transition, so that tests can wait for the content to rest.
    bool m_motionCounted = false;
};
