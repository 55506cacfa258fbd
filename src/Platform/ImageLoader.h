#pragma once

#include <QImage>
#include <QObject>
#include <QUrl>

#include <functional>

// Fetches pictures over http and https with a memory and a disk cache. The callback runs on the GUI thread with the
// picture, or a null image on failure, and is dropped when the context is gone. Other schemes fail without traffic.
class ImageLoader {
public:
    using Callback = std::function<void(const QImage&)>;
    virtual ~ImageLoader() = default;
    virtual void load(const QUrl& url, QObject* context, Callback callback) = 0;
};
