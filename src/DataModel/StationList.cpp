/*
 * Keeps the station list under kSite and the current station under kDomainName in the settings
 * store, and mirrors the current station's host into DataModel::DomainName. Each change reads the
 * whole list, edits the copy and writes it back; add and choose go through makeCurrent, which
 * stores the record and then calls use, so the store and DataModel agree.
 */
#include "DataModel/StationList.h"

#include "DataModel/DataModel.h"
#include "Platform/Services.h"
#include "Platform/SettingsStore.h"
#include "Platform/StoreKeys.h"

QVariantList StationList::stations() {
    return Services::settings().value(StoreKeys::kSite).toList();
}

QStringList StationList::names() {
    QStringList names;
    for (const QVariant& station : stations())
        names.append(name(station.toMap()));
    return names;
}

void StationList::add(const QVariantMap& station) {
    QVariantList list = stations();
    // QVariant equality compares the whole map, so a record that differs in any member, even only
    // its name, is kept as a second station.
    if (!list.contains(QVariant(station)))
        list.append(station);
    Services::settings().setValue(StoreKeys::kSite, list);
    makeCurrent(station);
}

bool StationList::removeAt(int row) {
    QVariantList list = stations();
    if (row < 0 || row >= list.size())
        return false;
    list.removeAt(row);
    SettingsStore& settings = Services::settings();
    settings.setValue(StoreKeys::kSite, list);
    // Only emptying the list clears the stored current station.
    if (list.isEmpty())
        settings.remove(StoreKeys::kDomainName);
    return true;
}

bool StationList::choose(int row) {
    const QVariantList list = stations();
    if (row < 0 || row >= list.size())
        return false;
    makeCurrent(list.at(row).toMap());
    return true;
}

bool StationList::hasCurrent() {
    return Services::settings().contains(StoreKeys::kDomainName);
}

QVariantMap StationList::current() {
    return Services::settings().value(StoreKeys::kDomainName).toMap();
}

void StationList::useCurrent() {
    use(current());
}

QString StationList::name(const QVariantMap& station) {
    return station.value(kName).toString();
}

QString StationList::domain(const QVariantMap& station) {
    return station.value(kDomain).toString();
}

void StationList::makeCurrent(const QVariantMap& station) {
    Services::settings().setValue(StoreKeys::kDomainName, station);
    use(station);
}

void StationList::use(const QVariantMap& station) {
    const QVariant host = station.value(kDomain);
    // A record without "Domain", such as the empty record current() gives when none is stored,
    // leaves the host absent rather than empty.
    DataModel::shareDataSource()->DomainName = host.isValid() ? std::optional<QString>(host.toString()) : std::nullopt;
}
