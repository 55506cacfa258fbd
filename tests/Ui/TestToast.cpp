#include "support/HostWindow.h"
#include "support/ManualClock.h"
#include "Ui/Toast.h"
#include "Ui/ToolkitClock.h"
#include "Ui/ViewController.h"
#include "Ui/Window.h"

#include <QLabel>
#include <QTest>

class TestToast : public QObject {
    Q_OBJECT

private:
    HostWindow m_window;
    // A toast's time on screen runs on it.
    ManualClock m_clock;

    // Moves the clock on and lets a toast that is due go.
    void advance(int ms) {
        m_clock.advance(ms);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private Q_SLOTS:
    void initTestCase() { ToolkitClock::install(&m_clock); }
    void cleanupTestCase() { ToolkitClock::install(nullptr); }

    void init() { m_window.open(); }

    void cleanup() { m_window.close(); }

    void toastShowsForItsDuration() {
        Toast::show(QStringLiteral("已复制"));
        QCOMPARE(Toast::currentText(), QStringLiteral("已复制"));
        auto* label = m_window->contentArea()->findChild<QLabel*>(QStringLiteral("toast"));
        QVERIFY(label);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        // Near the bottom, centred.
        QVERIFY(label->geometry().bottom() > m_window->contentArea()->height() * 3 / 4);
        QVERIFY(qAbs(label->geometry().center().x() - m_window->contentArea()->width() / 2) <= 1);
        advance(999);
        QCOMPARE(Toast::currentText(), QStringLiteral("已复制"));
        advance(1);
        QCOMPARE(Toast::currentText(), QString());
    }

    void newerToastReplacesTheOlder() {
        Toast::show(QStringLiteral("一"), 5000);
        Toast::show(QStringLiteral("二"), 100);
        QCOMPARE(Toast::currentText(), QStringLiteral("二"));
        QCOMPARE(m_window->contentArea()->findChildren<QLabel*>(QStringLiteral("toast")).size(), 1);
        advance(100);
        QCOMPARE(Toast::currentText(), QString());
        QCOMPARE(m_clock.pendingCount(), 1); // the older one's, for a toast that is gone
        advance(5000);
    }

    void nothingWithoutAWindow() {
        m_window.close();
        Toast::show(QStringLiteral("无处显示"));
        QCOMPARE(Toast::currentText(), QString());
    }
};

QTEST_MAIN(TestToast)
#include "TestToast.moc"
