#pragma once

#include "Platform/ImageLoader.h"

#include <QPixmap>
#include <QUrl>
#include <QWidget>

// Shows a picture, scaled to its bounds. setImageWithURL shows the placeholder at once and the picture from the
// image loader when it arrives; a newer call (or a plain setImage) wins over an older answer still on its way, and
// a failed load keeps the placeholder. The loader is handed in by whoever makes the view (the application's is
// Services::imageLoader()) and must outlive it.
class ImageView : public QWidget {
    Q_OBJECT
public:
    enum class ContentMode { ScaleToFill, AspectFit, AspectFill };

    explicit ImageView(ImageLoader& loader, QWidget* parent = nullptr);

    void setImage(const QPixmap& image);
    QPixmap image() const { return m_image; }
    void setContentMode(ContentMode mode);
    ContentMode contentMode() const { return m_contentMode; }

    void setImageWithURL(const QUrl& url, const QPixmap& placeholder = QPixmap());
    // The placeholder by image name (":/images/<name>.png").
    void setImageWithURL(const QUrl& url, const QString& placeholderName);
    QUrl imageURL() const { return m_url; }
    // True while the picture from the URL is awaited.
    bool isLoading() const { return m_loading; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void imageLoaded(bool ok);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ImageLoader& m_loader;
    QPixmap m_image;
    ContentMode m_contentMode = ContentMode::ScaleToFill;
    QUrl m_url;
    quint64 m_generation = 0;
    bool m_loading = false;
};
