/*
 * Tests the saved station list against a settings store and the shared data source: adding,
 * choosing and removing stations, and pointing requests at the current station's host. Each
 * station is a map of a "PTName" name and a "Domain" host. The list is kept under "Site" and the
 * current record under "DomainName". init gives every test fresh services and a reset data source,
 * so nothing written by one test reaches the next.
 */
#include "DataModel/StationList.h"

#include "DataModel/DataModel.h"
#include "Platform/SettingsStore.h"
#include "support/TestServices.h"

#include <QTest>

#include <memory>

namespace {
// Two records are the same station only when both name and host match.
QVariantMap station(const QString& name, const QString& domain) {
    return QVariantMap{{QStringLiteral("PTName"), name}, {QStringLiteral("Domain"), domain}};
}
} // namespace

class TestStationList : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestServices> m_services;

    // Three stations kept, the current one given by row.
    void keepThree(int current) {
        m_services->settings().setValue(QStringLiteral("Site"),
                                        QVariantList{station("甲", "a.example.com"), station("乙", "b.example.com"),
                                                     station("丙", "c.example.com")});
        // The current record is read back through StationList, so it equals one of the kept
        // entries exactly.
        m_services->settings().setValue(QStringLiteral("DomainName"), StationList::stations().at(current).toMap());
    }

private Q_SLOTS:
    void init() {
        m_services = std::make_unique<TestServices>();
        // The data source is shared, so without this reset a host left by an earlier test would
        // break the first check in useCurrentPointsRequestsAtItsHost.
        DataModel::shareDataSource()->reset();
    }

    void cleanup() { m_services.reset(); }

    void addKeepsEachRecordOnceAndMakesItCurrent() {
        QVERIFY(!StationList::hasCurrent());
        StationList::add(station("甲", "a.example.com"));
        StationList::add(station("乙", "b.example.com"));
        // An exact duplicate adds no row; it only makes that record current again.
        StationList::add(station("甲", "a.example.com"));
        // The same host under another name is another station.
        StationList::add(station("甲二", "a.example.com"));
        QCOMPARE(StationList::names(), QStringList({"甲", "乙", "甲二"}));
        QCOMPARE(StationList::current(), station("甲二", "a.example.com"));
        QCOMPARE(DataModel::shareDataSource()->DomainName, std::optional<QString>("a.example.com"));
        // Kept on disk, under the names older clients wrote.
        SettingsStore& reopened = m_services->reopenSettings();
        QCOMPARE(reopened.value(QStringLiteral("Site")).toList().size(), 3);
        QCOMPARE(reopened.value(QStringLiteral("DomainName")).toMap(), station("甲二", "a.example.com"));
    }

    void chooseOnlyRowsThatExist() {
        keepThree(0);
        QVERIFY(StationList::choose(2));
        QCOMPARE(StationList::current(), station("丙", "c.example.com"));
        QCOMPARE(DataModel::shareDataSource()->DomainName, std::optional<QString>("c.example.com"));
        // With three rows, 3 is one past the end and -1 is before the start; both fail and leave 丙
        // current.
        QVERIFY(!StationList::choose(3));
        QVERIFY(!StationList::choose(-1));
        QCOMPARE(StationList::current(), station("丙", "c.example.com"));
    }

    void removeKeepsTheCurrentUntilTheLastGoes() {
        keepThree(1);
        QVERIFY(StationList::removeAt(1));
        // Removing the current station keeps it current while others remain.
        QCOMPARE(StationList::names(), QStringList({"甲", "丙"}));
        QCOMPARE(StationList::current(), station("乙", "b.example.com"));
        // Two rows remain after the first removal, so row 2 no longer exists.
        QVERIFY(!StationList::removeAt(2));
        QVERIFY(StationList::removeAt(0));
        QVERIFY(StationList::hasCurrent());
        QVERIFY(StationList::removeAt(0));
        QVERIFY(StationList::stations().isEmpty());
        QVERIFY(!StationList::hasCurrent());
    }

    void useCurrentPointsRequestsAtItsHost() {
        // With nothing stored as current, useCurrent leaves the request host unset.
        StationList::useCurrent();
        QVERIFY(!DataModel::shareDataSource()->DomainName);
        keepThree(1);
        StationList::useCurrent();
        QCOMPARE(DataModel::shareDataSource()->DomainName, std::optional<QString>("b.example.com"));
        // A stored record without a host leaves the request host absent, so nothing is sent anywhere.
        m_services->settings().setValue(QStringLiteral("DomainName"), QVariantMap{{"PTName", "无"}});
        StationList::useCurrent();
        QVERIFY(!DataModel::shareDataSource()->DomainName);
    }
};

QTEST_GUILESS_MAIN(TestStationList)
#include "TestStationList.moc"
