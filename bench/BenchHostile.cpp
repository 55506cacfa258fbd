// What a hostile station's huge texts and answers cost the GUI thread, beside Qt's own floor in the same run:
//   - the notice detail showing a 1 MB body (358,400 CJK characters) whole, laid out a piece per pass of the event
//     loop: its longest stand-still and the GUI thread's work in it, and the time until the whole body is laid out,
//     beside plain Qt laying out the same text at once with one QTextLayout and drawing its first screen (for Qt, one
//     stand-still);
//   - a 1 MB text in an alert and in a list cell, beside a bare QLabel (word-wrapped, or a single line for the cell)
//     holding only the part the client draws;
//   - per screen that shows a list, from opening it (or from its next step: a pull-down, a search) to its rows drawn,
//     when every list answer is just under the 8 MiB cap (many small records, or sixteen records of huge texts): the
//     longest stand-still of the event loop, and the GUI thread's own work (CPU time) within it, which must stay
//     under 100 ms. The floor is the GUI thread's work for a plain QJsonDocument parse of the same bytes: what any
//     client that parses its answer where it shows it pays at the least;
//   - the main screen shown, then walked through its four tabs twice, against such answers; with every screen, the
//     most the client held resident (peak), which must stay under 250 MB;
//   - the same screens and walk when every answer is a gzip bomb (half a megabyte that inflates to half a gigabyte),
//     which fails: the floor there is the GUI thread's work for plain Qt fetching the same answer (Qt inflates it).
// Each screen runs in a client process of its own, so its peak resident memory is its own; the station runs in a
// process of its own too, so that writing its answers costs the client nothing. Stand-stills are measured inside an
// event loop (a precise timer ticking every 2 ms), never across a wait that sleeps. On a loaded machine the wall
// time of a stand-still stretches with what other processes take; the GUI thread's CPU time does not.
// Run by hand (a Release build): build-rel/bench/BenchHostile [--runs N, 7 by default] [--smoke]; exits non-zero when
// a bound does not hold (not judged in a smoke run) or a screen showed none of its answer.

#include "Lists/CategoryList.h"
#include "Lists/ProductRowList.h"
#include "DataModel/DataModel.h"
#include "RootViewController.h"
#include "TabbarViewControllers/CatalogViewController.h"
#include "TabbarViewControllers/CommodityViewController.h"
#include "TabbarViewControllers/ConvenienceViewController.h"
#include "Tools/PagedList.h"
#include "Tools/Theme.h"
#include "Ui/AlertView.h"
#include "Ui/StationText.h"
#include "Ui/TableView.h"
#include "Ui/TableViewCell.h"
#include "ViewControllers/AddStationViewController.h"
#include "ViewControllers/CollectionDirectoryViewController.h"
#include "ViewControllers/CollectionGoodsViewController.h"
#include "ViewControllers/CommodityListViewController.h"
#include "ViewControllers/MessageViewController.h"
#include "ViewControllers/MoneyDetailViewController.h"
#include "ViewControllers/NoticeDetailsViewController.h"
#include "ViewControllers/OrderDetailsViewController.h"
#include "ViewControllers/OrderRecordViewController.h"
#include "ViewControllers/SearchViewController.h"
#include "ViewControllers/TwoDirectoryViewController.h"
#include "Ui/WrappedLabel.h"

#include "ProcessFigures.h"
#include "Series.h"
#include "support/FakeStation.h"
#include "support/GzipBomb.h"
#include "support/HostileText.h"
#include "support/ScreenFixture.h"
#include "support/StallWatchdog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFontMetricsF>
#include <QHostAddress>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QTcpServer>
#include <QTextLayout>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>

namespace {
using HostileText::cjk;

// An answer just under the client's cap: what a hostile station can send and still be read.
constexpr qsizetype kNearCap = 8 * 1024 * 1024 - 64 * 1024;
constexpr qint64 kGuiBoundMs = 100;
constexpr qint64 kResidentBoundKiB = 250 * 1024;
// The stand-still watchdog's tick: fine enough for a bound of 100 ms.
constexpr int kTickMs = 2;
// The notice body's width on a 320-point screen.
constexpr int kNoticeWidth = 290;

// Runs the event loop until done() holds (asked every millisecond), then settleMs more so that what follows the
// answer (drawing, freeing) is measured too; false when done() did not hold within timeoutMs.
bool runUntil(const std::function<bool()>& done, int settleMs = 300, int timeoutMs = 60000) {
    QEventLoop loop;
    bool reached = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!done())
            return;
        reached = true;
        poll.stop();
        QTimer::singleShot(settleMs, &loop, &QEventLoop::quit);
    });
    poll.start(1);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return reached;
}

