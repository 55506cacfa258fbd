#pragma once

#include "Platform/ImageLoader.h"

#include <QHash>
#include <QList>
#include <QPointer>

// Answers from pictures the test registers, on a later loop turn (a null image for an unknown address). With hold
// set, answers wait until release(), so a test can look at a view while its picture is still on the way.
class FakeImageLoader final : public ImageLoader {
public:
    void load(const QUrl& url, QObject* context, Callback callback) override;

    void setImage(const QUrl& url, const QImage& image) { m_images.insert(url, image); }
    // Answers every held request now (with the pictures registered at this moment).
    void release();

    QList<QUrl> requestedUrls;
    bool hold = false;

private:
    struct Pending {
        QUrl url;
        QPointer<QObject> context;
        bool hadContext = false;
        Callback callback;
    };
    void answer(const Pending& pending);

    QHash<QUrl, QImage> m_images;
    QList<Pending> m_held;
};
