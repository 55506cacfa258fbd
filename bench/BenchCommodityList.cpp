// A category product list growing by pull-up to 50 pages of 20 products (1,000 rows), against a station in the same
// process. For each appended page: the time from the pull-up to the page drawn, and the heap and resident memory it
// added; beside it, in the same run, Qt's floor: the same page fetched with a bare QNetworkAccessManager, parsed and
// appended to a QListView. Then the cost of a scroll step with painting through the list at 20 rows and at 1,000
// rows, beside a QListView of the same rows.
//
//   BenchCommodityList            (offscreen unless QT_QPA_PLATFORM or a display says otherwise)
//
// Goals: the time and memory of an appended page stay flat as the list grows; a scroll step at 1,000 rows costs no
// more than at 20 rows.
#include "DataModel/DataModel.h"
#include "Tools/PagedList.h"
#include "Ui/NavigationController.h"
#include "Ui/TableView.h"
#include "Ui/Window.h"
#include "ViewControllers/CommodityListViewController.h"
#include "support/FakeStation.h"
#include "support/TestServices.h"

#include "ProcessFigures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QListView>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {
constexpr int kPages = 50;
constexpr int kPageSize = 20;
constexpr int kWaitMs = 30000;
constexpr QSize kScreen(320, 568);
constexpr int kSteps = 600;
constexpr int kStep = 7;
const QString kKey = QStringLiteral("bench-key");

// Bytes the heap holds in use.
qint64 heapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

QByteArray pageBody(int page) {
    QJsonArray data;
    for (int i = 0; i < kPageSize; ++i) {
        const int n = (page - 1) * kPageSize + i;
        data.append(QJsonObject{
            {QStringLiteral("PID"), QString::number(30000 + n)},
            {QStringLiteral("ProductName"), QStringLiteral("骏网一卡通 %1元 第%2号").arg(10 + n % 90).arg(n)},
            {QStringLiteral("ProductType"), QStringLiteral("游戏点卡")},
            {QStringLiteral("SalePrice"), QString::number((10 + n % 90) * 0.97, 'f', 2)},
            {QStringLiteral("Parvalue"), QString::number(10 + n % 90)},
            {QStringLiteral("btnBuy"), QStringLiteral("购买")}});
    }
    const QJsonObject answer{{QStringLiteral("Status"), QJsonObject{{QStringLiteral("Code"), QStringLiteral("success")},
                                                                    {QStringLiteral("Msg"), QString()}}},
                             {QStringLiteral("Data"), data}};
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

struct PageFigures {
    double ms = 0;
    qint64 heap = 0; // bytes added
    qint64 rss = 0;  // KiB added
};

// Scroll steps with painting: the content moves kStep px and the viewport repaints, kSteps times.
double stepUs(QWidget* viewport, int span, const std::function<void(int)>& scrollTo) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 1; i <= kSteps; ++i) {
        scrollTo((i * kStep) % qMax(1, span));
        viewport->repaint();
    }
    return timer.nsecsElapsed() / 1e3 / kSteps;
}

double tableStepUs(TableView* table) {
    const int span = table->contentHeight() - table->viewport()->height();
    // The best of three: the machine is shared.
    double best = 1e18;
    for (int run = 0; run < 3; ++run)
        best =
            std::min(best, stepUs(table->viewport(), span, [table](int offset) { table->setContentOffset(offset); }));
    table->setContentOffset(0);
    return best;
}

double listStepUs(QListView* list) {
    QScrollBar* bar = list->verticalScrollBar();
    double best = 1e18;
    for (int run = 0; run < 3; ++run)
        best = std::min(best, stepUs(list->viewport(), bar->maximum(), [bar](int offset) { bar->setValue(offset); }));
    bar->setValue(0);
    return best;
}

// Qt's floor: a bare network manager fetching the same pages and a QListView showing their rows.
class Floor {
public:
    explicit Floor(const QString& host) : m_host(host) {
        m_list.setModel(&m_model);
        m_list.setUniformItemSizes(true);
        m_list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        m_list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_list.setFrameShape(QFrame::NoFrame);
        m_list.resize(kScreen.width(), kScreen.height() - 64);
        m_list.show();
        if (!QTest::qWaitForWindowExposed(&m_list))
            std::printf("warning: the floor's list was not shown\n");
    }

    QListView& list() { return m_list; }

