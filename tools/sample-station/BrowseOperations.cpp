// The operations of browsing beyond the category lists: favourite categories that add and remove, the products the
// customer buys often (the recommended tab), and the search of categories and products by keyword.
//
// By hand: the sample customer starts with the favourite category 101 "网易一卡通". A keyword is matched as typed
// (letter case aside) against the names: "一卡通" finds 77 products (eight pages of ten), "魔兽世界 30天" one,
// "&" the category "腾讯视频 & 芒果TV", "95%" its product "芒果TV 会员 月卡 95%折扣"; an empty keyword finds
// everything.
#include "CatalogueData.h"
#include "OrderBook.h"
#include "SampleStation.h"

#include <QHash>
#include <QJsonArray>

namespace {
// Often-bought products listed at most.
constexpr int kOftenBoughtShown = 10;

QJsonObject noCustomer() {
    return SampleStation::failure(QStringLiteral("用户未登录"), QStringLiteral("not_login"));
}

bool matches(const QString& name, const QString& keyword) {
    return name.contains(keyword, Qt::CaseInsensitive);
}

// Adding a favourite that is one already, or removing one that is not, changes nothing and succeeds.
QJsonObject changeFavouriteCategory(SampleStation& station, const StationRequest& request, bool add) {
    SampleCustomer* customer = station.customerOf(request);
    if (!customer)
        return noCustomer();
    CatalogueData& catalogue = CatalogueData::shared();
    const QString pid = request.value(QStringLiteral("CategoryID"));
    if (!catalogue.category(pid))
        return SampleStation::failure(QStringLiteral("商品目录不存在"));
    QStringList& favourites = catalogue.favouriteCategories[customer->pid];
    favourites.removeAll(pid);
    if (add)
        favourites.prepend(pid);
    return SampleStation::success({}, QStringLiteral("Data"),
                                  add ? QStringLiteral("收藏成功") : QStringLiteral("已取消收藏"));
}

QJsonObject favouriteCategories(SampleStation& station, const StationRequest& request) {
    SampleCustomer* customer = station.customerOf(request);
    if (!customer)
        return noCustomer();
    const CatalogueData& catalogue = CatalogueData::shared();
    QJsonArray records;
    for (const QString& pid : catalogue.favouriteCategories.value(customer->pid)) {
        if (const SampleCategory* category = catalogue.category(pid))
            records.append(QJsonObject{{QStringLiteral("Name"), category->name}, {QStringLiteral("PID"), pid}});
    }
    return SampleStation::success(records);
}

// The products of the customer's orders, the most ordered first, then what the customer bought often before.
QJsonObject oftenBought(SampleStation& station, const StationRequest& request) {
    SampleCustomer* customer = station.customerOf(request);
    if (!customer)
        return noCustomer();
    const CatalogueData& catalogue = CatalogueData::shared();
    QStringList ordered;
    QHash<QString, int> counts;
    for (const SampleOrder& order : OrderBook::shared().orders) {
        if (order.customerPid != customer->pid)
            continue;
        if (!counts.contains(order.productPid))
            ordered.append(order.productPid);
        ++counts[order.productPid];
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&counts](const QString& a, const QString& b) { return counts.value(a) > counts.value(b); });
    for (const QString& pid : catalogue.oftenBought.value(customer->pid)) {
        if (!ordered.contains(pid))
            ordered.append(pid);
    }
    QJsonArray records;
    for (const QString& pid : ordered) {
        const SampleProduct* product = catalogue.product(pid);
        if (product && records.size() < kOftenBoughtShown)
            records.append(CatalogueData::listRecord(*product, QStringLiteral("ProductID")));
    }
    return SampleStation::success(records);
}

// The categories that hold products (a root category has none of its own) whose name holds the keyword.
QJsonObject searchCategories(SampleStation& station, const StationRequest& request) {
    SampleCustomer* customer = station.customerOf(request);
    if (!customer)
        return noCustomer();
    const CatalogueData& catalogue = CatalogueData::shared();
    const QString keyword = request.value(QStringLiteral("KeyWord"));
    QJsonArray records;
    for (const SampleCategory& category : catalogue.categories) {
        if (!category.parentPid.isEmpty() && matches(category.name, keyword))
            records.append(catalogue.categoryRecord(category, customer->pid));
    }
    return SampleStation::success(records);
}

// The products whose name holds the keyword, page by page as a category's list.
QJsonObject searchProducts(SampleStation& station, const StationRequest& request) {
    if (!station.customerOf(request))
        return noCustomer();
    bool ok = false;
    const int page = request.value(QStringLiteral("PageIndex")).toInt(&ok);
    if (!ok || page < 1)
        return SampleStation::failure(QStringLiteral("页码不正确"));
    const QString keyword = request.value(QStringLiteral("KeyWord"));
    QList<const SampleProduct*> found;
    for (const SampleProduct& product : CatalogueData::shared().products) {
        if (matches(product.buy.name, keyword))
            found.append(&product);
    }
    QJsonArray records;
    // Past the last page: a page without products.
    const qsizetype first = qsizetype(page - 1) * CatalogueData::kPageSize;
    for (qsizetype i = first; i < found.size() && i < first + CatalogueData::kPageSize; ++i)
        records.append(CatalogueData::listRecord(*found.at(i), QStringLiteral("PID")));
    return SampleStation::success(records);
}
} // namespace

SAMPLE_OPERATION("apiMobile.Product.CollectCategory", true, [](SampleStation& station, const StationRequest& request) {
    return changeFavouriteCategory(station, request, true);
});
SAMPLE_OPERATION("apiMobile.Product.DeleteCategoryCollection", true,
                 [](SampleStation& station, const StationRequest& request) {
                     return changeFavouriteCategory(station, request, false);
                 });
SAMPLE_OPERATION("apiMobile.Product.GetCategoryCollection", true, favouriteCategories);
SAMPLE_OPERATION("apiMobile.Product.OffenBuy", true, oftenBought);
SAMPLE_OPERATION("apiMobile.Product.SearchCategory", true, searchCategories);
SAMPLE_OPERATION("apiMobile.Product.SearchProduct", true, searchProducts);
