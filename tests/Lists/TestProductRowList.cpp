#include "Lists/ProductRowList.h"

#include "BasicViewController.h"
#include "Cells/CommodityViewCell.h"
#include "Cells/CommodityViewCelldelegate.h"
#include "Cells/ProductDetailsCell.h"
#include "Request/Request.h"
#include "Tools/PagedList.h"
#include "Ui/RotatableImageView.h"
#include "Ui/SelectableButton.h"
#include "Ui/TableView.h"
#include "support/AlertDriver.h"
#include "support/ScreenFixture.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <optional>

namespace {
// Products "a", "b", ... carry both keys, with different values, so that a test sees which key a list reads.
QJsonObject product(const QString& name) {
    return {{QStringLiteral("ProductID"), QStringLiteral("id-%1").arg(name)},
            {QStringLiteral("PID"), QStringLiteral("p-%1").arg(name)},
            {QStringLiteral("ProductName"), name},
            {QStringLiteral("SalePrice"), 48.5},
            {QStringLiteral("Parvalue"), QStringLiteral("50")},
            {QStringLiteral("btnBuy"), QStringLiteral("购买")}};
}

QJsonObject answerWith(const QJsonArray& data) {
    return {{QStringLiteral("Status"), QJsonObject{{QStringLiteral("Code"), QStringLiteral("success")}}},
            {QStringLiteral("Data"), data}};
}

QJsonObject answerOf(const QStringList& names) {
    QJsonArray data;
    for (const QString& name : names)
        data.append(product(name));
    return answerWith(data);
}

FakeStation::Reply detail(const QJsonObject& record) {
    return FakeStation::Reply::envelope(QStringLiteral("success"), QString(),
                                        {{QStringLiteral("Product"), QJsonArray{record}}});
}

// A list screen as the four product lists are: a table over its view, the rows, and the buys it was told of.
class RowsScreen : public BasicViewController, public CommodityViewCelldelegate {
public:
    explicit RowsScreen(QString key) : m_key(std::move(key)) {}

    TableView* table = nullptr;
    ProductRowList* rows = nullptr;
    QList<std::optional<QString>> bought;

    void CommodityViewCellBtnActionWithTag(int tag) override { bought.append(rows->productIDAt(tag)); }

protected:
    void viewDidLoad() override {
        BasicViewController::viewDidLoad();
        table = new TableView(this);
        table->setObjectName(QStringLiteral("tableView"));
        table->setGeometry(rect());
        rows = new ProductRowList(this, m_key, this);
        rows->attach(table);
    }
    void viewDidLayoutSubviews() override {
        if (table)
            table->setGeometry(rect());
    }

private:
    QString m_key;
};
} // namespace