    bool appendPage(int page) {
        QNetworkRequest request(QUrl(QStringLiteral("http://%1/openapi/ApiMobile/apiMobileProcess.aspx?"
                                                    "MethodName=apiMobile.Product.GetProduct&PageIndex=%2")
                                         .arg(m_host)
                                         .arg(page)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        QNetworkReply* reply = m_manager.post(request, QByteArray());
        // Woken by the signal itself: QTest::qWaitFor sleeps in 10 ms steps, which would hide the figures.
        QSignalSpy finished(reply, &QNetworkReply::finished);
        if (!reply->isFinished() && !finished.wait(kWaitMs))
            return false;
        const QJsonArray data =
            QJsonDocument::fromJson(reply->readAll()).object().value(QStringLiteral("Data")).toArray();
        reply->deleteLater();
        for (const QJsonValue& item : data) {
            const QJsonObject record = item.toObject();
            auto* row = new QStandardItem(record.value(QStringLiteral("ProductName")).toString() + QLatin1Char('\n') +
                                          QStringLiteral("¥") + record.value(QStringLiteral("SalePrice")).toString());
            row->setSizeHint(QSize(kScreen.width(), 50));
            m_model.appendRow(row);
        }
        m_list.viewport()->repaint();
        return data.size() == kPageSize;
    }

private:
    QString m_host;
    QNetworkAccessManager m_manager;
    QStandardItemModel m_model;
    QListView m_list;
};

template <typename Append> QList<PageFigures> measurePages(Append append) {
    QList<PageFigures> figures;
    for (int page = 2; page <= kPages; ++page) {
        const qint64 heap = heapBytes();
        const qint64 rss = residentKiB();
        QElapsedTimer timer;
        timer.start();
        if (!append(page))
            return {};
        figures.append({timer.nsecsElapsed() / 1e6, heapBytes() - heap, residentKiB() - rss});
    }
    return figures;
}

double mean(const QList<PageFigures>& figures, int from, int to, double PageFigures::*field) {
    double sum = 0;
    for (int i = from; i < to; ++i)
        sum += figures.at(i).*field;
    return sum / std::max(1, to - from);
}

double meanHeapKiB(const QList<PageFigures>& figures, int from, int to) {
    double sum = 0;
    for (int i = from; i < to; ++i)
        sum += figures.at(i).heap / 1024.0;
    return sum / std::max(1, to - from);
}
} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("cardclient.*=false"));
    TestServices services;

    FakeStation station;
    station.setSigningKey(kKey);
    station.setRecording(false);
    station.setResponder([](const FakeStation::Received& request) {
        const int page = request.value(QStringLiteral("PageIndex")).value_or(QString()).toInt();
        return FakeStation::Reply::raw(pageBody(std::max(1, page)));
    });
    DataModel* model = DataModel::shareDataSource();
    model->DomainName = station.host();
    model->UserIsLogin = true;
    model->CustomerID = QStringLiteral("100861");
    model->SKStr = kKey;

    Window window(kScreen);
    auto* navigation = new NavigationController(new ViewController);
    window.setRootViewController(navigation);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;

    auto* screen = new CommodityListViewController;
    screen->NavTitleStr = QStringLiteral("骏网一卡通");
    screen->CategoryID = QStringLiteral("104");
    navigation->pushViewController(screen, false);
    if (!QTest::qWaitFor([screen] { return screen->pagedList && screen->pagedList->loadedPages() == 1; }, kWaitMs)) {
        std::printf("error: page 1 did not arrive\n");
        return 1;
    }
    QTest::qWait(50);
    TableView* table = screen->tableView;
    const double tableAt20 = tableStepUs(table);

    const QList<PageFigures> client = measurePages([screen, table](int page) {
        QSignalSpy finished(screen->pagedList, &PagedList::finished);
        table->footerBeginRefreshing();
        const bool arrived = finished.wait(kWaitMs) && screen->pagedList->loadedPages() == page;
        QCoreApplication::sendPostedEvents();
        table->viewport()->repaint();
        return arrived;
    });

    Floor floor(station.host());
    floor.appendPage(1);
    const double listAt20 = listStepUs(&floor.list());
    const QList<PageFigures> bare = measurePages([&floor](int page) { return floor.appendPage(page); });
    if (client.size() != kPages - 1 || bare.size() != kPages - 1) {
        std::printf("error: a page did not arrive\n");
        return 1;
    }
    const double tableAt1000 = tableStepUs(table);
    const double listAt1000 = listStepUs(&floor.list());

    std::printf("platform %s; %d pages of %d products appended by pull-up (rows now %d)\n",
                qPrintable(QGuiApplication::platformName()), kPages, kPageSize, table->numberOfRowsInSection(0));
    std::printf("appended page: ms from pull-up to drawn, heap KiB and resident KiB added (floor: bare "
                "QNetworkAccessManager + QListView)\n");
    std::printf("%6s | %8s %9s %8s | %8s %9s %8s\n", "page", "list ms", "heap KiB", "rss KiB", "floor ms", "heap KiB",
                "rss KiB");
    for (int page : {2, 3, 5, 10, 20, 30, 40, 50}) {
        const PageFigures& c = client.at(page - 2);
        const PageFigures& f = bare.at(page - 2);
        std::printf("%6d | %8.2f %9.1f %8lld | %8.2f %9.1f %8lld\n", page, c.ms, c.heap / 1024.0, c.rss, f.ms,
                    f.heap / 1024.0, f.rss);
    }
    const int n = int(client.size());
    // Page 2 also frees what starting the screen left behind: the means start at page 3.
    std::printf("mean of pages 3-12 vs 41-50: list %.2f ms -> %.2f ms, %.1f KiB -> %.1f KiB; floor %.2f ms -> %.2f "
                "ms, %.1f KiB -> %.1f KiB\n",
                mean(client, 1, 11, &PageFigures::ms), mean(client, n - 10, n, &PageFigures::ms),
                meanHeapKiB(client, 1, 11), meanHeapKiB(client, n - 10, n), mean(bare, 1, 11, &PageFigures::ms),
                mean(bare, n - 10, n, &PageFigures::ms), meanHeapKiB(bare, 1, 11), meanHeapKiB(bare, n - 10, n));
    std::printf("scroll step with painting, us: list %.1f at 20 rows, %.1f at %d rows (ratio %.2f); QListView %.1f "
                "at 20 rows, %.1f at %d rows; list / QListView at %d rows: %.2f\n",
                tableAt20, tableAt1000, kPages * kPageSize, tableAt1000 / tableAt20, listAt20, listAt1000,
                kPages * kPageSize, kPages * kPageSize, tableAt1000 / listAt1000);
    std::printf("cells made by the list: %d\n", table->cellWidgetCount());
    std::printf("Goals: per-page time and memory flat (late pages about as dear as early ones); a scroll step at "
                "1,000 rows no dearer than at 20 (ratio about 1).\n");
    return 0;
}
