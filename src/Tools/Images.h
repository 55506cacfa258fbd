#pragma once

#include <QPixmap>
#include <QString>

// The application's named images (resources under :/images).
class Images {
public:
    // The image of that name ("Tabbar_1", also "cuowImage.png"); a null pixmap when there is none.
    static QPixmap named(const QString& name);
    // The name with the variant for the key window's screen: "_1136" on the tall phone, "_960" on any other.
    static QString screenVariant(const QString& baseName);
};
