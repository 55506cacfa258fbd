#include "Tools/CustomLoading.h"

#include "support/HostWindow.h"
#include "Ui/AlertView.h"
#include "Ui/Animator.h"
#include "Ui/ProgressHUD.h"
#include "Ui/Window.h"

#include <QPushButton>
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

    // An alert up keeps taking its tap: the overlay, made anew or brought back while fading, lies under it, as it
    // lies under an alert that comes later.
    void overlayLiesUnderTheAlerts() {
        auto* alert = new AlertView(QString(), QStringLiteral("当前网络环境不稳定，请稍后再试!"), nullptr,
                                    QStringLiteral("确定"));
        alert->show();
        CustomLoading::StarLoadingHUD();
        QTRY_VERIFY(CustomLoading::HUD());
        ProgressHUD* hud = CustomLoading::HUD();
        // What a tap beside the alerts' panels reaches, where the overlay covers the screen too.
        const QPoint beside = m_window->contentArea()->mapTo(m_window.get(), QPoint(5, 5));
        QCOMPARE(m_window->childAt(beside), alert);

        CustomLoading::StopLoadingHUD();
        auto* later = new AlertView(QString(), QStringLiteral("余额不足"), nullptr, QStringLiteral("确定"));
        later->show();
        CustomLoading::StarLoadingHUD();
        nextTurn();
        QCOMPARE(huds(), QList<ProgressHUD*>{hud});
        QVERIFY(hud->isShowing());
        QCOMPARE(m_window->childAt(beside), later);

        // Each "确定" takes its tap as the window delivers it, while the overlay stays up.
        for (AlertView* shown : {later, alert}) {
            auto* ok = shown->findChild<QPushButton*>(QStringLiteral("alertButton0"));
            QVERIFY(ok);
            const int before = int(AlertView::visibleAlerts().size());
            QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {},
                              ok->mapTo(m_window.get(), ok->rect().center()));
            QTRY_COMPARE(int(AlertView::visibleAlerts().size()), before - 1);
        }
        QVERIFY(hud->isShowing());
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
