#include "Ui/ViewController.h"

#include "Ui/Animator.h"
#include "Ui/NavigationController.h"
#include "Ui/TabBarController.h"
#include "Ui/Window.h"

#include <QPropertyAnimation>
#include <QResizeEvent>

ViewController::ViewController(QWidget* parent) : QWidget(parent) {}

ViewController::~ViewController() {
    // A presented screen belongs to its presenter, and so do the widgets the screen lent to the navigation bar.
    delete m_presented.data();
    delete m_navigationItem.titleView.data();
    for (const QPointer<QWidget>& item : std::as_const(m_navigationItem.leftItems))
        delete item.data();
    for (const QPointer<QWidget>& item : std::as_const(m_navigationItem.rightItems))
        delete item.data();
}

void ViewController::loadViewIfNeeded() {
    if (m_viewLoaded)
        return;
    m_viewLoaded = true;
    const bool alreadyShown = isVisible();
    viewDidLoad();
    // A view loaded while already on screen (the first root of a window that is being shown) would leave the
    // widgets made in viewDidLoad hidden. Show them as Qt shows the children of a widget it shows, sparing those
    // the screen hid on purpose.
    if (alreadyShown) {
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!child->testAttribute(Qt::WA_WState_ExplicitShowHide))
                child->show();
        }
    }
    // A resize that came before the view was loaded found nothing to lay out, and none may follow: a screen sized
    // while hidden gets its resize as soon as its window is drawn into a picture (a fade does), and a first root
    // gets it as the window shows, before it loads. Lay out once now, as the view already has its size; a resize
    // still on its way lays out when it arrives.
    if (!testAttribute(Qt::WA_PendingResizeEvent))
        viewDidLayoutSubviews();
}

void ViewController::navigationItemChanged() {
    Q_EMIT navigationItemUpdated();
}

NavigationController* ViewController::navigationController() const {
    for (ViewController* p = m_parentController; p; p = p->m_parentController) {
        if (auto* nav = qobject_cast<NavigationController*>(p))
            return nav;
    }
    return nullptr;
}

bool ViewController::canPushFromTap() const {
    const NavigationController* navigation = navigationController();
    return navigation && navigation->topViewController() == this;
}

bool ViewController::pushFromTap(ViewController* screen) {
    if (!screen)
        return false;
    if (!canPushFromTap()) {
        delete screen;
        return false;
    }
    navigationController()->pushViewController(screen, true);
    return true;
}

TabBarController* ViewController::tabBarController() const {
    for (ViewController* p = m_parentController; p; p = p->m_parentController) {
        if (auto* tabs = qobject_cast<TabBarController*>(p))
            return tabs;
    }
    return nullptr;
}

QWidget* ViewController::presentationArea() const {
    if (auto* window = qobject_cast<Window*>(this->window()))
        return window->contentArea();
    if (Window* key = Window::keyWindow())
        return key->contentArea();
    return const_cast<ViewController*>(this)->window();
}

