#include "Tools/Images.h"

#include "Platform/Logging.h"
#include "Ui/Window.h"

#include <QDebug>
#include <QImageReader>
#include <QPixmapCache>

namespace {
// Icons are asked for again and again (a row each) and are kept decoded; a full-screen picture is shown by one
// screen at a time and would only hold memory in the cache.
constexpr qsizetype kCachedImageBytes = 256 * 1024;
} // namespace

// The images live in the core library, which is static: its resources must be registered by hand (outside any
// namespace, as the registration function is declared where this is used).
static void registerResources() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    Q_UNUSED(registered)
}

namespace {
QString baseName(const QString& name) {
    QString base = name;
    if (base.endsWith(QLatin1String(".png")))
        base.chop(4);
    return base;
}

QImage decoded(const QString& base) {
    registerResources();
    // All our images are PNG: with the format named, Qt does not load every image plugin it has to ask each whether
    // it reads the file (a few milliseconds on the way to the first screen).
    QImageReader reader(QStringLiteral(":/images/%1.png").arg(base), "png");
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (image.isNull())
        qCWarning(lcShell).noquote() << "No image named" << base;
    return image;
}
} // namespace

QPixmap Images::named(const QString& name) {
    const QString base = baseName(name);
    const QString key = QStringLiteral("cardclient-image:") + base;
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    const QImage image = decoded(base);
    if (image.isNull())
        return pixmap;
    pixmap = QPixmap::fromImage(image);
    if (image.sizeInBytes() <= kCachedImageBytes)
        QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QPixmap Images::named(const QString& name, const QSize& pixelSize) {
    QPixmap pixmap = QPixmap::fromImage(decoded(baseName(name)));
    if (pixmap.isNull() || pixelSize.isEmpty() || pixmap.size() == pixelSize)
        return pixmap;
    // Scaled as a label scales its picture, from the picture's own pixels: it looks exactly the same.
    QImage image = pixmap.toImage();
    pixmap = QPixmap();
    return QPixmap::fromImage(image.scaled(pixelSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

QString Images::screenVariant(const QString& baseName) {
    const Window* window = Window::keyWindow();
    const bool shortScreen = window && window->isShortScreen();
    return baseName + (shortScreen ? QStringLiteral("_960") : QStringLiteral("_1136"));
}
