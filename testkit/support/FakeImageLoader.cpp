/*
 * Records each requested address, then either parks the request while hold is set or answers it on
 * a later event-loop turn with the picture registered for that address.
 */
#include "support/FakeImageLoader.h"

#include <QCoreApplication>

void FakeImageLoader::load(const QUrl& url, QObject* context, Callback callback) {
    requestedUrls.append(url);
    // hadContext keeps apart a request made without a context from one whose context has since
    // been destroyed, which the QPointer alone cannot tell.
    Pending pending{url, context, context != nullptr, std::move(callback)};
    if (hold)
        m_held.append(std::move(pending));
    else
        answer(pending);
}

void FakeImageLoader::release() {
    const QList<Pending> held = std::exchange(m_held, {});
    for (const Pending& pending : held)
        answer(pending);
}

void FakeImageLoader::answer(const Pending& pending) {
    // The picture is looked up when the answer is queued, so a held request gets what is
    // registered at release, not at load.
    if (pending.hadContext && !pending.context)
        return;
    QObject* target = pending.context ? pending.context.data() : QCoreApplication::instance();
    QMetaObject::invokeMethod(
        target,
        [callback = pending.callback, image = m_images.value(pending.url)] {
            if (callback)
                callback(image);
        },
        Qt::QueuedConnection);
}
