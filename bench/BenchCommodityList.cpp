// A category product list growing by pull-up to 50 pages of 20 products (1,000 rows), against a station in the same
// process. For each appended page: the time from the pull-up to the page drawn, and the heap and resident memory it
// added; beside it, in the same run, Qt's floor: the same page fetched with a bare QNetworkAccessManager, parsed and
// appended to a QListView. Then the cost of a scroll step with painting through the list at 20 rows and at 1,000
// rows, beside the same QListView: its QStyledItemDelegate paints what a product row shows (the arrow, the name, the
// price, the par value with its caption, the buy button with the station's caption, the line under the row) in the
// same fonts, colours and places. Both are laid out before anything is timed, and a checking pass makes sure that
// every step painted rows: a view that paints none fails the benchmark. Step figures are the median of the runs
// (--runs N, at least 7) with the smallest and largest; list and floor take turns every few steps.
//
//   BenchCommodityList [--runs N]   (offscreen unless QT_QPA_PLATFORM or a display says otherwise)
//
// Goals: the time and memory of an appended page stay flat as the list grows; a scroll step costs at most 1.2 times
// the floor's, at 20 rows and at 1,000.
#include "Cells/CommodityViewCell.h"
#include "DataModel/DataModel.h"
#include "Tools/Images.h"
#include "Tools/PagedList.h"
#include "Tools/Theme.h"
#include "Ui/NavigationController.h"
#include "Ui/TableView.h"
#include "Ui/Window.h"
#include "ViewControllers/CommodityListViewController.h"
#include "support/FakeStation.h"
#include "support/TestServices.h"

#include "FloorList.h"
#include "ProcessFigures.h"
#include "ScrollSteps.h"
#include "Series.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QListView>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTest>

#include <malloc.h>

#include <algorithm>
#include <cstdio>

namespace {
using namespace ScrollSteps;

constexpr int kPages = 50;
constexpr int kPageSize = 20;
constexpr int kWaitMs = 30000;
constexpr QSize kScreen(320, 568);
constexpr int kSteps = 400;
constexpr int kCheckedSteps = 60;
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

// What the floor's model holds of a product, one role each.
enum Role { NameRole = Qt::UserRole, PriceRole, ParvalueRole, BuyRole };

// Paints a product row as the client's product cell shows it, with plain QPainter calls, in the same places, fonts
// and colours: the arrow at the left, the name above the price, the par value after its caption, the buy button with
// the station's caption on it at the right, and the line under the row. Texts are cut with "…" where too long.
// Counts the rows it painted.
class ProductRowDelegate : public QStyledItemDelegate {
public:
    mutable qint64 painted = 0;

    ProductRowDelegate()
        : m_arrow(Images::named(QStringLiteral("CommodityViewCellArrow"))), m_title(Theme::font(Theme::kRowTitleSize)),
          m_small(Theme::font(Theme::kSmallSize)), m_note(Theme::font(Theme::kNoteSize)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        ++painted;
        constexpr int kInset = 8;
        constexpr int kTextLeft = 26;
        constexpr int kBuyWidth = 62;
        constexpr int kBuyHeight = 28;
        constexpr int kBuyRight = 12;
        const QRect row = option.rect;
        const int x = row.left();
        const int y = row.top();
        const int buyLeft = row.width() - kBuyRight - kBuyWidth;
        const int textWidth = qMax(0, buyLeft - kInset - kTextLeft);
        painter->drawPixmap(x + kInset, y + (row.height() - 12) / 2, m_arrow);
        drawText(painter, QRect(x + kTextLeft, y + 7, textWidth, 19), index.data(NameRole).toString(), m_title,
                 Theme::textColor());
        drawText(painter, QRect(x + kTextLeft, y + 28, 84, 16), index.data(PriceRole).toString(), m_small,
                 Theme::priceRed());
        drawText(painter, QRect(x + kTextLeft + 88, y + 28, 30, 16), QStringLiteral("面值:"), m_note,
                 Theme::noteGrey());
        drawText(painter, QRect(x + kTextLeft + 118, y + 28, qMax(0, textWidth - 118), 16),
                 index.data(ParvalueRole).toString(), m_note, Theme::noteGrey());

        const QRect button(x + buyLeft, y + (row.height() - kBuyHeight) / 2, kBuyWidth, kBuyHeight);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(Theme::brandBlue());
        painter->drawRoundedRect(QRectF(button), 3, 3);
        painter->restore();
        drawText(painter, button.adjusted(2, 0, -2, 0), index.data(BuyRole).toString(), m_small, Qt::white,
                 Qt::AlignCenter);

        painter->fillRect(QRect(x, row.bottom(), row.width(), 1), Theme::borderGrey());
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {kScreen.width(), CommodityViewCell::kHeight};
    }

private:
    static void drawText(QPainter* painter, const QRect& rect, const QString& text, const QFont& font,
                         const QColor& color, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
        painter->setFont(font);
        painter->setPen(color);
        painter->drawText(rect, int(alignment) | Qt::TextSingleLine,
                          QFontMetrics(font).elidedText(text, Qt::ElideRight, rect.width()));
    }

    QPixmap m_arrow;
    QFont m_title;
    QFont m_small;
    QFont m_note;
};

// Qt's floor: a bare network manager fetching the same pages and a QListView painting their rows.
class Floor {
public:
    Floor(const QString& host, const QSize& size) : m_host(host) {
        showFloorList(m_list, &m_model, &m_delegate, size, kScreen.width() + 20);
        if (!QTest::qWaitForWindowExposed(&m_list))
            std::printf("warning: the floor's list was not shown\n");
    }

