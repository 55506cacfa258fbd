#include "Ui/WebView.h"

#include "Ui/AlertView.h"
#include "Ui/WebEngineLoader.h"
#include "support/AlertDriver.h"

#include <QDir>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <unistd.h>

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

    // Runs one test function of this program (or of a copy of it) in a child process, its output among ours: true
    // when the child ran it to the end and it passed.
    static bool passesInChild(const QString& program, const QString& function,
                              const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(program, {function});
        return child.waitForFinished(60000) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    }

    // A shown view without the engine: its load of the purchase page fails, and it holds no engine.
    void loadFailsWithoutTheEngine(WebView& view) const {
        view.resize(320, 400);
        view.show();
        QSignalSpy finished(&view, &WebView::loadFinished);
        QVERIFY(view.loadRequest(pageUrl(QStringLiteral("/openapi/buy.html"))));
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QVERIFY(!view.hasWebEngine());
    }

private Q_SLOTS:
    void initTestCase() {
        m_server.route(QStringLiteral("/openapi/buy.html"), [this] {
            const QString page =
                QStringLiteral(
                    "<html><head><meta charset=\"utf-8\"></head><body><script>"
                    "function totalPrice() { return '12.50'; }"
                    "function Confirmbuy() { return JSON.stringify({Status: 'success', Data: {Qty: '2'}}); }"
                    "function count() { return 0.1 + 0.2; }"
                    "function record() { return {a: 1, b: [true]}; }"
                    "function broken() { throw new Error('x'); }"
                    "function tryOpen() { return String(window.open('/openapi/second.html') === null); }"
                    "function goAway() { location.href = 'http://localhost:%1/openapi/second.html'; return 'ok'; }"
                    "function goNext() { location.href = '/openapi/second.html'; return 'ok'; }"
                    "function goFile() { location.href = 'file:///etc/hostname'; return 'ok'; }"
                    "function warn() { alert('余额不足'); return confirm('继续?') ? 'yes' : 'no'; }"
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
        // Reported as started, also while the engine starts (the first time in this process), and once.
        QVERIFY(view.isLoading());
        QTRY_COMPARE(started.count(), 1);
        QCOMPARE(view.url().path(), QStringLiteral("/openapi/buy.html"));
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.at(0).at(0).toBool(), true);
        QCOMPARE(started.count(), 1);
        QVERIFY(view.hasWebEngine());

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

    // The first view starts loading the engine's libraries as it is made; a page asked for at once waits for them and
    // loads. Checked in a child, where no view was made before.
    void aPageAskedForAsTheFirstViewIsMadeLoads() {
        if (!qEnvironmentVariableIsSet("TESTWEBVIEW_FIRST_VIEW_CHILD")) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("TESTWEBVIEW_FIRST_VIEW_CHILD"), QStringLiteral("1"));
            QVERIFY(passesInChild(QCoreApplication::applicationFilePath(),
                                  QStringLiteral("aPageAskedForAsTheFirstViewIsMadeLoads"), environment));
            return;
        }
        WebView view;
        QSignalSpy finished(&view, &WebView::loadFinished);
        QVERIFY(view.loadRequest(pageUrl(QStringLiteral("/openapi/buy.html"))));
        view.resize(320, 400);
        view.show();
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.at(0).at(0).toBool(), true);
        QVERIFY(view.hasWebEngine());
        QCOMPARE(evaluate(view, QStringLiteral("totalPrice")), QStringLiteral("12.50"));
    }

    void thePagesAlertShowsWithoutBlockingIt() {
        WebView view;
        view.resize(320, 400);
        view.show();
        QSignalSpy finished(&view, &WebView::loadFinished);
        view.loadRequest(pageUrl(QStringLiteral("/openapi/buy.html")));
        QVERIFY(finished.wait(30000));
        // The script runs on past its alert, and a confirm is answered no.
        QCOMPARE(evaluate(view, QStringLiteral("warn")), QStringLiteral("no"));
        AlertView* alert = AlertDriver::waitForAlert(QStringLiteral("余额不足"));
        QVERIFY(alert);
        QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("确定")));
        QCOMPARE(AlertDriver::visibleCount(), 0);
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
        // The refused navigation ends as a failed load; the page stays.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 20000);
        QCOMPARE(finished.at(1).at(0).toBool(), false);
        QCOMPARE(view.url().path(), QStringLiteral("/openapi/buy.html"));
        // A local file is refused (by the engine itself, before we are asked).
        finished.clear();
        QCOMPARE(evaluate(view, QStringLiteral("goFile")), QStringLiteral("ok"));
        QCOMPARE(view.url().path(), QStringLiteral("/openapi/buy.html"));
        QCOMPARE(evaluate(view, QStringLiteral("totalPrice")), QStringLiteral("12.50"));

        // On the same host the page may move on. The page's navigations end in order: this load ending alone, and
        // well, shows the file was never loaded (nor started and cut short).
        QCOMPARE(evaluate(view, QStringLiteral("goNext")), QStringLiteral("ok"));
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), true);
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
        // The engine answers the calls of a page that goes away with an empty value while it is deleted; nothing of
        // that page reaches us afterwards.
        delete view;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QVERIFY(!called);
    }

    void aLoadThatNeverEndsCanBeStopped() {
        // A server that takes the connection and never answers.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        QList<QTcpSocket*> held;
        connect(&silent, &QTcpServer::newConnection, &silent, [&] {
            while (QTcpSocket* socket = silent.nextPendingConnection())
                held.append(socket);
        });
        WebView view;
        view.resize(320, 400);
        view.show();
        QSignalSpy started(&view, &WebView::loadStarted);
        QSignalSpy finished(&view, &WebView::loadFinished);
        view.stop(); // nothing to stop yet
        QVERIFY(
            view.loadRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/openapi/slow.html").arg(silent.serverPort()))));
        QVERIFY(started.wait(30000));
        QTRY_VERIFY_WITH_TIMEOUT(!held.isEmpty(), 30000);
        QVERIFY(view.isLoading());
        QCOMPARE(finished.count(), 0);
        view.stop();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QVERIFY(!view.isLoading());
    }

    // A client that quits while the first view's engine libraries are still being mapped waits for the mapping as it
    // quits and ends cleanly, the sanitizers' checks included, rather than ending the program around the engine's
    // initialisers. Checked in a child that does just that; it says when it waited, so the quit came mid-mapping.
    void quittingWhileTheEngineLoadsExitsCleanly() {
        if (!qEnvironmentVariableIsSet("TESTWEBVIEW_QUIT_CHILD")) {
            const QString base = QCoreApplication::applicationDirPath();
            if (!QFile::exists(base + QStringLiteral("/plugins")) &&
                !QFile::exists(base + QStringLiteral("/../plugins")))
                QSKIP("the engine plugin is not built beside this program");
            if (WebEngineLoader::sandboxRefusesRoot())
                QSKIP("as root the engine starts only with its sandbox switched off");
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("TESTWEBVIEW_QUIT_CHILD"), QStringLiteral("1"));
            environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("cardclient.toolkit.info=true"));
            QProcess child;
            child.setProcessEnvironment(environment);
            child.setProcessChannelMode(QProcess::MergedChannels);
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("quittingWhileTheEngineLoadsExitsCleanly")});
            const bool ended = child.waitForFinished(120000);
            const QByteArray output = child.readAll();
            qInfo("%s", output.constData());
            QVERIFY2(ended, "the child did not end");
            QCOMPARE(child.exitStatus(), QProcess::NormalExit);
            QCOMPARE(child.exitCode(), 0);
            QVERIFY(!output.contains("runtime error:"));
            return;
        }
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("waiting for the web engine's libraries")));
        WebView view; // the mapping starts
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        QCoreApplication::exec();
    }

    // As root with the engine's sandbox on, Chromium would end the whole process at the first page: the view loads
    // nothing instead and says why in place of the page. Checked in a child started without the sandbox switches, so
    // that a refusal missed ends only the child.
    void asRootWithTheSandboxOnAPageSaysWhy() {
        if (!qEnvironmentVariableIsSet("TESTWEBVIEW_SANDBOX_CHILD")) {
            if (::geteuid() != 0)
                QSKIP("the engine's sandbox refuses only root");
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
            environment.remove(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
            environment.insert(QStringLiteral("TESTWEBVIEW_SANDBOX_CHILD"), QStringLiteral("1"));
            QVERIFY(passesInChild(QCoreApplication::applicationFilePath(),
                                  QStringLiteral("asRootWithTheSandboxOnAPageSaysWhy"), environment));
            return;
        }
        QVERIFY(WebEngineLoader::sandboxRefusesRoot());
        WebView view;
        loadFailsWithoutTheEngine(view);
        if (QTest::currentTestFailed())
            return;
        auto* reason = view.findChild<QLabel*>(QStringLiteral("webViewProblem"));
        QVERIFY(reason && reason->isVisible());
        QCOMPARE(reason->geometry(), view.rect());
        QCOMPARE(reason->textFormat(), Qt::PlainText);
        QVERIFY(reason->text().contains(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX=1")));
        // Either switch lets the engine start.
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
        QVERIFY(!WebEngineLoader::sandboxRefusesRoot());
        qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        QVERIFY(!WebEngineLoader::sandboxRefusesRoot());
    }

    // Without the engine plugin beside it, a view stays empty and reports its loads as failed. The plugin is found
    // from the program's own folder, so the check runs in a copy of this program where no plugin is.
    void withoutTheEnginePluginLoadsFail() {
        const QString self = QCoreApplication::applicationFilePath();
        if (QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/../plugins"))) {
            // Beside this program, so that a hard link does instead of a copy; two levels down, so that neither the
            // copy's folder nor its parent holds a plugins folder.
            QTemporaryDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/withoutPlugin-XXXXXX"));
            QVERIFY(dir.isValid());
            const QString copy = dir.filePath(QStringLiteral("a/b/TestWebView"));
            QVERIFY(QDir().mkpath(QFileInfo(copy).path()));
            QVERIFY(::link(QFile::encodeName(self).constData(), QFile::encodeName(copy).constData()) == 0 ||
                    QFile::copy(self, copy));
            QVERIFY(passesInChild(copy, QStringLiteral("withoutTheEnginePluginLoadsFail")));
            return;
        }
        WebView view;
        loadFailsWithoutTheEngine(view);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!view.isLoading());
        QVERIFY(view.url().isEmpty());
        QVERIFY(!view.findChild<QWidget*>());
        QCOMPARE(evaluate(view, QStringLiteral("totalPrice")), QString());
        // A second view does not try again, and fails the same way.
        WebView second;
        QSignalSpy secondFinished(&second, &WebView::loadFinished);
        QVERIFY(second.loadRequest(pageUrl(QStringLiteral("/openapi/buy.html"))));
        QVERIFY(secondFinished.wait(5000));
        QCOMPARE(secondFinished.at(0).at(0).toBool(), false);
    }
};

QTEST_MAIN(TestWebView)
#include "TestWebView.moc"
