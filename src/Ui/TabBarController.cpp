/*
 * Shows one child screen at a time inside a content widget, with a bar of tool buttons below it.
 * Each button selects its index, and only the selected child is shown. setViewControllers and
 * setSelectedIndex swap the shown child; while this controller is on screen, they bracket the swap
 * with beginAppearance and endAppearance on the outgoing and incoming child. The controller's own
 * appearance callbacks are passed on to the selected child. The bar hides while a navigation stack
 * in the selected tab holds a pushed screen with hidesBottomBarWhenPushed, or while a stack draws
 * it during a slide (between beginTabBarSlide and endTabBarSlide). viewDidLayoutSubviews gives the
 * content whatever height the bar leaves.
 */
#include "Ui/TabBarController.h"

#include "Ui/NavigationController.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QToolButton>

// Children are held by QPointer, so one deleted elsewhere leaves a null entry rather than a
// dangling pointer. The other members skip such null entries. selected is -1 only when the list is
// empty.
struct TabBarController::Private {
    QList<QPointer<ViewController>> controllers;
    int selected = -1;
    QWidget* bar = nullptr;
    QWidget* content = nullptr;
    QList<QToolButton*> buttons;
    QColor tint = QColor(0, 122, 255);
    // The stack now sliding the bar with its pages, and what ends that should the stack go first.
    QPointer<QObject> slidingStack;
    QMetaObject::Connection slidingStackGone;
};

