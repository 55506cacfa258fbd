/*
 * Exercises the progress overlay placed in a host window's content area, with the toolkit clock
 * swapped for a manual one so that hide delays pass only when the test advances it. Delayed and
 * faded hides are followed through isShowing, isVisible and the wasHidden signal, and then the
 * overlay's removal or survival is checked. Mode changes are checked through its child labels and
 * their layout.
 */
#include "support/ManualClock.h"
#include "support/HostWindow.h"
#include "support/ScreenDriver.h"
#include "Ui/ProgressHUD.h"
#include "Ui/ToolkitClock.h"
#include "Ui/ViewController.h"
#include "Ui/Window.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

// The progress overlay, shown inside the key window.
class TestProgressHUD : public QObject {
    Q_OBJECT

private:
    HostWindow m_window;
    // Delays before hiding run on it.
    ManualClock m_clock;
    // Each overlay is created with this area as its parent and must then cover all of it.
    QWidget* host() const { return m_window->contentArea(); }

private Q_SLOTS:
    void initTestCase() { ToolkitClock::install(&m_clock); }
    void cleanupTestCase() { ToolkitClock::install(nullptr); }

    void init() { m_window.open(); }

    void cleanup() { m_window.close(); }

    void hideAfterDelayRemovesIt() {
        // Held in a QPointer so the test can see the overlay deleted after it hides.
        QPointer<ProgressHUD> hud = new ProgressHUD(host());
        hud->setMode(ProgressHUD::Mode::Text);
        hud->setLabelText(QStringLiteral("保存成功"));
        QSignalSpy hidden(hud.data(), &ProgressHUD::wasHidden);
        hud->show(true);
        QVERIFY(hud->isShowing());
        QCOMPARE(hud->geometry(), host()->rect());
        hud->hide(true, 300);
        m_clock.advance(299);
        QVERIFY(hud->isShowing());
        // The delay, then the fade.
        m_clock.advance(1);
        // At 300 ms the delay is over: the overlay stops counting as showing but stays visible
        // while it fades. wasHidden comes only once the fade ends, which is waited for in real
        // time.
        QVERIFY(!hud->isShowing());
        QVERIFY(hud->isVisible());
        QCOMPARE(hidden.count(), 0);
        QVERIFY(hidden.wait(3000));
        // Deletion is deferred, so the pointer is polled until it clears.
        QTRY_VERIFY(hud.isNull());
    }

    void fadeOutEndsBeforeItIsHidden() {
        auto* hud = new ProgressHUD(host());
        QSignalSpy hidden(hud, &ProgressHUD::wasHidden);
        hud->show(false);
        hud->hide(true);
        QVERIFY(!hud->isShowing());
        QVERIFY(hud->isVisible());
        QCOMPARE(hidden.count(), 0);
        QVERIFY(hidden.wait(2000));
        QVERIFY(!hud->isVisible());
    }

    void keptWhenAskedNotToRemove() {
        QPointer<ProgressHUD> hud = new ProgressHUD(host());
        hud->setRemoveFromSuperViewOnHide(false);
        hud->show(false);
        hud->hide(false);
        QVERIFY(!hud->isVisible());
        // Flushes pending deferred deletions, so a deleteLater made on hide would have run by now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!hud.isNull());
        hud->show(true);
        QVERIFY(ScreenDriver::waitForTransitions());
        QVERIFY(hud->isShowing());
        delete hud;
    }

    void modes() {
        auto* hud = new ProgressHUD(host());
        QCOMPARE(hud->mode(), ProgressHUD::Mode::Indeterminate);
        QCOMPARE(hud->panelOpacity(), 0.8);
        hud->setPanelOpacity(0.5);
        QCOMPARE(hud->panelOpacity(), 0.5);
        hud->setLabelText(QStringLiteral("%1 <b>载入中</b>"));
        hud->show(false);
        auto* label = hud->findChild<QLabel*>(QStringLiteral("hudLabel"));
        // Plain text, so the %1 and the bold tags show as written.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY(label->isVisible());
        auto* image = hud->findChild<QLabel*>(QStringLiteral("hudImage"));
        QVERIFY(!image->isVisible());

        QPixmap tick(30, 30);
        tick.fill(Qt::green);
        hud->setCustomImage(tick);
        hud->setMode(ProgressHUD::Mode::CustomView);
        QVERIFY(image->isVisible());
        QVERIFY(label->geometry().top() > image->geometry().bottom());

        // The margin is the room between the panel's edge and the picture.
        QCOMPARE(hud->margin(), ProgressHUD::kDefaultMargin);
        QCOMPARE(image->geometry().top() - hud->panelRect().top(), ProgressHUD::kDefaultMargin);
        hud->setMargin(10);
        QCOMPARE(image->geometry().top() - hud->panelRect().top(), 10);

        hud->setMode(ProgressHUD::Mode::Text);
        QVERIFY(!image->isVisible());
        QVERIFY(label->isVisible());
        hud->hide(false);
    }

    void hideTwiceSignalsOnce() {
        auto* hud = new ProgressHUD(host());
        QSignalSpy hidden(hud, &ProgressHUD::wasHidden);
        hud->show(false);
        hud->hide(false, 10);
        hud->hide(false, 20);
        // There are two hides before either delay ends. The first, at 10 ms, hides and signals,
        // and the second, due at 20 ms, adds no second wasHidden.
        m_clock.advance(10);
        QCOMPARE(hidden.count(), 1);
        m_clock.advance(10);
        QCOMPARE(hidden.count(), 1);
    }
};

QTEST_MAIN(TestProgressHUD)
#include "TestProgressHUD.moc"
