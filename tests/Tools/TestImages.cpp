/*
 * Checks Images, the loader of the app's bundled pictures, through the functions the screens use.
 * Images::named turns a name into a QPixmap, null when no picture has that name, and can also
 * decode straight to a requested size. Images::screenVariant picks the form of a base name that
 * suits the current Window's height. QtTest runs the private slots in the order they are declared,
 * so decodingLoadsNoImagePlugin comes first. At that point no earlier image read can have pulled a
 * plugin into the process.
 */
#include "Tools/Images.h"
#include "Ui/Window.h"

#include <QFile>
#include <QTest>

class TestImages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // First: any image read before would already have loaded the plugins.
    void decodingLoadsNoImagePlugin();
    void everyNamedImageExists_data();
    void everyNamedImageExists();
    void unknownNameIsNull();
    void decodedAtASizeIsTheImageScaled();
    void screenVariantFollowsWindowHeight_data();
    void screenVariantFollowsWindowHeight();
};

// On Linux, /proc/self/maps lists every file mapped into the process by its path. A plugin loaded
// from an imageformats directory would therefore show up here once the two PNG reads above have
// run.
void TestImages::decodingLoadsNoImagePlugin() {
    QVERIFY(!Images::named(QStringLiteral("640_1136")).isNull());
    QVERIFY(!Images::named(QStringLiteral("Tabbar_1")).isNull());
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    QVERIFY2(!maps.readAll().contains("/imageformats/"), "an image plugin was loaded to read our own PNG files");
}

void TestImages::everyNamedImageExists_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    // Each suffix gives four rows: three welcome pages and one splash, all at the same screen
    // size. For example, "WelcomePageView2_960" must be 320 by 480 and "640_1136" must be 320 by
    // 568.
    for (const char* suffix : {"_1136", "_960"}) {
        const QSize screen(320, QByteArrayView(suffix) == "_1136" ? 568 : 480);
        for (int page = 1; page <= 3; ++page) {
            const QString name = QStringLiteral("WelcomePageView%1%2").arg(page).arg(QLatin1String(suffix));
            QTest::newRow(qPrintable(name)) << name << screen;
        }
        const QString splash = QStringLiteral("640") + QLatin1String(suffix);
        QTest::newRow(qPrintable(splash)) << splash << screen;
    }
    // Tabs 1 to 4 each have a normal picture and a "_down" picture, and all eight must be 30 by
    // 30.
    for (int tab = 1; tab <= 4; ++tab) {
        QTest::newRow(qPrintable(QStringLiteral("Tabbar_%1").arg(tab)))
            << QStringLiteral("Tabbar_%1").arg(tab) << QSize(30, 30);
        QTest::newRow(qPrintable(QStringLiteral("Tabbar_%1_down").arg(tab)))
            << QStringLiteral("Tabbar_%1_down").arg(tab) << QSize(30, 30);
    }
    QTest::newRow("NoDataViewImage_1") << "NoDataViewImage_1" << QSize(70, 70);
    QTest::newRow("NoDataViewImage_2") << "NoDataViewImage_2" << QSize(70, 70);
    // The gesture points fill the 265-point grid exactly: 200 + 65.
    QTest::newRow("pointImage") << "pointImage" << QSize(65, 65);
    QTest::newRow("selectedImage") << "selectedImage" << QSize(65, 65);
    // This name keeps its ".png" ending, so the lookup must accept it with the extension.
    QTest::newRow("cuowImage.png") << "cuowImage.png" << QSize(65, 65);
    // The show-password button's two states.
    QTest::newRow("ShowBtn_normal") << "ShowBtn_normal" << QSize(30, 30);
    QTest::newRow("ShowBtn_selected") << "ShowBtn_selected" << QSize(30, 30);
    // A product's favourite star, its row's arrow and the notch under an open row.
    QTest::newRow("CommodityViewStar_1") << "CommodityViewStar_1" << QSize(22, 22);
    QTest::newRow("CommodityViewStar_2") << "CommodityViewStar_2" << QSize(22, 22);
    QTest::newRow("CommodityViewCellArrow") << "CommodityViewCellArrow" << QSize(12, 12);
    QTest::newRow("CommodityViewCellOpen") << "CommodityViewCellOpen" << QSize(16, 8);
}

void TestImages::everyNamedImageExists() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    // The check covers the pixmap's size as well as its existence, so a wrongly scaled asset fails
    // here too.
    const QPixmap pixmap = Images::named(name);
    QVERIFY(!pixmap.isNull());
    QCOMPARE(pixmap.size(), size);
}

void TestImages::unknownNameIsNull() {
    // Images::named is expected to log exactly this warning. ignoreMessage keeps the warning out
    // of the test output.
    QTest::ignoreMessage(QtWarningMsg, "No image named NoSuchImage");
    QVERIFY(Images::named(QStringLiteral("NoSuchImage")).isNull());
}

void TestImages::decodedAtASizeIsTheImageScaled() {
    // A full-screen picture decoded for its label looks exactly as the label would draw the picture scaled.
    const QSize label(320, 548);
    const QImage atSize = Images::named(QStringLiteral("640_1136"), label).toImage();
    QCOMPARE(atSize.size(), label);
    const QImage scaled = Images::named(QStringLiteral("640_1136"))
                              .toImage()
                              .scaled(label, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Both images are converted to ARGB32 first, so the comparison is pixel by pixel whatever
    // format each decode returned.
    QCOMPARE(atSize.convertToFormat(QImage::Format_ARGB32), scaled.convertToFormat(QImage::Format_ARGB32));
    // An empty size is the image's own.
    QCOMPARE(Images::named(QStringLiteral("Tabbar_1"), QSize()).size(), QSize(30, 30));
}

void TestImages::screenVariantFollowsWindowHeight_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("name");
    // A height of 480 picks "640_960", while 568 and 600 both pick "640_1136". The choice
    // therefore goes by a threshold on height, not by matching it exactly.
    QTest::newRow("tall") << QSize(320, 568) << "640_1136";
    QTest::newRow("short") << QSize(320, 480) << "640_960";
    QTest::newRow("taller") << QSize(320, 600) << "640_1136";
}

void TestImages::screenVariantFollowsWindowHeight() {
    QFETCH(QSize, screen);
    QFETCH(QString, name);
    // screenVariant reads this Window's height, so the Window must still exist when the call on
    // the next line is made.
    Window window(screen);
    QCOMPARE(Images::screenVariant(QStringLiteral("640")), name);
}

QTEST_MAIN(TestImages)
#include "TestImages.moc"