// ---- What the station answers ----------------------------------------------------------------------------------

// Where a list answer keeps its records and which of their members a screen shows.
struct ListShape {
    QString member = QStringLiteral("Data");
    QStringList texts;
    QJsonObject fixed;     // members that keep their value ("{host}" is the station's host:port)
    QJsonObject topFields; // beside Status and the records
};

ListShape shape(const QString& member, const QStringList& texts, const QJsonObject& fixed = {},
                const QJsonObject& topFields = {}) {
    return ListShape{member, texts, fixed, topFields};
}

const std::map<QString, ListShape>& listShapes() {
    const QStringList productRow{QStringLiteral("ProductName"), QStringLiteral("SalePrice"), QStringLiteral("Parvalue"),
                                 QStringLiteral("btnBuy")};
    const QStringList category{QStringLiteral("CategoryName")};
    const QJsonObject categoryFixed{{QStringLiteral("PID"), QStringLiteral("101")},
                                    {QStringLiteral("IsCollect"), QStringLiteral("false")}};
    const QString data = QStringLiteral("Data");
    static const std::map<QString, ListShape> kShapes{
        {QStringLiteral("apiMobile.SystemData.GetAdLinkPictureUrl"), shape(data, {QStringLiteral("Url")})},
        {QStringLiteral("apiMobile.SystemData.GetSystemNewsList"),
         shape(data, {QStringLiteral("NewsTitle"), QStringLiteral("PublishTime")},
               {{QStringLiteral("PID"), QStringLiteral("7001")}})},
        {QStringLiteral("apiMobile.Product.GetCategory"), shape(data, category, categoryFixed)},
        {QStringLiteral("apiMobile.Product.GetProduct"),
         shape(data, productRow, {{QStringLiteral("PID"), QStringLiteral("20001")}})},
        {QStringLiteral("apiMobile.Product.OffenBuy"),
         shape(data, productRow, {{QStringLiteral("ProductID"), QStringLiteral("20001")}})},
        {QStringLiteral("apiMobile.Product.Favorite"),
         shape(data, productRow, {{QStringLiteral("ProductID"), QStringLiteral("20001")}})},
        {QStringLiteral("apiMobile.Product.SearchProduct"),
         shape(data, productRow, {{QStringLiteral("PID"), QStringLiteral("20001")}})},
        {QStringLiteral("apiMobile.Product.SearchCategory"), shape(data, category, categoryFixed)},
        {QStringLiteral("apiMobile.Product.GetCategoryCollection"),
         shape(data, {QStringLiteral("Name")}, {{QStringLiteral("PID"), QStringLiteral("101")}})},
        {QStringLiteral("apiMobile.Net.DomainName"),
         shape(data, {QStringLiteral("PTName")}, {{QStringLiteral("Domain"), QStringLiteral("{host}")}})},
        {QStringLiteral("apiMobile.SaleOrder.OrderSearch"),
         shape(QStringLiteral("Record"), {QStringLiteral("ProductName"), QStringLiteral("Status"),
                                          QStringLiteral("ProductType"), QStringLiteral("SaleDate")})},
        {QStringLiteral("apiMobile.SaleOrder.MoneyDetail"),
         shape(data, {QStringLiteral("BalanceTypeName"), QStringLiteral("HistoryDate"), QStringLiteral("Income"),
                      QStringLiteral("Expend")})},
        {QStringLiteral("apiMobile.Customer.ReceiveBox"),
         shape(QStringLiteral("Message"),
               {QStringLiteral("MessageTitle"), QStringLiteral("SendedTime"), QStringLiteral("Status")})},
        {QStringLiteral("apiMobile.SaleOrder.OrderDetail"),
         shape(QStringLiteral("DataCard"), {QStringLiteral("CardNo"), QStringLiteral("CardPassword")}, {},
               {{QStringLiteral("OrderDetail"),
                 QJsonArray{QJsonObject{{QStringLiteral("IsBuycontent"), 2},
                                        {QStringLiteral("SaleOrderNO"), QStringLiteral("SO1")}}}}})},
    };
    return kShapes;
}

// The answer's two hostile forms near the cap, and the bomb (every answer, which fails).
enum class Form { ManyRecords, HugeTexts, GzipBomb };

const char* formName(Form form) {
    return form == Form::ManyRecords ? "many records" : form == Form::HugeTexts ? "huge texts" : "gzip bomb";
}