// The rows the four product lists share: opening and closing detail rows, buy buttons, detail answers and stars.
class TestProductRowList : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScreenFixture> m_f;
    // Detail answers by product id; a product without one gets a plain record of its own.
    QHash<QString, FakeStation::Reply> m_details;
    QHash<QString, FakeStation::Reply> m_answers; // other operations by method name

    RowsScreen* open(const QString& key, const QStringList& names) {
        m_f->station().setResponder([this](const FakeStation::Received& request) {
            if (request.methodName == QLatin1String("apiMobile.Product.GetProductInfo")) {
                const QString id = request.value(QStringLiteral("ProductID")).value_or(QString());
                return m_details.value(id, detail({{QStringLiteral("Supplier"), QStringLiteral("供货商-%1").arg(id)},
                                                   {QStringLiteral("IsCollect"), QStringLiteral("false")}}));
            }
            return m_answers.value(request.methodName, FakeStation::Reply::envelope());
        });
        auto* screen = m_f->push(new RowsScreen(key));
        screen->rows->appendProducts(answerOf(names));
        return screen;
    }

    // The rows as the list holds them: a product by name ("+" while open), a detail row as "D".
    static QStringList shape(const ProductRowList* rows) {
        QStringList shape;
        for (const QJsonObject& record : rows->records()) {
            if (record.value(QStringLiteral("Cell")).toString() == ProductRowList::kMainCell)
                shape.append(record.value(QStringLiteral("ProductName")).toString() +
                             (record.value(QStringLiteral("isAttached")).toBool() ? QStringLiteral("+") : QString()));
            else
                shape.append(QStringLiteral("D"));
        }
        return shape;
    }

    static void tap(RowsScreen* screen, int row) {
        screen->table->tapRowAtIndexPath(IndexPath::forRow(row, 0));
        QVERIFY(ScreenDriver::settle());
    }

    template <typename Cell> static Cell* cellAt(RowsScreen* screen, int row) {
        screen->table->scrollToRowAtIndexPath(IndexPath::forRow(row, 0), TableView::ScrollPosition::None, false);
        return qobject_cast<Cell*>(screen->table->cellForRowAtIndexPath(IndexPath::forRow(row, 0)));
    }

    QList<FakeStation::Received> requestsOf(const QString& method) const {
        QList<FakeStation::Received> found;
        for (const FakeStation::Received& request : m_f->station().requests()) {
            if (request.methodName == method)
                found.append(request);
        }
        return found;
    }

    QStringList detailRequests() const {
        QStringList ids;
        for (const FakeStation::Received& request : requestsOf(QStringLiteral("apiMobile.Product.GetProductInfo")))
            ids.append(request.value(QStringLiteral("ProductID")).value_or(QStringLiteral("<absent>")));
        return ids;
    }

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<ScreenFixture>();
        m_f->logIn();
        m_details.clear();
        m_answers.clear();
    }
    void cleanup() { m_f.reset(); }

    void tapScripts_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QList<int>>("taps");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("buyRow");
        QTest::addColumn<QString>("bought");
        const QString id = ProductRowList::kProductIDKey;
        const QString pid = ProductRowList::kPIDKey;
        QTest::newRow("open") << id << QList<int>{0} << QStringList{"a+", "D", "b", "c", "d"} << 2 << "id-b";
        QTest::newRow("open and close") << id << QList<int>{0, 0} << QStringList{"a", "b", "c", "d"} << 1 << "id-b";
        QTest::newRow("tap on a detail row")
            << pid << QList<int>{0, 1} << QStringList{"a+", "D", "b", "c", "d"} << 0 << "p-a";
        QTest::newRow("former row 1 opened below row 0")
            << pid << QList<int>{0, 2} << QStringList{"a+", "D", "b+", "D", "c", "d"} << 4 << "p-c";
        QTest::newRow("lower first, then above it")
            << id << QList<int>{2, 0} << QStringList{"a+", "D", "b", "c+", "D", "d"} << 5 << "id-d";
        QTest::newRow("the upper of two closes")
            << pid << QList<int>{0, 2, 0} << QStringList{"a", "b+", "D", "c", "d"} << 3 << "p-c";
        QTest::newRow("last row") << id << QList<int>{3} << QStringList{"a", "b", "c", "d+", "D"} << 3 << "id-d";
        QTest::newRow("no such row") << id << QList<int>{7, -1} << QStringList{"a", "b", "c", "d"} << 0 << "id-a";
    }

    void tapScripts() {
        QFETCH(QString, key);
        QFETCH(QList<int>, taps);
        QFETCH(QStringList, rows);
        QFETCH(int, buyRow);
        QFETCH(QString, bought);
        RowsScreen* screen = open(key, {"a", "b", "c", "d"});
        for (int row : taps)
            tap(screen, row);
        QCOMPARE(shape(screen->rows), rows);
        QCOMPARE(screen->table->numberOfRowsInSection(0), rows.size());
        for (int row = 0; row < rows.size(); ++row) {
            const bool detailRow = rows.at(row) == QLatin1String("D");
            QCOMPARE(screen->table->rectForRowAtIndexPath(IndexPath::forRow(row, 0)).height(),
                     detailRow ? ProductRowList::kDetailRowHeight : ProductRowList::kProductRowHeight);
            // Every row is drawn from its record: the arrow of an open product points down, a detail row shows the
            // product above it.
            if (detailRow) {
                auto* cell = cellAt<ProductDetailsCell>(screen, row);
                QVERIFY(cell);
                QCOMPARE(cell->productID(), screen->rows->productIDAt(row - 1).value());
            } else {
                auto* cell = cellAt<CommodityViewCell>(screen, row);
                QVERIFY(cell);
                QCOMPARE(cell->ArrowImageView->angle(), rows.at(row).endsWith(QLatin1Char('+')) ? 90.0 : 0.0);
                QCOMPARE(cell->OpenImage->isVisibleTo(cell), rows.at(row).endsWith(QLatin1Char('+')));
            }
        }

        // The buy button of a product row buys what its row shows.
        auto* cell = cellAt<CommodityViewCell>(screen, buyRow);
        QVERIFY(cell);
        QTest::mouseClick(cell->BuyBtn, Qt::LeftButton);
        QCOMPARE(screen->bought, QList<std::optional<QString>>{bought});
        // Each detail row asked for the product above it, under the list's key.
        for (const QString& asked : detailRequests())
            QVERIFY2(
                asked.startsWith(key == ProductRowList::kProductIDKey ? QStringLiteral("id-") : QStringLiteral("p-")),
                qPrintable(asked));
    }

    void buyOfNoProductOpensNothing() {
        RowsScreen* screen = open(ProductRowList::kPIDKey, {"a", "b"});
        tap(screen, 0);
        QCOMPARE(screen->rows->productIDAt(1), std::nullopt); // the detail row
        QCOMPARE(screen->rows->productIDAt(3), std::nullopt);
        QCOMPARE(screen->rows->productIDAt(-1), std::nullopt);
        QCOMPARE(screen->rows->productAt(2)->value(QStringLiteral("ProductName")).toString(), QStringLiteral("b"));
    }

    void productRowsShowTheirRecord() {
        QJsonObject bare{{QStringLiteral("PID"), QStringLiteral("p-x")}};
        QJsonObject marked = product(QStringLiteral("<b>%1</b>"));
        marked.insert(QStringLiteral("SalePrice"), QStringLiteral("9.80"));
        // A station that sends the client's own fields does not decide what is open.
        marked.insert(QStringLiteral("isAttached"), true);
        marked.insert(QStringLiteral("Cell"), QStringLiteral("AttachedCell"));
        RowsScreen* screen = m_f->push(new RowsScreen(ProductRowList::kPIDKey));
        QJsonArray data{marked, bare, 7, QStringLiteral("x")};
        for (int i = 0; i < 40; ++i)
            data.append(product(QStringLiteral("商品%1").arg(i)));
        screen->rows->appendProducts(answerWith(data));
        QCOMPARE(screen->rows->count(), 42); // what is not a record is no row

        auto* first = cellAt<CommodityViewCell>(screen, 0);
        QCOMPARE(first->TitleLab->text(), QStringLiteral("<b>%1</b>"));
        QCOMPARE(first->TitleLab->textFormat(), Qt::PlainText);
        QCOMPARE(first->Lab_1->text(), QStringLiteral("¥9.80"));
        QCOMPARE(first->Lab_3->text(), QStringLiteral("50"));
        QCOMPARE(first->Lab_4->text(), QStringLiteral("购买"));
        QCOMPARE(first->ArrowImageView->angle(), 0.0);
        QCOMPARE(shape(screen->rows).first(), QStringLiteral("<b>%1</b>"));

        // Scrolled far down and back, cells are reused: a record without texts shows none of another row's.
        screen->table->setContentOffset(screen->table->contentHeight());
        screen->table->setContentOffset(0);
        auto* second = cellAt<CommodityViewCell>(screen, 1);
        QCOMPARE(second->TitleLab->text(), QString());
        QCOMPARE(second->Lab_1->text(), QStringLiteral("¥"));
        QCOMPARE(second->Lab_3->text(), QString());
        QCOMPARE(second->Lab_4->text(), QString());
        QCOMPARE(cellAt<CommodityViewCell>(screen, 2)->Lab_1->text(), QStringLiteral("¥48.5"));
        QVERIFY(screen->table->cellWidgetCount() < 30);
    }

    // A detail answer counts only while its row still shows that product: not after the row closed, not once the
    // cell went on to another product. A reused cell starts blank.
    void lateDetailAnswers() {
        m_details.insert(
            QStringLiteral("id-a"),
            detail({{QStringLiteral("Supplier"), QStringLiteral("晚到的供货商")}}).held(QStringLiteral("a")));
        m_details.insert(QStringLiteral("id-c"),
                         FakeStation::Reply::envelope(QStringLiteral("fail"), QStringLiteral("晚到的拒绝"))
                             .held(QStringLiteral("c")));
        m_details.insert(QStringLiteral("id-d"),
                         detail({{QStringLiteral("Supplier"), QStringLiteral("D供")}}).held(QStringLiteral("d")));
        RowsScreen* screen = open(ProductRowList::kProductIDKey, {"a", "b", "c", "d"});

        tap(screen, 0); // a opens; its answer is slow
        auto* cell = cellAt<ProductDetailsCell>(screen, 1);
        QCOMPARE(cell->Lab_2->text(), QString());
        QVERIFY(!cell->CollectionBtn->isVisible());
        tap(screen, 0); // and closes before it comes
        tap(screen, 1); // b opens: the same cell, now b's
        QCOMPARE(cellAt<ProductDetailsCell>(screen, 2), cell);
        QTRY_COMPARE(cell->Lab_2->text(), QStringLiteral("供货商-id-b"));
        QVERIFY(m_f->station().waitForHeld(QStringLiteral("a")));
        m_f->station().release(QStringLiteral("a"));
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(cell->Lab_2->text(), QStringLiteral("供货商-id-b"));

        tap(screen, 1); // b closes
        tap(screen, 2); // c opens in the same cell: nothing of b's shows while c's refusal is on its way
        QCOMPARE(cellAt<ProductDetailsCell>(screen, 3), cell);
        QCOMPARE(cell->Lab_2->text(), QString());
        QCOMPARE(cell->Lab_4->text(), QString());
        QVERIFY(!cell->CollectionBtn->isVisible());
        tap(screen, 2); // c closes: its refusal has nothing to say any more
        tap(screen, 3); // d opens, and its answer comes before c's refusal
        QVERIFY(m_f->station().waitForHeld(QStringLiteral("c")));
        QVERIFY(m_f->station().waitForHeld(QStringLiteral("d")));
        m_f->station().release(QStringLiteral("d"));
        QTRY_COMPARE(cellAt<ProductDetailsCell>(screen, 4)->Lab_2->text(), QStringLiteral("D供"));
        m_f->station().release(QStringLiteral("c"));
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(AlertDriver::visibleCount(), 0);
        QCOMPARE(cellAt<ProductDetailsCell>(screen, 4)->Lab_2->text(), QStringLiteral("D供"));
        QCOMPARE(detailRequests(), (QStringList{"id-a", "id-b", "id-c", "id-d"}));
    }

    void refusedDetailShowsMsgWhileOpen() {
        m_details.insert(QStringLiteral("id-a"),
                         FakeStation::Reply::envelope(QStringLiteral("fail"), QStringLiteral("商品已下架")));
        RowsScreen* screen = open(ProductRowList::kProductIDKey, {"a", "b", "c"});
        tap(screen, 0);
        QVERIFY(AlertDriver::waitForAlert(QStringLiteral("商品已下架")));
        QCOMPARE(cellAt<ProductDetailsCell>(screen, 1)->Lab_2->text(), QString());
        QVERIFY(AlertDriver::tapAlertButton(QStringLiteral("确定")));

        // Other rows opening and closing below it do not bring the refusal back.
        tap(screen, 2);
        tap(screen, 2);
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(AlertDriver::visibleCount(), 0);
        QCOMPARE(detailRequests(), (QStringList{"id-a", "id-b"}));
    }

    // Opening or closing a row leaves the other open detail rows as they are: they keep their cells and what the
    // station told them, and ask for nothing again.
    void openingOneRowLeavesTheOthers() {
        RowsScreen* screen = open(ProductRowList::kPIDKey, {"a", "b", "c", "d"});
        tap(screen, 2); // c
        tap(screen, 0); // a, above c
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(shape(screen->rows), (QStringList{"a+", "D", "b", "c+", "D", "d"}));
        QCOMPARE(detailRequests(), (QStringList{"p-c", "p-a"}));
        auto* aDetail = cellAt<ProductDetailsCell>(screen, 1);
        auto* cDetail = cellAt<ProductDetailsCell>(screen, 4);
        QTRY_COMPARE(cDetail->Lab_2->text(), QStringLiteral("供货商-p-c"));

        tap(screen, 2); // b opens between them
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(detailRequests(), (QStringList{"p-c", "p-a", "p-b"}));
        tap(screen, 2); // and closes
        tap(screen, 3); // c closes
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(detailRequests(), (QStringList{"p-c", "p-a", "p-b"}));
        QCOMPARE(shape(screen->rows), (QStringList{"a+", "D", "b", "c", "d"}));
        QCOMPARE(cellAt<ProductDetailsCell>(screen, 1), aDetail);
        QCOMPARE(aDetail->Lab_2->text(), QStringLiteral("供货商-p-a"));
    }

    void starToggle_data() {
        QTest::addColumn<QString>("isCollect");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("hud");
        QTest::addColumn<QString>("after");
        QTest::newRow("add") << "false"
                             << "apiMobile.Product.AddFavorite"
                             << "已收藏"
                             << "true";
        QTest::newRow("remove") << "true"
                                << "apiMobile.Product.DeleteFavorite"
                                << "取消收藏"
                                << "false";
    }

    // The star changes once the station agreed, and so does the record: drawn again, the row shows the new state
    // before the station has answered again.
    void starToggle() {
        QFETCH(QString, isCollect);
        QFETCH(QString, operation);
        QFETCH(QString, hud);
        QFETCH(QString, after);
        m_details.insert(QStringLiteral("p-b"), detail({{QStringLiteral("IsCollect"), isCollect}}));
        m_answers.insert(operation, FakeStation::Reply::envelope().held());
        RowsScreen* screen = open(ProductRowList::kPIDKey, {"a", "b"});
        tap(screen, 1);
        auto* cell = cellAt<ProductDetailsCell>(screen, 2);
        QTRY_VERIFY(cell->CollectionBtn->isVisible());
        QCOMPARE(cell->CollectionBtn->isSelected(), isCollect == QLatin1String("true"));

        QTest::mouseClick(cell->CollectionBtn, Qt::LeftButton);
        QVERIFY(m_f->station().waitForHeld(operation));
        QCOMPARE(cell->CollectionBtn->isSelected(), isCollect == QLatin1String("true")); // not before the answer
        m_f->station().release(operation);
        QTRY_COMPARE(cell->CollectionBtn->isSelected(), after == QLatin1String("true"));
        QCOMPARE(ScreenFixture::shownHudTexts(), QStringList{hud});
        const FakeStation::Received sent = requestsOf(operation).value(0);
        QCOMPARE(sent.value(QStringLiteral("CustomerID")), Arg(ScreenFixture::kCustomerID));
        QCOMPARE(sent.value(QStringLiteral("ProductID")), Arg(QStringLiteral("p-b")));
        QVERIFY(sent.signatureValid);
        QCOMPARE(screen->rows->productAt(1)->value(QStringLiteral("IsCollect")).toString(), after);

        // Closed and opened again while the station is slow to answer: the star comes from the record.
        m_details.insert(QStringLiteral("p-b"), detail({{QStringLiteral("IsCollect"), after}}).held());
        tap(screen, 1);
        tap(screen, 1);
        auto* again = cellAt<ProductDetailsCell>(screen, 2);
        QVERIFY(again->CollectionBtn->isVisible());
        QCOMPARE(again->CollectionBtn->isSelected(), after == QLatin1String("true"));
        QCOMPARE(shape(screen->rows), (QStringList{"a", "b+", "D"}));
        QVERIFY(m_f->station().waitForHeld());
        m_f->station().release();
        QVERIFY(ScreenFixture::waitForRequests());
    }

    void refusedStarStaysAsItWas() {
        m_details.insert(QStringLiteral("id-a"), detail({{QStringLiteral("IsCollect"), QStringLiteral("false")}}));
        m_answers.insert(QStringLiteral("apiMobile.Product.AddFavorite"),
                         FakeStation::Reply::envelope(QStringLiteral("fail"), QStringLiteral("收藏夹已满")));
        RowsScreen* screen = open(ProductRowList::kProductIDKey, {"a"});
        tap(screen, 0);
        auto* cell = cellAt<ProductDetailsCell>(screen, 1);
        QTRY_VERIFY(cell->CollectionBtn->isVisible());
        QTest::mouseClick(cell->CollectionBtn, Qt::LeftButton);
        QVERIFY(AlertDriver::waitForAlert(QStringLiteral("收藏夹已满")));
        QVERIFY(!cell->CollectionBtn->isSelected());
        QCOMPARE(ScreenFixture::shownHudTexts(), QStringList());
        QCOMPARE(screen->rows->productAt(0)->value(QStringLiteral("IsCollect")).toString(), QStringLiteral("false"));
    }

    // The row closed while the star's request was on its way: the station changed the favourite all the same.
    void starAnswerAfterTheRowClosed() {
        m_details.insert(QStringLiteral("id-a"), detail({{QStringLiteral("IsCollect"), QStringLiteral("false")}}));
        m_answers.insert(QStringLiteral("apiMobile.Product.AddFavorite"),
                         FakeStation::Reply::envelope().held(QStringLiteral("star")));
        RowsScreen* screen = open(ProductRowList::kProductIDKey, {"a", "b"});
        tap(screen, 0);
        auto* cell = cellAt<ProductDetailsCell>(screen, 1);
        QTRY_VERIFY(cell->CollectionBtn->isVisible());
        QTest::mouseClick(cell->CollectionBtn, Qt::LeftButton);
        tap(screen, 0);
        // b's answer comes after a's star answer.
        m_details.insert(QStringLiteral("id-b"),
                         detail({{QStringLiteral("IsCollect"), QStringLiteral("false")}}).held(QStringLiteral("b")));
        tap(screen, 1); // b's detail row takes the cell, b's answer is slow
        QCOMPARE(cellAt<ProductDetailsCell>(screen, 2), cell);
        QVERIFY(m_f->station().waitForHeld(QStringLiteral("star")));
        QVERIFY(m_f->station().waitForHeld(QStringLiteral("b")));
        m_f->station().release(QStringLiteral("star"));
        QTRY_COMPARE(ScreenFixture::shownHudTexts(), QStringList{QStringLiteral("已收藏")});
        // a's star answer does not show on b's row; a's record has it.
        QVERIFY(!cell->CollectionBtn->isVisible());
        QVERIFY(!cell->CollectionBtn->isSelected());
        QCOMPARE(screen->rows->productAt(0)->value(QStringLiteral("IsCollect")).toString(), QStringLiteral("true"));
        m_f->station().release(QStringLiteral("b"));
        QVERIFY(ScreenFixture::waitForRequests());
        QVERIFY(!cell->CollectionBtn->isSelected()); // b is no favourite
    }

    // On a paged list, a page 1 replaces the rows and closes them; a next page comes after the open rows.
    void pagedRows() {
        RowsScreen* screen = m_f->push(new RowsScreen(ProductRowList::kPIDKey));
        auto* pages = new PagedList(screen);
        screen->rows->usePagedList(pages);
        QStringList pageNames{"a", "b"};
        m_f->station().setResponder([&pageNames](const FakeStation::Received& request) {
            if (request.methodName != QLatin1String("apiMobile.Product.GetProduct"))
                return FakeStation::Reply::envelope();
            QJsonArray data;
            for (const QString& name : pageNames)
                data.append(product(name + request.value(QStringLiteral("PageIndex")).value_or(QString())));
            return FakeStation::Reply::envelope(QStringLiteral("success"), QString(), {{QStringLiteral("Data"), data}});
        });
        pages->setFetch([](const QString& pageIndex, RequestCompletion completion) {
            Request::GetProductWithCustomerID(ScreenFixture::kCustomerID, QStringLiteral("104"), pageIndex,
                                              std::move(completion));
        });
        pages->reload();
        QTRY_COMPARE(shape(screen->rows), (QStringList{"a1", "b1"}));
        tap(screen, 1);
        pages->loadNextPage();
        QTRY_COMPARE(shape(screen->rows), (QStringList{"a1", "b1+", "D", "a2", "b2"}));
        QCOMPARE(screen->table->numberOfRowsInSection(0), 5);
        QCOMPARE(cellAt<CommodityViewCell>(screen, 3)->TitleLab->text(), QStringLiteral("a2"));
        pages->reload();
        QTRY_COMPARE(shape(screen->rows), (QStringList{"a1", "b1"}));
        QCOMPARE(screen->table->numberOfRowsInSection(0), 2);
    }
};

QTEST_MAIN(TestProductRowList)
#include "TestProductRowList.moc"
