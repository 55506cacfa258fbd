#include "WelcomePageViewController.h"

#include "DataModel/DataModel.h"
#include "RootRouter.h"
#include "Tools/Images.h"
#include "Tools/Theme.h"
#include "Ui/PageControl.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QVariantAnimation>

namespace {
const QSize kButtonSize(140, 40);
} // namespace

WelcomePageViewController::WelcomePageViewController(QWidget* parent) : ViewController(parent) {
    setObjectName(QStringLiteral("WelcomePageViewController"));
}

WelcomePageViewController::~WelcomePageViewController() = default;

void WelcomePageViewController::viewDidLoad() {
    ViewController::viewDidLoad();

    scrollView = new QScrollArea(this);
    scrollView->setObjectName(QStringLiteral("scrollView"));
    scrollView->setFrameShape(QFrame::NoFrame);
    scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView->setWidgetResizable(false);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("pages"));
    scrollView->setWidget(m_content);
    // Swiping with the mouse (or a finger) settles on whole pages, as on a phone.
    QScroller::grabGesture(scrollView->viewport(), QScroller::LeftMouseButtonGesture);
    connect(scrollView->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &WelcomePageViewController::scrollViewDidScroll);

    pageControl = new PageControl(this);
    pageControl->setObjectName(QStringLiteral("pageControl"));
    // A tap beside the current dot turns the page it asks for.
    connect(pageControl, &PageControl::currentPageChanged, this,
            [this](int page) { scrollView->horizontalScrollBar()->setValue(page * scrollView->width()); });

    Btn = Theme::primaryButton(this, QStringLiteral("Btn"), QStringLiteral("立即体验"));
    auto* effect = new QGraphicsOpacityEffect(Btn);
    Btn->setGraphicsEffect(effect);
    connect(Btn, &QPushButton::clicked, this, &WelcomePageViewController::BtnAction);
    // Before the first scroll the button is invisible and cannot be tapped, like on the pages before the last.
    effect->setOpacity(0);
    Btn->setAttribute(Qt::WA_TransparentForMouseEvents, true);

    m_fade = new QVariantAnimation(this);
    m_fade->setDuration(kButtonFadeMs);
    connect(m_fade, &QVariantAnimation::valueChanged, this,
            [effect](const QVariant& value) { effect->setOpacity(value.toReal()); });
    // As the window's first root this screen loads while being shown, after Qt has shown the children it had.
    scrollView->show();
    pageControl->show();
    Btn->show();
    // Lay out at the present size; later size changes lay out again.
    viewDidLayoutSubviews();
}

void WelcomePageViewController::viewDidLayoutSubviews() {
    ViewController::viewDidLayoutSubviews();
    if (!scrollView)
        return;
    scrollView->setGeometry(rect());
    // The scroll view has no frame and no scroll bars: a page is the whole scroll view (its viewport follows only
    // once shown).
    const QSize page = size();
    m_content->resize(kPageCount * page.width(), page.height());
    m_imageNames.clear();
    for (int i = 0; i < kPageCount; ++i) {
        if (m_pages.size() <= i) {
            QLabel* image = Theme::label(m_content, QStringLiteral("page%1").arg(i));
            image->setScaledContents(true);
            m_pages.append(image);
        }
        const QString name = Images::screenVariant(QStringLiteral("WelcomePageView%1").arg(i + 1));
        m_imageNames.append(name);
        QLabel* image = m_pages.at(i);
        image->setGeometry(i * page.width(), 0, page.width(), page.height());
        image->setPixmap(Images::named(name));
        image->show();
    }
    QScroller* scroller = QScroller::scroller(scrollView->viewport());
    scroller->setSnapPositionsX(0, page.width());

    pageControl->setNumberOfPages(kPageCount);
    const QSize control = pageControl->sizeHint();
    pageControl->setGeometry((width() - control.width()) / 2, height() - 40, control.width(), control.height());
    Btn->setGeometry((width() - kButtonSize.width()) / 2, height() - 100, kButtonSize.width(), kButtonSize.height());
    pageControl->raise();
    Btn->raise();
}

void WelcomePageViewController::scrollViewDidScroll() {
    const int pageWidth = scrollView->width();
    if (pageWidth <= 0)
        return;
    const int index = scrollView->horizontalScrollBar()->value() / pageWidth;
    pageControl->setCurrentPage(index);
    fadeButton(index == kPageCount - 1 ? 1.0 : 0.0);
}

void WelcomePageViewController::fadeButton(qreal target) {
    if (qFuzzyCompare(target + 1, m_fadeTarget + 1))
        return;
    m_fadeTarget = target;
    Btn->setAttribute(Qt::WA_TransparentForMouseEvents, target == 0);
    m_fade->stop();
    m_fade->setStartValue(buttonOpacity());
    m_fade->setEndValue(target);
    m_fade->start();
}

qreal WelcomePageViewController::buttonOpacity() const {
    auto* effect = Btn ? qobject_cast<QGraphicsOpacityEffect*>(Btn->graphicsEffect()) : nullptr;
    return effect ? effect->opacity() : 0;
}

void WelcomePageViewController::BtnAction() {
    DataModel::shareDataSource()->logOut();
    if (RootRouter* router = RootRouter::shared())
        router->showLoginScreen();
}
