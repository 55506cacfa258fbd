#include "support/ManualClock.h"
#include "support/ScreenDriver.h"
#include "Ui/PageControl.h"
#include "Ui/PagedBanner.h"
#include "Ui/ToolkitClock.h"

#include <QLabel>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

// A banner of labelled pages that counts how often it was asked for each.
class TestPagedBanner : public QObject {
    Q_OBJECT

private:
    // The automatic move runs on it.
    ManualClock m_clock;
    int m_pages = 3;
    QList<int> m_asked;
    QList<int> m_tapped;

    void attach(PagedBanner& banner) {
        banner.pageCount = [this] { return m_pages; };
        banner.pageViewAtIndex = [this](int index) {
            m_asked.append(index);
            auto* label = new QLabel(QString::number(index));
            label->setObjectName(QStringLiteral("page%1").arg(index));
            return label;
        };
        banner.pageTapped = [this](int index) { m_tapped.append(index); };
    }

    static QWidget* shownPage(PagedBanner& banner) {
        for (QLabel* label : banner.findChildren<QLabel*>()) {
            if (label->isVisible() && label->geometry() == banner.rect())
                return label;
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase() { ToolkitClock::install(&m_clock); }
    void cleanupTestCase() { ToolkitClock::install(nullptr); }

    void init() {
        m_pages = 3;
        m_asked.clear();
        m_tapped.clear();
    }

    void movesOnByItselfAndWraps() {
        PagedBanner banner(nullptr, 400);
        banner.resize(320, 150);
        attach(banner);
        banner.reloadData();
        QCOMPARE(banner.autoScrollInterval(), 400);
        QVERIFY(!banner.isAutoScrolling());
        banner.show();
        QVERIFY(banner.isAutoScrolling());
        QSignalSpy changed(&banner, &PagedBanner::currentPageChanged);
        // One page a interval, from the last back to the first.
        for (const int page : {1, 2, 0}) {
            m_clock.advance(399);
            QVERIFY(ScreenDriver::settle());
            QCOMPARE(changed.count(), page == 0 ? 2 : page - 1);
            m_clock.advance(1);
            QVERIFY(ScreenDriver::settle());
            QCOMPARE(banner.currentPage(), page);
            QCOMPARE(banner.pageControl()->currentPage(), page);
            QCOMPARE(changed.last().at(0).toInt(), page);
        }
        QCOMPARE(changed.count(), 3);
        QCOMPARE(shownPage(banner)->objectName(), QStringLiteral("page0"));
        // Each page was asked for once.
        std::sort(m_asked.begin(), m_asked.end());
        QCOMPARE(m_asked, QList<int>({0, 1, 2}));
    }

    void stopsWhileHidden() {
        PagedBanner banner(nullptr, 50);
        banner.resize(320, 150);
        attach(banner);
        banner.reloadData();
        banner.show();
        QVERIFY(banner.isAutoScrolling());
        banner.hide();
        QVERIFY(!banner.isAutoScrolling());
        QSignalSpy changed(&banner, &PagedBanner::currentPageChanged);
        m_clock.advance(1000);
        QVERIFY(ScreenDriver::settle());
        QCOMPARE(changed.count(), 0);
        // Shown again, it waits a whole interval first.
        banner.show();
        QVERIFY(banner.isAutoScrolling());
        m_clock.advance(49);
        QCOMPARE(changed.count(), 0);
        m_clock.advance(1);
        QVERIFY(ScreenDriver::settle());
        QCOMPARE(changed.count(), 1);
    }

    void defaultIntervalAndSinglePage() {
        PagedBanner banner;
        QCOMPARE(banner.autoScrollInterval(), 5000);
        m_pages = 1;
        attach(banner);
        banner.reloadData();
        banner.show();
        QVERIFY(!banner.isAutoScrolling());
        QVERIFY(!banner.pageControl()->isVisible());
        banner.scrollToPage(3, true);
        QCOMPARE(banner.currentPage(), 0);
        m_pages = 0;
        banner.reloadData();
        QCOMPARE(banner.numberOfPages(), 0);
    }

    void tapsAndDrags() {
        PagedBanner banner(nullptr, 60000);
        banner.resize(320, 150);
        attach(banner);
        banner.reloadData();
        banner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&banner));
        QTest::mouseClick(&banner, Qt::LeftButton, {}, QPoint(100, 50));
        QCOMPARE(m_tapped, QList<int>({0}));

        // A long drag to the left moves to the next page; a short one springs back.
        QTest::mousePress(&banner, Qt::LeftButton, {}, QPoint(300, 50));
        QTest::mouseMove(&banner, QPoint(250, 50));
        QTest::mouseMove(&banner, QPoint(100, 50));
        QTest::mouseRelease(&banner, Qt::LeftButton, {}, QPoint(100, 50));
        QVERIFY(ScreenDriver::waitForTransitions());
        QCOMPARE(banner.currentPage(), 1);
        QTest::mousePress(&banner, Qt::LeftButton, {}, QPoint(100, 50));
        QTest::mouseMove(&banner, QPoint(130, 50));
        QTest::mouseRelease(&banner, Qt::LeftButton, {}, QPoint(130, 50));
        QVERIFY(ScreenDriver::waitForTransitions());
        QCOMPARE(banner.currentPage(), 1);
        QCOMPARE(shownPage(banner)->objectName(), QStringLiteral("page1"));
        // A drag to the right from the first page goes round to the last.
        banner.scrollToPage(0, false);
        QTest::mousePress(&banner, Qt::LeftButton, {}, QPoint(20, 50));
        QTest::mouseMove(&banner, QPoint(60, 50));
        QTest::mouseMove(&banner, QPoint(250, 50));
        QTest::mouseRelease(&banner, Qt::LeftButton, {}, QPoint(250, 50));
        QVERIFY(ScreenDriver::waitForTransitions());
        QCOMPARE(banner.currentPage(), 2);
        QCOMPARE(m_tapped.size(), 1);

        // A drag up or down, a little sideways on its way, leaves the pages where they are, and is no tap either.
        QTest::mousePress(&banner, Qt::LeftButton, {}, QPoint(100, 20));
        QTest::mouseMove(&banner, QPoint(104, 60));
        QTest::mouseMove(&banner, QPoint(106, 140));
        QCOMPARE(shownPage(banner)->objectName(), QStringLiteral("page2"));
        QTest::mouseRelease(&banner, Qt::LeftButton, {}, QPoint(106, 140));
        QCOMPARE(banner.currentPage(), 2);
        QCOMPARE(m_tapped.size(), 1);
    }

