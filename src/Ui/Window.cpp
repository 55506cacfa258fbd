#include "Ui/Window.h"

#include "Platform/AsciiNumber.h"
#include "Ui/Animator.h"
#include "Ui/ViewController.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QVariantAnimation>

#include <algorithm>

namespace {
QList<Window*> g_windows;

// The old root's picture as it fades out over the new root, drawn straight with its opacity: an opacity effect
// would render the label into another picture of the whole screen for every frame and keep it to the end.
class FadingPicture : public QLabel {
public:
    using QLabel::QLabel;

    void setOpacity(qreal opacity) {
        m_opacity = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (m_opacity <= 0)
            return;
        QPainter painter(this);
        painter.setOpacity(m_opacity);
        painter.drawPixmap(0, 0, pixmap());
    }

private:
    qreal m_opacity = 1;
};

// The window's alerts, each as large as the layer, the newest on top. The layer shows while one of them does and
// hides with the last: no alert shown, no tap stops here.
class AlertLayer : public QWidget {
public:
    explicit AlertLayer(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("alertLayer"));
        hide();
    }

    void add(QWidget* alert) {
        if (alert->parentWidget() != this)
            alert->setParent(this);
        alert->setGeometry(rect());
        alert->raise();
        alert->show();
    }

protected:
    bool event(QEvent* event) override {
        switch (event->type()) {
        case QEvent::ChildAdded:
            static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
            break;
        case QEvent::ChildRemoved:
            showWhileAnAlertShows();
            break;
        case QEvent::Resize:
            for (QObject* child : children()) {
                if (child->isWidgetType())
                    static_cast<QWidget*>(child)->setGeometry(rect());
            }
            break;
        default:
            break;
        }
        return QWidget::event(event);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // These come whether or not the layer shows, so the first alert shown brings the layer up.
        if (watched->parent() == this &&
            (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
            showWhileAnAlertShows();
        return QWidget::eventFilter(watched, event);
    }

private:
    void showWhileAnAlertShows() {
        const QObjectList alerts = children();
        setVisible(std::any_of(alerts.cbegin(), alerts.cend(), [](const QObject* alert) {
            return alert->isWidgetType() && !static_cast<const QWidget*>(alert)->isHidden();
        }));
    }
};
} // namespace

struct Window::Private {
    QSize screenSize;
    QWidget* statusBar = nullptr;
    QWidget* content = nullptr;
    // Made after the content area, and so stacked above it.
    AlertLayer* alerts = nullptr;
    QPointer<ViewController> root;
    QPointer<QAbstractAnimation> transition;
};

Window::Window(const QSize& screenSize, QWidget* parent) : QWidget(parent), d(new Private) {
    d->screenSize = screenSize;
    setObjectName(QStringLiteral("window"));
    setFixedSize(screenSize);

    d->statusBar = new QWidget(this);
    d->statusBar->setObjectName(QStringLiteral("statusBar"));
    d->statusBar->setAutoFillBackground(true);
    QPalette statusPalette = d->statusBar->palette();
    statusPalette.setColor(QPalette::Window, Qt::black);
    d->statusBar->setPalette(statusPalette);

    d->content = new QWidget(this);
    d->content->setObjectName(QStringLiteral("contentArea"));
    d->content->installEventFilter(this);
    d->alerts = new AlertLayer(this);
    resizeEvent(nullptr);
    g_windows.append(this);
}

Window::~Window() {
    g_windows.removeAll(this);
    // The transition's handlers and the content area's filter use d: stop both before the children go.
    delete d->transition.data();
    d->content->removeEventFilter(this);
    delete d->content;
    delete d;
}

Window* Window::keyWindow() {
    return g_windows.isEmpty() ? nullptr : g_windows.last();
}

ViewController* Window::rootViewController() const {
    return d->root;
}

ViewController* Window::topViewController() const {
    ViewController* top = d->root;
    while (top && top->presentedViewController())
        top = top->presentedViewController();
    return top;
}

QWidget* Window::contentArea() const {
    return d->content;
}

QWidget* Window::alertLayer() const {
    return d->alerts;
}

QSize Window::screenSize() const {
    return d->screenSize;
}

std::optional<QSize> Window::screenSizeFromText(QStringView text) {
    const qsizetype cross = text.indexOf(u'x');
    if (cross < 0)
        return std::nullopt;
    const std::optional<int> width = asciiNumber(text.left(cross), 3, 4);
    const std::optional<int> height = asciiNumber(text.mid(cross + 1), 3, 4);
    if (!width || !height)
        return std::nullopt;
    return QSize(*width, *height);
}

bool Window::isTransitioning() const {
    return !d->transition.isNull();
}

qreal Window::transitionProgress() const {
    if (!d->transition || d->transition->totalDuration() <= 0)
        return 1;
    return qreal(d->transition->currentTime()) / d->transition->totalDuration();
}

void Window::addOverlay(QWidget* overlay) {
    if (!overlay)
        return;
    if (overlay->parentWidget() != d->content)
        overlay->setParent(d->content);
    overlay->raise();
    overlay->show();
}

void Window::addAlert(QWidget* alert) {
    if (alert)
        d->alerts->add(alert);
}

void Window::raiseScreen(QWidget* screen) {
    // Above every other screen, below whatever lies over the screens (HUDs, toasts, pickers), whether it came
    // through addOverlay or was simply made a child of the content area.
    const QObjectList children = d->content->children();
    qsizetype topScreen = -1;
    for (qsizetype i = 0; i < children.size(); ++i) {
        if (children.at(i) != screen && qobject_cast<ViewController*>(children.at(i)))
            topScreen = i;
    }
    for (qsizetype i = topScreen + 1; i < children.size(); ++i) {
        auto* widget = qobject_cast<QWidget*>(children.at(i));
        if (widget && widget != screen && !qobject_cast<ViewController*>(widget)) {
            screen->stackUnder(widget);
            return;
        }
    }
    screen->raise();
}

QPixmap Window::screensPicture(ViewController* root) const {
    // The customer sees the screens presented over the root: the topmost one that fills the area hides everything
    // below it, and one on its way in or out shows over the screens below where it stands now.
    QList<ViewController*> screens{root};
    for (ViewController* vc = root->presentedViewController(); vc; vc = vc->presentedViewController()) {
        if (vc->isHidden())
            continue;
        if (vc->geometry() == d->content->rect())
            screens.clear();
        screens.append(vc);
    }
    QPixmap picture = screens.takeFirst()->transitionPicture();
    if (!screens.isEmpty()) {
        QPainter painter(&picture);
        for (ViewController* vc : std::as_const(screens))
            painter.drawPixmap(vc->pos(), vc->grab());
    }
    return picture;
}

void Window::setRootViewController(ViewController* controller, const Transition& transition) {
    if (controller == d->root)
        return;
    // One switch at a time: a switch during a transition completes the earlier one first.
    Animator::finish(d->transition);

    QPointer<ViewController> oldRoot = d->root;
    QPointer<ViewController> oldTop = topViewController();
    const bool shown = isVisible();
    const bool animated =
        shown && oldRoot && controller && transition.type != Transition::Type::None && transition.durationMs > 0;
    QPixmap snapshot;
    if (animated)
        snapshot = screensPicture(oldRoot);

    d->root = controller;
    if (controller) {
        controller->setParentViewController(nullptr);
        controller->setParent(d->content);
        controller->setGeometry(d->content->rect());
        controller->lower();
    }
    if (shown) {
        if (controller)
            controller->loadViewIfNeeded();
        if (oldTop)
            oldTop->beginAppearance(false, animated);
        if (controller)
            controller->beginAppearance(true, animated);
    }
    if (controller)
        controller->show();
    for (ViewController* vc = oldRoot; vc; vc = vc->presentedViewController())
        vc->hide();
    Q_EMIT rootViewControllerChanged(controller);

    QPointer<ViewController> newRoot(controller);
    auto finished = [oldRoot, oldTop, newRoot, shown] {
        if (shown) {
            if (oldTop)
                oldTop->endAppearance();
            if (newRoot)
                newRoot->endAppearance();
        }
        // Later: the switch may have been started from inside the old root.
        if (oldRoot)
            oldRoot->deleteLater();
    };
    if (!animated) {
        finished();
        return;
    }

    // The old root lives on as a picture between the new root and the overlays.
    auto* picture = new FadingPicture(d->content);
    picture->setObjectName(QStringLiteral("transitionSnapshot"));
    picture->setPixmap(snapshot);
    picture->setGeometry(d->content->rect());
    picture->show();
    raiseScreen(picture);

    QAbstractAnimation* animation = nullptr;
    if (transition.type == Transition::Type::Fade) {
        auto* fade = new QVariantAnimation(this);
        fade->setStartValue(1.0);
        fade->setEndValue(0.0);
        fade->setDuration(transition.durationMs);
        connect(fade, &QVariantAnimation::valueChanged, picture,
                [picture](const QVariant& opacity) { picture->setOpacity(opacity.toReal()); });
        animation = fade;
    } else {
        const int w = d->content->width();
        const int h = d->content->height();
        QPoint from;
        switch (transition.subtype) {
        case Transition::Subtype::FromLeft:
            from = QPoint(-w, 0);
            break;
        case Transition::Subtype::FromRight:
            from = QPoint(w, 0);
            break;
        case Transition::Subtype::FromTop:
            from = QPoint(0, -h);
            break;
        case Transition::Subtype::FromBottom:
            from = QPoint(0, h);
            break;
        }
        auto* group = new QParallelAnimationGroup(this);
        auto* slideIn = new QPropertyAnimation(controller, "pos", group);
        slideIn->setStartValue(from);
        slideIn->setEndValue(QPoint(0, 0));
        slideIn->setDuration(transition.durationMs);
        auto* slideOut = new QPropertyAnimation(picture, "pos", group);
        slideOut->setStartValue(QPoint(0, 0));
        slideOut->setEndValue(-from);
        slideOut->setDuration(transition.durationMs);
        group->addAnimation(slideIn);
        group->addAnimation(slideOut);
        controller->move(from);
        animation = group;
    }
    QPointer<QLabel> pictureGuard(picture);
    connect(animation, &QAbstractAnimation::finished, this, [pictureGuard, newRoot, finished] {
        if (pictureGuard)
            pictureGuard->deleteLater();
        if (newRoot)
            newRoot->move(0, 0);
        finished();
    });
    d->transition = animation;
    Animator::start(animation);
}

void Window::resizeEvent(QResizeEvent* event) {
    if (event)
        QWidget::resizeEvent(event);
    d->statusBar->setGeometry(0, 0, width(), kStatusBarHeight);
    d->content->setGeometry(0, kStatusBarHeight, width(), height() - kStatusBarHeight);
    d->alerts->setGeometry(d->content->geometry());
}

void Window::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ViewController* top = topViewController();
    if (top && !top->isOnScreen()) {
        top->beginAppearance(true, false);
        top->endAppearance();
    }
}

bool Window::eventFilter(QObject* watched, QEvent* event) {
    if (watched == d->content && event->type() == QEvent::Resize) {
        // The root and the presented screens fill the content area.
        for (ViewController* vc = d->root; vc; vc = vc->presentedViewController())
            vc->setGeometry(d->content->rect());
    }
    return QWidget::eventFilter(watched, event);
}
