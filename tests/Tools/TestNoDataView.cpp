/*
 * Checks NoDataView. SetTitle picks the picture by style: 0 gives "NoDataViewImage_1", and 1, 2
 * and -1 give "NoDataViewImage_2". The given text goes into Lab_1 as plain text, and loading the
 * "NoDataView" layout fills ImageV and Lab_1 by their object names.
 */
#include "Tools/Images.h"
#include "Tools/Nib.h"
#include "Tools/NoDataView.h"

#include <QLabel>
#include <QTest>

#include <memory>

class TestNoDataView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void setTitle_data();
    void setTitle();
    void loadsFromItsLayoutFile();
};

void TestNoDataView::setTitle_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("image");
    QTest::newRow("0") << 0 << "NoDataViewImage_1";
    QTest::newRow("1") << 1 << "NoDataViewImage_2";
    QTest::newRow("2") << 2 << "NoDataViewImage_2";
    QTest::newRow("-1") << -1 << "NoDataViewImage_2";
}

void TestNoDataView::setTitle() {
    QFETCH(int, style);
    QFETCH(QString, image);
    NoDataView view;
    view.SetTitle(QStringLiteral("<b>抱歉,没有找到相关的数据!</b>"), style);
    QCOMPARE(view.imageName(), image);
    // The shown pixmap must match the named picture pixel for pixel, not just by name.
    QCOMPARE(view.ImageV->pixmap().toImage(), Images::named(image).toImage());
    // A station's text shows as it is, never as markup.
    QCOMPARE(view.Lab_1->text(), QStringLiteral("<b>抱歉,没有找到相关的数据!</b>"));
    QCOMPARE(view.Lab_1->textFormat(), Qt::PlainText);
}

void TestNoDataView::loadsFromItsLayoutFile() {
    std::unique_ptr<NoDataView> view(loadObjectFromNib<NoDataView>(QStringLiteral("NoDataView"), nullptr));
    QVERIFY(view);
    QCOMPARE(view->ImageV->objectName(), QStringLiteral("ImageV"));
    QCOMPARE(view->Lab_1->objectName(), QStringLiteral("Lab_1"));
}

QTEST_MAIN(TestNoDataView)
#include "TestNoDataView.moc"
