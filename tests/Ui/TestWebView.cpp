#include "Ui/WebView.h"

#include <QHttpServer>
#include <QHttpServerResponse>
#include <QSignalSpy>
#include <QTest>

// A page of the station's kind, served from 127.0.0.1, with the script functions a screen calls.
class TestWebView : public QObject {
    Q_OBJECT

private:
    QHttpServer m_server;
    quint16 m_port = 0;

    QUrl pageUrl(const QString& path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
    }

    // Waits for the callback of one evaluation and returns its text.
    static QString evaluate(WebView& view, const QString& function) {
        QString result;
        bool answered = false;
        view.evaluateFunction(function, [&](const QString& text) {
            result = text;
            answered = true;
        });
        if (!QTest::qWaitFor([&] { return answered; }, 20000))
            return QStringLiteral("<no answer>");
        return result;
    }

private Q_SLOTS:
    void initTestCase() {
        m_server.route(QStringLiteral("/openapi/buy.html"), [this] {
            const QString page =
                QStringLiteral(
                    "<html><body><script>"
                    "function totalPrice() { return '12.50'; }"
                    "function Confirmbuy() { return JSON.stringify({Status: 'success', Data: {Qty: '2'}}); }"
                    "function count() { return 0.1 + 0.2; }"
                    "function record() { return {a: 1, b: [true]}; }"
                    "function broken() { throw new Error('x'); }"
                    "function tryOpen() { return String(window.open('/openapi/second.html') === null); }"
                    "function goAway() { location.href = 'http://localhost:%1/openapi/second.html'; return 'ok'; }"
                    "function goNext() { location.href = '/openapi/second.html'; return 'ok'; }"
                    "function goFile() { location.href = 'file:///etc/hostname'; return 'ok'; }"
                    "</script><p>buy</p></body></html>")
                    .arg(m_port);
            return QHttpServerResponse("text/html", page.toUtf8());
        });
        m_server.route(QStringLiteral("/openapi/second.html"), [] {
            return QHttpServerResponse("text/html", "<html><body><script>function where() { return 'second'; }"
                                                    "</script></body></html>");
        });
        m_port = m_server.listen(QHostAddress::LocalHost);
        QVERIFY(m_port != 0);
    }

    void onlyHttpPagesAndTheEngineOnlyWhenNeeded() {
        WebView view;
        QVERIFY(!view.hasWebEngine());
        QVERIFY(!view.loadRequest(QUrl(QStringLiteral("file:///etc/hostname"))));
        QVERIFY(!view.loadRequest(QUrl(QStringLiteral("qrc:/images/x.png"))));
        QVERIFY(!view.loadRequest(QUrl(QStringLiteral("javascript:alert(1)"))));
        QVERIFY(!view.loadRequest(QUrl()));
        QVERIFY(!view.hasWebEngine());
        // Without a page there is nothing to call; the answer is still asynchronous.
        bool answered = false;
        view.evaluateFunction(QStringLiteral("totalPrice"), [&](const QString& text) {
            answered = true;
            QVERIFY(text.isEmpty());
        });
        QVERIFY(!answered);
        QTRY_VERIFY(answered);
    }

    void loadsAndCallsScriptFunctions() {
        WebView view;
        view.resize(320, 400);
        view.show();
        QSignalSpy started(&view, &WebView::loadStarted);
        QSignalSpy finished(&view, &WebView::loadFinished);
        QVERIFY(view.loadRequest(pageUrl(QStringLiteral("/openapi/buy.html?CustomerID=1&ProductID=2"))));
        QVERIFY(view.hasWebEngine());
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.at(0).at(0).toBool(), true);
        QVERIFY(started.count() >= 1);

        QCOMPARE(evaluate(view, QStringLiteral("totalPrice")), QStringLiteral("12.50"));
        QCOMPARE(evaluate(view, QStringLiteral("Confirmbuy")),
                 QStringLiteral(R"({"Status":"success","Data":{"Qty":"2"}})"));
        QCOMPARE(evaluate(view, QStringLiteral("count")), QStringLiteral("0.3"));
        QCOMPARE(evaluate(view, QStringLiteral("record")), QStringLiteral(R"({"a":1,"b":[true]})"));
        QCOMPARE(evaluate(view, QStringLiteral("broken")), QString());
        QCOMPARE(evaluate(view, QStringLiteral("missing")), QString());
        // Not a function name: refused without running anything.
        QCOMPARE(evaluate(view, QStringLiteral("goNext();totalPrice")), QString());
        QCOMPARE(evaluate(view, QStringLiteral("where")), QString());
    }

    void staysOnTheHostAndOpensNoWindows() {
        WebView view;
        view.resize(320, 400);
        view.show();
        QSignalSpy finished(&view, &WebView::loadFinished);
        QSignalSpy blocked(&view, &WebView::navigationBlocked);
        view.loadRequest(pageUrl(QStringLiteral("/openapi/buy.html")));
        QVERIFY(finished.wait(30000));

        QCOMPARE(evaluate(view, QStringLiteral("tryOpen")), QStringLiteral("true"));
        QCOMPARE(evaluate(view, QStringLiteral("goAway")), QStringLiteral("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(blocked.count(), 1, 20000);
        QCOMPARE(blocked.at(0).at(0).toUrl().host(), QStringLiteral("localhost"));
        // A local file is refused (by the engine itself, before we are asked).
        finished.clear();
        QCOMPARE(evaluate(view, QStringLiteral("goFile")), QStringLiteral("ok"));
        QVERIFY(!finished.wait(1000));
        QCOMPARE(view.url().path(), QStringLiteral("/openapi/buy.html"));
        QCOMPARE(evaluate(view, QStringLiteral("totalPrice")), QStringLiteral("12.50"));

        // On the same host the page may move on.
        finished.clear();
        QCOMPARE(evaluate(view, QStringLiteral("goNext")), QStringLiteral("ok"));
        QVERIFY(finished.wait(30000));
        QCOMPARE(view.url().path(), QStringLiteral("/openapi/second.html"));
        QCOMPARE(evaluate(view, QStringLiteral("where")), QStringLiteral("second"));
    }

    void aClosedViewGetsNoResult() {
        auto* view = new WebView;
        view->resize(320, 400);
        view->show();
        QSignalSpy finished(view, &WebView::loadFinished);
        view->loadRequest(pageUrl(QStringLiteral("/openapi/buy.html")));
        QVERIFY(finished.wait(30000));
        bool called = false;
        view->evaluateFunction(QStringLiteral("totalPrice"), [&called](const QString&) { called = true; });
        delete view;
        QVERIFY(!QTest::qWaitFor([&called] { return called; }, 500));
    }
};

QTEST_MAIN(TestWebView)
#include "TestWebView.moc"
