#include "Ui/NavigationController.h"

#include "Ui/Animator.h"
#include "Ui/ElidedLabel.h"
#include "Ui/TabBarController.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolButton>
#include <QVariantAnimation>

#include <optional>

namespace {
// The back button's arrow, drawn by the style. The style keeps each arrow picture it draws under the palette it was
// drawn with, and the button's style sheet hands it a new palette at every paint: each paint of a back button left
// another picture in the application's pixmap cache. The arrow is drawn here with one palette per colour instead, the
// same picture every time.
class BackArrowStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element < PE_IndicatorArrowDown || element > PE_IndicatorArrowUp || !option) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const QColor colour = option->palette.windowText().color();
        auto found = m_palettes.find(colour.rgba());
        if (found == m_palettes.end()) {
            QPalette palette;
            palette.setColor(QPalette::All, QPalette::WindowText, colour);
            found = m_palettes.insert(colour.rgba(), palette);
        }
        QStyleOption arrow(*option);
        arrow.palette = *found;
        arrow.palette.setCurrentColorGroup(option->palette.currentColorGroup());
        QProxyStyle::drawPrimitive(element, &arrow, painter, widget);
    }

    using QProxyStyle::QProxyStyle;

    // One for the application, over a style of the application's own kind, going with the application.
    static BackArrowStyle* shared() {
        static QPointer<BackArrowStyle> style;
        if (!style) {
            style = new BackArrowStyle(QStyleFactory::create(QApplication::style()->name()));
            style->setParent(QApplication::instance());
        }
        return style;
    }

private:
    mutable QHash<QRgb, QPalette> m_palettes;
};
} // namespace

struct NavigationController::Private {
    QList<QPointer<ViewController>> stack;
    QWidget* bar = nullptr;
    QWidget* content = nullptr;
    QLabel* titleLabel = nullptr;
    QToolButton* backButton = nullptr;
    QColor barTint = QColor(248, 248, 248);
    QColor tint = QColor(0, 122, 255);
    bool barHidden = false;
    QPointer<QAbstractAnimation> transition;
    // Items of some screen's navigation item now placed in the bar.
    QList<QPointer<QWidget>> placedItems;

    // A push or pop on its way. Each page keeps the place it has with or without the bar for the whole slide, so
    // neither jumps when the bar shows on one side only; the bar's contents are pictures taken before and after.
    struct Slide {
        QPointer<ViewController> from;
        QPointer<ViewController> to;
        bool push = true;
        bool fromBar = true;
        bool toBar = true;
        double t = 0;
        QPixmap background;
        QPixmap fromContents;
        QPixmap toContents;
        // The bar as drawn during the slide: over the real bar when both sides have it, otherwise next to the page
        // that has it, moving with that page.
        QPointer<QLabel> picture;
        // The tab bar, when it shows on one side only: it slides away or back with the page that has it, as the
        // navigation bar does, while the tab bar controller keeps its own hidden.
        bool fromTabBar = false;
        bool toTabBar = false;
        QPointer<TabBarController> tabs;
        QPointer<QLabel> tabBarPicture;
    };
    std::optional<Slide> slide;
};