// A success whose records (of the shape) fill the answer to just under the cap: tens of thousands of small records,
// or sixteen records whose texts share the rest.
QByteArray nearCapAnswer(const ListShape& shape, Form form, const QString& host) {
    auto record = [&](const QString& text) {
        QJsonObject object;
        for (auto it = shape.fixed.begin(); it != shape.fixed.end(); ++it) {
            const QString value = it.value().toString();
            object.insert(it.key(), value == QLatin1String("{host}") ? QJsonValue(host) : it.value());
        }
        for (const QString& field : shape.texts)
            object.insert(field, text);
        return QJsonDocument(object).toJson(QJsonDocument::Compact);
    };
    // In the order the station writes them: the status, then any detail, then the records.
    QByteArray envelope = R"({"Status":{"Code":"success","Msg":""})";
    for (auto it = shape.topFields.begin(); it != shape.topFields.end(); ++it) {
        envelope += ",\"" + it.key().toUtf8() + "\":";
        envelope += it.value().isArray() ? QJsonDocument(it.value().toArray()).toJson(QJsonDocument::Compact)
                                         : QJsonDocument(it.value().toObject()).toJson(QJsonDocument::Compact);
    }
    envelope += ",\"" + shape.member.toUtf8() + "\":\"@@records@@\"}";

    QByteArray records;
    records.reserve(kNearCap);
    if (form == Form::ManyRecords) {
        for (int i = 0; records.size() + 200 < kNearCap - envelope.size(); ++i) {
            if (!records.isEmpty())
                records += ',';
            records += record(QStringLiteral("记录%1").arg(i));
        }
    } else {
        constexpr int kRecords = 16;
        const qsizetype perText =
            (kNearCap - envelope.size()) / (kRecords * std::max<qsizetype>(1, shape.texts.size())) / 3 - 64;
        const QString text = cjk(perText);
        for (int i = 0; i < kRecords; ++i) {
            if (!records.isEmpty())
                records += ',';
            records += record(text);
        }
    }
    QByteArray body = envelope;
    records.prepend('[');
    records.append(']');
    body.replace(QByteArrayLiteral("\"@@records@@\""), records);
    return body;
}

