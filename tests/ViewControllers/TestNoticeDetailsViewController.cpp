/*
 * Tests the notice details screen. The screen fetches one record by DType and PID, then shows its
 * title, time and body in Lab_1, Lab_2 and Lab_3 inside a kinetically scrolled area. Screens are
 * either pushed onto the fixture's navigation stack or presented in their own NavigationController
 * over a recording root. Replies come queued on the fake station. The tests check the request, the
 * plain-text labels and the label geometry against font metrics. They also check that scrolling
 * ends 10 points past the body and that a huge body is laid out in pieces without stalling the
 * event loop. Refusals, failures and the dismiss button are covered too.
 */
#include "ViewControllers/NoticeDetailsViewController.h"

#include "DataModel/DataModel.h"
#include "Tools/CustomLoading.h"
#include "Ui/AlertView.h"
#include "Ui/KineticScroll.h"
#include "Ui/WrappedLabel.h"
#include "support/AlertDriver.h"
#include "support/Finger.h"
#include "support/RecordingViewController.h"
#include "support/HostileText.h"
#include "support/ScreenFixture.h"
#include "support/StallWatchdog.h"

#include <QFontMetrics>
#include <QJsonArray>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QTest>

#include <limits>
#include <memory>

// Lets FakeStation::Reply serve as a QTest data column in nothingShownWithoutARecord.
Q_DECLARE_METATYPE(FakeStation::Reply)

namespace {
// The most GUI-thread time one pass of the event loop may take while a huge text is laid out. Sanitizers slow the
// text engine several times over and a loaded machine's shared caches stretch even CPU time, so there the bound keeps
// a margin; laying the whole text out in one pass takes seconds in such a build.
#if defined(QT_NO_DEBUG) && !defined(__SANITIZE_ADDRESS__)
constexpr qint64 kPassBoundMs = 100;
#else
// Used in debug builds and in AddressSanitizer builds.
constexpr qint64 kPassBoundMs = 300;
#endif

// Builds a success envelope whose "Data" array holds a single record with the system notice
// fields. The screens built here without DType set are expected to read it.
FakeStation::Reply notice(const QString& title, const QString& time, const QString& content) {
    const QJsonObject record{{QStringLiteral("NewsTitle"), title},
                             {QStringLiteral("PublishTime"), time},
                             {QStringLiteral("NewsContent"), content}};
    return FakeStation::Reply::envelope(QStringLiteral("success"), QString(),
                                        {{QStringLiteral("Data"), QJsonArray{record}}});
}

// The height a text needs in the label's font, wrapped within width.
int neededHeight(const QLabel* label, const QString& text, int width) {
    // The rectangle is made so tall that the height is never clipped. Half of INT_MAX leaves room
    // for y + height without overflowing int.
    return QFontMetrics(label->font())
        .boundingRect(QRect(0, 0, width, std::numeric_limits<int>::max() / 2), Qt::TextWordWrap, text)
        .height();
}

int bottomOf(const QWidget* widget) {
    // The first y below the widget, which is one more than geometry().bottom().
    return widget->y() + widget->height();
}

// The title and the body are laid out whole: they have grown as tall as they will.
bool laidOut(const NoticeDetailsViewController* details) {
    // If either label is not a WrappedLabel, this stays false and the waiting test times out.
    const auto* title = qobject_cast<const WrappedLabel*>(details->Lab_1);
    const auto* body = qobject_cast<const WrappedLabel*>(details->Lab_3);
    return title && body && title->isLaidOut() && body->isLaidOut();
}
} // namespace

class TestNoticeDetailsViewController : public QObject {
    Q_OBJECT

private:
    // Rebuilt per test in init and destroyed in cleanup.
    std::unique_ptr<ScreenFixture> m_f;
    // Handed to the recording root, which writes into it.
    QStringList m_log;

    // Presents the screen, unanimated, in its own NavigationController over a recording root, the
    // way it arrives with showDismissBtn. Returns null if the window fails to open, and callers
    // QVERIFY the result.
    NoticeDetailsViewController* present(int type, bool dismissButton) {
        auto* root = new RecordingViewController(QStringLiteral("root"), &m_log);
        if (!m_f->openWindow(root))
            return nullptr;
        auto* details = new NoticeDetailsViewController;
        details->DType = type;
        details->PID = QStringLiteral("301");
        details->NavTitleText = QStringLiteral("公告详情");
        details->showDismissBtn = dismissButton;
        root->presentViewController(new NavigationController(details), false);
        return details;
    }