namespace {
int itemWidth(QWidget* item) {
    // A width the screen chose wins over the widget's own preference.
    return item->testAttribute(Qt::WA_Resized) ? item->width() : item->sizeHint().width();
}

// The width a screen wants for its title view: the width it gave the view, or more where the view's contents need
// more (a title longer than the label it was given is shown whole). The bar narrows the view when items crowd it;
// that narrowed width must not become the new wish, or a title laid out once in a narrow bar would stay cut off for
// good. A width the screen sets itself afterwards is taken as its new wish.
int titleViewWidth(QWidget* titleView) {
    static const char* const kPreferred = "_cardclientPreferredWidth";
    static const char* const kGiven = "_cardclientGivenWidth";
    const QVariant given = titleView->property(kGiven);
    QVariant preferred = titleView->property(kPreferred);
    if (!preferred.isValid() || !given.isValid() || titleView->width() != given.toInt()) {
        preferred = itemWidth(titleView);
        titleView->setProperty(kPreferred, preferred);
    }
    return qMax(preferred.toInt(), titleView->sizeHint().width());
}

void rememberGivenTitleWidth(QWidget* titleView) {
    titleView->setProperty("_cardclientGivenWidth", titleView->width());
}

int itemHeight(QWidget* item) {
    const int h = item->testAttribute(Qt::WA_Resized) ? item->height() : item->sizeHint().height();
    return qMin(h, NavigationController::kBarHeight);
}

QPixmap emptyPicture(QWidget* widget) {
    const qreal dpr = widget->devicePixelRatioF();
    QPixmap picture(widget->size() * dpr);
    picture.setDevicePixelRatio(dpr);
    picture.fill(Qt::transparent);
    return picture;
}

// The bar's own background, without its items.
QPixmap barBackground(QWidget* bar) {
    QPixmap picture = emptyPicture(bar);
    bar->render(&picture, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return picture;
}

// The items now shown in the bar (title, back button, the screen's items) on a transparent ground.
QPixmap barContents(QWidget* bar) {
    QPixmap picture = emptyPicture(bar);
    for (QObject* object : bar->children()) {
        auto* item = qobject_cast<QWidget*>(object);
        if (item && item->isVisibleTo(bar) && !item->objectName().startsWith(QLatin1String("navigationBarTransition")))
            item->render(&picture, item->pos(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    return picture;
}
} // namespace

NavigationController::NavigationController(ViewController* rootViewController, QWidget* parent)
    : ViewController(parent), d(new Private) {
    setObjectName(QStringLiteral("navigationController"));
    d->content = new QWidget(this);
    d->content->setObjectName(QStringLiteral("navigationContent"));

    d->bar = new QWidget(this);
    d->bar->setObjectName(QStringLiteral("navigationBar"));
    d->bar->setAutoFillBackground(true);
    // An item whose size hint changes (a title given its text after the push) asks its parent, the bar, to lay out.
    d->bar->installEventFilter(this);

    d->titleLabel = new ElidedLabel(d->bar);
    d->titleLabel->setObjectName(QStringLiteral("navigationTitle"));
    d->titleLabel->setTextFormat(Qt::PlainText);
    d->titleLabel->setAlignment(Qt::AlignCenter);
    QFont titleFont = d->titleLabel->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(17);
    d->titleLabel->setFont(titleFont);
    // Given a size now, showing it does not measure its text: the bar places it, and a hidden bar never needs its font.
    d->titleLabel->resize(0, kBarHeight);

    d->backButton = new QToolButton(d->bar);
    d->backButton->setObjectName(QStringLiteral("backButton"));
    d->backButton->setText(QStringLiteral("返回"));
    d->backButton->setArrowType(Qt::LeftArrow);
    d->backButton->setStyle(BackArrowStyle::shared());
    d->backButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    d->backButton->setAutoRaise(true);
    d->backButton->hide();
    connect(d->backButton, &QToolButton::clicked, this, [this] { popViewController(true); });

    setBarTintColor(d->barTint);
    setTintColor(d->tint);
    if (rootViewController)
        pushViewController(rootViewController, false);
}

NavigationController::~NavigationController() {
    // The stack's signals and the transition's handlers use d: cut them before the children go.
    delete d->transition.data();
    for (const QPointer<ViewController>& vc : std::as_const(d->stack)) {
        if (vc)
            vc->disconnect(this);
    }
    delete d;
}

QList<ViewController*> NavigationController::viewControllers() const {
    QList<ViewController*> list;
    for (const QPointer<ViewController>& vc : std::as_const(d->stack)) {
        if (vc)
            list.append(vc);
    }
    return list;
}

ViewController* NavigationController::topViewController() const {
    for (qsizetype i = d->stack.size() - 1; i >= 0; --i) {
        if (d->stack.at(i))
            return d->stack.at(i);
    }
    return nullptr;
}

QWidget* NavigationController::navigationBar() const {
    return d->bar;
}

void NavigationController::setNavigationBarHidden(bool hidden) {
    // Mid-slide (an answer arriving, say), the slide ends first rather than changing its layout under way.
    if (d->slide && hidden != d->barHidden)
        Animator::finish(d->transition);
    d->barHidden = hidden;
    if (!d->slide)
        d->bar->setVisible(!hidden);
    viewDidLayoutSubviews();
}

bool NavigationController::isNavigationBarHidden() const {
    return d->barHidden;
}

void NavigationController::setBarTintColor(const QColor& color) {
    d->barTint = color;
    QPalette palette = d->bar->palette();
    palette.setColor(QPalette::Window, color);
    d->bar->setPalette(palette);
}

QColor NavigationController::barTintColor() const {
    return d->barTint;
}

void NavigationController::setTintColor(const QColor& color) {
    d->tint = color;
    // Only a sheet that changes is set: setting one parses it again and keeps what it parsed.
    const QString sheet =
        QStringLiteral("QToolButton { color: %1; border: none; background: transparent; font-size: 16px; }")
            .arg(color.name());
    if (d->backButton->styleSheet() != sheet)
        d->backButton->setStyleSheet(sheet);
}

QColor NavigationController::tintColor() const {
    return d->tint;
}

void NavigationController::pushViewController(ViewController* controller, bool animated) {
    if (!controller || controller == this || d->stack.contains(controller))
        return;
    Animator::finish(d->transition);
    d->stack.removeAll(nullptr);

    ViewController* from = topViewController();
    const BarPicture fromBar = takeBarPicture(animated && from);
    controller->setParentViewController(this);
    controller->setParent(d->content);
    controller->setGeometry(d->content->rect());
    d->stack.append(controller);
    connect(controller, &ViewController::navigationItemUpdated, this, [this, controller] {
        if (topViewController() == controller)
            refreshBar();
    });
    if (isViewLoaded())
        controller->loadViewIfNeeded();

    const bool onScreen = isOnScreen();
    if (onScreen) {
        if (from)
            from->beginAppearance(false, animated);
        controller->beginAppearance(true, animated);
    }
    refreshBar();
    controller->raise();
    controller->show();
    runTransition(from, controller, animated && from, true, onScreen, fromBar, nullptr);
}

ViewController* NavigationController::popViewController(bool animated) {
    d->stack.removeAll(nullptr);
    if (d->stack.size() < 2)
        return nullptr;
    Animator::finish(d->transition);
    d->stack.removeAll(nullptr);
    if (d->stack.size() < 2)
        return nullptr;
    ViewController* from = d->stack.takeLast();
    popTo(from, animated);
    return from;
}

void NavigationController::popToRootViewController(bool animated) {
    d->stack.removeAll(nullptr);
    if (d->stack.size() < 2)
        return;
    Animator::finish(d->transition);
    d->stack.removeAll(nullptr);
    if (d->stack.size() < 2)
        return;
    ViewController* from = d->stack.takeLast();
    // The screens between the root and the top never show again.
    while (d->stack.size() > 1) {
        ViewController* middle = d->stack.takeLast();
        middle->disconnect(this);
        middle->hide();
        middle->deleteLater();
    }
    popTo(from, animated);
}

void NavigationController::popTo(ViewController* from, bool animated) {
    from->disconnect(this);
    ViewController* to = topViewController();
    // The bar still shows the leaving screen's items.
    const BarPicture fromBar = takeBarPicture(animated);
    const bool onScreen = isOnScreen();
    if (onScreen) {
        from->beginAppearance(false, animated);
        to->beginAppearance(true, animated);
    }
    refreshBar();
    to->setGeometry(d->content->rect());
    to->show();
    from->raise();
    QPointer<ViewController> fromGuard(from);
    runTransition(from, to, animated, false, onScreen, fromBar, [fromGuard] {
        if (fromGuard)
            fromGuard->deleteLater();
    });
}

NavigationController::BarPicture NavigationController::takeBarPicture(bool wanted) const {
    BarPicture picture;
    picture.shown = !d->barHidden;
    if (wanted && picture.shown && isVisible())
        picture.contents = barContents(d->bar);
    return picture;
}

void NavigationController::runTransition(ViewController* from, ViewController* to, bool animated, bool push,
                                         bool onScreen, const BarPicture& fromBar, std::function<void()> after) {
    QPointer<ViewController> fromGuard(from);
    QPointer<ViewController> toGuard(to);
    auto finished = [this, fromGuard, toGuard, onScreen, after = std::move(after)] {
        if (d->slide) {
            delete d->slide->picture.data();
            delete d->slide->tabBarPicture.data();
            const QPointer<TabBarController> tabs = d->slide->tabs;
            d->slide.reset();
            d->bar->setVisible(!d->barHidden);
            if (tabs)
                tabs->endTabBarSlide(this);
            viewDidLayoutSubviews();
        }
        if (fromGuard) {
            fromGuard->hide();
            fromGuard->move(0, 0);
        }
        if (toGuard)
            toGuard->move(0, 0);
        if (onScreen) {
            if (fromGuard)
                fromGuard->endAppearance();
            if (toGuard)
                toGuard->endAppearance();
        }
        if (after)
            after();
    };
    TabBarController* tabs = tabBarController();
    if (!animated || !isVisible()) {
        if (tabs)
            tabs->updateTabBarVisibility();
        finished();
        return;
    }
    const TabBarController::TabBarSlide tabSlide = tabs ? tabs->tabBarSlide(this) : TabBarController::TabBarSlide();
    if (tabs && tabSlide.fromBar == tabSlide.toBar)
        tabs->updateTabBarVisibility();

    // A bar only one side has belongs to that page: its picture moves with it, above it and below the other page.
    auto stackWithOwner = [from, to, push](QWidget* picture, bool fromOwns) {
        ViewController* owner = fromOwns ? from : to;
        ViewController* upper = push ? to : from;
        if (owner == upper)
            picture->raise();
        else
            picture->stackUnder(upper);
    };

    Private::Slide slide;
    slide.from = from;
    slide.to = to;
    slide.push = push;
    slide.fromBar = fromBar.shown;
    slide.toBar = !d->barHidden;
    if (slide.fromBar || slide.toBar) {
        // The bar is drawn from pictures while it slides: its background and the items of either side.
        const bool wasVisible = d->bar->isVisibleTo(this);
        d->bar->setVisible(true);
        slide.background = barBackground(d->bar);
        slide.fromContents = fromBar.contents;
        if (slide.toBar)
            slide.toContents = barContents(d->bar);
        d->bar->setVisible(wasVisible);
        auto* picture = new QLabel;
        picture->setObjectName(QStringLiteral("navigationBarTransition"));
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (slide.fromBar && slide.toBar) {
            // Both sides have the bar: it stays, and only its items change, over the real one.
            picture->setParent(d->bar);
        } else {
            d->bar->hide();
            picture->setParent(d->content);
            stackWithOwner(picture, slide.fromBar);
        }
        picture->show();
        slide.picture = picture;
    }
    if (tabSlide.fromBar != tabSlide.toBar) {
        slide.fromTabBar = tabSlide.fromBar;
        slide.toTabBar = tabSlide.toBar;
        slide.tabs = tabs;
        auto* picture = new QLabel(d->content);
        picture->setObjectName(QStringLiteral("tabBarTransition"));
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        picture->setPixmap(tabSlide.picture);
        stackWithOwner(picture, slide.fromTabBar);
        picture->show();
        slide.tabBarPicture = picture;
    }
    d->slide = std::move(slide);
    // The tab bar controller's content now takes the whole height, which lays the slide out.
    if (d->slide->tabs)
        tabs->beginTabBarSlide(this);
    layoutSlide();

    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(Animator::kSlideMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        if (!d->slide)
            return;
        d->slide->t = value.toDouble();
        layoutSlide();
    });
    connect(animation, &QAbstractAnimation::finished, this, finished);
    d->transition = animation;
    Animator::start(animation);
}

void NavigationController::layoutSlide() {
    Private::Slide& slide = *d->slide;
    const int w = width();
    const int h = height();
    const double t = slide.t;
    // The covered screen moves a third of the way, as on the phone.
    const int fromX = qRound(slide.push ? -w / 3.0 * t : w * t);
    const int toX = qRound(slide.push ? w * (1.0 - t) : -w / 3.0 * (1.0 - t));
    const bool barOnOneSide = slide.fromBar != slide.toBar;
    // Each page also keeps its bottom, above the tab bar or not, and the tab bar moves with the page that has it.
    const int tabBarHeight = TabBarController::kBarHeight;
    auto bottomOf = [tabBarHeight](bool withTabBar) { return withTabBar ? tabBarHeight : 0; };
    auto placeTabBar = [&](int contentHeight) {
        if (slide.tabBarPicture)
            slide.tabBarPicture->setGeometry(slide.fromTabBar ? fromX : toX, contentHeight - tabBarHeight, w,
                                             tabBarHeight);
    };

    if (barOnOneSide) {
        // The pages fill the whole controller; each keeps the top it has with or without the bar.
        d->content->setGeometry(0, 0, w, h);
        auto place = [w, h, &bottomOf](ViewController* page, int x, bool withBar, bool withTabBar) {
            if (page) {
                const int top = withBar ? kBarHeight : 0;
                page->setGeometry(x, top, w, h - top - bottomOf(withTabBar));
            }
        };
        place(slide.from, fromX, slide.fromBar, slide.fromTabBar);
        place(slide.to, toX, slide.toBar, slide.toTabBar);
        placeTabBar(h);
        if (slide.picture) {
            QPixmap picture = slide.background;
            QPainter painter(&picture);
            painter.drawPixmap(0, 0, slide.fromBar ? slide.fromContents : slide.toContents);
            painter.end();
            slide.picture->setPixmap(picture);
            slide.picture->setGeometry(slide.fromBar ? fromX : toX, 0, w, kBarHeight);
        }
        return;
    }

    const int barHeight = slide.toBar ? kBarHeight : 0;
    const int contentHeight = h - barHeight;
    d->content->setGeometry(0, barHeight, w, contentHeight);
    if (slide.from)
        slide.from->setGeometry(fromX, 0, w, contentHeight - bottomOf(slide.fromTabBar));
    if (slide.to)
        slide.to->setGeometry(toX, 0, w, contentHeight - bottomOf(slide.toTabBar));
    placeTabBar(contentHeight);
    if (slide.picture) {
        // The leaving items slide a little and fade out while the coming ones slide in and fade in.
        const double shift = w / 3.0;
        QPixmap picture = slide.background;
        QPainter painter(&picture);
        painter.setOpacity(qMax(0.0, 1.0 - 1.5 * t));
        painter.drawPixmap(qRound(slide.push ? -shift * t : shift * t), 0, slide.fromContents);
        painter.setOpacity(t);
        painter.drawPixmap(qRound(slide.push ? shift * (1.0 - t) : -shift * (1.0 - t)), 0, slide.toContents);
        painter.end();
        slide.picture->setPixmap(picture);
        slide.picture->setGeometry(d->bar->rect());
        slide.picture->raise();
    }
}

void NavigationController::refreshBar() {
    ViewController* top = topViewController();
    for (const QPointer<QWidget>& item : std::as_const(d->placedItems)) {
        if (item)
            item->hide();
    }
    d->placedItems.clear();
    if (!top)
        return;
    NavigationItem& item = top->navigationItem();
    auto place = [this](QWidget* widget) {
        widget->setParent(d->bar);
        widget->show();
        d->placedItems.append(widget);
    };
    if (item.titleView) {
        place(item.titleView);
        d->titleLabel->hide();
    } else {
        d->titleLabel->setText(item.title);
        d->titleLabel->show();
    }
    bool hasLeft = false;
    for (const QPointer<QWidget>& left : std::as_const(item.leftItems)) {
        if (left) {
            place(left);
            hasLeft = true;
        }
    }
    for (const QPointer<QWidget>& right : std::as_const(item.rightItems)) {
        if (right)
            place(right);
    }
    d->backButton->setVisible(!hasLeft && !item.hidesBackButton && viewControllers().size() > 1);
    layoutBar();
}

void NavigationController::layoutBar() {
    // A hidden bar is laid out when it shows (setNavigationBarHidden, the end of a slide): measuring its title and
    // items now would load their fonts before a screen without the bar is first drawn.
    if (d->barHidden)
        return;
    ViewController* top = topViewController();
    const int w = d->bar->width();
    const int margin = 8;
    int leftEdge = margin;
    if (d->backButton->isVisible()) {
        const QSize hint = d->backButton->sizeHint();
        d->backButton->setGeometry(leftEdge, (kBarHeight - hint.height()) / 2, hint.width(), hint.height());
        leftEdge += hint.width() + margin;
    }
    int rightEdge = w - margin;
    if (top) {
        NavigationItem& item = top->navigationItem();
        for (const QPointer<QWidget>& left : std::as_const(item.leftItems)) {
            if (!left)
                continue;
            const int iw = itemWidth(left);
            const int ih = itemHeight(left);
            left->setGeometry(leftEdge, (kBarHeight - ih) / 2, iw, ih);
            leftEdge += iw + margin;
        }
        for (const QPointer<QWidget>& right : std::as_const(item.rightItems)) {
            if (!right)
                continue;
            const int iw = itemWidth(right);
            const int ih = itemHeight(right);
            rightEdge -= iw;
            right->setGeometry(rightEdge, (kBarHeight - ih) / 2, iw, ih);
            rightEdge -= margin;
        }
        // The title stays centred on the bar, as wide as the items on both sides allow.
        const int side = qMax(leftEdge, w - rightEdge);
        const int room = qMax(0, w - 2 * side);
        if (QWidget* titleView = item.titleView) {
            const int wanted = titleViewWidth(titleView);
            const int tw = qMin(wanted, room > 0 ? room : wanted);
            const int th = itemHeight(titleView);
            titleView->setGeometry((w - tw) / 2, (kBarHeight - th) / 2, tw, th);
            rememberGivenTitleWidth(titleView);
        }
        d->titleLabel->setGeometry(side, 0, room, kBarHeight);
    }
}

bool NavigationController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == d->bar && event->type() == QEvent::LayoutRequest)
        layoutBar();
    return ViewController::eventFilter(watched, event);
}

void NavigationController::viewDidLoad() {
    if (ViewController* top = topViewController())
        top->loadViewIfNeeded();
    refreshBar();
}

void NavigationController::viewWillAppear(bool animated) {
    if (ViewController* top = topViewController())
        top->beginAppearance(true, animated);
    refreshBar();
}

void NavigationController::viewDidAppear(bool animated) {
    Q_UNUSED(animated)
    if (ViewController* top = topViewController())
        top->endAppearance();
}

void NavigationController::viewWillDisappear(bool animated) {
    Animator::finish(d->transition);
    if (ViewController* top = topViewController())
        top->beginAppearance(false, animated);
}

void NavigationController::viewDidDisappear(bool animated) {
    Q_UNUSED(animated)
    if (ViewController* top = topViewController())
        top->endAppearance();
}

void NavigationController::viewDidLayoutSubviews() {
    if (d->slide) {
        d->bar->setGeometry(0, 0, width(), kBarHeight);
        layoutBar();
        layoutSlide();
        return;
    }
    const int barHeight = d->barHidden ? 0 : kBarHeight;
    d->bar->setGeometry(0, 0, width(), kBarHeight);
    d->content->setGeometry(0, barHeight, width(), height() - barHeight);
    for (const QPointer<ViewController>& vc : std::as_const(d->stack)) {
        if (vc)
            vc->resize(d->content->size());
    }
    layoutBar();
}
