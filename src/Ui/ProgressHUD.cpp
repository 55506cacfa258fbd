/*
 * Shows a dark rounded panel centred over a host widget, holding a spinner, an image or neither,
 * with optional text below. The HUD covers the host's whole rect and follows its resizes through
 * an event filter. layoutPanel recomputes the panel and child rects whenever mode, text, image,
 * margin or size change, and paintEvent draws from the rects it stores. show and hide fade a
 * QGraphicsOpacityEffect; hide ends in finishHiding, which stops the spinner, emits wasHidden and,
 * by default, deletes the HUD. d->showing turns false as soon as hide starts.
 */
#include "Ui/ProgressHUD.h"

#include "Ui/ActivityIndicatorView.h"
#include "Ui/Animator.h"
#include "Ui/ToolkitClock.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTimer>

namespace {
// Gap between indicator and text, in pixels.
constexpr int kSpacing = 8;
// Side of the square spinner.
constexpr int kSpinnerSize = 37;
// Pen width passed to drawSpokes.
constexpr qreal kSpokeThickness = 3;
} // namespace

// panel and spinner are filled by layoutPanel and read by paintEvent; an empty spinner rect means
// no spinner is drawn. fade is null when no fade runs. spinStep cycles through 0..kSpokes-1.
struct ProgressHUD::Private {
    QPointer<QWidget> host;
    Mode mode = Mode::Indeterminate;
    qreal panelOpacity = 0.8;
    int margin = ProgressHUD::kDefaultMargin;
    bool removeOnHide = true;
    bool showing = false;
    QLabel* imageLabel = nullptr;
    QLabel* textLabel = nullptr;
    QGraphicsOpacityEffect* effect = nullptr;
    QPointer<QPropertyAnimation> fade;
    QTimer* spinTimer = nullptr;
    int spinStep = 0;
    QRect panel;
    QRect spinner;
};

ProgressHUD::ProgressHUD(QWidget* host) : QWidget(host), d(new Private) {
    setObjectName(QStringLiteral("progressHUD"));
    d->host = host;
    // The HUD covers its host so that taps do not reach what is underneath while it works.
    d->imageLabel = new QLabel(this);
    d->imageLabel->setObjectName(QStringLiteral("hudImage"));
    d->imageLabel->hide();
    d->textLabel = new QLabel(this);
    d->textLabel->setObjectName(QStringLiteral("hudLabel"));
    d->textLabel->setTextFormat(Qt::PlainText);
    d->textLabel->setWordWrap(true);
    d->textLabel->setAlignment(Qt::AlignCenter);
    d->textLabel->setStyleSheet(QStringLiteral("color: white; font-size: 15px; font-weight: bold;"));
    d->textLabel->hide();
    d->effect = new QGraphicsOpacityEffect(this);
    d->effect->setOpacity(1.0);
    setGraphicsEffect(d->effect);
    // Advances one spoke every 80 ms and repaints only the spinner rect.
    d->spinTimer = new QTimer(this);
    d->spinTimer->setInterval(80);
    connect(d->spinTimer, &QTimer::timeout, this, [this] {
        d->spinStep = (d->spinStep + 1) % ActivityIndicatorView::kSpokes;
        update(d->spinner);
    });
    if (host) {
        setGeometry(host->rect());
        host->installEventFilter(this);
    }
    // Named in full because declaring hide(bool) hides the base hide(). The HUD starts hidden
    // until show().
    QWidget::hide();
}

ProgressHUD::~ProgressHUD() {
    if (d->host)
        d->host->removeEventFilter(this);
    // The fade is a child, so ~QObject would delete it only after d is freed; deleting it here
    // removes it while d still exists.
    delete d->fade.data();
    delete d;
}

void ProgressHUD::setMode(Mode mode) {
    d->mode = mode;
    layoutPanel();
}

ProgressHUD::Mode ProgressHUD::mode() const {
    return d->mode;
}

void ProgressHUD::setLabelText(const QString& text) {
    d->textLabel->setText(text);
    layoutPanel();
}

QString ProgressHUD::labelText() const {
    return d->textLabel->text();
}

void ProgressHUD::setCustomImage(const QPixmap& image) {
    d->imageLabel->setPixmap(image);
    layoutPanel();
}

void ProgressHUD::setPanelOpacity(qreal opacity) {
    // paintEvent turns this into alpha: 0.8 gives qRound(204) = 204.
    d->panelOpacity = qBound(0.0, opacity, 1.0);
    update();
}

qreal ProgressHUD::panelOpacity() const {
    return d->panelOpacity;
}

void ProgressHUD::setMargin(int margin) {
    d->margin = qMax(0, margin);
    layoutPanel();
}

int ProgressHUD::margin() const {
    return d->margin;
}

QRect ProgressHUD::panelRect() const {
    return d->panel;
}

void ProgressHUD::setRemoveFromSuperViewOnHide(bool remove) {
    d->removeOnHide = remove;
}

bool ProgressHUD::isShowing() const {
    return d->showing;
}

