/*
 * Shows a small payment-in-progress box over the top screen, above a nearly clear backdrop that
 * keeps the controls beneath from being used. init builds the box from the registered layout, or
 * directly through the same factory. show floats it and takes the keyboard focus, and dismiss
 * removes the backdrop, hides the box and deletes it later. After dismiss, show does nothing.
 * While it is visible it swallows every key press and every Tab focus move, so nothing beneath can
 * be reached from the keyboard.
 */
#include "Tools/PayLoading.h"

#include "Tools/Backdrop.h"
#include "Tools/Nib.h"
#include "Tools/Theme.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>

namespace {
// The same name serves the registration and init, so the two find the same layout.
const QString kNibName = QStringLiteral("PayLoading");
constexpr int kWidth = 140;
constexpr int kHeight = 96;
// Nearly clear: it only keeps the controls beneath from being used.
constexpr qreal kBackdropOpacity = 0.05;

// A dark box with rounded corners that clip what it holds.
class RoundedBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 190));
        painter.drawRoundedRect(QRectF(rect()), PayLoading::kCornerRadius, PayLoading::kCornerRadius);
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), PayLoading::kCornerRadius, PayLoading::kCornerRadius);
        // The mask cuts the corners for the box's children too, which the painting alone would
        // not.
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    }
};

// The layout file "PayLoading": the box with a running indicator and "正在支付...".
QList<QObject*> buildLayout(QObject* owner) {
    Q_UNUSED(owner)
    auto* overlay = new PayLoading;
    overlay->resize(kWidth, kHeight);
    overlay->backView = new RoundedBox(overlay);
    overlay->backView->setObjectName(QStringLiteral("backView"));
    overlay->backView->setGeometry(0, 0, kWidth, kHeight);

    auto* indicator = new QProgressBar(overlay->backView);
    indicator->setObjectName(QStringLiteral("activityIndicatorView"));
    // A range of 0 to 0 turns the bar into a busy indicator that runs with no progress value.
    indicator->setRange(0, 0);
    indicator->setTextVisible(false);
    indicator->setGeometry(24, 30, kWidth - 48, 4);
    // A thin white running bar on the dark box.
    indicator->setStyleSheet(QStringLiteral("QProgressBar { background: rgba(255, 255, 255, 60); border: none; "
                                            "border-radius: 2px; } QProgressBar::chunk { background: white; "
                                            "border-radius: 2px; }"));

    QLabel* label = Theme::label(overlay->backView, QStringLiteral("Lab_1"), QStringLiteral("正在支付..."),
                                 Theme::kBodySize, Qt::white);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(0, 50, kWidth, 24);
    return {overlay};
}

const NibRegistration kNib(kNibName, buildLayout);
} // namespace

PayLoading* PayLoading::init() {
    auto* overlay = loadOwnNib<PayLoading>(kNibName, buildLayout);
    // With a translucent background and no fill, only the rounded box shows, not the rectangle of
    // the widget.
    overlay->setAttribute(Qt::WA_TranslucentBackground);
    overlay->setAutoFillBackground(false);
    return overlay;
}

PayLoading::PayLoading(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PayLoading"));
    // Holds the keyboard's focus while it shows, so no key reaches a control beneath it.
    setFocusPolicy(Qt::StrongFocus);
}

PayLoading::~PayLoading() {
    // The backdrop is a separate widget and is not deleted with this one, so it is deleted here;
    // once it is gone the guarded pointer is null.
    delete m_backdrop.data();
}

void PayLoading::show() {
    // Focus is taken only when floating succeeded, and never once dismissed.
    if (!m_dismissed && Backdrop::floatOnTopScreen(this, m_backdrop, kBackdropOpacity))
        setFocus(Qt::OtherFocusReason);
}

void PayLoading::dismiss() {
    if (m_dismissed)
        return;
    // The flag is set first, so a second dismiss, or a later show, does nothing.
    m_dismissed = true;
    delete m_backdrop.data();
    hide();
    // Deletion is deferred, so a dismiss called from one of this widget's own events does not
    // delete it mid-call.
    deleteLater();
}

bool PayLoading::focusNextPrevChild(bool next) {
    // While it shows, returning true keeps Tab from moving the focus to a control beneath.
    if (!isVisible())
        return QWidget::focusNextPrevChild(next);
    return true;
}

void PayLoading::keyPressEvent(QKeyEvent* event) {
    // Accepting every key stops it from going on to the parent widgets.
    event->accept();
}
