#pragma once

#include "Platform/ImageLoader.h"

#include <QCache>
#include <QHash>
#include <QList>
#include <QPointer>

class QNetworkAccessManager;
class QNetworkReply;

// Pictures over http and https: decoded pictures in a memory cache, the downloads in a disk cache under the cache
// location (the server's caching headers decide what is fresh). Requests for an address already on its way share
// the one download. Every answer comes on a later loop turn, never inside load(). A redirect is followed only to
// http or https of the same host (never from https down to http); any other fails the picture.
class NetworkImageLoader final : public QObject, public ImageLoader {
    Q_OBJECT
public:
    // cacheDirectory empty: "images" under the standard cache location (XDG_CACHE_HOME).
    explicit NetworkImageLoader(const QString& cacheDirectory = {}, QObject* parent = nullptr);
    ~NetworkImageLoader() override;

    void load(const QUrl& url, QObject* context, Callback callback) override;

    static constexpr qint64 kDiskCacheBytes = 50 * 1024 * 1024;
    static constexpr int kMemoryCacheKiB = 32 * 1024;
    static constexpr int kTimeoutMs = 30000;

    // Whether a picture asked for at from may be fetched from to, where a redirect points.
    static bool mayFollow(const QUrl& from, const QUrl& to);

private:
    struct Waiter {
        QPointer<QObject> context;
        bool hadContext = false;
        Callback callback;
    };
    void finished(QNetworkReply* reply, const QUrl& url);
    static void answer(const Waiter& waiter, const QImage& image);

    QNetworkAccessManager* m_network;
    QCache<QUrl, QImage> m_memory;
    QHash<QUrl, QList<Waiter>> m_waiting;
};
