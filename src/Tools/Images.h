#pragma once

#include <QPixmap>
#include <QString>

// The application's named images (resources under :/images).
class Images {
public:
    // The image of that name ("Tabbar_1", also "cuowImage.png"); a null pixmap when there is none.
    static QPixmap named(const QString& name);
    // The image decoded straight to a size in device pixels, not cached: a full-screen picture shown scaled to its
    // label, so that the label finds it at its size and keeps no second, scaled picture of the screen.
    static QPixmap named(const QString& name, const QSize& pixelSize);
    // The name with the variant for the key window's screen: "_1136" on the tall phone, "_960" on any other.
    static QString screenVariant(const QString& baseName);
};