    Subject subject() {
        QScrollBar* bar = m_list.verticalScrollBar();
        return {m_list.viewport(), bar->maximum(), [bar](int offset) { bar->setValue(offset); },
                [this] { return m_delegate.painted; }};
    }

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
            auto* row = new QStandardItem;
            row->setData(record.value(QStringLiteral("ProductName")).toString(), NameRole);
            row->setData(QStringLiteral("¥%1").arg(record.value(QStringLiteral("SalePrice")).toString()), PriceRole);
            row->setData(record.value(QStringLiteral("Parvalue")).toString(), ParvalueRole);
            row->setData(record.value(QStringLiteral("btnBuy")).toString(), BuyRole);
            m_model.appendRow(row);
        }
        // Laid out now, as the client's table lays out its rows as they arrive.
        m_list.doItemsLayout();
        m_list.viewport()->repaint();
        return data.size() == kPageSize;
    }

private:
    QString m_host;
    QNetworkAccessManager m_manager;
    QStandardItemModel m_model;
    ProductRowDelegate m_delegate;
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

struct StepFigures {
    Series list[2];
    Series floor[2];
    Series ratio[2];
};

// Scroll steps through the client's list and the floor, taking turns; false (with a reason printed) when a step of
// either painted no row.
bool measureSteps(const Subject& list, const Subject& floor, int runs, int rows, StepFigures& figures) {
    for (const Mode mode : {Mode::Repaint, Mode::EventLoop}) {
        PaintCounter<CommodityViewCell> cellPaints;
        const Subject counted{list.viewport, list.span, list.scrollTo, [&cellPaints] { return cellPaints.painted; }};
        qApp->installEventFilter(&cellPaints);
        const auto [listFewest, listMean] = checkPainting(counted, mode, kCheckedSteps);
        qApp->removeEventFilter(&cellPaints);
        const auto [floorFewest, floorMean] = checkPainting(floor, mode, kCheckedSteps);
        std::printf("%d rows, %s: rows painted per step: list %.1f, floor %.1f\n", rows, name(mode), listMean,
                    floorMean);
        if (list.span < kStep || floor.span < kStep || listFewest == 0 || floorFewest == 0) {
            std::printf("error: %d rows, %s: a view did not scroll or a step painted no rows (list: span %d px, at "
                        "least %lld rows a step; floor: span %d px, at least %lld rows a step)\n",
                        rows, name(mode), list.span, listFewest, floor.span, floorFewest);
            return false;
        }
    }
    for (int run = 0; run < runs; ++run) {
        for (const Mode mode : {Mode::Repaint, Mode::EventLoop}) {
            const auto [listUs, floorUs] = stepUs(list, floor, mode, kSteps);
            figures.list[int(mode)].add(listUs);
            figures.floor[int(mode)].add(floorUs);
            figures.ratio[int(mode)].add(listUs / floorUs);
        }
    }
    return true;
}

Subject tableSubject(TableView* table) {
    return {table->viewport(),
            table->contentHeight() - table->viewport()->height(),
            [table](int offset) { table->setContentOffset(offset); },
            {}};
}
} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int runs = runsFromArguments(argc, argv);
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
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    TableView* table = screen->tableView;
    Floor floor(station.host(), table->viewport()->size());
    if (!floor.appendPage(1)) {
        std::printf("error: the floor's page 1 did not arrive\n");
        return 1;
    }
    StepFigures at20;
    if (!measureSteps(tableSubject(table), floor.subject(), runs, kPageSize, at20))
        return 1;

    const QList<PageFigures> client = measurePages([screen, table](int page) {
        QSignalSpy finished(screen->pagedList, &PagedList::finished);
        table->footerBeginRefreshing();
        const bool arrived = finished.wait(kWaitMs) && screen->pagedList->loadedPages() == page;
        QCoreApplication::sendPostedEvents();
        table->viewport()->repaint();
        return arrived;
    });
    const QList<PageFigures> bare = measurePages([&floor](int page) { return floor.appendPage(page); });
    if (client.size() != kPages - 1 || bare.size() != kPages - 1) {
        std::printf("error: a page did not arrive\n");
        return 1;
    }
    StepFigures at1000;
    if (!measureSteps(tableSubject(table), floor.subject(), runs, kPages * kPageSize, at1000))
        return 1;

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

    std::printf("scroll step with painting, us per step, median (min-max) of %d runs of %d steps; floor: QListView "
                "painting the same rows with a QStyledItemDelegate\n",
                runs, kSteps);
    double worst = 0;
    for (const auto& [rows, figures] : {std::pair{kPageSize, &at20}, std::pair{kPages * kPageSize, &at1000}}) {
        for (const Mode mode : {Mode::Repaint, Mode::EventLoop}) {
            const int m = int(mode);
            std::printf("%5d rows  %-10s  list %-22s  floor %-22s  ratio %s\n", rows, name(mode),
                        figures->list[m].text().c_str(), figures->floor[m].text().c_str(),
                        figures->ratio[m].text(2).c_str());
            worst = std::max(worst, figures->ratio[m].median());
        }
    }
    std::printf("list step at %d rows / at %d rows (repaint): %.2f\n", kPages * kPageSize, kPageSize,
                at1000.list[0].median() / at20.list[0].median());
    std::printf("cells made by the list: %d\n", table->cellWidgetCount());
    std::printf("Goals: per-page time and memory flat (late pages about as dear as early ones); a scroll step at most "
                "1.2 times the floor's at 20 and 1,000 rows: worst median ratio %.2f, %s.\n",
                worst, goalVerdict(worst <= 1.2, !isSmokeRun(argc, argv)));
    return 0;
}
