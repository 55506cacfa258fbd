// The operations of the catalogue and the product lists: the two levels of categories, a category's products page
// by page, a product's details, and the customer's favourite products.
//
// By hand: the root categories 1 to 4; category 104 "骏网一卡通" holds 65 products (seven pages of ten), 401
// "爱奇艺会员" none. The sample customer starts with the favourites 20001, 20002 and 22003.
#include "CatalogueData.h"
#include "SampleStation.h"

#include <QJsonArray>

namespace {
// Shared answer when the request has no logged-in customer. It passes not_login as the second
// argument of failure().
QJsonObject noCustomer() {
    return SampleStation::failure(QStringLiteral("用户未登录"), QStringLiteral("not_login"));
}

QJsonObject noProduct() {
    return SampleStation::failure(QStringLiteral("商品不存在或已下架"));
}

// An empty CategoryID lists the roots. A non-empty one must exist; its sub-categories are then
// listed, each with IsCollect for this customer, so CategoryID 1 gives 101 to 104.
QJsonObject categories(SampleStation& station, const StationRequest& request) {
    SampleCustomer* customer = station.customerOf(request);
    if (!customer)
        return noCustomer();
    const CatalogueData& catalogue = CatalogueData::shared();
    const QString parent = request.value(QStringLiteral("CategoryID"));
    if (!parent.isEmpty() && !catalogue.category(parent))
        return SampleStation::failure(QStringLiteral("商品目录不存在"));
    QJsonArray records;
    for (const SampleCategory* category : catalogue.children(parent))
        records.append(catalogue.categoryRecord(*category, customer->pid));
    return SampleStation::success(records);
}

// PageIndex must parse as an integer of at least 1, and page n covers products (n-1)*10 to n*10-1.
// For category 104's 65 products, page 7 holds five and page 8 holds none. A root category is
// accepted and gives an empty page.
QJsonObject productPage(SampleStation& station, const StationRequest& request) {
    if (!station.customerOf(request))
        return noCustomer();
    const CatalogueData& catalogue = CatalogueData::shared();
    if (!catalogue.category(request.value(QStringLiteral("CategoryID"))))
        return SampleStation::failure(QStringLiteral("商品目录不存在"));
    bool ok = false;
    const int page = request.value(QStringLiteral("PageIndex")).toInt(&ok);
    if (!ok || page < 1)
        return SampleStation::failure(QStringLiteral("页码不正确"));
    const QList<const SampleProduct*> products = catalogue.productsOf(request.value(QStringLiteral("CategoryID")));
    QJsonArray records;
    // Past the last page: a page without products.
    const qsizetype first = qsizetype(page - 1) * CatalogueData::kPageSize;
    for (qsizetype i = first; i < products.size() && i < first + CatalogueData::kPageSize; ++i)
        records.append(CatalogueData::listRecord(*products.at(i), QStringLiteral("PID")));
    return SampleStation::success(records);
}

// The one detail record goes to success() in a one-element list, with Product as the key name.
QJsonObject productInfo(SampleStation& station, const StationRequest& request) {
    SampleCustomer* customer = station.customerOf(request);
    if (!customer)
        return noCustomer();
    const CatalogueData& catalogue = CatalogueData::shared();
    const SampleProduct* product = catalogue.product(request.value(QStringLiteral("ProductID")));
    if (!product)
        return noProduct();
    return SampleStation::success({catalogue.detailRecord(*product, customer->pid)}, QStringLiteral("Product"));
}

// Keeps the stored order, newest first. Ids that product() does not find are skipped without
// error, so the answer can be shorter than the stored list.
QJsonObject favourites(SampleStation& station, const StationRequest& request) {
    SampleCustomer* customer = station.customerOf(request);
    if (!customer)
        return noCustomer();
    const CatalogueData& catalogue = CatalogueData::shared();
    QJsonArray records;
    for (const QString& pid : catalogue.favouriteProducts.value(customer->pid)) {
        if (const SampleProduct* product = catalogue.product(pid))
            records.append(CatalogueData::listRecord(*product, QStringLiteral("ProductID")));
    }
    return SampleStation::success(records);
}

// Adding a favourite that is one already, or removing one that is not, changes nothing and succeeds.
QJsonObject changeFavourite(SampleStation& station, const StationRequest& request, bool add) {
    SampleCustomer* customer = station.customerOf(request);
    if (!customer)
        return noCustomer();
    CatalogueData& catalogue = CatalogueData::shared();
    const QString pid = request.value(QStringLiteral("ProductID"));
    if (!catalogue.product(pid))
        return noProduct();
    // operator[] creates an empty list for a customer with no favourites yet. Removing before
    // prepending moves an existing favourite to the front: re-adding 20002 for the sample customer
    // gives 20002, 20001, 22003. The change lives in the shared catalogue for the rest of the run.
    QStringList& favourites = catalogue.favouriteProducts[customer->pid];
    favourites.removeAll(pid);
    if (add)
        favourites.prepend(pid);
    return SampleStation::success({}, QStringLiteral("Data"),
                                  add ? QStringLiteral("收藏成功") : QStringLiteral("已取消收藏"));
}
} // namespace

SAMPLE_OPERATION("apiMobile.Product.GetCategory", true, categories);
SAMPLE_OPERATION("apiMobile.Product.GetProduct", true, productPage);
SAMPLE_OPERATION("apiMobile.Product.GetProductInfo", true, productInfo);
SAMPLE_OPERATION("apiMobile.Product.Favorite", true, favourites);
// Both favourite changes share changeFavourite(); each lambda only fixes the add flag.
SAMPLE_OPERATION("apiMobile.Product.AddFavorite", true, [](SampleStation& station, const StationRequest& request) {
    return changeFavourite(station, request, true);
});
SAMPLE_OPERATION("apiMobile.Product.DeleteFavorite", true, [](SampleStation& station, const StationRequest& request) {
    return changeFavourite(station, request, false);
});