// The station process: every list operation is answered near the cap in the given form, the rest plainly.
int runStation(quint16 port, Form form) {
    FakeStation station(nullptr, port);
    station.setSigningKey(ScreenFixture::kSigningKey);
    station.setRecording(false);
    if (form == Form::GzipBomb) {
        FakeStation::Reply bomb = FakeStation::Reply::raw(GzipBomb::halfGigabyte());
        bomb.headers.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("gzip")));
        station.setResponder([bomb](const FakeStation::Received&) { return bomb; });
        std::printf("ready\n");
        std::fflush(stdout);
        return QCoreApplication::exec();
    }
    std::map<QString, QByteArray> bodies;
    for (const auto& [method, shape] : listShapes())
        bodies[method] = nearCapAnswer(shape, form, station.host());
    station.setResponder([&bodies](const FakeStation::Received& request) {
        const auto it = bodies.find(request.methodName);
        return it == bodies.end() ? FakeStation::Reply() : FakeStation::Reply::raw(it->second);
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

// ---- The client's side --------------------------------------------------------------------------------------------

// A screen that shows a list answer: how to open it, the step measured (its opening, or what follows it), and how
// to tell it holds the records.
struct Screen {
    QString name;
    QStringList methods; // whose answers it shows (the floor parses the first)
    std::function<ViewController*(ScreenFixture&)> open;
    std::function<bool(ViewController*)> holds;
    std::function<void(ViewController*)> then = {}; // measured instead of the opening, when given
};

template <typename T> T* pushed(ScreenFixture& f, const std::function<void(T*)>& configure = {}) {
    auto* screen = new T;
    if (configure)
        configure(screen);
    return f.push(screen);
}

template <typename T> bool rowsShown(ViewController* screen) {
    auto* list = qobject_cast<T*>(screen);
    return list && list->numberOfRowsInSection(list->tableView, 0) > 0;
}

template <typename T> bool recordsHeld(ViewController* screen) {
    auto* list = qobject_cast<T*>(screen);
    return list && list->DataSource->count() > 0;
}

const QList<Screen>& screens() {
    static const QList<Screen> kScreens{
        {QStringLiteral("home tab"),
         {QStringLiteral("apiMobile.SystemData.GetSystemNewsList"),
          QStringLiteral("apiMobile.SystemData.GetAdLinkPictureUrl")},
         [](ScreenFixture& f) -> ViewController* { return pushed<ConvenienceViewController>(f); },
         [](ViewController* s) {
             auto* home = qobject_cast<ConvenienceViewController*>(s);
             return home && !home->DataSource.isEmpty();
         }},
        {QStringLiteral("catalogue"),
         {QStringLiteral("apiMobile.Product.GetCategory")},
         [](ScreenFixture& f) -> ViewController* { return pushed<CatalogViewController>(f); },
         recordsHeld<CatalogViewController>},
        {QStringLiteral("sub-categories"),
         {QStringLiteral("apiMobile.Product.GetCategory")},
         [](ScreenFixture& f) -> ViewController* {
             return pushed<TwoDirectoryViewController>(f, [](TwoDirectoryViewController* s) {
                 s->NavTitleStr = QStringLiteral("游戏点卡");
                 s->CategoryID = QStringLiteral("1");
             });
         },
         recordsHeld<TwoDirectoryViewController>},
        {QStringLiteral("category products"),
         {QStringLiteral("apiMobile.Product.GetProduct")},
         [](ScreenFixture& f) -> ViewController* {
             return pushed<CommodityListViewController>(f, [](CommodityListViewController* s) {
                 s->NavTitleStr = QStringLiteral("骏网一卡通");
                 s->CategoryID = QStringLiteral("104");
             });
         },
         recordsHeld<CommodityListViewController>},
        {QStringLiteral("category products, pull-down"),
         {QStringLiteral("apiMobile.Product.GetProduct")},
         [](ScreenFixture& f) -> ViewController* {
             return pushed<CommodityListViewController>(f, [](CommodityListViewController* s) {
                 s->NavTitleStr = QStringLiteral("骏网一卡通");
                 s->CategoryID = QStringLiteral("104");
             });
         },
         recordsHeld<CommodityListViewController>,
         [](ViewController* s) { qobject_cast<CommodityListViewController*>(s)->pagedList->reload(); }},
        {QStringLiteral("recommended products"),
         {QStringLiteral("apiMobile.Product.OffenBuy")},
         [](ScreenFixture& f) -> ViewController* { return pushed<CommodityViewController>(f); },
         recordsHeld<CommodityViewController>},
        {QStringLiteral("favourite products"),
         {QStringLiteral("apiMobile.Product.Favorite")},
         [](ScreenFixture& f) -> ViewController* { return pushed<CollectionGoodsViewController>(f); },
         recordsHeld<CollectionGoodsViewController>},
        {QStringLiteral("favourite categories"),
         {QStringLiteral("apiMobile.Product.GetCategoryCollection")},
         [](ScreenFixture& f) -> ViewController* { return pushed<CollectionDirectoryViewController>(f); },
         recordsHeld<CollectionDirectoryViewController>},
        {QStringLiteral("search products"),
         {QStringLiteral("apiMobile.Product.SearchProduct")},
         [](ScreenFixture& f) -> ViewController* { return pushed<SearchViewController>(f); },
         [](ViewController* s) {
             auto* search = qobject_cast<SearchViewController*>(s);
             return search && search->CommodityArr->count() > 0;
         },
         [](ViewController* s) {
             auto* search = qobject_cast<SearchViewController*>(s);
             search->searchBar->setText(QStringLiteral("一卡通"));
             search->BtnAction(SearchViewController::kProductModeTag);
         }},
        {QStringLiteral("search categories"),
         {QStringLiteral("apiMobile.Product.SearchCategory")},
         [](ScreenFixture& f) -> ViewController* { return pushed<SearchViewController>(f); },
         [](ViewController* s) {
             auto* search = qobject_cast<SearchViewController*>(s);
             return search && search->CatalogArr->count() > 0;
         },
         [](ViewController* s) {
             auto* search = qobject_cast<SearchViewController*>(s);
             search->searchBar->setText(QStringLiteral("一卡通"));
             search->searchBarSearchButtonClicked();
         }},
        {QStringLiteral("station directory"),
         {QStringLiteral("apiMobile.Net.DomainName")},
         [](ScreenFixture& f) -> ViewController* { return pushed<AddStationViewController>(f); },
         [](ViewController* s) {
             auto* directory = qobject_cast<AddStationViewController*>(s);
             return directory && directory->dataSource() && !directory->dataSource()->isEmpty();
         }},
        {QStringLiteral("order records"),
         {QStringLiteral("apiMobile.SaleOrder.OrderSearch")},
         [](ScreenFixture& f) -> ViewController* { return pushed<OrderRecordViewController>(f); },
         rowsShown<OrderRecordViewController>},
        {QStringLiteral("fund movements"),
         {QStringLiteral("apiMobile.SaleOrder.MoneyDetail")},
         [](ScreenFixture& f) -> ViewController* { return pushed<MoneyDetailViewController>(f); },
         rowsShown<MoneyDetailViewController>},
        {QStringLiteral("messages"),
         {QStringLiteral("apiMobile.Customer.ReceiveBox")},
         [](ScreenFixture& f) -> ViewController* { return pushed<MessageViewController>(f); },
         rowsShown<MessageViewController>},
        {QStringLiteral("order cards"),
         {QStringLiteral("apiMobile.SaleOrder.OrderDetail")},
         [](ScreenFixture& f) -> ViewController* {
             return pushed<OrderDetailsViewController>(f, [](OrderDetailsViewController* s) {
                 s->OrderID = QStringLiteral("9001");
                 s->Status = QStringLiteral("交易成功");
             });
         },
         [](ViewController* s) {
             auto* order = qobject_cast<OrderDetailsViewController*>(s);
             return order && order->OrderDetail.has_value() && order->tableView->numberOfSections() == 3;
         }},
    };
    return kScreens;
}

// What a client process reports: the longest stand-still of each round, the floor's time for each round, the peak.
struct Figures {
    Series longest; // wall time
    Series cpu;     // the GUI thread's own work behind it
    Series floor;   // the GUI thread's work for a plain parse
    qint64 peakKiB = -1;
    QString error;
};

void report(const Figures& figures) {
    QStringList longest;
    QStringList floor;
    QStringList cpu;
    for (qsizetype i = 0; i < figures.cpu.size(); ++i)
        cpu << QString::number(figures.cpu.at(i), 'f', 2);
    for (qsizetype i = 0; i < figures.longest.size(); ++i)
        longest << QString::number(figures.longest.at(i), 'f', 2);
    for (qsizetype i = 0; i < figures.floor.size(); ++i)
        floor << QString::number(figures.floor.at(i), 'f', 2);
    std::printf("longest %s\ncpu %s\nfloor %s\npeak %lld\n", qPrintable(longest.join(QLatin1Char(' '))),
                qPrintable(cpu.join(QLatin1Char(' '))), qPrintable(floor.join(QLatin1Char(' '))),
                qlonglong(figures.peakKiB));
    if (!figures.error.isEmpty())
        std::printf("error %s\n", qPrintable(figures.error));
}

// The floor: the same bytes parsed on the GUI thread, as a client that parses its answer where it shows it.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The GUI thread's CPU time for the parse, as the stand-stills' work is counted.
double floorMs(const QByteArray& body) {
    const double start = threadCpuMs();
    const QJsonDocument document = QJsonDocument::fromJson(body);
    const double ms = threadCpuMs() - start;
    if (!document.isObject())
        std::printf("error the floor's answer is no JSON object\n");
    return ms;
}

// The floor for the bomb: plain Qt fetching it from the station process and reading what comes (Qt inflates it on
// this thread as it comes): the GUI thread's work in the longest stand-still, as the client's is counted.
double plainFetchMs(quint16 port) {
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2?MethodName=apiMobile.Product.GetCategory")
                                     .arg(port)
                                     .arg(QLatin1String(FakeStation::kStationPath))));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    StallWatchdog watchdog(kTickMs);
    QNetworkReply* reply = manager.post(request, QByteArray());
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply] { (void)reply->readAll(); });
    if (!runUntil([reply] { return reply->isFinished(); }, 100))
        std::printf("error the floor's fetch did not end\n");
    const double ms = double(watchdog.longestCpuMs());
    delete reply;
    return ms;
}

