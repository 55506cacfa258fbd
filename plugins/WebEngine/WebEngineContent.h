#pragma once

#include "Ui/WebViewEnginePage.h"

class QWebEngineProfile;
class QWebEngineView;
class WebViewPage;

// A page of the engine plugin with its own off-the-record profile and the view that shows it.
class WebEngineContent : public WebViewEnginePage {
public:
    WebEngineContent(QWidget* parent, Events events);
    ~WebEngineContent() override;

    QWidget* widget() const override;
    void load(const QUrl& url) override;
    QUrl url() const override;
    void stop() override;
    void runJavaScript(const QString& script, std::function<void(const QVariant& value)> callback) override;

private:
    QWebEngineProfile* m_profile = nullptr;
    WebViewPage* m_page = nullptr;
    QWebEngineView* m_view = nullptr;
};