void ViewController::presentViewController(ViewController* controller, bool animated,
                                           std::function<void()> completion) {
    if (!controller || controller == this || controller->m_presenting)
        return;
    // The presentation belongs to the outermost container, above whatever it already presents.
    ViewController* host = this;
    while (host->m_parentController)
        host = host->m_parentController;
    while (host->m_presented)
        host = host->m_presented;

    QWidget* area = host->presentationArea();
    controller->setParentViewController(nullptr);
    controller->setParent(area);
    controller->setGeometry(area->rect());
    host->m_presented = controller;
    controller->m_presenting = host;
    controller->loadViewIfNeeded();

    const bool onScreen = host->isOnScreen();
    if (onScreen) {
        host->beginAppearance(false, animated);
        controller->beginAppearance(true, animated);
    }
    if (auto* window = qobject_cast<Window*>(area->window()); window && area == window->contentArea())
        window->raiseScreen(controller);
    else
        controller->raise();
    controller->show();

    QPointer<ViewController> hostGuard(host);
    QPointer<ViewController> controllerGuard(controller);
    auto finished = [hostGuard, controllerGuard, onScreen, completion = std::move(completion)] {
        if (onScreen) {
            if (hostGuard)
                hostGuard->endAppearance();
            if (controllerGuard)
                controllerGuard->endAppearance();
        }
        if (completion)
            completion();
    };
    if (!animated) {
        finished();
        return;
    }
    auto* slide = new QPropertyAnimation(controller, "pos", controller);
    slide->setDuration(Animator::kSlideMs);
    slide->setStartValue(QPoint(0, area->height()));
    slide->setEndValue(QPoint(0, 0));
    slide->setEasingCurve(QEasingCurve::OutCubic);
    controller->move(0, area->height());
    QObject::connect(slide, &QAbstractAnimation::finished, controller, finished);
    Animator::start(slide);
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
    ViewController* presenter = nullptr;
    ViewController* target = nullptr;
    for (ViewController* vc = this; vc; vc = vc->m_parentController) {
        if (vc->m_presented) {
            presenter = vc;
            target = vc->m_presented;
            break;
        }
        if (vc->m_presenting) {
            presenter = vc->m_presenting;
            target = vc;
            break;
        }
    }
    // Nothing presented, or already being dismissed (a second tap on a close button).
    if (!target)
        return;

    // Screens that the dismissed one presents go with it.
    ViewController* top = target;
    while (top->m_presented)
        top = top->m_presented;
    presenter->m_presented = nullptr;
    target->m_presenting = nullptr;

    const bool onScreen = top->isOnScreen();
    if (onScreen) {
        top->beginAppearance(false, animated);
        presenter->beginAppearance(true, animated);
    }
    for (ViewController* vc = target->m_presented; vc; vc = vc->m_presented)
        vc->hide();

    QPointer<ViewController> presenterGuard(presenter);
    QPointer<ViewController> topGuard(top);
    QPointer<ViewController> targetGuard(target);
    auto finished = [presenterGuard, topGuard, targetGuard, onScreen, completion = std::move(completion)] {
        if (targetGuard)
            targetGuard->hide();
        if (onScreen) {
            if (topGuard)
                topGuard->endAppearance();
            if (presenterGuard)
                presenterGuard->endAppearance();
        }
        // Later: the dismissal may have been started by a button inside the dismissed screen.
        if (targetGuard)
            targetGuard->deleteLater();
        if (completion)
            completion();
    };
    if (!animated || !target->isVisible()) {
        finished();
        return;
    }
    QWidget* area = target->parentWidget();
    auto* slide = new QPropertyAnimation(target, "pos", target);
    slide->setDuration(Animator::kSlideMs);
    slide->setStartValue(target->pos());
    slide->setEndValue(QPoint(0, area ? area->height() : target->height()));
    slide->setEasingCurve(QEasingCurve::InCubic);
    QObject::connect(slide, &QAbstractAnimation::finished, target, finished);
    Animator::start(slide);
}

void ViewController::beginAppearance(bool appearing, bool animated) {
    if (appearing) {
        if (isOnScreen())
            return;
        loadViewIfNeeded();
        m_appearanceState = AppearanceState::Appearing;
        m_pendingAppearing = true;
        m_pendingAnimated = animated;
        viewWillAppear(animated);
    } else {
        if (!isOnScreen())
            return;
        m_appearanceState = AppearanceState::Disappearing;
        m_pendingAppearing = false;
        m_pendingAnimated = animated;
        viewWillDisappear(animated);
    }
}

void ViewController::endAppearance() {
    if (m_appearanceState == AppearanceState::Appearing) {
        m_appearanceState = AppearanceState::Appeared;
        viewDidAppear(m_pendingAnimated);
    } else if (m_appearanceState == AppearanceState::Disappearing) {
        m_appearanceState = AppearanceState::Disappeared;
        viewDidDisappear(m_pendingAnimated);
    }
}

void ViewController::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    viewDidLayoutSubviews();
}