// The client's station (and station directory) is the station process.
void useStation(quint16 port) {
    const QString host = QStringLiteral("127.0.0.1:%1").arg(port);
    DataModel::shareDataSource()->DomainName = host;
    qputenv("CARDCLIENT_DIRECTORY_HOST", host.toUtf8());
}

int runScreen(const Screen& screen, quint16 port, Form form, int rounds) {
    Figures figures;
    {
        ScreenFixture f;
        f.logIn();
        useStation(port);
        f.openWindow();
        StallWatchdog watchdog(kTickMs);
        for (int round = 0; round < rounds && figures.error.isEmpty(); ++round) {
            watchdog.restart();
            ViewController* shown = screen.open(f);
            // A search screen opens empty: its records come with the step that follows. A bomb fails every answer:
            // the step ends when its requests have.
            const bool opensEmpty = screen.methods.first().contains(QLatin1String(".Search"));
            const bool fails = form == Form::GzipBomb;
            bool held = runUntil(
                [&] { return ScreenFixture::noRequestInFlight() && (opensEmpty || fails || screen.holds(shown)); });
            if (held && screen.then) {
                watchdog.restart();
                screen.then(shown);
                held = runUntil([&] { return ScreenFixture::noRequestInFlight() && (fails || screen.holds(shown)); });
            }
            if (!held) {
                figures.error = QStringLiteral("the screen showed no records of the answer");
                break;
            }
            figures.longest.add(double(watchdog.longestMs()));
            figures.cpu.add(double(watchdog.longestCpuMs()));
            f.navigation()->popToRootViewController(false);
            (void)runUntil([] { return true; }, 200);
        }
        figures.peakKiB = peakResidentKiB();
    }
    const QString host = QStringLiteral("127.0.0.1:%1").arg(port);
    if (form == Form::GzipBomb) {
        for (int round = 0; round < rounds; ++round)
            figures.floor.add(plainFetchMs(port));
        report(figures);
        return figures.error.isEmpty() ? 0 : 1;
    }
    const QByteArray body = nearCapAnswer(listShapes().at(screen.methods.first()), form, host);
    for (int round = 0; round < rounds; ++round)
        figures.floor.add(floorMs(body));
    report(figures);
    return figures.error.isEmpty() ? 0 : 1;
}

