#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// The stations the user has added and the current one, kept in the settings store. A station is the record the
// station directory gives ({"PTName", "Domain"}, any further members kept as they came); records are compared
// whole, so the same host under another name is another station. Choosing a station also makes its host the one
// requests go to (DataModel::DomainName).
class StationList {
public:
    StationList() = delete;

    static inline const QString kName = QStringLiteral("PTName");
    static inline const QString kDomain = QStringLiteral("Domain");

    static QVariantList stations();
    // The stations' names, in the order they were added.
    static QStringList names();
    // Keeps the station unless an equal record is kept already, and makes it the current one.
    static void add(const QVariantMap& station);
    // Removes the station at row; removing the last one leaves no current station, removing any other keeps the
    // current one. False for a row that no longer exists.
    static bool removeAt(int row);
    // Makes the station at row the current one. False for a row that no longer exists.
    static bool choose(int row);

    static bool hasCurrent();
    // The current station, or an empty record.
    static QVariantMap current();
    // Requests go to the current station's host from now on (absent without one).
    static void useCurrent();

    static QString name(const QVariantMap& station);
    static QString domain(const QVariantMap& station);

private:
    static void makeCurrent(const QVariantMap& station);
    static void use(const QVariantMap& station);
};
