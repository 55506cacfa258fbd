#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>

class NavigationController;
class TabBarController;

// What a screen shows in the navigation bar while it is on top of a navigation stack.
struct NavigationItem {
    QString title;
    QPointer<QWidget> titleView;        // replaces the title when set; owned by the screen
    QList<QPointer<QWidget>> leftItems; // replace the back button when not empty
    QList<QPointer<QWidget>> rightItems;
    bool hidesBackButton = false;
};

// What a screen shows in the tab bar when it is (the root of) a tab.
struct TabBarItem {
    QString title;
    QIcon image;
    QIcon selectedImage;
};

// A screen with a phone-style lifecycle. The containers (Window, NavigationController, TabBarController,
// presentation) call the appearance hooks; each fires once per appearance change.
class ViewController : public QWidget {
    Q_OBJECT
public:
    explicit ViewController(QWidget* parent = nullptr);
    ~ViewController() override;

    // Runs viewDidLoad once; containers call it before the first appearance. A view that already has its size is
    // laid out right after loading.
    void loadViewIfNeeded();
    bool isViewLoaded() const { return m_viewLoaded; }

    NavigationItem& navigationItem() { return m_navigationItem; }
    TabBarItem& tabBarItem() { return m_tabBarItem; }
    // Asks the navigation controller to refresh the bar after navigationItem() changed.
    void navigationItemChanged();

    // The nearest enclosing containers, or null.
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;

    // When true, the tab bar is hidden while this screen is on a navigation stack inside a tab.
    bool hidesBottomBarWhenPushed = false;

    // The push a tap makes: pushes screen, animated, on this screen's navigation stack while this screen is the top
    // of it, and deletes it otherwise. A second tap that comes while the first screen slides in (a double tap) finds
    // this screen covered and pushes nothing. True when the screen was pushed.
    bool pushFromTap(ViewController* screen);
    // Whether a tap on this screen may push now (what pushFromTap checks), for a tap that does more than push.
    bool canPushFromTap() const;

    // Modal presentation over this screen (or over what it already presents). The presented screen is owned by the
    // presenter until dismissed, then deleted. The completion runs once the transition has finished.
    void presentViewController(ViewController* controller, bool animated, std::function<void()> completion = {});
    // Dismisses what this screen presents, or this screen itself when it is presented.
    void dismissViewController(bool animated, std::function<void()> completion = {});
    ViewController* presentedViewController() const { return m_presented; }
    ViewController* presentingViewController() const { return m_presenting; }

    // Used by the containers; screens do not call these.
    void beginAppearance(bool appearing, bool animated);
    void endAppearance();
    bool isVisibleScreen() const { return m_appearanceState == AppearanceState::Appeared; }
    // Appearing or appeared: the screen is (becoming) what the user sees.
    bool isOnScreen() const {
        return m_appearanceState == AppearanceState::Appearing || m_appearanceState == AppearanceState::Appeared;
    }
    void setParentViewController(ViewController* parent) { m_parentController = parent; }
    // The picture the window fades or slides away when this screen stops being its root: the screen as it is drawn
    // now. A screen that is a single full-size picture hands over that picture instead of having it drawn again.
    virtual QPixmap transitionPicture() { return grab(); }
    ViewController* parentViewController() const { return m_parentController; }

Q_SIGNALS:
    void navigationItemUpdated();

protected:
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { Q_UNUSED(animated) }
    virtual void viewDidAppear(bool animated) { Q_UNUSED(animated) }
    virtual void viewWillDisappear(bool animated) { Q_UNUSED(animated) }
    virtual void viewDidDisappear(bool animated) { Q_UNUSED(animated) }
    virtual void viewDidLayoutSubviews() {}

    void resizeEvent(QResizeEvent* event) override;

private:
    enum class AppearanceState { Disappeared, Appearing, Appeared, Disappearing };

    // The widget a presented screen covers: the key window's content area, or this screen's top-level widget.
    QWidget* presentationArea() const;

    bool m_viewLoaded = false;
    AppearanceState m_appearanceState = AppearanceState::Disappeared;
    bool m_pendingAppearing = false;
    bool m_pendingAnimated = false;
    NavigationItem m_navigationItem;
    TabBarItem m_tabBarItem;
    QPointer<ViewController> m_parentController;
    QPointer<ViewController> m_presented;
    QPointer<ViewController> m_presenting;
};