// The main screen shown with its first tab (switches false), or after it its four tabs walked twice (switches
// true): the longest stand-still of that part; one round.
int runWalk(quint16 port, Form form, bool switches) {
    Figures figures;
    {
        ScreenFixture f;
        f.logIn();
        useStation(port);
        StallWatchdog watchdog(kTickMs);
        auto* root = new RootViewController;
        f.openWindow(root);
        if (!runUntil(ScreenFixture::noRequestInFlight))
            figures.error = QStringLiteral("the main screen's answers did not come");
        if (switches) {
            watchdog.restart();
            for (int step = 0; step < 8 && figures.error.isEmpty(); ++step) {
                root->setSelectedIndex((step + 1) % 4);
                if (!runUntil(ScreenFixture::noRequestInFlight))
                    figures.error = QStringLiteral("a tab's answers did not come");
            }
        }
        figures.longest.add(double(watchdog.longestMs()));
        figures.cpu.add(double(watchdog.longestCpuMs()));
        figures.peakKiB = peakResidentKiB();
    }
    const QString host = QStringLiteral("127.0.0.1:%1").arg(port);
    figures.floor.add(
        form == Form::GzipBomb
            ? plainFetchMs(port)
            : floorMs(nearCapAnswer(listShapes().at(QStringLiteral("apiMobile.Product.GetCategory")), form, host)));
    report(figures);
    return figures.error.isEmpty() ? 0 : 1;
}

// ---- The run ------------------------------------------------------------------------------------------------------

quint16 freePort() {
    QTcpServer server;
    return server.listen(QHostAddress::LocalHost, 0) ? server.serverPort() : 0;
}

Series numbers(const QString& line) {
    Series values;
    for (const QString& part : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        values.add(part.toDouble());
    return values;
}

// Runs this program again as a client with args and reads its figures.
Figures runClient(const QStringList& args) {
    QProcess client;
    client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    client.start(QCoreApplication::applicationFilePath(), args);
    Figures figures;
    if (!client.waitForFinished(600000)) {
        client.kill();
        figures.error = QStringLiteral("the client did not finish");
        return figures;
    }
    for (const QString& line : QString::fromUtf8(client.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("longest ")))
            figures.longest = numbers(line.mid(8));
        else if (line.startsWith(QLatin1String("cpu ")))
            figures.cpu = numbers(line.mid(4));
        else if (line.startsWith(QLatin1String("floor ")))
            figures.floor = numbers(line.mid(6));
        else if (line.startsWith(QLatin1String("peak ")))
            figures.peakKiB = line.mid(5).toLongLong();
        else if (line.startsWith(QLatin1String("error ")))
            figures.error = line.mid(6);
    }
    if (figures.error.isEmpty() && (client.exitCode() != 0 || figures.longest.isEmpty()))
        figures.error = QStringLiteral("the client failed (exit %1)").arg(client.exitCode());
    return figures;
}

void print(const char* what, double ours, double floor) {
    std::printf("%-44s %9.1f ms   Qt floor %9.1f ms\n", what, ours, floor);
}

// A bare label in the notice body's font, laid out and drawn at the notice's width: Qt's own cost for a text.
double bareLabelMs(const QString& text, bool wrap = true) {
    QElapsedTimer timer;
    timer.start();
    QLabel label;
    label.setFont(Theme::font(Theme::kBodySize, false));
    label.setTextFormat(Qt::PlainText);
    label.setWordWrap(wrap);
    label.setText(text);
    label.resize(290, wrap ? label.heightForWidth(290) : label.sizeHint().height());
    (void)label.minimumSizeHint();
    (void)label.grab(QRect(0, 0, 290, 600));
    return timer.nsecsElapsed() / 1e6;
}

