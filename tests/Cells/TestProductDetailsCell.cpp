/*
 * Tests the product detail row against a logged-in ScreenFixture, created in init and dropped in
 * cleanup. withIntroduction builds a product record with a fixed supplier and stock state and adds
 * Introduct only when the given value is defined. That lets the data-driven tests cover a missing
 * key as well as empty, null and non-string values. shownCell parents a fresh cell to the
 * fixture's hub at the row's height and returns null when the window cannot open. The last test
 * makes the fake station hold one answer and checks that only the answer for the latest product
 * fills the cell.
 */
#include "Cells/ProductDetailsCell.h"

#include "Request/RequestCompletion.h"
#include "Ui/SelectableButton.h"
#include "support/ScreenFixture.h"

#include <QFontMetrics>
#include <QJsonArray>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {
QJsonObject withIntroduction(const QJsonValue& introduct) {
    QJsonObject product{{QStringLiteral("Supplier"), QStringLiteral("骏网科技")},
                        {QStringLiteral("StocksState"), QStringLiteral("库存充足")}};
    if (!introduct.isUndefined())
        product.insert(QStringLiteral("Introduct"), introduct);
    return product;
}
} // namespace

// The detail row's own work: what it shows of a product, the introduction sized to its text, and the star.
class TestProductDetailsCell : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScreenFixture> m_f;

    ProductDetailsCell* shownCell() {
        if (!m_f->openWindow())
            return nullptr;
        ProductDetailsCell* cell = ProductDetailsCell::create();
        cell->setParent(m_f->hub());
        cell->setGeometry(0, 0, 320, ProductDetailsCell::kHeight);
        cell->show();
        return cell;
    }

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<ScreenFixture>();
        m_f->logIn();
    }
    void cleanup() { m_f.reset(); }

    void introductionText_data() {
        QTest::addColumn<QJsonValue>("introduct");
        QTest::addColumn<QString>("text");
        QTest::newRow("text") << QJsonValue(QStringLiteral("卡密即时发放。"))
                              << QStringLiteral("商品介绍: 卡密即时发放。");
        // An empty string, a missing key and null all fall back to 无.
        QTest::newRow("empty") << QJsonValue(QString()) << QStringLiteral("商品介绍: 无");
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << QStringLiteral("商品介绍: 无");
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QStringLiteral("商品介绍: 无");
        // A number is shown as its digits.
        QTest::newRow("number") << QJsonValue(12) << QStringLiteral("商品介绍: 12");
        // A %1 in the record is shown as it is, not filled in as a placeholder.
        QTest::newRow("placeholder") << QJsonValue(QStringLiteral("%1")) << QStringLiteral("商品介绍: %1");
    }

    void introductionText() {
        QFETCH(QJsonValue, introduct);
        QFETCH(QString, text);
        QCOMPARE(ProductDetailsCell::introductionText(withIntroduction(introduct)), text);
    }

    void starFollowsIsCollect_data() {
        QTest::addColumn<QJsonValue>("isCollect");
        QTest::addColumn<bool>("selected");
        QTest::newRow("true") << QJsonValue(QStringLiteral("true")) << true;
        QTest::newRow("false") << QJsonValue(QStringLiteral("false")) << false;
        // The match is case-sensitive and on strings only: "True" and a JSON true both leave the
        // star off, as does a missing key.
        QTest::newRow("True") << QJsonValue(QStringLiteral("True")) << false;
        QTest::newRow("boolean") << QJsonValue(true) << false;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << false;
    }

    void starFollowsIsCollect() {
        QFETCH(QJsonValue, isCollect);
        QFETCH(bool, selected);
        ProductDetailsCell* cell = shownCell();
        QVERIFY(cell);
        QVERIFY(!cell->CollectionBtn->isVisible()); // until the product's data is there
        QJsonObject product = withIntroduction(QStringLiteral("x"));
        if (!isCollect.isUndefined())
            product.insert(QStringLiteral("IsCollect"), isCollect);
        cell->showProduct(product);
        QVERIFY(cell->CollectionBtn->isVisible());
        QCOMPARE(cell->CollectionBtn->isSelected(), selected);
        QCOMPARE(cell->Lab_2->text(), QStringLiteral("骏网科技"));
        QCOMPARE(cell->Lab_3->text(), QStringLiteral("库存充足"));
    }

    // The introduction keeps its top-left corner and takes the size its text needs, never more than the layout's
    // width and 45 points; a short text after a long one is measured against the full width again, and back.
    void introductionSizedToItsText() {
        ProductDetailsCell* cell = shownCell();
        QVERIFY(cell);
        const QRect layout = cell->Lab_4->geometry();
        // Before any product is shown, the label keeps its laid-out geometry at the maximum
        // height.
        QCOMPARE(layout.height(), ProductDetailsCell::kIntroductionMaxHeight);

        cell->showProduct(withIntroduction(QStringLiteral("短")));
        const QRect shortText = cell->Lab_4->geometry();
        QCOMPARE(shortText.topLeft(), layout.topLeft());
        QVERIFY(shortText.width() < layout.width() / 2);
        QVERIFY(shortText.height() > 0);
        QVERIFY(shortText.height() < 2 * QFontMetrics(cell->Lab_4->font()).height()); // one line

        // 5000 copies of 中, far more than fits, so the label must reach both its width and its
        // height limit.
        const QString long_(5000, QChar(0x4e2d));
        cell->showProduct(withIntroduction(long_));
        QCOMPARE(cell->Lab_4->geometry().topLeft(), layout.topLeft());
        // Wrapping can leave some slack at the right edge, so the width is checked to within 20 of
        // the layout's instead of exactly.
        QVERIFY(cell->Lab_4->width() > layout.width() - 20);
        QVERIFY(cell->Lab_4->width() <= layout.width());
        QCOMPARE(cell->Lab_4->height(), ProductDetailsCell::kIntroductionMaxHeight);
        // Only what a row can show is drawn; the record keeps it all.
        QVERIFY(cell->Lab_4->text().size() < 1000);
        QVERIFY(cell->Lab_4->text().startsWith(QStringLiteral("商品介绍: 中")));

        cell->showProduct(withIntroduction(QStringLiteral("短")));
        // After the long text, the short one gets exactly its first geometry, so no size from the
        // long text carries over.
        QCOMPARE(cell->Lab_4->geometry(), shortText);
        cell->showProduct(withIntroduction(long_));
        QVERIFY(cell->Lab_4->width() > layout.width() - 20);
        // The cell itself keeps its fixed height whatever the label takes.
        QCOMPARE(cell->height(), ProductDetailsCell::kHeight);
    }

    // The station's answer for the product asked last fills the cell; a cell reused for another product drops it.
    void answersForTheProductShown() {
        ProductDetailsCell* cell = shownCell();
        QVERIFY(cell);
        // The responder echoes the ProductID back as the Supplier, so the label shows whose answer
        // arrived.
        m_f->station().setResponder([](const FakeStation::Received& request) {
            const QString id = request.value(QStringLiteral("ProductID")).value_or(QString());
            FakeStation::Reply reply = FakeStation::Reply::envelope(
                QStringLiteral("success"), QString(),
                {{QStringLiteral("Product"), QJsonArray{QJsonObject{{QStringLiteral("Supplier"), id}}}}});
            // The first product's answer comes last.
            return id == QLatin1String("22001") ? reply.held() : reply;
        });
        QSignalSpy arrived(cell, &ProductDetailsCell::productInfoArrived);
        cell->SetProductInfoWithProductID(QStringLiteral("22001"));
        // The reuse between the two requests is what must make the held answer for 22001 be
        // dropped.
        cell->prepareForReuse();
        cell->SetProductInfoWithProductID(QStringLiteral("22002"));
        QTRY_COMPARE(cell->Lab_2->text(), QStringLiteral("22002"));
        // The held answer for 22001 is released only once 22002 is shown, so it arrives last.
        QVERIFY(m_f->station().waitForHeld());
        m_f->station().release();
        // Once every request has finished, the label still shows 22002 and the signal has fired
        // once, for 22002 only.
        QVERIFY(ScreenFixture::waitForRequests());
        QCOMPARE(cell->Lab_2->text(), QStringLiteral("22002"));
        QCOMPARE(arrived.size(), 1);
        QCOMPARE(arrived.at(0).at(0).toString(), QStringLiteral("22002"));

        // The first request recorded is the one for 22001; it carries the logged-in customer and a
        // valid signature.
        const FakeStation::Received sent = m_f->station().requests().value(0);
        QCOMPARE(sent.methodName, QStringLiteral("apiMobile.Product.GetProductInfo"));
        QCOMPARE(sent.value(QStringLiteral("CustomerID")), Arg(ScreenFixture::kCustomerID));
        QCOMPARE(sent.value(QStringLiteral("ProductID")), Arg(QStringLiteral("22001")));
        QVERIFY(sent.signatureValid);

        // A reuse after a filled state clears everything showProduct set.
        cell->prepareForReuse();
        QCOMPARE(cell->Lab_2->text(), QString());
        QCOMPARE(cell->Lab_4->text(), QString());
        QVERIFY(!cell->CollectionBtn->isVisible());
        QVERIFY(!cell->CollectionBtn->isSelected());
    }
};

QTEST_MAIN(TestProductDetailsCell)
#include "TestProductDetailsCell.moc"
