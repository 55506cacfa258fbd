#pragma once

#include "Ui/WebViewEnginePage.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QWebChannel;
class QWebEngineProfile;
class QWebEngineView;
class WebViewPage;

// What the page's fields report, through a web channel that only a world of our own sees (see WebEngineContent).
class FieldFocusReport : public QObject {
    Q_OBJECT
public:
    explicit FieldFocusReport(std::function<void(bool focused)> report, QObject* parent)
        : QObject(parent), m_report(std::move(report)) {}

public Q_SLOTS:
    void focused(bool focused) {
        if (m_report)
            m_report(focused);
    }

private:
    std::function<void(bool focused)> m_report;
};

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
    void endEditing() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchAncestors();
    void tellScreenPosition();
    void reportFieldFocus(std::function<void(bool focused)> report);

    QWebEngineProfile* m_profile = nullptr;
    WebViewPage* m_page = nullptr;
    QWebChannel* m_channel = nullptr;
    QWebEngineView* m_view = nullptr;
    // The view and the widgets it lies in, watched for moves.
    QList<QPointer<QWidget>> m_watched;
    std::optional<QPoint> m_toldScreenPosition;
    bool m_positionPending = false;
};
