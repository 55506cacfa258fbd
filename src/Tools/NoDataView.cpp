#include "Tools/NoDataView.h"

#include "Tools/Images.h"
#include "Tools/Nib.h"
#include "Tools/Theme.h"

#include <QLabel>
#include <QRegion>

namespace {
// Layout: the picture centred at the top, the message on one centred line below it.
constexpr int kWidth = 320;
constexpr int kHeight = 120;
constexpr int kImageSide = 70;
constexpr int kLabelTop = 80;
constexpr int kLabelHeight = 30;

const NibRegistration kNib(QStringLiteral("NoDataView"), [](QObject*) { return QList<QObject*>{new NoDataView}; });
} // namespace

NoDataView::NoDataView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("noDataView"));
    // It only tells; a tap where it lies belongs to whatever is under it (rows that a later page brought).
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(kWidth, kHeight);

    ImageV = Theme::label(this, QStringLiteral("ImageV"));
    ImageV->setAlignment(Qt::AlignCenter);
    ImageV->setScaledContents(true);

    Lab_1 = Theme::label(this, QStringLiteral("Lab_1"), QString(), Theme::kBodySize, Theme::noteGrey());
    Lab_1->setAlignment(Qt::AlignCenter);
    Lab_1->setWordWrap(true);
    layoutOutlets();
}

void NoDataView::SetTitle(const QString& title, int ImageStyle) {
    Lab_1->setText(title);
    m_imageName = ImageStyle == 0 ? QStringLiteral("NoDataViewImage_1") : QStringLiteral("NoDataViewImage_2");
    ImageV->setPixmap(Images::named(m_imageName));
}

void NoDataView::setUncoveredRegion(const QRegion& region) {
    const QRegion uncovered = region & rect();
    if (uncovered == QRegion(rect()))
        clearMask();
    else if (uncovered.isEmpty())
        // An empty mask is no mask at all; a point beside the view leaves nothing of it to draw.
        setMask(QRegion(-1, -1, 1, 1));
    else
        setMask(uncovered);
}

void NoDataView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutOutlets();
}

void NoDataView::layoutOutlets() {
    ImageV->setGeometry((width() - kImageSide) / 2, 0, kImageSide, kImageSide);
    Lab_1->setGeometry(0, kLabelTop, width(), kLabelHeight);
}
