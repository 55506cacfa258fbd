#include "Ui/WebView.h"

#include "Ui/AlertView.h"
#include "Ui/Keyboard.h"
#include "Ui/KineticScroll.h"
#include "Ui/TapRecognizer.h"
#include "Ui/WebEngineLoader.h"
#include "Ui/WebViewEngine.h"

#include <QJsonDocument>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollEvent>
#include <QRegularExpression>
#include <QScrollPrepareEvent>

#include <utility>

namespace {
QString resultText(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::QVariantMap:
    case QMetaType::QVariantList:
        return QString::fromUtf8(QJsonDocument::fromVariant(value).toJson(QJsonDocument::Compact));
    case QMetaType::Double:
        // Fifteen digits: what a page computing a price means, without binary noise (0.1 + 0.2 is "0.3").
        return QString::number(value.toDouble(), 'g', 15);
    default:
        return value.toString();
    }
}
} // namespace

WebView::WebView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("webView"));
    // A view is made to show a page: the engine's libraries start loading now.
    WebEngineLoader::instance()->prepare();
}

WebView::~WebView() {
    *m_alive = false;
    if (m_page) {
        if (Keyboard* keyboard = Keyboard::instance())
            keyboard->forgetContent(this);
    }
    m_page.reset();
}

bool WebView::ensurePage() {
    if (m_page)
        return true;
    WebViewEngine* webEngine = WebEngineLoader::instance()->engine();
    if (!webEngine)
        return false;
    // The view may be on its way out when the engine reports: what comes after that is dropped.
    const std::weak_ptr<bool> alive = m_alive;
    const auto guarded = [alive](auto handler) {
        return [alive, handler](auto&&... arguments) {
            const auto flag = alive.lock();
            if (flag && *flag)
                handler(std::forward<decltype(arguments)>(arguments)...);
        };
    };
    WebViewEnginePage::Events events;
    events.loadStarted = guarded([this] {
        m_loading = true;
        // The new document has no field focused yet; the one that had it is gone.
        if (Keyboard* keyboard = Keyboard::instance())
            keyboard->setContentFieldFocused(this, false);
        // The load was reported as started while the engine started.
        if (!std::exchange(m_startReported, false))
            Q_EMIT loadStarted();
    });
    events.loadFinished = guarded([this](bool ok) {
        m_loading = false;
        m_startReported = false;
        Q_EMIT loadFinished(ok);
    });
    events.navigationBlocked = guarded([this](const QUrl& url) { Q_EMIT navigationBlocked(url); });
    // The page must not wait for the user: the alert shows in our window and the script carries on.
    events.alert = [](const QString& message) {
        (new AlertView(QString(), message, nullptr, QStringLiteral("确定")))->show();
    };
    events.scrolled = guarded([this] { pageScrolled(); });
    events.textFieldFocused = guarded([this](bool focused) {
        if (Keyboard* keyboard = Keyboard::instance())
            keyboard->setContentFieldFocused(this, focused);
    });
    m_page = webEngine->createPage(this, std::move(events));
    QWidget* shown = m_page->widget();
    shown->setGeometry(rect());
    shown->show();
    // The page cannot be pulled past its edges, and a drag sideways must not reach it as a selection either.
    m_scroll = new KineticScroll(this, KineticScroll::Bounce::Never);
    m_taps = new TapRecognizer(this);
    connect(m_taps, &TapRecognizer::tapped, this, &WebView::tapped);
    holdMovesOf(shown);
    // From now on the page says when its fields hold the keyboard.
    if (Keyboard* keyboard = Keyboard::instance())
        keyboard->setContentFieldFocused(this, false);
    return true;
}

void WebView::failLoad() {
    if (WebEngineLoader::instance()->problem() == WebEngineLoader::Problem::SandboxRefusesRoot)
        showProblem(QStringLiteral("网页无法显示:以 root 身份运行时,网页引擎须在设置 "
                                   "QTWEBENGINE_DISABLE_SANDBOX=1 后启动。"));
    // Reported as a page that failed to load, and asynchronously, as a real failure would be.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_loading = false;
            m_startReported = false;
            Q_EMIT loadFinished(false);
        },
        Qt::QueuedConnection);
}

bool WebView::loadRequest(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    if (ensurePage()) {
        // Whatever waited for the engine is superseded.
        m_waitingUrl.clear();
        m_page->load(url);
        return true;
    }
    // The engine is starting (or about to): the page loads once it runs.
    const bool waiting = m_waitingUrl.isValid();
    m_waitingUrl = url;
    if (!waiting) {
        WebEngineLoader* loader = WebEngineLoader::instance();
        if (!loader->start()) {
            m_waitingUrl.clear();
            failLoad();
            return true;
        }
        connect(loader, &WebEngineLoader::startEnded, this, &WebView::engineStarted,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    }
    // Reported as a page's start is, a turn later: the screen shows that something is coming while the engine starts.
    if (!m_loading) {
        m_loading = true;
        m_startReported = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_startReported)
                    Q_EMIT loadStarted();
            },
            Qt::QueuedConnection);
    }
    return true;
}

