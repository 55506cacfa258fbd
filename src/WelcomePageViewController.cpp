#include "WelcomePageViewController.h"

#include "DataModel/DataModel.h"
#include "RootRouter.h"
#include "Tools/Images.h"
#include "Tools/Theme.h"
#include "Ui/FirstPaint.h"
#include "Ui/KineticScroll.h"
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
    KineticScroll::grabDrags(scrollView->viewport());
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
    // Lay out at the present size; later size changes lay out again. Placed before they are shown, the children are
    // not sized to their hints: the first sight of the guide draws pictures only and waits for no font.
    viewDidLayoutSubviews();
    // As the window's first root this screen loads while being shown, after Qt has shown the children it had.
    scrollView->show();
    pageControl->show();
    Btn->show();
    // A full-screen picture takes milliseconds to decode: the first sight of the guide waits only for the page in
    // view, the next page follows once it has been drawn, and each later one as the user reaches the page before.
    // The button's title is laid out then too (the fonts start), not as the button first fades in.
    FirstPaint::after(m_pages.constFirst(), [this] {
        decodePage(currentPage() + 1);
        Btn->ensurePolished();
        Btn->fontMetrics().horizontalAdvance(Btn->text());
    });
}

int WelcomePageViewController::currentPage() const {
    const int pageWidth = scrollView->width();
    return pageWidth > 0 ? scrollView->horizontalScrollBar()->value() / pageWidth : 0;
}

void WelcomePageViewController::decodePage(int page) {
    if (page < 0 || page >= m_pages.size() || m_decoded.at(page) == m_imageNames.at(page))
        return;
    QLabel* image = m_pages.at(page);
    image->setPixmap(Images::named(m_imageNames.at(page), image->size() * image->devicePixelRatio()));
    m_decoded[page] = m_imageNames.at(page);
}

void WelcomePageViewController::decodePagesInView() {
    const int pageWidth = scrollView->width();
    if (pageWidth <= 0) {
        decodePage(0);
        return;
    }
    const int value = scrollView->horizontalScrollBar()->value();
    for (int page = value / pageWidth; page <= (value + pageWidth - 1) / pageWidth; ++page)
        decodePage(page);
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
            m_decoded.append(QString());
        }
        m_imageNames.append(Images::screenVariant(QStringLiteral("WelcomePageView%1").arg(i + 1)));
        QLabel* image = m_pages.at(i);
        image->setGeometry(i * page.width(), 0, page.width(), page.height());
        image->show();
    }
    decodePagesInView();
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
    decodePagesInView();
    decodePage(index + 1);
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
