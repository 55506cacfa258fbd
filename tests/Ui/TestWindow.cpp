#include "support/RecordingViewController.h"
#include "support/ScreenDriver.h"
#include "Ui/NavigationController.h"
#include "Ui/ProgressHUD.h"
#include "Ui/TabBarController.h"
#include "Ui/Window.h"

#include <QAbstractAnimation>
#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

Q_DECLARE_METATYPE(Window::Transition::Type)
Q_DECLARE_METATYPE(Window::Transition::Subtype)

namespace {
// Builds a band when loaded and stretches it across its width whenever it lays out, as the screens do.
class BandScreen : public ViewController {
public:
    QWidget* band = nullptr;

protected:
    void viewDidLoad() override { band = new QWidget(this); }
    void viewDidLayoutSubviews() override {
        if (band)
            band->setGeometry(0, 0, width(), 40);
    }
};

// A screen that hands the window a picture of its own to fade away.
class PictureScreen : public ViewController {
public:
    QPixmap picture{QSize(320, 548)};
    QPixmap transitionPicture() override { return picture; }
};

// The widget, filled with one colour.
template <typename T> T* painted(T* widget, const QColor& colour) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    return widget;
}

// A screen of one colour.
ViewController* paintedScreen(const QColor& colour) {
    return painted(new ViewController, colour);
}

// How a screen comes to load relative to its first resize.
enum class Road { FirstRoot, TabAfterFade, TabAfterPicture, TabResizePending };
} // namespace

Q_DECLARE_METATYPE(Road)

class TestWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void layoutAndKeyWindow() {
        QCOMPARE(Window::keyWindow(), nullptr);
        {
            Window window;
            QCOMPARE(Window::keyWindow(), &window);
            {
                Window shortWindow(QSize(320, 480));
                QCOMPARE(Window::keyWindow(), &shortWindow);
                QVERIFY(shortWindow.isShortScreen());
            }
            QCOMPARE(Window::keyWindow(), &window);
            QVERIFY(!window.isShortScreen());
            QCOMPARE(window.size(), QSize(320, 568));
            QCOMPARE(window.contentArea()->geometry(), QRect(0, Window::kStatusBarHeight, 320, 548));
        }
        QCOMPARE(Window::keyWindow(), nullptr);
    }

    // The short phone's layout and images go to screens up to its height; a taller window is no short phone.
    void shortScreenIsUpTo480High_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("shortScreen");
        QTest::newRow("320x480") << QSize(320, 480) << true;
        QTest::newRow("320x568") << QSize(320, 568) << false;
        QTest::newRow("320x600") << QSize(320, 600) << false;
        QTest::newRow("320x481") << QSize(320, 481) << false;
        QTest::newRow("375x667") << QSize(375, 667) << false;
    }
    void shortScreenIsUpTo480High() {
        QFETCH(QSize, size);
        QFETCH(bool, shortScreen);
        QCOMPARE(Window(size).isShortScreen(), shortScreen);
    }

    void rootAppearsWhenTheWindowIsShown() {
        QStringList log;
        Window window;
        auto* root = new RecordingViewController(QStringLiteral("root"), &log);
        window.setRootViewController(root);
        QVERIFY(log.isEmpty());
        window.show();
        QCOMPARE(log, QStringList({"root:load", "root:willAppear", "root:didAppear"}));
        QCOMPARE(root->geometry(), window.contentArea()->rect());
        QVERIFY(root->layoutCount > 0);
    }

    void widgetsMadeWhileLoadingTheFirstRootAreShown() {
        // The first root loads while the window is being shown; what it builds then must show like anything else,
        // except what it hides on purpose.
        class Screen : public ViewController {
        public:
            QLabel* shown = nullptr;
            QLabel* hidden = nullptr;

        protected:
            void viewDidLoad() override {
                shown = new QLabel(QStringLiteral("shown"), this);
                hidden = new QLabel(QStringLiteral("hidden"), this);
                hidden->hide();
            }
        };
        Window window;
        auto* root = new Screen;
        window.setRootViewController(root);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(root->shown && root->shown->isVisible());
        QVERIFY(root->hidden && !root->hidden->isVisible());
    }

    void screenIsLaidOutOnceLoaded_data() {
        QTest::addColumn<Road>("road");
        QTest::newRow("first root, loaded as the window shows") << Road::FirstRoot;
        // A tab sized while hidden gets its resize as soon as the window is drawn into a picture, long before it
        // loads; the fade of a root switch draws so.
        QTest::newRow("tab chosen after the main screen faded in") << Road::TabAfterFade;
        QTest::newRow("tab chosen after the window was drawn") << Road::TabAfterPicture;
        QTest::newRow("tab chosen with its resize still pending") << Road::TabResizePending;
    }

    void screenIsLaidOutOnceLoaded() {
        QFETCH(Road, road);
        Window window;
        auto* screen = new BandScreen;
        if (road == Road::FirstRoot) {
            window.setRootViewController(screen);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        } else {
            window.setRootViewController(new ViewController);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            auto* tabs = new TabBarController;
            tabs->setViewControllers({new NavigationController(new ViewController), new NavigationController(screen)});
            Window::Transition transition;
            if (road == Road::TabAfterFade)
                transition.type = Window::Transition::Type::Fade;
            window.setRootViewController(tabs, transition);
            QVERIFY(ScreenDriver::waitForTransitions());
            if (road == Road::TabAfterPicture)
                QVERIFY(!window.grab().isNull());
            QVERIFY(!screen->isViewLoaded());
            tabs->setSelectedIndex(1);
        }
        QVERIFY(screen->isVisible());
        QCOMPARE(screen->width(), 320);
        QVERIFY(screen->band);
        QCOMPARE(screen->band->geometry(), QRect(0, 0, 320, 40));
    }

    void rootSwitch_data() {
        QTest::addColumn<Window::Transition::Type>("type");
        QTest::addColumn<Window::Transition::Subtype>("subtype");
        using T = Window::Transition::Type;
        using S = Window::Transition::Subtype;
        QTest::newRow("none") << T::None << S::FromLeft;
        QTest::newRow("fade") << T::Fade << S::FromLeft;
        QTest::newRow("push from left") << T::Push << S::FromLeft;
        QTest::newRow("push from right") << T::Push << S::FromRight;
        QTest::newRow("push from top") << T::Push << S::FromTop;
        QTest::newRow("push from bottom") << T::Push << S::FromBottom;
    }

    void rootSwitch() {
        QFETCH(Window::Transition::Type, type);
        QFETCH(Window::Transition::Subtype, subtype);
        QStringList log;
        Window window;
        QPointer<RecordingViewController> oldRoot = new RecordingViewController(QStringLiteral("old"), &log);
        window.setRootViewController(oldRoot);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        log.clear();

        auto* newRoot = new RecordingViewController(QStringLiteral("new"), &log);
        QSignalSpy changed(&window, &Window::rootViewControllerChanged);
        Window::Transition transition;
        transition.type = type;
        transition.subtype = subtype;
        window.setRootViewController(newRoot, transition);
        QCOMPARE(window.rootViewController(), newRoot);
        QCOMPARE(changed.count(), 1);
        const bool animated = type != Window::Transition::Type::None;
        QCOMPARE(window.isTransitioning(), animated);
        if (animated) {
            // Until the end the old root is drawn from a picture above the new one.
            auto* snapshot = window.contentArea()->findChild<QLabel*>(QStringLiteral("transitionSnapshot"));
            QVERIFY(snapshot);
            QVERIFY(!snapshot->pixmap().isNull());
            QVERIFY(!log.contains("new:didAppear"));
            QVERIFY(!oldRoot.isNull());
        }
        QVERIFY(ScreenDriver::waitForTransitions());
        QCOMPARE(log,
                 QStringList({"new:load", "old:willDisappear", "new:willAppear", "old:didDisappear", "new:didAppear"}));
        QTRY_VERIFY(oldRoot.isNull());
        QTRY_VERIFY(!window.contentArea()->findChild<QLabel*>(QStringLiteral("transitionSnapshot")));
        QCOMPARE(newRoot->geometry(), window.contentArea()->rect());
        QVERIFY(!window.isTransitioning());
    }

    void screenSizeFromText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("size"); // invalid when the text is refused
        QTest::newRow("tall") << "320x568" << QSize(320, 568);
        QTest::newRow("short") << "320x480" << QSize(320, 480);
        QTest::newRow("four digits") << "1024x7680" << QSize(1024, 7680);
        QTest::newRow("empty") << "" << QSize();
        QTest::newRow("two digits") << "32x480" << QSize();
        QTest::newRow("five digits") << "320x48000" << QSize();
        QTest::newRow("capital X") << "320X480" << QSize();
        QTest::newRow("no height") << "320x" << QSize();
        QTest::newRow("two crosses") << "320x480x2" << QSize();
        QTest::newRow("blank before") << " 320x480" << QSize();
        QTest::newRow("line break after") << "320x480\n" << QSize();
        QTest::newRow("sign") << "+320x480" << QSize();
        QTest::newRow("full-width digits") << QStringLiteral("\uFF13\uFF12\uFF10x480") << QSize();
    }

    void screenSizeFromText() {
        QFETCH(QString, text);
        QFETCH(QSize, size);
        QCOMPARE(Window::screenSizeFromText(text).value_or(QSize()), size);
    }

    void fadesThePictureTheOldRootGives() {
        Window window;
        auto* oldRoot = new PictureScreen;
        oldRoot->picture.fill(Qt::red);
        window.setRootViewController(oldRoot);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Window::Transition fade;
        fade.type = Window::Transition::Type::Fade;
        window.setRootViewController(new ViewController, fade);
        auto* snapshot = window.contentArea()->findChild<QLabel*>(QStringLiteral("transitionSnapshot"));
        QVERIFY(snapshot);
        QCOMPARE(snapshot->pixmap().cacheKey(), oldRoot->picture.cacheKey());
        QVERIFY(ScreenDriver::waitForTransitions());
    }

    void fadeTakesTheGivenDuration() {
        Window window;
        window.setRootViewController(new ViewController);
        window.show();
        Window::Transition fade;
        fade.type = Window::Transition::Type::Fade;
        QCOMPARE(fade.durationMs, 500);
        fade.durationMs = 400;
        QElapsedTimer timer;
        timer.start();
        window.setRootViewController(new ViewController, fade);
        const auto* animation = window.findChild<QAbstractAnimation*>();
        QVERIFY(animation);
        QCOMPARE(animation->totalDuration(), 400);
        QVERIFY(ScreenDriver::waitForTransitions());
        // It runs in real time, never cut short: a busy machine can only make it longer.
        QVERIFY(timer.elapsed() >= 380);
    }

    void fadeDrawsTheOldRootFadingOverTheNewOne() {
        Window window;
        window.setRootViewController(paintedScreen(Qt::red));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Window::Transition fade;
        fade.type = Window::Transition::Type::Fade;
        // Long enough that the picture is caught half way on any machine.
        fade.durationMs = 20000;
        window.setRootViewController(paintedScreen(Qt::blue), fade);
        const QPoint middle = window.contentArea()->geometry().center();
        const auto drawn = [&] { return window.grab().toImage().pixelColor(middle); };
        QCOMPARE(drawn(), QColor(Qt::red));
        QCOMPARE(window.transitionProgress(), 0.0);
        // The old root's picture grows transparent over the new root: a mix of both, as far as the fade has come.
        QTRY_VERIFY_WITH_TIMEOUT(drawn().red() < 250, 10000);
        const QColor mixed = drawn();
        QVERIFY(mixed.blue() > 0);
        QVERIFY(mixed.red() > 0);
        QVERIFY(window.transitionProgress() > 0);
        QVERIFY(window.transitionProgress() < 1);
        QVERIFY(ScreenDriver::settle());
        QCOMPARE(drawn(), QColor(Qt::blue));
        QCOMPARE(window.transitionProgress(), 1.0);
    }

    void slidesOutThePresentedScreenOnTop_data() {
        QTest::addColumn<int>("presentedTop");
        QTest::addColumn<QColor>("upper");
        QTest::addColumn<QColor>("lower");
        QTest::newRow("presented over the root") << 0 << QColor(Qt::green) << QColor(Qt::green);
        QTest::newRow("on its way in") << 274 << QColor(Qt::red) << QColor(Qt::green);
    }

    // The picture that slides out is what the customer saw: a screen presented over the root shows in it.
    void slidesOutThePresentedScreenOnTop() {
        QFETCH(int, presentedTop);
        QFETCH(QColor, upper);
        QFETCH(QColor, lower);
        Window window;
        window.setRootViewController(paintedScreen(Qt::red));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ViewController* presented = paintedScreen(Qt::green);
        window.rootViewController()->presentViewController(presented, false);
        presented->move(0, presentedTop);
        Window::Transition push;
        push.type = Window::Transition::Type::Push;
        push.subtype = Window::Transition::Subtype::FromRight;
        push.durationMs = 20000;
        window.setRootViewController(paintedScreen(Qt::blue), push);
        auto* snapshot = window.contentArea()->findChild<QLabel*>(QStringLiteral("transitionSnapshot"));
        QVERIFY(snapshot);
        const QImage picture = snapshot->pixmap().toImage();
        QCOMPARE(picture.pixelColor(160, 100), upper);
        QCOMPARE(picture.pixelColor(160, 400), lower);
        // On screen too, before the new root has come in.
        QCOMPARE(window.grab().toImage().pixelColor(window.contentArea()->mapTo(&window, QPoint(160, 400))), lower);
        QVERIFY(ScreenDriver::settle());
        QCOMPARE(window.grab().toImage().pixelColor(window.contentArea()->geometry().center()), QColor(Qt::blue));
    }

    void switchDuringATransitionCompletesIt() {
        QStringList log;
        Window window;
        window.setRootViewController(new RecordingViewController(QStringLiteral("a"), &log));
        window.show();
        Window::Transition push;
        push.type = Window::Transition::Type::Push;
        push.subtype = Window::Transition::Subtype::FromRight;
        QPointer<RecordingViewController> b = new RecordingViewController(QStringLiteral("b"), &log);
        window.setRootViewController(b, push);
        auto* c = new RecordingViewController(QStringLiteral("c"), &log);
        window.setRootViewController(c, push);
        QVERIFY(ScreenDriver::waitForTransitions());
        QCOMPARE(log.filter(QStringLiteral("b:")),
                 QStringList({"b:load", "b:willAppear", "b:didAppear", "b:willDisappear", "b:didDisappear"}));
        QTRY_VERIFY(b.isNull());
        QCOMPARE(c->pos(), QPoint(0, 0));
    }

    void presentedScreensGoWithTheOldRoot() {
        QStringList log;
        Window window;
        auto* root = new RecordingViewController(QStringLiteral("root"), &log);
        window.setRootViewController(root);
        window.show();
        QPointer<RecordingViewController> modal = new RecordingViewController(QStringLiteral("modal"), &log);
        root->presentViewController(modal, false);
        QCOMPARE(window.topViewController(), modal);
        log.clear();
        window.setRootViewController(new RecordingViewController(QStringLiteral("next"), &log));
        QCOMPARE(log, QStringList({"next:load", "modal:willDisappear", "next:willAppear", "modal:didDisappear",
                                   "next:didAppear"}));
        QTRY_VERIFY(modal.isNull());
    }

    void overlaysStayAboveScreens() {
        Window window;
        auto* root = new ViewController;
        window.setRootViewController(root);
        window.show();
        auto* overlay = new QWidget;
        window.addOverlay(overlay);
        // A HUD-like child made straight on the content area counts as an overlay too.
        auto* direct = new QWidget(window.contentArea());
        direct->show();
        auto* modal = new ViewController;
        root->presentViewController(modal, false);
        auto* second = new ViewController;
        modal->presentViewController(second, false);
        const QObjectList children = window.contentArea()->children();
        QVERIFY(children.indexOf(overlay) > children.indexOf(second));
        QVERIFY(children.indexOf(direct) > children.indexOf(second));
        QVERIFY(children.indexOf(second) > children.indexOf(modal));
        QVERIFY(children.indexOf(modal) > children.indexOf(root));
    }

    // An alert waits for its tap: whatever comes into the content area after it (an overlay, a widget made straight
    // on it, a HUD shown or shown again, a presented screen) lies under it, and only a later alert above it.
    void alertsStayAboveEverythingElse() {
        Window window;
        auto* root = new ViewController;
        window.setRootViewController(root);
        window.show();
        QWidget* area = window.contentArea();
        const auto below = [area](const QWidget* lower, const QWidget* upper) {
            return area->children().indexOf(lower) < area->children().indexOf(upper);
        };
        // Where taps land: a corner that each widget put under the alert covers, and the middle of the content area.
        const QPoint corner = area->mapTo(&window, QPoint(5, 5));
        const QPoint middle = area->geometry().center();
        auto* alert = new QWidget;
        window.addAlert(alert);
        alert->setGeometry(area->rect());

        auto* overlay = new QWidget;
        window.addOverlay(overlay);
        auto* direct = new QWidget(area);
        direct->show();
        auto* hud = new ProgressHUD(area);
        hud->show(false);
        auto* modal = new ViewController;
        root->presentViewController(modal, false);
        for (const QWidget* widget : {overlay, direct, static_cast<QWidget*>(hud), static_cast<QWidget*>(modal)})
            QVERIFY2(widget->geometry().contains(area->mapFrom(&window, corner)), widget->metaObject()->className());
        QCOMPARE(window.childAt(corner), alert);
        QVERIFY(below(direct, hud));
        // Shown again (brought back while fading), the HUD rises over the overlays but not over the alert.
        window.addOverlay(new QWidget);
        hud->show(true);
        QCOMPARE(area->children().last(), hud);
        QCOMPARE(window.childAt(middle), alert);

        auto* later = new QWidget;
        window.addAlert(later);
        later->setGeometry(area->rect());
        QCOMPARE(window.childAt(middle), later);

        // A hidden alert takes no tap, nor does the place of the alerts once none is shown.
        later->hide();
        QCOMPARE(window.childAt(middle), alert);
        alert->hide();
        QCOMPARE(window.childAt(middle), hud);
        alert->show();
        QCOMPARE(window.childAt(middle), alert);

        // Once the alerts are gone, an overlay goes on top again.
        delete later;
        delete alert;
        auto* last = new QWidget;
        window.addOverlay(last);
        QCOMPARE(area->children().last(), last);
        last->setGeometry(area->rect());
        QCOMPARE(window.childAt(middle), last);
    }

    // An alert covers the content area, below the status strip, on the tall phone and the short one.
    void alertsCoverTheContentArea_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("320x568") << QSize(320, 568);
        QTest::newRow("320x480") << QSize(320, 480);
    }

    void alertsCoverTheContentArea() {
        QFETCH(QSize, size);
        Window window(size);
        window.setRootViewController(new ViewController);
        window.show();
        auto* alert = new QWidget;
        window.addAlert(alert);
        const QRect area(0, Window::kStatusBarHeight, size.width(), size.height() - Window::kStatusBarHeight);
        QCOMPARE(QRect(alert->mapTo(&window, QPoint(0, 0)), alert->size()), area);
        QCOMPARE(window.childAt(area.center()), alert);
        QCOMPARE(window.childAt(QPoint(size.width() / 2, Window::kStatusBarHeight / 2)),
                 window.findChild<QWidget*>(QStringLiteral("statusBar")));
    }

    // An alert up during a root switch stays above it: the picture of the old root that fades out holds no alert,
    // and the alert shows over it throughout.
    void alertsStayOverARootSwitch() {
        Window window;
        window.setRootViewController(paintedScreen(Qt::red));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget* alert = painted(new QWidget, Qt::green);
        window.addAlert(alert);
        const QPoint middle = window.contentArea()->geometry().center();
        QCOMPARE(window.grab().toImage().pixelColor(middle), QColor(Qt::green));
        Window::Transition fade;
        fade.type = Window::Transition::Type::Fade;
        fade.durationMs = 20000;
        window.setRootViewController(paintedScreen(Qt::blue), fade);
        auto* snapshot = window.contentArea()->findChild<QLabel*>(QStringLiteral("transitionSnapshot"));
        QVERIFY(snapshot);
        QCOMPARE(snapshot->pixmap().toImage().pixelColor(window.contentArea()->rect().center()), QColor(Qt::red));
        QCOMPARE(window.grab().toImage().pixelColor(middle), QColor(Qt::green));
        QVERIFY(ScreenDriver::settle());
        QCOMPARE(window.grab().toImage().pixelColor(middle), QColor(Qt::green));
        delete alert;
        QCOMPARE(window.grab().toImage().pixelColor(middle), QColor(Qt::blue));
    }
};

QTEST_MAIN(TestWindow)
#include "TestWindow.moc"