void ProgressHUD::show(bool animated) {
    // Deleting a running fade-out means finishHiding never runs, so a show during a hide keeps the
    // HUD.
    delete d->fade.data();
    d->showing = true;
    if (d->host)
        setGeometry(d->host->rect());
    layoutPanel();
    // Over what its host shows. On a window's content area that leaves it under the alerts, which lie above it.
    raise();
    QWidget::show();
    if (d->mode == Mode::Indeterminate)
        d->spinTimer->start();
    if (!animated) {
        d->effect->setOpacity(1.0);
        return;
    }
    auto* fade = new QPropertyAnimation(d->effect, "opacity", this);
    // Starts from the opacity a cut-short fade-out left, such as 0.4, and goes to 1.0 over the
    // full kFadeMs; otherwise it starts from 0.
    fade->setStartValue(d->effect->opacity() < 1.0 ? d->effect->opacity() : 0.0);
    fade->setEndValue(1.0);
    fade->setDuration(kFadeMs);
    // Set before returning, so the HUD is not painted at the old opacity before the first frame.
    d->effect->setOpacity(fade->startValue().toReal());
    d->fade = fade;
    Animator::start(fade);
}

void ProgressHUD::hide(bool animated) {
    if (!d->showing)
        return;
    d->showing = false;
    delete d->fade.data();
    // A HUD that isn't on screen gains nothing from a fade.
    if (!animated || !isVisible()) {
        finishHiding();
        return;
    }
    auto* fade = new QPropertyAnimation(d->effect, "opacity", this);
    fade->setStartValue(d->effect->opacity());
    fade->setEndValue(0.0);
    fade->setDuration(kFadeMs);
    connect(fade, &QAbstractAnimation::finished, this, &ProgressHUD::finishHiding);
    d->fade = fade;
    Animator::start(fade);
}

void ProgressHUD::hide(bool animated, int afterMs) {
    // Negative delays become 0. hide re-checks showing when it fires, so a HUD hidden in the
    // meantime ignores it.
    ToolkitClock::clock().singleShot(qMax(0, afterMs), this, [this, animated] { hide(animated); });
}

void ProgressHUD::finishHiding() {
    d->spinTimer->stop();
    QWidget::hide();
    // Emitted before deleteLater, so receivers still get a live object.
    Q_EMIT wasHidden();
    if (d->removeOnHide)
        deleteLater();
}

// For example, Indeterminate mode with margin 20 and text 50 px wide: the indicator is 37x37, the
// text 54 wide (50 + 4) and, say, 18 high. The content is 54 x (37 + 18 + 8 = 63), so the panel is
// 94x103. A spinner alone gives 77x77.
void ProgressHUD::layoutPanel() {
    const bool spinner = d->mode == Mode::Indeterminate;
    const bool image = d->mode == Mode::CustomView && d->imageLabel->pixmap().isNull() == false;
    const bool text = !d->textLabel->text().isEmpty();
    d->imageLabel->setVisible(image);
    d->textLabel->setVisible(text);

    QSize indicator;
    if (spinner)
        indicator = QSize(kSpinnerSize, kSpinnerSize);
    else if (image)
        indicator = d->imageLabel->pixmap().deviceIndependentSize().toSize();

    // Text wraps past the HUD width minus four margins, with a floor of 60: a 300-wide HUD with
    // margin 20 gives 220.
    const int maxTextWidth = qMax(60, width() - 4 * d->margin);
    QSize textSize;
    if (text) {
        const int natural = d->textLabel->fontMetrics().horizontalAdvance(d->textLabel->text()) + 4;
        const int w = qMin(natural, maxTextWidth);
        // A heightForWidth of 0 or less falls back to the label's size hint.
        textSize = QSize(w, d->textLabel->heightForWidth(w) > 0 ? d->textLabel->heightForWidth(w)
                                                                : d->textLabel->sizeHint().height());
    }
    const int contentWidth = qMax(indicator.width(), textSize.width());
    int contentHeight = indicator.height() + textSize.height();
    if (!indicator.isEmpty() && !textSize.isEmpty())
        contentHeight += kSpacing;
    QSize panelSize(contentWidth + 2 * d->margin, contentHeight + 2 * d->margin);
    // A spinner or picture alone sits in a square panel.
    if (!text)
        panelSize = QSize(qMax(panelSize.width(), panelSize.height()), qMax(panelSize.width(), panelSize.height()));
    d->panel = QRect(QPoint((width() - panelSize.width()) / 2, (height() - panelSize.height()) / 2), panelSize);

    // The content is centred vertically, which matters once the panel is squared. y then moves
    // past the indicator and the spacing.
    int y = d->panel.top() + (d->panel.height() - contentHeight) / 2;
    if (!indicator.isEmpty()) {
        const QRect indicatorRect(d->panel.center().x() - indicator.width() / 2, y, indicator.width(),
                                  indicator.height());
        // The spinner rect is set only in Indeterminate mode; a custom image takes the same rect
        // through its label.
        d->spinner = spinner ? indicatorRect : QRect();
        if (image)
            d->imageLabel->setGeometry(indicatorRect);
        y += indicator.height() + kSpacing;
    } else {
        d->spinner = QRect();
    }
    if (text)
        d->textLabel->setGeometry(d->panel.center().x() - textSize.width() / 2, y, textSize.width(), textSize.height());
    update();
}

void ProgressHUD::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Panel alpha comes from panelOpacity, applied under the fade effect.
    painter.setBrush(QColor(0, 0, 0, qRound(255 * d->panelOpacity)));
    painter.drawRoundedRect(d->panel, 10, 10);
    if (d->spinner.isEmpty())
        return;
    ActivityIndicatorView::drawSpokes(painter, QRectF(d->spinner), d->spinStep, Qt::white, kSpokeThickness);
}

bool ProgressHUD::eventFilter(QObject* watched, QEvent* event) {
    // The HUD keeps covering the host and re-centres the panel. Events are always passed on.
    if (watched == d->host && event->type() == QEvent::Resize) {
        setGeometry(d->host->rect());
        layoutPanel();
    }
    return QWidget::eventFilter(watched, event);
}
