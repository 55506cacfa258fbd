/*
 * Draws a pixmap scaled to the widget by its content mode, and fills it in from a URL through the
 * image loader. Every setImage bumps a generation counter, and a load callback drops its answer
 * when the generation it captured is no longer current.
 */
#include "Ui/ImageView.h"

#include <QPainter>

// The application's images are in the core library, which is static: its resources are registered by hand
// (registering twice is harmless).
static void registerResources() {
    // A function-local static runs its initializer only on the first call.
    static const bool registered = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    Q_UNUSED(registered)
}

ImageView::ImageView(ImageLoader& loader, QWidget* parent) : QWidget(parent), m_loader(loader) {
    setObjectName(QStringLiteral("imageView"));
}

void ImageView::setImage(const QPixmap& image) {
    ++m_generation;
    m_loading = false;
    m_image = image;
    update();
}

void ImageView::setContentMode(ContentMode mode) {
    m_contentMode = mode;
    update();
}

void ImageView::setImageWithURL(const QUrl& url, const QString& placeholderName) {
    registerResources();
    QString base = placeholderName;
    // A name given with its extension, as "logo.png", is trimmed to "logo" so the path does not
    // end in ".png.png"; an empty name gives no placeholder.
    if (base.endsWith(QLatin1String(".png")))
        base.chop(4);
    setImageWithURL(url, base.isEmpty() ? QPixmap() : QPixmap(QStringLiteral(":/images/%1.png").arg(base)));
}

void ImageView::setImageWithURL(const QUrl& url, const QPixmap& placeholder) {
    setImage(placeholder);
    m_url = url;
    if (url.isEmpty())
        return;
    m_loading = true;
    const quint64 generation = m_generation;
    m_loader.load(url, this, [this, generation](const QImage& image) {
        // A stale answer leaves m_loading and the picture alone, since they belong to the newer
        // request.
        if (generation != m_generation)
            return;
        m_loading = false;
        if (!image.isNull()) {
            m_image = QPixmap::fromImage(image);
            update();
        }
        Q_EMIT imageLoaded(!image.isNull());
    });
}

QSize ImageView::sizeHint() const {
    return m_image.isNull() ? QSize(0, 0) : m_image.deviceIndependentSize().toSize();
}

void ImageView::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event)
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF imageSize = m_image.deviceIndependentSize();
    QRectF target = rect();
    switch (m_contentMode) {
    case ContentMode::ScaleToFill:
        break;
    case ContentMode::AspectFit:
    case ContentMode::AspectFill: {
        const QSizeF scaled = imageSize.scaled(
            size(), m_contentMode == ContentMode::AspectFit ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding);
        // For a 200x100 image in a 100x100 view, fit gives 100x50 at y 25, and fill gives 200x100
        // at x -50, which the clip then cuts.
        target = QRectF(QPointF((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
        break;
    }
    }
    painter.setClipRect(rect());
    painter.drawPixmap(target, m_image, QRectF(QPointF(0, 0), m_image.size()));
}
