/*
 * Loads web pictures. load() fails non-web addresses at once, answers from the memory cache, or
 * joins the waiters of a download already running; otherwise it starts one request and checks each
 * redirect with mayFollow(). finished() decodes the bytes, caches a good picture and answers every
 * waiter queued under that address with the same image. m_waiting is the state linking load() to
 * finished(): an address stays in it from its request until its reply ends.
 */
#include "Platform/NetworkImageLoader.h"

#include "Platform/Logging.h"

#include <QCoreApplication>
#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>

// The disk cache and its size limit and the transfer timeout come from the class constants; the
// disk cache is made a child of the network manager.
NetworkImageLoader::NetworkImageLoader(const QString& cacheDirectory, QObject* parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this)), m_memory(kMemoryCacheKiB) {
    auto* disk = new QNetworkDiskCache(m_network);
    disk->setCacheDirectory(cacheDirectory.isEmpty()
                                ? QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                                      QStringLiteral("/cardclient/images")
                                : cacheDirectory);
    disk->setMaximumCacheSize(kDiskCacheBytes);
    m_network->setCache(disk);
    m_network->setTransferTimeout(kTimeoutMs);
}

NetworkImageLoader::~NetworkImageLoader() = default;

void NetworkImageLoader::load(const QUrl& url, QObject* context, Callback callback) {
    // The waiter records whether a context was given, so a context destroyed meanwhile drops the
    // answer while a null context still gets one.
    const Waiter waiter{context, context != nullptr, std::move(callback)};
    const bool web = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    if (!url.isValid() || !web || url.host().isEmpty()) {
        answer(waiter, QImage());
        return;
    }
    if (const QImage* cached = m_memory.object(url)) {
        answer(waiter, *cached);
        return;
    }
    // A second request for an address in flight only queues its waiter; finished() answers it with
    // the first request's picture.
    auto waiting = m_waiting.find(url);
    if (waiting != m_waiting.end()) {
        waiting->append(waiter);
        return;
    }
    m_waiting.insert(url, {waiter});

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    // UserVerifiedRedirectPolicy holds each redirect until the redirected handler below allows or
    // aborts it.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkReply* reply = m_network->get(request);
    connect(reply, &QNetworkReply::redirected, this, [reply, url](const QUrl& target) {
        // The target is resolved against the reply's current address, so a relative location like
        // /b.png is checked as a full URL, and every hop is judged against the original address.
        if (mayFollow(url, reply->url().resolved(target)))
            reply->redirectAllowed();
        else
            reply->abort(); // a failed picture: nothing goes to where the redirect points
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] { finished(reply, url); });
}

bool NetworkImageLoader::mayFollow(const QUrl& from, const QUrl& to) {
    const QString scheme = to.scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    if (from.scheme() == QLatin1String("https") && scheme == QLatin1String("http"))
        return false;
    // Hosts compare without case, so A.test matches a.test; ports are not compared.
    return !to.host().isEmpty() && to.host().compare(from.host(), Qt::CaseInsensitive) == 0;
}

void NetworkImageLoader::finished(QNetworkReply* reply, const QUrl& url) {
    // Deferred, because finished() runs inside the reply's own signal.
    reply->deleteLater();
    QImage image;
    if (reply->error() == QNetworkReply::NoError)
        image = QImage::fromData(reply->readAll());
    else
        qCWarning(lcPlatform) << "Picture download failed:" << reply->error();
    // Cost is in KiB with a floor of 1, so a 400-byte picture still costs 1 of the 32768 KiB
    // budget; failures are not cached, so a later load() tries again.
    if (!image.isNull())
        m_memory.insert(url, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes() / 1024));
    // take() clears the address before answering, so the next load() for it starts a fresh
    // request.
    const QList<Waiter> waiters = m_waiting.take(url);
    for (const Waiter& waiter : waiters)
        answer(waiter, image);
}

void NetworkImageLoader::answer(const Waiter& waiter, const QImage& image) {
    // Otherwise the callback runs queued on the context's thread, or on the application object's
    // when none was given.
    if (waiter.hadContext && !waiter.context)
        return;
    QMetaObject::invokeMethod(
        waiter.context ? waiter.context.data() : QCoreApplication::instance(),
        [callback = waiter.callback, image] {
            if (callback)
                callback(image);
        },
        Qt::QueuedConnection);
}