// Plain Qt doing the notice detail's work for a body: the whole text laid out with one QTextLayout at the body's width
// (as QPainter::drawText wraps it) and the lines of the first screen drawn. Qt does it at once: it is one stand-still.
double oneLayoutMs(const QString& text) {
    QElapsedTimer timer;
    timer.start();
    QString laid = text;
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const QFont font = Theme::font(Theme::kBodySize, false);
    QTextLayout layout(laid, font);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const qreal leading = QFontMetricsF(font).leading();
    qreal height = -leading;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(kNoticeWidth);
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
    }
    layout.endLayout();
    QImage screen(kNoticeWidth, 480, QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::white);
    QPainter painter(&screen);
    for (int i = 0; i < layout.lineCount() && layout.lineAt(i).y() < screen.height(); ++i)
        layout.lineAt(i).draw(&painter, QPointF());
    return timer.nsecsElapsed() / 1e6;
}

// The notice detail showing a 1 MB body whole, rounds alternating with its floor: from the push until the whole body
// is laid out, the longest stand-still of the loop, the GUI thread's work in it, and the time the whole took.
void noticeDetail(ScreenFixture& f, const char* what, const QString& body, int rounds) {
    const FakeStation::Reply reply = FakeStation::Reply::envelope(
        QStringLiteral("success"), QString(),
        {{QStringLiteral("Data"),
          QJsonArray{QJsonObject{{QStringLiteral("NewsTitle"), QStringLiteral("公告")},
                                 {QStringLiteral("PublishTime"), QStringLiteral("2015-06-11 18:00:00")},
                                 {QStringLiteral("NewsContent"), body}}}}});
    f.station().setResponder([&reply](const FakeStation::Received&) {
        const StallWatchdog::NotTheClients station;
        return reply;
    });
    // The first layout of a text loads its glyphs: neither side pays for that.
    (void)oneLayoutMs(body);
    Series longest;
    Series cpu;
    Series whole;
    Series floor;
    for (int round = 0; round < rounds; ++round) {
        StallWatchdog watchdog(kTickMs);
        QElapsedTimer timer;
        timer.start();
        auto* screen = new NoticeDetailsViewController;
        screen->DType = 0;
        screen->PID = QStringLiteral("1");
        f.push(screen);
        const QPointer<WrappedLabel> label = qobject_cast<WrappedLabel*>(screen->Lab_3);
        const bool laidOut = runUntil(
            [&] {
                return ScreenFixture::noRequestInFlight() && label && !label->text().isEmpty() && label->isLaidOut();
            },
            0, 300000);
        whole.add(timer.nsecsElapsed() / 1e6);
        longest.add(double(watchdog.longestMs()));
        cpu.add(double(watchdog.longestCpuMs()));
        if (!laidOut)
            std::printf("error the notice detail did not lay out its body\n");
        f.navigation()->popViewController(false);
        (void)runUntil([] { return true; }, 100);
        floor.add(oneLayoutMs(body));
    }
    std::printf("notice detail, %-28s stand-still %s ms, GUI-thread work %s ms, whole body %s ms\n", what,
                longest.text().c_str(), cpu.text().c_str(), whole.text().c_str());
    std::printf("  %-42s Qt floor: laid out at once, one stand-still of %s ms\n", "", floor.text().c_str());
    std::fflush(stdout);
}

void hugeTexts(int rounds) {
    const QString& huge = HostileText::hugeCjk();
    // The first layout also loads the fonts and the glyphs of the text at the body's size: the floor is the second,
    // and the screens after it find them loaded too, so both sides measure laying out and drawing alone.
    (void)bareLabelMs(StationText::bounded(huge));
    const double floor = bareLabelMs(StationText::bounded(huge));
    std::printf("1 MB text = %lld CJK characters; an alert draws %lld of them\n", qlonglong(huge.size()),
                qlonglong(StationText::kMaxLength));

    ScreenFixture f;
    f.logIn();
    f.openWindow();

    // The notice detail shows it whole, a piece per pass of the event loop; medians of the rounds. (Of a 1 MB word
    // one QTextLayout takes minutes: no floor to show beside it; TestHostileStation holds its stand-stills.)
    std::printf("The notice detail with a 1 MB body, medians of %d rounds (min-max):\n", rounds);
    noticeDetail(f, "1 MB of CJK:", huge, rounds);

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
}

