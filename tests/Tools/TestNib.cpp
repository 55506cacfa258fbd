/*
 * Checks the layout loader. registerNib stores a builder function under a name. loadObjectFromNib
 * calls that builder with the given owner and keeps only the first object whose class is, or
 * derives from, the one asked for. It deletes every other object the builder made, and returns
 * null when nothing matches or the name is unknown. The builder records what it made in m_built,
 * and the last owner in m_lastOwner.
 */
#include "Tools/Nib.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QTest>

class TestNib : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void returnsFirstObjectOfTheClassAndDeletesTheRest();
    void subclassCounts();
    void noSuchObjectOrFile();
    void everyLoadBuildsAnew();

private:
    // These are QPointers, so any object the loader deletes reads as null here afterwards.
    QList<QPointer<QObject>> m_built;
    QObject* m_lastOwner = nullptr;
};

void TestNib::initTestCase() {
    // A file holding a plain object, a widget and two labels, in that order.
    registerNib(QStringLiteral("TestLayout"), [this](QObject* owner) {
        m_lastOwner = owner;
        auto* plain = new QObject;
        auto* widget = new QWidget;
        auto* label = new QLabel(QStringLiteral("first"));
        auto* second = new QLabel(QStringLiteral("second"));
        m_built = {plain, widget, label, second};
        return QList<QObject*>{plain, widget, label, second};
    });
}

void TestNib::returnsFirstObjectOfTheClassAndDeletesTheRest() {
    QObject owner;
    std::unique_ptr<QLabel> label(loadObjectFromNib<QLabel>(QStringLiteral("TestLayout"), &owner));
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("first"));
    QCOMPARE(m_lastOwner, &owner);
    QCOMPARE(m_built.size(), 4);
    // Entry 2 is the label returned above and stays alive. The plain object, the widget and the
    // second label must all be gone.
    QVERIFY(!m_built[0] && !m_built[1] && !m_built[3]);
}

void TestNib::subclassCounts() {
    // A label is a widget, but the plain widget comes first.
    std::unique_ptr<QWidget> widget(loadObjectFromNib<QWidget>(QStringLiteral("TestLayout"), nullptr));
    QVERIFY(widget);
    QVERIFY(!qobject_cast<QLabel*>(widget.get()));
    QVERIFY(!m_built[0] && !m_built[2] && !m_built[3]);
}

void TestNib::noSuchObjectOrFile() {
    // No built object is a QTimer, so all four are deleted and null is returned.
    QVERIFY(!loadObjectFromNib(QStringLiteral("TestLayout"), QTimer::staticMetaObject, nullptr));
    for (const QPointer<QObject>& object : m_built)
        QVERIFY(!object);
    // A name that was never registered also gives null.
    QVERIFY(!loadObjectFromNib<QLabel>(QStringLiteral("NoSuchLayout"), nullptr));
}

void TestNib::everyLoadBuildsAnew() {
    std::unique_ptr<QLabel> first(loadObjectFromNib<QLabel>(QStringLiteral("TestLayout"), nullptr));
    std::unique_ptr<QLabel> second(loadObjectFromNib<QLabel>(QStringLiteral("TestLayout"), nullptr));
    QVERIFY(first && second);
    QVERIFY(first.get() != second.get());
}

QTEST_MAIN(TestNib)
#include "TestNib.moc"
