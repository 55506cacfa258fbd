#pragma once

#include "Ui/ViewController.h"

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
    void rebuildButtons();
    void refreshButtons();

    struct Private;
    Private* d;
};
