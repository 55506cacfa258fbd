#include "Tools/CustomLoading.h"

#include "support/HostWindow.h"
#include "Ui/Animator.h"
#include "Ui/ProgressHUD.h"
#include "Ui/Window.h"

#include <QTest>

class TestCustomLoading : public QObject {
    Q_OBJECT

private:
    HostWindow m_window;

    QList<ProgressHUD*> huds() const { return m_window->findChildren<ProgressHUD*>(); }

    // Lets the deferred check of StarLoadingHUD run.
    static void nextTurn() {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    void init() { m_window.open(nullptr); }

    void cleanup() {
        CustomLoading::StopLoadingHUD();
        m_window.close();
        QTRY_VERIFY(!CustomLoading::HUD());
    }

    void showsASpinnerAtTheNextTurn() {
        CustomLoading::StarLoadingHUD();
        QVERIFY(CustomLoading::Loading());
        QVERIFY(huds().isEmpty()); // not within the call itself
        QTRY_VERIFY(CustomLoading::HUD());
        ProgressHUD* hud = CustomLoading::HUD();
        QCOMPARE(huds().size(), 1);
        QVERIFY(hud->isShowing());
        QCOMPARE(hud->mode(), ProgressHUD::Mode::Indeterminate);
        QVERIFY(hud->labelText().isEmpty());
        QCOMPARE(hud->panelOpacity(), 0.6);
        QCOMPARE(hud->parentWidget(), m_window->contentArea());

        CustomLoading::StopLoadingHUD();
        QVERIFY(!CustomLoading::Loading());
        QVERIFY(!hud->isShowing());
        QTRY_VERIFY(huds().isEmpty()); // leaves the window once faded
        QVERIFY(!CustomLoading::HUD());
    }

    void startAndStopInOneTurnShowNothing() {
        CustomLoading::StarLoadingHUD();
        CustomLoading::StopLoadingHUD();
        nextTurn();
        QVERIFY(huds().isEmpty());
    }

    void startsAreNotCounted() {
        CustomLoading::StarLoadingHUD();
        CustomLoading::StarLoadingHUD();
        QTRY_VERIFY(CustomLoading::HUD());
        nextTurn();
        QCOMPARE(huds().size(), 1);
        // One stop ends it for both callers.
        CustomLoading::StopLoadingHUD();
        QTRY_VERIFY(huds().isEmpty());
    }

    // A start while the last one fades out brings that one back: nothing stacked, and the work that goes on shows.
    void startWhileFadingBringsItBack() {
        CustomLoading::StarLoadingHUD();
        QTRY_VERIFY(CustomLoading::HUD());
        ProgressHUD* hud = CustomLoading::HUD();
        CustomLoading::StopLoadingHUD();
        QVERIFY(!hud->isShowing());
        CustomLoading::StarLoadingHUD();
        nextTurn();
        QVERIFY(CustomLoading::Loading());
        QCOMPARE(huds(), QList<ProgressHUD*>{hud});
        QVERIFY(hud->isShowing());
        QTRY_VERIFY(Animator::runningCount() == 0);
        QCOMPARE(huds(), QList<ProgressHUD*>{hud});
        QVERIFY(hud->isVisible());
        CustomLoading::StopLoadingHUD();
        QTRY_VERIFY(huds().isEmpty());
    }

    void withoutAWindowNothingHappens() {
        m_window.close();
        CustomLoading::StarLoadingHUD();
        nextTurn();
        QVERIFY(!CustomLoading::HUD());
        CustomLoading::StopLoadingHUD();
    }
};

QTEST_MAIN(TestCustomLoading)
#include "TestCustomLoading.moc"
