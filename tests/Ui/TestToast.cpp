#include "Ui/Toast.h"
#include "Ui/ViewController.h"
#include "Ui/Window.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTest>

class TestToast : public QObject {
    Q_OBJECT

private:
    Window* m_window = nullptr;

private Q_SLOTS:
    void init() {
        m_window = new Window;
        m_window->setRootViewController(new ViewController);
        m_window->show();
    }

    void cleanup() {
        delete m_window;
        m_window = nullptr;
    }

    void toastShowsForItsDuration() {
        QElapsedTimer timer;
        timer.start();
        Toast::show(QStringLiteral("已复制"));
        QCOMPARE(Toast::currentText(), QStringLiteral("已复制"));
        auto* label = m_window->contentArea()->findChild<QLabel*>(QStringLiteral("toast"));
        QVERIFY(label);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        // Near the bottom, centred.
        QVERIFY(label->geometry().bottom() > m_window->contentArea()->height() * 3 / 4);
        QVERIFY(qAbs(label->geometry().center().x() - m_window->contentArea()->width() / 2) <= 1);
        QTRY_COMPARE_WITH_TIMEOUT(Toast::currentText(), QString(), 3000);
        QVERIFY(timer.elapsed() >= 950);
    }

    void newerToastReplacesTheOlder() {
        Toast::show(QStringLiteral("一"), 5000);
        Toast::show(QStringLiteral("二"), 100);
        QCOMPARE(Toast::currentText(), QStringLiteral("二"));
        QCOMPARE(m_window->contentArea()->findChildren<QLabel*>(QStringLiteral("toast")).size(), 1);
        QTRY_COMPARE(Toast::currentText(), QString());
    }

    void nothingWithoutAWindow() {
        delete m_window;
        m_window = nullptr;
        Toast::show(QStringLiteral("无处显示"));
        QCOMPARE(Toast::currentText(), QString());
    }
};

QTEST_MAIN(TestToast)
#include "TestToast.moc"