int runAll(int rounds, bool judged) {
    hugeTexts(rounds);
    bool failed = false;
    bool missed = false;
    for (Form form : {Form::ManyRecords, Form::HugeTexts, Form::GzipBomb}) {
        const quint16 port = freePort();
        QProcess station;
        station.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        station.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--station"), QString::number(port), QString::number(int(form))});
        if (port == 0 || !station.waitForReadyRead(60000)) {
            std::printf("the station process did not start\n");
            return 1;
        }
        if (form == Form::GzipBomb)
            std::printf("\nEvery answer a gzip bomb of %lld bytes that inflates to %lld (it fails). Per screen, "
                        "medians of %d rounds: the longest stand-still of the event loop and the GUI thread's own "
                        "work in it (CPU time), beside the GUI thread's work for plain Qt fetching the same answer "
                        "(Qt inflates it there); the most the client held resident:\n",
                        qlonglong(GzipBomb::halfGigabyte().size()), qlonglong(GzipBomb::kInflatedBytes), rounds);
        else
            std::printf("\nEvery list answer %lld bytes (%s). Per screen, medians of %d rounds: the longest "
                        "stand-still of the event loop and the GUI thread's own work in it (CPU time), beside the GUI "
                        "thread's work for a plain QJsonDocument parse of the same bytes; the most the client held "
                        "resident:\n",
                        qlonglong(kNearCap), formName(form), rounds);
        std::printf("%-32s %-24s %-22s %-9s %6s %8s\n", "screen", "stand-still (wall) [min-max]",
                    "GUI-thread work [min-max]", "floor", "ratio", "peak RSS");
        auto line = [&](const QString& name, const Figures& figures) {
            if (!figures.error.isEmpty()) {
                std::printf("%-32s FAILED: %s\n", qPrintable(name), qPrintable(figures.error));
                failed = true;
                return;
            }
            const double work = figures.cpu.median();
            const double floor = figures.floor.median();
            const bool over = figures.cpu.max() > kGuiBoundMs || figures.peakKiB > kResidentBoundKiB;
            std::printf("%-32s %6.0f ms [%4.0f-%5.0f]    %5.0f ms [%3.0f-%4.0f]   %6.1f ms %5.2fx %5lld MB%s\n",
                        qPrintable(name), figures.longest.median(), figures.longest.min(), figures.longest.max(), work,
                        figures.cpu.min(), figures.cpu.max(), floor, floor > 0 ? work / floor : 0.0,
                        qlonglong(figures.peakKiB / 1024), over && judged ? "  OVER THE BOUND" : "");
            missed = missed || over;
            std::fflush(stdout);
        };
        for (qsizetype i = 0; i < screens().size(); ++i) {
            line(screens().at(i).name, runClient({QStringLiteral("--screen"), QString::number(i), QString::number(port),
                                                  QString::number(int(form)), QString::number(rounds)}));
        }
        // The walk: one client per round.
        for (bool switches : {false, true}) {
            Figures walk;
            walk.peakKiB = 0;
            for (int round = 0; round < rounds && walk.error.isEmpty(); ++round) {
                const Figures one = runClient({QStringLiteral("--walk"), QString::number(port),
                                               QString::number(int(form)), QString::number(int(switches))});
                walk.error = one.error;
                walk.longest.add(one.longest.max());
                walk.cpu.add(one.cpu.max());
                walk.floor.add(one.floor.median());
                walk.peakKiB = std::max(walk.peakKiB, one.peakKiB);
            }
            line(switches ? QStringLiteral("then four tabs walked twice") : QStringLiteral("main screen shown"), walk);
        }
        station.terminate();
        station.waitForFinished(5000);
    }
    std::printf("\nBounds: %lld ms of GUI-thread work for any answer under the cap, %lld MB resident: %s\n",
                qlonglong(kGuiBoundMs), qlonglong(kResidentBoundKiB / 1024), goalVerdict(!missed, judged));
    return failed || (missed && judged) ? 1 : 0;
}
} // namespace

int main(int argc, char** argv) {
    const QStringList args = [&] {
        QStringList list;
        for (int i = 1; i < argc; ++i)
            list << QString::fromLocal8Bit(argv[i]);
        return list;
    }();
    // Without a display the clients run offscreen (they inherit this environment).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (args.value(0) == QLatin1String("--station")) {
        QCoreApplication app(argc, argv);
        return runStation(quint16(args.value(1).toUInt()), Form(args.value(2).toInt()));
    }
    QApplication app(argc, argv);
    if (args.value(0) == QLatin1String("--screen")) {
        const qsizetype index = args.value(1).toInt();
        return runScreen(screens().at(index), quint16(args.value(2).toUInt()), Form(args.value(3).toInt()),
                         args.value(4).toInt());
    }
    if (args.value(0) == QLatin1String("--walk"))
        return runWalk(quint16(args.value(1).toUInt()), Form(args.value(2).toInt()), args.value(3).toInt() != 0);
    return runAll(runsFromArguments(argc, argv, 7), !isSmokeRun(argc, argv));
}
