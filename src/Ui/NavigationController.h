#pragma once

#include "Ui/ViewController.h"

#include <QColor>
#include <QPixmap>

class QLabel;

// A stack of screens under a 44-px navigation bar (title, back button, left and right items).
// Popped screens are deleted once their transition has ended.
class NavigationController : public ViewController {
    Q_OBJECT
public:
    explicit NavigationController(ViewController* rootViewController, QWidget* parent = nullptr);
    ~NavigationController() override;

    void pushViewController(ViewController* controller, bool animated);
    // Returns the popped screen (already scheduled for deletion), or null when only the root is left.
    ViewController* popViewController(bool animated);
    void popToRootViewController(bool animated);

    QList<ViewController*> viewControllers() const;
    ViewController* topViewController() const;

    QWidget* navigationBar() const;
    void setNavigationBarHidden(bool hidden);
    bool isNavigationBarHidden() const;
    void setBarTintColor(const QColor& color);
    QColor barTintColor() const;
    void setTintColor(const QColor& color);
    QColor tintColor() const;

    static constexpr int kBarHeight = 44;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether the bar showed before a push or pop, and what it showed.
    struct BarPicture {
        bool shown = false;
        QPixmap contents;
    };

    void popTo(ViewController* from, bool animated);
    BarPicture takeBarPicture(bool wanted) const;
    void runTransition(ViewController* from, ViewController* to, bool animated, bool push, bool onScreen,
                       const BarPicture& fromBar, std::function<void()> after);
    void layoutSlide();
    void refreshBar();
    void layoutBar();

    struct Private;
    Private* d;
};
