// What a hostile station's huge texts and answers cost the GUI thread, beside Qt's own floor in the same run:
//   - laying out a 1 MB text (358,400 CJK characters) on the notice detail, in an alert and in a list cell, beside a
//     bare QLabel (word-wrapped, or a single line for the cell) holding only the part the client draws;
//   - the longest stand-still of the event loop while an answer just under the 8 MiB cap is received and read,
//     beside parsing the same body on the GUI thread (what the client once did).
// Run by hand (a Release build): build-rel/bench/BenchHostile

#include "Request/Request.h"
#include "Request/RequestCompletion.h"
#include "Tools/Theme.h"
#include "Ui/AlertView.h"
#include "Ui/StationText.h"
#include "Ui/TableViewCell.h"
#include "ViewControllers/NoticeDetailsViewController.h"

#include "support/FakeStation.h"
#include "support/HostileText.h"
#include "support/ScreenFixture.h"
#include "support/StallWatchdog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTest>

#include <cstdio>

namespace {
using HostileText::cjk;

// A bare label, laid out and drawn at the notice's width: Qt's own cost for a text.
double bareLabelMs(const QString& text, bool wrap = true) {
    QElapsedTimer timer;
    timer.start();
    QLabel label;
    label.setTextFormat(Qt::PlainText);
    label.setWordWrap(wrap);
    label.setText(text);
    label.resize(290, wrap ? label.heightForWidth(290) : label.sizeHint().height());
    (void)label.minimumSizeHint();
    (void)label.grab(QRect(0, 0, 290, 600));
    return timer.nsecsElapsed() / 1e6;
}

void print(const char* what, double ours, double floor) {
    std::printf("%-44s %9.1f ms   Qt floor %9.1f ms\n", what, ours, floor);
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString huge = HostileText::hugeCjk();
    // The first layout also loads the fonts: the floor is the second.
    (void)bareLabelMs(StationText::bounded(huge));
    const double floor = bareLabelMs(StationText::bounded(huge));
    std::printf("1 MB text = %lld CJK characters; the client draws %lld of them\n", qlonglong(huge.size()),
                qlonglong(StationText::kMaxLength));

    ScreenFixture f;
    f.logIn();
    f.openWindow();

    // The notice detail: from the answer's arrival to the screen drawn, as the longest stand-still of the loop.
    {
        f.station().setResponder([&huge](const FakeStation::Received&) {
            return FakeStation::Reply::envelope(
                QStringLiteral("success"), QString(),
                {{QStringLiteral("Data"), QJsonArray{QJsonObject{{QStringLiteral("NewsTitle"), QStringLiteral("公告")},
                                                                 {QStringLiteral("NewsContent"), huge}}}}});
        });
        auto* screen = new NoticeDetailsViewController;
        screen->DType = 0;
        screen->PID = QStringLiteral("1");
        f.push(screen);
        QTest::qWait(100);
        StallWatchdog watchdog(5);
        (void)ScreenFixture::waitForRequests(60000);
        QTest::qWait(50);
        print("notice detail, longest stand-still", double(watchdog.longestMs()), floor);
    }

    // An alert with a 1 MB message: shown and drawn.
    {
        QElapsedTimer timer;
        timer.start();
        auto* alert = new AlertView(QStringLiteral("提示"), huge, nullptr, QStringLiteral("确定"));
        alert->show();
        (void)alert->grab();
        print("alert with a 1 MB message", timer.nsecsElapsed() / 1e6, floor);
        alert->clickButtonAtIndex(0);
    }

    // A list cell with a 1 MB title.
    {
        QElapsedTimer timer;
        timer.start();
        TableViewCell cell(TableViewCell::Style::Default, QStringLiteral("row"));
        cell.resize(320, 44);
        Theme::setStationText(cell.textLabel(), huge);
        cell.show();
        (void)cell.grab();
        const double ours = timer.nsecsElapsed() / 1e6;
        print("list cell with a 1 MB title", ours, bareLabelMs(StationText::boundedLines(huge), false));
    }

    // An answer just under the 8 MiB cap: the longest stand-still while it comes in and is read.
    {
        const QString big = cjk((8 * 1024 * 1024 - 64 * 1024) / 3);
        const FakeStation::Reply reply = FakeStation::Reply::envelope(
            QStringLiteral("success"), QString(),
            {{QStringLiteral("Data"), QJsonArray{QJsonObject{{QStringLiteral("NewsContent"), big}}}}});
        f.station().setResponder([&reply](const FakeStation::Received&) { return reply; });
        StallWatchdog watchdog(5);
        bool answered = false;
        QObject context;
        Request::GetSystemNewInfoWithCustomerID(
            ScreenFixture::kCustomerID, QStringLiteral("1"),
            RequestCompletion(&context, [&answered](const QJsonObject*, const RequestError*) { answered = true; }));
        (void)QTest::qWaitFor([&answered] { return answered; }, 60000);
        const double ours = double(watchdog.longestMs());
        QElapsedTimer timer;
        timer.start();
        (void)QJsonDocument::fromJson(reply.body);
        print("8 MiB answer, longest stand-still", ours, timer.nsecsElapsed() / 1e6);
        std::printf("(floor for the answer: parsing it on the GUI thread, as before)\n");
    }
    return 0;
}