// The content and the bar are children of this controller. Their size and place are set in
// viewDidLayoutSubviews, and the bar's buttons are added by rebuildButtons.
TabBarController::TabBarController(QWidget* parent) : ViewController(parent), d(new Private) {
    setObjectName(QStringLiteral("tabBarController"));
    d->content = new QWidget(this);
    d->content->setObjectName(QStringLiteral("tabContent"));
    d->bar = new QWidget(this);
    d->bar->setObjectName(QStringLiteral("tabBar"));
    // The bar fills its own background, so the light grey shows behind its auto-raised buttons.
    d->bar->setAutoFillBackground(true);
    QPalette palette = d->bar->palette();
    palette.setColor(QPalette::Window, QColor(248, 248, 248));
    d->bar->setPalette(palette);
    auto* layout = new QHBoxLayout(d->bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

TabBarController::~TabBarController() {
    // The stacks go after d, with the children.
    QObject::disconnect(d->slidingStackGone);
    delete d;
}

// Old children missing from the new list are hidden and deleted later. The old selected child is
// spared here so that it can still receive its disappearance callbacks further down.
void TabBarController::setViewControllers(const QList<ViewController*>& controllers) {
    ViewController* oldSelected = selectedViewController();
    const bool onScreen = isOnScreen();
    for (const QPointer<ViewController>& old : std::as_const(d->controllers)) {
        if (old && !controllers.contains(old.data()) && old != oldSelected) {
            old->hide();
            old->deleteLater();
        }
    }
    d->controllers.clear();
    for (ViewController* vc : controllers) {
        // Null entries are dropped, so indices refer to the non-null controllers only.
        if (!vc)
            continue;
        vc->setParentViewController(this);
        // Every child lives in the content widget and starts hidden; only the selected one is
        // shown below.
        vc->setParent(d->content);
        vc->setGeometry(d->content->rect());
        vc->hide();
        d->controllers.append(vc);
    }
    // Selection always returns to the first entry, even when the old selected screen is still in
    // the list at another index.
    d->selected = d->controllers.isEmpty() ? -1 : 0;
    ViewController* newSelected = selectedViewController();
    // Appearance callbacks are sent only while on screen and only when the selected screen
    // actually changes.
    if (onScreen && oldSelected != newSelected) {
        if (oldSelected)
            oldSelected->beginAppearance(false, false);
        if (newSelected)
            newSelected->beginAppearance(true, false);
    }
    if (newSelected) {
        // The child's view is loaded only if this controller's own view is loaded. Otherwise
        // viewDidLoad loads it later.
        if (isViewLoaded())
            newSelected->loadViewIfNeeded();
        newSelected->show();
    }
    if (onScreen && oldSelected != newSelected) {
        if (oldSelected)
            oldSelected->endAppearance();
        if (newSelected)
            newSelected->endAppearance();
    }
    // The old selected screen is removed only after its endAppearance, so its callbacks arrive
    // before its deletion is queued.
    if (oldSelected && !controllers.contains(oldSelected)) {
        oldSelected->hide();
        oldSelected->deleteLater();
    }
    // There is one button per entry, rebuilt from scratch, so that indices and connections match
    // the new list.
    rebuildButtons();
    updateTabBarVisibility();
}

QList<ViewController*> TabBarController::viewControllers() const {
    QList<ViewController*> list;
    for (const QPointer<ViewController>& vc : std::as_const(d->controllers)) {
        if (vc)
            list.append(vc);
    }
    return list;
}

int TabBarController::selectedIndex() const {
    return d->selected;
}

ViewController* TabBarController::selectedViewController() const {
    if (d->selected < 0 || d->selected >= d->controllers.size())
        return nullptr;
    return d->controllers.at(d->selected);
}

void TabBarController::setSelectedIndex(int index) {
    // An out-of-range index, or a child that has been deleted, changes nothing. The buttons are
    // refreshed so their look still matches the real selection.
    if (index < 0 || index >= d->controllers.size() || !d->controllers.at(index)) {
        refreshButtons();
        return;
    }
    if (index == d->selected) {
        refreshButtons();
        return;
    }
    ViewController* from = selectedViewController();
    ViewController* to = d->controllers.at(index);
    const bool onScreen = isOnScreen();
    // The index changes before any callback runs, so selectedViewController() already returns the
    // new screen inside them.
    d->selected = index;
    if (onScreen || isViewLoaded())
        to->loadViewIfNeeded();
    if (onScreen) {
        if (from)
            from->beginAppearance(false, false);
        to->beginAppearance(true, false);
    }
    // The geometry is set before show, so the screen appears at the content's current size.
    to->setGeometry(d->content->rect());
    // The new screen is shown before the old one is hidden, so the content is never left empty in
    // between.
    to->show();
    if (from)
        from->hide();
    if (onScreen) {
        if (from)
            from->endAppearance();
        to->endAppearance();
    }
    refreshButtons();
    updateTabBarVisibility();
    // Emitted last, once the screens, the buttons and the bar are all in their new state.
    Q_EMIT selectedIndexChanged(index);
}

QWidget* TabBarController::tabBar() const {
    return d->bar;
}

void TabBarController::setTintColor(const QColor& color) {
    d->tint = color;
    refreshButtons();
}

bool TabBarController::isTabBarWanted() const {
    // Index 0 is the stack's root, so only pushed screens can hide the bar. A selected screen that
    // is not a navigation stack always wants the bar.
    if (auto* nav = qobject_cast<NavigationController*>(selectedViewController())) {
        const QList<ViewController*> stack = nav->viewControllers();
        for (qsizetype i = 1; i < stack.size(); ++i) {
            if (stack.at(i)->hidesBottomBarWhenPushed)
                return false;
        }
    }
    return true;
}

void TabBarController::updateTabBarVisibility() {
    // The bar is also hidden while a stack is drawing it as part of a slide.
    d->bar->setVisible(isTabBarWanted() && !d->slidingStack);
    // Laying out again hands the bar's 49 px to the content, or takes them back.
    viewDidLayoutSubviews();
}

TabBarController::TabBarSlide TabBarController::tabBarSlide(const ViewController* stack) {
    TabBarSlide slide;
    // fromBar is the bar's state now. toBar is predicted only for the selected tab's stack; any
    // other caller gets toBar equal to fromBar and no picture.
    slide.fromBar = d->bar->isVisibleTo(this);
    slide.toBar = stack && stack == selectedViewController() ? isTabBarWanted() : slide.fromBar;
    if (slide.fromBar != slide.toBar) {
        // A hidden bar is shown for the picture (which lays its buttons out) and hidden again before any paint.
        const bool wasVisible = d->bar->isVisibleTo(this);
        d->bar->setVisible(true);
        const qreal dpr = d->bar->devicePixelRatioF();
        // The picture is made at the screen's device pixel ratio so it stays sharp. For example, a
        // 400×49 bar at ratio 2 gives an 800×98 pixmap.
        slide.picture = QPixmap(d->bar->size() * dpr);
        slide.picture.setDevicePixelRatio(dpr);
        slide.picture.fill(Qt::transparent);
        d->bar->render(&slide.picture);
        d->bar->setVisible(wasVisible);
    }
    return slide;
}

void TabBarController::beginTabBarSlide(ViewController* stack) {
    // Only one stack can slide the bar at a time. Starting a new slide drops the destroyed hook of
    // the previous one.
    QObject::disconnect(d->slidingStackGone);
    d->slidingStack = stack;
    if (stack)
        d->slidingStackGone = connect(stack, &QObject::destroyed, this, [this] {
            // The stack is half destroyed here (no ViewController any more): the bar is put right once it is gone.
            d->slidingStack.clear();
            // The visibility update is deferred with a zero timer, so it runs after the
            // destruction has finished.
            QTimer::singleShot(0, this, [this] { updateTabBarVisibility(); });
        });
    updateTabBarVisibility();
}

void TabBarController::endTabBarSlide(const ViewController* stack) {
    // A stack that is not the one sliding cannot end another stack's slide.
    if (d->slidingStack != stack)
        return;
    QObject::disconnect(d->slidingStackGone);
    d->slidingStack.clear();
    updateTabBarVisibility();
}

void TabBarController::rebuildButtons() {
    // Deleting the buttons also removes their clicked connections and takes them out of the bar's
    // layout.
    qDeleteAll(d->buttons);
    d->buttons.clear();
    for (qsizetype i = 0; i < d->controllers.size(); ++i) {
        auto* button = new QToolButton(d->bar);
        button->setObjectName(QStringLiteral("tabBarButton%1").arg(i));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        button->setIconSize(QSize(25, 25));
        button->setAutoRaise(true);
        const int index = int(i);
        // The index is captured by value, so each button keeps selecting its own position.
        connect(button, &QToolButton::clicked, this, [this, index] { setSelectedIndex(index); });
        d->bar->layout()->addWidget(button);
        d->buttons.append(button);
    }
    refreshButtons();
}

void TabBarController::refreshButtons() {
    for (qsizetype i = 0; i < d->buttons.size(); ++i) {
        QToolButton* button = d->buttons.at(i);
        // value(i) gives null for a deleted child, whose button is then left as it was.
        ViewController* vc = d->controllers.value(i);
        if (!vc)
            continue;
        // A navigation stack without an item of its own shows its root screen's item.
        const TabBarItem* item = &vc->tabBarItem();
        // The fallback applies only when the stack's own item has neither a title nor an image,
        // and the stack has a root screen.
        if (auto* nav = qobject_cast<NavigationController*>(vc);
            nav && item->title.isEmpty() && item->image.isNull() && !nav->viewControllers().isEmpty())
            item = &nav->viewControllers().constFirst()->tabBarItem();
        const bool selected = i == d->selected;
        button->setText(item->title);
        button->setIcon(selected && !item->selectedImage.isNull() ? item->selectedImage : item->image);
        // Only a sheet that changes is set: setting one parses it again and keeps what it parsed.
        const QString sheet = QStringLiteral("QToolButton { border: none; font-size: 10px; color: %1; }")
                                  .arg(selected ? d->tint.name() : QStringLiteral("#929292"));
        if (button->styleSheet() != sheet)
            button->setStyleSheet(sheet);
    }
}

void TabBarController::viewDidLoad() {
    if (ViewController* selected = selectedViewController())
        selected->loadViewIfNeeded();
    refreshButtons();
}

void TabBarController::viewWillAppear(bool animated) {
    refreshButtons();
    if (ViewController* selected = selectedViewController())
        selected->beginAppearance(true, animated);
}

void TabBarController::viewDidAppear(bool animated) {
    Q_UNUSED(animated)
    if (ViewController* selected = selectedViewController())
        selected->endAppearance();
}

void TabBarController::viewWillDisappear(bool animated) {
    if (ViewController* selected = selectedViewController())
        selected->beginAppearance(false, animated);
}

void TabBarController::viewDidDisappear(bool animated) {
    Q_UNUSED(animated)
    if (ViewController* selected = selectedViewController())
        selected->endAppearance();
}

void TabBarController::viewDidLayoutSubviews() {
    // The content shrinks only by a bar that is visible. The bar is always placed along the
    // bottom, so showing it later needs no move.
    const int barHeight = d->bar->isVisibleTo(this) ? kBarHeight : 0;
    d->content->setGeometry(0, 0, width(), height() - barHeight);
    d->bar->setGeometry(0, height() - kBarHeight, width(), kBarHeight);
    // Hidden children are resized too, so switching tabs shows a screen that already fits.
    for (const QPointer<ViewController>& vc : std::as_const(d->controllers)) {
        if (vc)
            vc->setGeometry(d->content->rect());
    }
}
