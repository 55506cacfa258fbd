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

    // A toast is as wide as its text, up to the screen's width less a margin; only a longer text wraps.
    void sizesToItsText() {
        const auto shown = [this](const QString& text) {
            Toast::show(text);
            return m_window->contentArea()->findChild<QLabel*>(QStringLiteral("toast"))->geometry();
        };
        const int maxWidth = m_window->contentArea()->width() - 40;
        const QRect shortOne = shown(QStringLiteral("已复制"));
        const QRect pattern = shown(QStringLiteral("输入的手势密码必须大于4位"));
        const QRect twoLines = shown(QStringLiteral("已复制\n已复制"));
        const QRect wrapped = shown(QString(60, QChar(0x5BC6)));
        advance(1000);

        // One line, as high as the shortest toast, and wider than it.
        QCOMPARE(pattern.height(), shortOne.height());
        QVERIFY(pattern.width() > shortOne.width());
        QVERIFY(pattern.width() <= maxWidth);
        // Its own line breaks, each line at its own width.
        QVERIFY(twoLines.height() > shortOne.height());
        QCOMPARE(twoLines.width(), shortOne.width());
        // Wider than the screen allows: wrapped at the widest a toast may be.
        QCOMPARE(wrapped.width(), maxWidth);
        QVERIFY(wrapped.height() > 2 * shortOne.height() - 20);
    }

    void nothingWithoutAWindow() {
        m_window.close();
        Toast::show(QStringLiteral("无处显示"));
        QCOMPARE(Toast::currentText(), QString());
    }
};

QTEST_MAIN(TestToast)
#include "TestToast.moc"
