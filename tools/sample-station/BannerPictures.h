#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

// The home tab's advertising pictures, drawn here and served by the station itself as PNG files.
struct BannerPictures {
    // Each picture's path on the station (e.g. "/banner/1.png") with its PNG bytes, in banner order.
    static const QList<QPair<QByteArray, QByteArray>>& pictures();
};