    void pagesAreMadeAsTheyComeNext_data() {
        QTest::addColumn<int>("pages");
        QTest::newRow("25") << 25;
        QTest::newRow("1000") << 1000;
    }

    // Every item has its page, but only the page in view and its two neighbours exist; the others are made as they
    // come next to the view and go once they are two pages away.
    void pagesAreMadeAsTheyComeNext() {
        QFETCH(int, pages);
        m_pages = pages;
        PagedBanner banner(nullptr, 400);
        banner.resize(320, 150);
        attach(banner);
        banner.reloadData();
        banner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&banner));
        QCOMPARE(banner.numberOfPages(), pages);
        QCOMPARE(banner.pageControl()->numberOfPages(), pages);
        const auto madePages = [&banner] {
            QSet<QString> names;
            for (const QLabel* page : banner.findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
                names.insert(page->objectName());
            return names;
        };
        const auto near = [](int last, int current, int next) {
            return QSet<QString>{QStringLiteral("page%1").arg(last), QStringLiteral("page%1").arg(current),
                                 QStringLiteral("page%1").arg(next)};
        };
        QCOMPARE(madePages(), near(pages - 1, 0, 1));

        banner.scrollToPage(pages / 2, false);
        QCOMPARE(madePages(), near(pages / 2 - 1, pages / 2, pages / 2 + 1));
        // Moving on by itself makes the page after the next one.
        m_clock.advance(400);
        QVERIFY(ScreenDriver::waitForTransitions());
        QCOMPARE(banner.currentPage(), pages / 2 + 1);
        QCOMPARE(madePages(), near(pages / 2, pages / 2 + 1, pages / 2 + 2));
        QCOMPARE(shownPage(banner)->objectName(), QStringLiteral("page%1").arg(pages / 2 + 1));

        // From the last page round to the first.
        banner.scrollToPage(pages - 1, false);
        m_clock.advance(400);
        QVERIFY(ScreenDriver::waitForTransitions());
        QCOMPARE(banner.currentPage(), 0);
        QCOMPARE(madePages(), near(pages - 1, 0, 1));
        QCOMPARE(shownPage(banner)->objectName(), QStringLiteral("page0"));
        // Only pages that came next to the view were ever asked for.
        QVERIFY(m_asked.size() <= 12);
    }

    void reloadReplacesThePages() {
        PagedBanner banner(nullptr, 60000);
        banner.resize(320, 150);
        attach(banner);
        banner.reloadData();
        banner.show();
        banner.scrollToPage(2, false);
        QPointer<QWidget> oldPage = shownPage(banner);
        m_pages = 2;
        banner.reloadData();
        QCOMPARE(banner.currentPage(), 0);
        QCOMPARE(banner.pageControl()->numberOfPages(), 2);
        QTRY_VERIFY(oldPage.isNull());
        QCOMPARE(shownPage(banner)->objectName(), QStringLiteral("page0"));
    }
};

QTEST_MAIN(TestPagedBanner)
#include "TestPagedBanner.moc"