void WebView::engineStarted() {
    if (!m_waitingUrl.isValid())
        return;
    if (!ensurePage()) {
        m_waitingUrl.clear();
        failLoad();
        return;
    }
    // The first load a turn later: making the page and starting its first load take long enough each on their own.
    const std::weak_ptr<bool> alive = m_alive;
    QMetaObject::invokeMethod(
        this,
        [this, alive] {
            const auto flag = alive.lock();
            const QUrl url = std::exchange(m_waitingUrl, QUrl());
            if (flag && *flag && url.isValid())
                m_page->load(url);
        },
        Qt::QueuedConnection);
}

void WebView::stop() {
    if (m_waitingUrl.isValid()) {
        // Nothing has reached the engine: the load ends here.
        m_waitingUrl.clear();
        failLoad();
        return;
    }
    if (m_page)
        m_page->stop();
}

QUrl WebView::url() const {
    if (m_waitingUrl.isValid())
        return m_waitingUrl;
    return m_page ? m_page->url() : QUrl();
}

void WebView::evaluateFunction(const QString& functionName, std::function<void(const QString&)> callback) {
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_$][A-Za-z0-9_$]*$"));
    std::weak_ptr<bool> alive = m_alive;
    if (!m_page || !identifier.match(functionName).hasMatch()) {
        // Still asynchronous, as a real answer would be.
        QMetaObject::invokeMethod(
            this,
            [callback = std::move(callback)] {
                if (callback)
                    callback(QString());
            },
            Qt::QueuedConnection);
        return;
    }
    const QString script =
        QStringLiteral("(function(){ try { return %1(); } catch (e) { return undefined; } })()").arg(functionName);
    m_page->runJavaScript(script, [alive, callback = std::move(callback)](const QVariant& value) {
        const auto flag = alive.lock();
        if (!flag || !*flag || !callback)
            return;
        callback(resultText(value));
    });
}

void WebView::endEditing() {
    if (m_page)
        m_page->endEditing();
}

void WebView::showProblem(const QString& text) {
    if (!m_problem) {
        m_problem = new QLabel(this);
        m_problem->setObjectName(QStringLiteral("webViewProblem"));
        m_problem->setTextFormat(Qt::PlainText);
        m_problem->setAlignment(Qt::AlignCenter);
        m_problem->setWordWrap(true);
        m_problem->setContentsMargins(20, 20, 20, 20);
        QPalette palette = m_problem->palette();
        palette.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
        m_problem->setPalette(palette);
    }
    m_problem->setText(text);
    m_problem->setGeometry(rect());
    m_problem->show();
}

bool WebView::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ScrollPrepare: {
        // A drag starts: the page moves under it when it has more than fits, and stays when it has not; the drag is
        // the view's all the same.
        auto* prepare = static_cast<QScrollPrepareEvent*>(event);
        if (!m_page) {
            event->ignore();
            return true;
        }
        prepare->setViewportSize(QSizeF(size()));
        prepare->setContentPosRange(QRectF(QPointF(0, 0), scrollRange()));
        prepare->setContentPos(m_page->scrollPosition());
        prepare->accept();
        return true;
    }
    case QEvent::Scroll: {
        // Past either end the page stays at that end: the page cannot be pulled away from its edge.
        auto* scroll = static_cast<QScrollEvent*>(event);
        if (m_page)
            m_page->scrollTo(scroll->contentPos());
        scroll->accept();
        return true;
    }
    default:
        return QWidget::event(event);
    }
}

bool WebView::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (auto* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
            holdMovesOf(static_cast<QWidget*>(child));
        break;
    case QEvent::MouseMove: {
        // The scroller has had the move already, and alone says when the press is a drag (it takes the moves over
        // from there); the page would make a selection of it. A drop-down's list, a window of its own that no scroller
        // drags, keeps its moves.
        const auto* widget = static_cast<QWidget*>(watched);
        return (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton) && isAncestorOf(widget) &&
               m_taps->isPressed();
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void WebView::holdMovesOf(QWidget* widget) {
    widget->installEventFilter(this);
    for (QObject* child : widget->children()) {
        if (child->isWidgetType())
            holdMovesOf(static_cast<QWidget*>(child));
    }
}

QSizeF WebView::scrollRange() const {
    if (!m_page)
        return {};
    const QSizeF contents = m_page->contentsSize();
    return {qMax(0.0, contents.width() - width()), qMax(0.0, contents.height() - height())};
}

void WebView::pageScrolled() {
    const QPointF position = m_page->scrollPosition();
    m_scroll->setPosition(qRound(position.y()), 0, qRound(scrollRange().height()));
    if (position != m_shownScrollPosition) {
        m_shownScrollPosition = position;
        m_scroll->flashIndicator();
    }
}

void WebView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_page)
        m_page->widget()->setGeometry(rect());
    if (m_problem)
        m_problem->setGeometry(rect());
}
