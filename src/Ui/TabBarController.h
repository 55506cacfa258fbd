#pragma once

#include "Ui/ViewController.h"

#include <QPixmap>

// Screens side by side behind a bottom tab bar (49 px); the first is selected at start. A navigation stack without
// a tab item of its own shows its root screen's.
class TabBarController : public ViewController {
    Q_OBJECT
public:
    explicit TabBarController(QWidget* parent = nullptr);
    ~TabBarController() override;

    void setViewControllers(const QList<ViewController*>& controllers);
    QList<ViewController*> viewControllers() const;
    int selectedIndex() const;
    void setSelectedIndex(int index);
    ViewController* selectedViewController() const;

    QWidget* tabBar() const;
    // The bar hides while a pushed screen asks for it (hidesBottomBarWhenPushed).
    void updateTabBarVisibility();

    // A push or pop that hides or shows the bar slides it away or back with the page that has it.
    struct TabBarSlide {
        bool fromBar = false; // the bar shows now
        bool toBar = false;   // and shows once the stack's change is done
        QPixmap picture;      // the bar as it looks, when it shows on one side only
    };
    // Asked by the selected tab's navigation stack whose screens have just changed, before it slides.
    TabBarSlide tabBarSlide(const ViewController* stack);
    // From beginTabBarSlide() to endTabBarSlide() the stack draws the bar with its pages: the real one stays hidden
    // and the content takes the whole height. The end puts the bar as the stack now wants it; so does the stack's
    // deletion.
    void beginTabBarSlide(ViewController* stack);
    void endTabBarSlide(const ViewController* stack);

    // Colour of the selected tab's title.
    void setTintColor(const QColor& color);

    static constexpr int kBarHeight = 49;

Q_SIGNALS:
    void selectedIndexChanged(int index);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    bool isTabBarWanted() const;
    void rebuildButtons();
    void refreshButtons();

    struct Private;
    Private* d;
};