    // Pushed as the home tab and the message box open it.
    NoticeDetailsViewController* push(int type = 0) {
        // Returns null if the window fails to open. Otherwise it returns the screen as pushed onto
        // the fixture's navigation stack.
        if (!m_f->openWindow())
            return nullptr;
        auto* details = new NoticeDetailsViewController;
        details->DType = type;
        details->PID = QStringLiteral("301");
        details->NavTitleText = QStringLiteral("公告详情");
        return m_f->push(details);
    }

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<ScreenFixture>();
        // Logs in as customer 12, the CustomerID that loadsByType expects in the request.
        m_f->logIn(QStringLiteral("12"), QStringLiteral("key"));
    }

    void cleanup() { m_f.reset(); }

    // Only type 0 fetches the system notice and reads "Data". Every other type, 7 and -1 included,
    // fetches a message and reads "Message" with the message field names.
    void loadsByType_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("system notice") << 0 << "apiMobile.SystemData.GetSystemNewInfo"
                                       << "Data" << QStringList({"NewsTitle", "PublishTime", "NewsContent"});
        QTest::newRow("personal message") << 1 << "apiMobile.Customer.SeeMessage"
                                          << "Message" << QStringList({"MessageTitle", "SendedTime", "MessageContent"});
        QTest::newRow("other type") << 7 << "apiMobile.Customer.SeeMessage"
                                    << "Message" << QStringList({"MessageTitle", "SendedTime", "MessageContent"});
        QTest::newRow("negative type") << -1 << "apiMobile.Customer.SeeMessage"
                                       << "Message" << QStringList({"MessageTitle", "SendedTime", "MessageContent"});
    }

    void loadsByType() {
        QFETCH(int, type);
        QFETCH(QString, method);
        QFETCH(QString, member);
        QFETCH(QStringList, fields);
        // A "%1" in the title and tags in the body show that both are displayed literally, neither
        // formatted nor rendered as HTML.
        const QJsonObject record{{fields.at(0), QStringLiteral("系统升级 %1")},
                                 {fields.at(1), QStringLiteral("2015-06-11 18:00:00")},
                                 {fields.at(2), QStringLiteral("<b>暂停交易</b>")}};
        // The other kind's member beside it is not read.
        const QString other = member == QLatin1String("Data") ? QStringLiteral("Message") : QStringLiteral("Data");
        const QJsonObject decoy{{fields.at(0), QStringLiteral("错误的记录")}};
        // The reply carries both members, so reading the wrong one would show the decoy title.
        m_f->station().enqueue(FakeStation::Reply::envelope(
            QStringLiteral("success"), QString(), {{member, QJsonArray{record}}, {other, QJsonArray{decoy}}}));
        NoticeDetailsViewController* details = push(type);
        QVERIFY(details);
        QCOMPARE(details->NavTitle->text(), QStringLiteral("公告详情"));
        // The reply arrives asynchronously, so the test waits on the body first and then reads the
        // other labels at once.
        QTRY_COMPARE(details->Lab_3->text(), QStringLiteral("<b>暂停交易</b>"));
        QCOMPARE(details->Lab_1->text(), QStringLiteral("系统升级 %1"));
        QCOMPARE(details->Lab_2->text(), QStringLiteral("2015-06-11 18:00:00"));
        for (const QLabel* label : {details->Lab_1, details->Lab_2, details->Lab_3})
            QCOMPARE(label->textFormat(), Qt::PlainText);
        // Exactly one request is sent for the load, signed and carrying the customer and the PID.
        QCOMPARE(m_f->station().requests().size(), 1);
        const FakeStation::Received request = m_f->station().lastRequest();
        QCOMPARE(request.methodName, method);
        QCOMPARE(request.value(QStringLiteral("CustomerID")), Arg(QStringLiteral("12")));
        QCOMPARE(request.value(QStringLiteral("PID")), Arg(QStringLiteral("301")));
        QVERIFY(request.signatureValid);
        // Pushed, it has the navigation bar's back control and no "取消".
        QVERIFY(!details->dismissButton);
        QVERIFY(details->navigationItem().leftItems.isEmpty());
        // The loading indicator is gone once the record is shown.
        QVERIFY(!CustomLoading::Loading());
    }

    // However long, a notice is shown whole: the title and the body take the height their texts need, and the
    // kinetic scroller reaches the body's last line, which is drawn, 10 points above the content's end.
    void longNoticeIsShownToItsLastLine_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        const QString paragraph =
            QStringLiteral("本站将于 6 月 13 日凌晨进行系统升级，期间暂停交易，请各位代理商提前做好"
                           "准备。升级完成后，充值与提货将恢复正常。\n");
        const QString end = QStringLiteral("\n【全文完】");
        // The notice that once lost its last lines.
        QString notice = paragraph.repeated(5000 / paragraph.size());
        notice += QString(4997 - notice.size() - end.size(), QChar(0x7ad9)) + end;
        QTest::newRow("4,997 characters") << QStringLiteral("关于系统升级维护的公告") << notice;
        // The second row makes both texts long: the title repeated 40 times and a body of about
        // 200,000 characters.
        QTest::newRow("200,000 characters and a long title")
            << QStringLiteral("关于调整手机话费充值面值及到账时间的重要通知").repeated(40)
            << paragraph.repeated(200000 / paragraph.size()) + end;
    }

    void longNoticeIsShownToItsLastLine() {
        QFETCH(QString, title);
        QFETCH(QString, body);
        m_f->station().enqueue(notice(title, QStringLiteral("2015-06-11 18:00:00"), body));
        QVERIFY(m_f->openWindow(QSize(320, 480)));
        auto* details = new NoticeDetailsViewController;
        details->PID = QStringLiteral("303");
        m_f->push(details);
        QTRY_COMPARE(details->Lab_3->text(), body);
        QCOMPARE(details->Lab_1->text(), title);
        // A body this size is laid out a piece at a time, which can take tens of seconds in slow
        // builds, hence the 60-second wait.
        QTRY_VERIFY_WITH_TIMEOUT(laidOut(details), 60000);

        // The labels are expected to wrap within the screen's width less 30.
        const int width = details->width() - 30;
        QCOMPARE(details->Lab_1->height(), neededHeight(details->Lab_1, title, width));
        QCOMPARE(details->Lab_3->y(), bottomOf(details->Lab_2) + 10);
        QCOMPARE(details->Lab_3->height(), neededHeight(details->Lab_3, body, width));
        QWidget* content = details->scrollView->widget();
        QCOMPARE(content->height(), bottomOf(details->Lab_3) + 10);

        // Flung close to the end, then dragged on past it: the content comes back to rest at its end.
        QScrollArea* area = details->scrollView;
        QScrollBar* bar = area->verticalScrollBar();
        KineticScroll* scroll = KineticScroll::of(area);
        QVERIFY(scroll);
        // With more than four viewports of content, the screen is first scrolled programmatically
        // to two viewports short of the end. The drags then only need to cover the rest.
        if (bar->maximum() > 4 * area->viewport()->height()) {
            scroll->scroller()->scrollTo(QPointF(0, bar->maximum() - 2 * area->viewport()->height()), 300);
            QVERIFY(ScreenDriver::waitForTransitions(20000));
        }
        Finger finger(area->viewport());
        // Each drag moves the finger 300 points up. The loop stops at the maximum or after 60
        // drags, and the comparison after it fails if the end was not reached.
        for (int drag = 0; drag < 60 && bar->value() < bar->maximum(); ++drag) {
            finger.press(QPoint(160, 360));
            finger.moveTo(QPoint(160, 60));
            finger.release();
            QVERIFY(ScreenDriver::waitForTransitions(20000));
        }
        QCOMPARE(bar->value(), bar->maximum());
        const int bodyEnd = details->Lab_3->mapTo(area->viewport(), QPoint(0, details->Lab_3->height())).y();
        // At rest at the end, the body's bottom sits kSpacing above the viewport's bottom.
        QCOMPARE(bodyEnd, area->viewport()->height() - NoticeDetailsViewController::kSpacing);

        // On screen, the last line is "【全文完】" alone: ink from the label's left edge about as far as those
        // characters reach, and nothing in the space below.
        const QImage shown = area->viewport()->grab().toImage();
        const QFontMetrics metrics(details->Lab_3->font());
        const int left = details->Lab_3->mapTo(area->viewport(), QPoint(0, 0)).x();
        // The background is sampled 2 pixels above the viewport's bottom, in the empty space below
        // the body.
        const QColor background = shown.pixelColor(shown.width() / 2, shown.height() - 2);
        auto inked = [&](int x, int y) {
            const QColor c = shown.pixelColor(x, y);
            // A pixel whose lightness differs from the background by more than 60 counts as ink.
            return qAbs(c.lightness() - background.lightness()) > 60;
        };
        int inkLeft = shown.width();
        int inkRight = -1;
        // Scans a band one font height tall that ends at the body's bottom, which is where the
        // last line lies.
        for (int y = bodyEnd - metrics.height(); y < bodyEnd; ++y) {
            // The rightmost 8 pixel columns are left out of every scan.
            for (int x = 0; x < shown.width() - 8; ++x) {
                if (inked(x, y)) {
                    inkLeft = qMin(inkLeft, x);
                    inkRight = qMax(inkRight, x);
                }
            }
        }
        QVERIFY2(inkRight >= 0, "the last line is not drawn");
        const int reach = metrics.horizontalAdvance(QStringLiteral("【全文完】"));
        // The ink must start within one font height of the label's left edge.
        QVERIFY2(inkLeft >= left && inkLeft < left + metrics.height(), qPrintable(QString::number(inkLeft)));
        // The ink must end near the marker's advance. With a reach of 80 and a height of 16, for
        // example, it must end after left + 64 and at or before left + 82.
        QVERIFY2(inkRight > left + reach - metrics.height() && inkRight <= left + reach + 2,
                 qPrintable(QStringLiteral("ink to %1, the line reaches %2").arg(inkRight).arg(left + reach)));
        // Every row from just below the body to the viewport's bottom must be free of ink.
        for (int y = bodyEnd + 1; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width() - 8; ++x)
                QVERIFY2(!inked(x, y), "drawn below the last line");
        }
    }

    // While a huge body is laid out, the screen answers: back goes back at once, and the laying out ends with the
    // screen.
    void backWhileAHugeBodyIsLaidOut() {
        // The body comes from HostileText::hugeCjk and is long enough that its layout is still
        // running when back is tapped.
        const QString huge = HostileText::hugeCjk();
        m_f->station().enqueue(notice(QStringLiteral("公告"), QStringLiteral("2015-06-11 18:00:00"), huge));
        NoticeDetailsViewController* details = push();
        QVERIFY(details);
        QTRY_COMPARE(details->Lab_3->text(), huge);
        auto* body = qobject_cast<WrappedLabel*>(details->Lab_3);
        QVERIFY(body);
        // Laid out a piece at a time, the body grows under the screen.
        const int first = body->height();
        QTRY_VERIFY(body->height() > first);
        QVERIFY(!body->isLaidOut());
        QPointer<NoticeDetailsViewController> screen = details;
        // Measures the longest CPU time of a single event loop pass from here on, so the step just
        // before the tap falls outside the measurement.
        StallWatchdog watchdog;
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("backButton")));
        QVERIFY(ScreenDriver::waitForTransitions());
        // Back must destroy the screen, ending its layout with it.
        QTRY_VERIFY(!screen);
        QVERIFY2(watchdog.longestCpuMs() < kPassBoundMs, qPrintable(QString::number(watchdog.longestCpuMs())));
    }

    // Each label as tall as its text, 10 points apart, and the content 10 points longer than the body.
    void labelsFitTheirTexts_data() {
        QTest::addColumn<QSize>("screenSize");
        QTest::addColumn<int>("titleRepeats");
        QTest::addColumn<int>("bodyRepeats");
        QTest::newRow("short texts") << QSize(320, 568) << 1 << 1;
        // Three title repeats must wrap to at least three lines. The body repeated 60 times must
        // overflow the screen, while a single sentence must not.
        QTest::newRow("three-line title, long body") << QSize(320, 568) << 3 << 60;
        QTest::newRow("short phone") << QSize(320, 480) << 3 << 60;
    }

    void labelsFitTheirTexts() {
        QFETCH(QSize, screenSize);
        QFETCH(int, titleRepeats);
        QFETCH(int, bodyRepeats);
        const QString title = QStringLiteral("关于系统升级维护的公告").repeated(titleRepeats);
        const QString body =
            QStringLiteral("本站将于 6 月 13 日凌晨进行系统升级，期间暂停交易。").repeated(bodyRepeats);
        m_f->station().enqueue(notice(title, QStringLiteral("2015-06-11 18:00:00"), body));
        QVERIFY(m_f->openWindow(screenSize));
        auto* details = new NoticeDetailsViewController;
        details->PID = QStringLiteral("301");
        m_f->push(details);
        QTRY_COMPARE(details->Lab_1->text(), title);
        QTRY_VERIFY(laidOut(details));

        const int width = details->width() - 30;
        // The scroll view fills the whole screen.
        QCOMPARE(details->scrollView->geometry(), details->rect());
        QCOMPARE(details->Lab_1->height(), neededHeight(details->Lab_1, title, width));
        QVERIFY(details->Lab_1->width() <= width);
        const int lineHeight = QFontMetrics(details->Lab_1->font()).lineSpacing();
        QVERIFY(details->Lab_1->height() >= titleRepeats * lineHeight);
        QCOMPARE(details->Lab_2->y(), bottomOf(details->Lab_1) + 10);
        QCOMPARE(details->Lab_3->y(), bottomOf(details->Lab_2) + 10);
        QCOMPARE(details->Lab_3->height(), neededHeight(details->Lab_3, body, width));
        QCOMPARE(details->Lab_1->x(), details->Lab_3->x());
        QWidget* content = details->scrollView->widget();
        QCOMPARE(content->size(), QSize(details->width(), bottomOf(details->Lab_3) + 10));
        // An empty string from layoutProblems means no problems were found among the three labels
        // in the content.
        QCOMPARE(ScreenFixture::layoutProblems({details->Lab_1, details->Lab_2, details->Lab_3}, content), QString());

        // A body taller than the screen scrolls, down to 10 points below its last line.
        QScrollBar* bar = details->scrollView->verticalScrollBar();
        // The scroll range is the content height less the viewport height, never below 0.
        QCOMPARE(bar->maximum(), qMax(0, content->height() - details->scrollView->viewport()->height()));
        // Only the 60-repeat bodies scroll; the single-sentence row fits on screen.
        QCOMPARE(bar->maximum() > 0, bodyRepeats > 1);
    }

    // On the short phone a long notice is dragged to its end like a list, with the lists' indicator and no scroll
    // bar: the last line of the body comes into view.
    void longNoticeIsDraggedToItsEnd() {
        const QString body = QStringLiteral("本站将于 6 月 13 日凌晨进行系统升级，期间暂停交易。\n").repeated(40);
        m_f->station().enqueue(notice(QStringLiteral("系统升级公告"), QStringLiteral("2015-06-11 18:00:00"), body));
        QVERIFY(m_f->openWindow(QSize(320, 480)));
        auto* details = new NoticeDetailsViewController;
        details->PID = QStringLiteral("303");
        m_f->push(details);
        QTRY_COMPARE(details->Lab_3->text(), body);
        QTRY_VERIFY(laidOut(details));
        QScrollArea* area = details->scrollView;
        QScrollBar* bar = area->verticalScrollBar();
        KineticScroll* scroll = KineticScroll::of(area);
        QVERIFY(scroll);
        // At least one screenful must remain below the first view, so the drags are needed.
        QVERIFY(bar->maximum() > area->viewport()->height());
        QVERIFY(!bar->isVisible());
        // No scroll bar takes space: the viewport is as wide as the screen.
        QCOMPARE(area->viewport()->width(), details->width());

        Finger finger(area->viewport());
        for (int drag = 0; drag < 20 && bar->value() < bar->maximum(); ++drag) {
            finger.press(QPoint(160, 360));
            finger.moveTo(QPoint(160, 60));
            // The indicator shows while the finger is down, which is how lists in the app show it.
            QVERIFY(scroll->indicator()->isVisible());
            finger.release();
            QVERIFY(ScreenDriver::waitForTransitions());
        }
        QCOMPARE(bar->value(), bar->maximum());
        const int bodyEnd = details->Lab_3->mapTo(area->viewport(), QPoint(0, details->Lab_3->height())).y();
        QCOMPARE(bodyEnd, area->viewport()->height() - NoticeDetailsViewController::kSpacing);
        QVERIFY(!bar->isVisible());
    }

    // The labels are laid out once per width: a new width lays them out again, narrower is taller.
    void relaidWhenTheWidthChanges() {
        const QString title = QStringLiteral("关于系统升级维护的公告").repeated(3);
        const QString body = QStringLiteral("本站将于 6 月 13 日凌晨进行系统升级，期间暂停交易。\n").repeated(40);
        m_f->station().enqueue(notice(title, QStringLiteral("2015-06-11 18:00:00"), body));
        NoticeDetailsViewController* details = push();
        QVERIFY(details);
        QTRY_COMPARE(details->Lab_3->text(), body);
        QTRY_VERIFY(laidOut(details));
        const int wideHeight = details->Lab_3->height();
        // One pass narrows the screen by 120 and the next widens it by 60. Each pass must lay the
        // labels out again to the new width.
        for (const int screenWidth : {details->width() - 120, details->width() + 60}) {
            details->resize(screenWidth, details->height());
            QTRY_VERIFY(laidOut(details));
            const int width = screenWidth - 30;
            QVERIFY(details->Lab_3->width() <= width);
            QCOMPARE(details->Lab_1->height(), neededHeight(details->Lab_1, title, width));
            QCOMPARE(details->Lab_3->height(), neededHeight(details->Lab_3, body, width));
            QCOMPARE(details->Lab_3->y(), bottomOf(details->Lab_2) + 10);
            QCOMPARE(details->scrollView->widget()->height(), bottomOf(details->Lab_3) + 10);
            // With the width compared against 320, the narrow pass must make the body taller than
            // at first and the wide pass must not.
            QCOMPARE(details->Lab_3->height() > wideHeight, screenWidth < 320);
        }
    }

    void nothingShownWithoutARecord_data() {
        QTest::addColumn<FakeStation::Reply>("reply");
        QTest::addColumn<QString>("alert");
        QTest::newRow("refused") << FakeStation::Reply::envelope(QStringLiteral("fail"),
                                                                 QStringLiteral("消息不存在或已删除"))
                                 << "消息不存在或已删除";
        // An empty reply is expected to raise an alert whose text is empty.
        QTest::newRow("empty body") << FakeStation::Reply::raw(QByteArray()) << "";
        QTest::newRow("success without a record")
            << FakeStation::Reply::envelope(QStringLiteral("success"), QString(), {{"Message", QJsonArray()}})
            << "<none>";
        QTest::newRow("transport failure")
            << FakeStation::Reply::raw("oops", "text/html", 500) << ScreenFixture::kNetworkAlert;
    }

    void nothingShownWithoutARecord() {
        QFETCH(FakeStation::Reply, reply);
        QFETCH(QString, alert);
        m_f->station().enqueue(reply);
        // Type 1 reads the "Message" member, which this row leaves empty.
        NoticeDetailsViewController* details = push(1);
        QVERIFY(details);
        QVERIFY(ScreenFixture::waitForRequests());
        if (alert == QLatin1String("<none>")) {
            QCOMPARE(AlertDriver::visibleCount(), 0);
        } else {
            QVERIFY(AlertDriver::waitForAlert(alert));
            QCOMPARE(AlertDriver::visibleCount(), 1);
        }
        // The screen stays, with what its layout gives.
        QCOMPARE(m_f->navigation()->topViewController(), details);
        for (const QLabel* label : {details->Lab_1, details->Lab_2, details->Lab_3})
            QCOMPARE(label->text(), QString());
        // Even with empty labels, the 10-point spacing holds.
        QCOMPARE(details->Lab_2->y(), bottomOf(details->Lab_1) + 10);
        // None of these cases sends a second request.
        QCOMPARE(m_f->station().requests().size(), 1);
    }

    void dismissButton() {
        // Presented with showDismissBtn set and type 1, so the message method is expected.
        NoticeDetailsViewController* details = present(1, true);
        QVERIFY(details);
        QVERIFY(ScreenDriver::settle());
        QVERIFY(details->dismissButton);
        QCOMPARE(details->dismissButton->text(), QStringLiteral("取消"));
        QCOMPARE(details->dismissButton->size(), QSize(44, 44));
        // The flag reads false once the button has been built.
        QVERIFY(!details->showDismissBtn);
        QVERIFY(details->navigationItem().leftItems.contains(details->dismissButton));
        ViewController* root = m_f->window()->rootViewController();
        QVERIFY(root->presentedViewController());
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(m_f->station().lastRequest().methodName, QStringLiteral("apiMobile.Customer.SeeMessage"));
        // The button is found by its object name, "DismissBtn".
        QVERIFY(ScreenDriver::tapButton(QStringLiteral("DismissBtn")));
        QVERIFY(ScreenDriver::settle());
        // The whole presented stack goes, the screen with it.
        QTRY_VERIFY(!root->presentedViewController());
    }

    // Without the flag, neither the button nor any button titled "取消" exists.
    void presentedWithoutTheFlagHasNoDismissButton() {
        NoticeDetailsViewController* details = present(0, false);
        QVERIFY(details);
        QVERIFY(ScreenDriver::settle());
        QVERIFY(!details->dismissButton);
        QVERIFY(!ScreenDriver::findButton(QStringLiteral("取消")));
    }
};

// QTEST_MAIN supplies main(). The .moc include is needed for the Q_OBJECT class declared in this
// .cpp.
QTEST_MAIN(TestNoticeDetailsViewController)
#include "TestNoticeDetailsViewController.moc"
