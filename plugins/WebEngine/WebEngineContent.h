#pragma once

#include "Ui/WebViewEnginePage.h"

#include <QObject>
#include <QPointer>

#include <optional>

class QWebEngineProfile;
class QWebEngineView;
class WebViewPage;

// A page of the engine plugin with its own off-the-record profile and the view that shows it.
class WebEngineContent : public QObject, public WebViewEnginePage {
    Q_OBJECT
public:
    // Takes the profile (see makeProfile) if one is given, or makes its own.
    WebEngineContent(QWidget* parent, Events events, QWebEngineProfile* profile = nullptr);
    ~WebEngineContent() override;

    // An off-the-record profile with the settings every page has.
    static QWebEngineProfile* makeProfile();

    QWidget* widget() const override;
    void load(const QUrl& url) override;
    QUrl url() const override;
    void stop() override;
    void runJavaScript(const QString& script, std::function<void(const QVariant& value)> callback) override;
    QPointF scrollPosition() const override;
    QSizeF contentsSize() const override;
    void scrollTo(const QPointF& position) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchAncestors();
    void tellScreenPosition();

    QWebEngineProfile* m_profile = nullptr;
    WebViewPage* m_page = nullptr;
    QWebEngineView* m_view = nullptr;
    // The view and the widgets it lies in, watched for moves.
    QList<QPointer<QWidget>> m_watched;
    std::optional<QPoint> m_toldScreenPosition;
    bool m_positionPending = false;
};
