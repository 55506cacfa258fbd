#pragma once

#include "BuyCatalog.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// The sample station's catalogue: root categories with their sub-categories, the products of each sub-category
// (every one buyable through a template page), their details, and each customer's favourites.
struct SampleCategory {
    QString pid;
    QString parentPid; // empty for a root category
    QString name;
};

struct SampleProduct {
    SampleBuyProduct buy; // id, name, type, par value, price and template page
    QString categoryPid;
    QString btnBuy; // the caption of the row's buy button
    QString supplier;
    QString stocksState;
    QString introduct; // may be empty
};

class CatalogueData {
public:
    // Products per page of a category's list.
    static constexpr int kPageSize = 10;

    static CatalogueData& shared();

    QList<SampleCategory> categories;
    QList<SampleProduct> products;
    // By customer id, newest first: the favourite products, and the favourite categories (set from the catalogue).
    QHash<QString, QStringList> favouriteProducts;
    QHash<QString, QStringList> favouriteCategories;
    // By customer id: what the customer bought often before the station's own orders (the recommended tab lists
    // these after the products of the customer's orders).
    QHash<QString, QStringList> oftenBought;

    const SampleCategory* category(const QString& pid) const;
    // The root categories for an empty parent id.
    QList<const SampleCategory*> children(const QString& parentPid) const;
    QList<const SampleProduct*> productsOf(const QString& categoryPid) const;
    const SampleProduct* product(const QString& pid) const;

    // A product as the lists show it, its id under idKey ("PID" in a category's list, "ProductID" in favourites).
    static QJsonObject listRecord(const SampleProduct& product, const QString& idKey);
    // A product as its detail answer gives it, IsCollect for that customer.
    QJsonObject detailRecord(const SampleProduct& product, const QString& customerPid) const;
    QJsonObject categoryRecord(const SampleCategory& category, const QString& customerPid) const;

private:
    CatalogueData();
};
