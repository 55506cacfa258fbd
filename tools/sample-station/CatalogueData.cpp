/*
 * Fills the one shared catalogue: a two-level tree of categories, a product list made by two
 * builder helpers, and per-customer favourites and often-bought lists for the sample customer id.
 * card() prices a card as its face value times a rate, while recharge() takes a fixed price and a
 * template page chosen by the caller. Both builders wrap the buy part with a category, button
 * caption, supplier, stock text and introduction. The lookups scan the lists in order and return
 * pointers into them. The record builders turn products and categories into the JSON objects that
 * the operations send, with prices as two-decimal text and IsCollect as the text "true" or
 * "false".
 */
#include "CatalogueData.h"

namespace {
using Delivery = SampleBuyProduct::Delivery;
// These relative paths become gameUrl. With "/openapi/" in front, they are the three paths that
// BuyCatalog::pages() serves.
const QString kCardTemplate = QStringLiteral("CardBuy/CardTemplate.aspx");
const QString kGameTemplate = QStringLiteral("GameBuy/GameTemplate.aspx");
const QString kCustomerTemplate = QStringLiteral("GameBuy/GameTemplateCustomer.aspx");
// Stock states are plain display strings stored per product. The generated cards below cycle
// through them.
const QString kPlenty = QStringLiteral("库存充足");
const QString kLow = QStringLiteral("库存紧张");
const QString kOut = QStringLiteral("暂时缺货");

// Price is face value times rate, so 50 at 0.97 gives 48.5, which the records show as "48.50". Par
// value is the face value as text. The template is always the card page, delivery is always Cards,
// and the button caption is the fixed buy caption.
SampleProduct card(const QString& pid, const QString& category, const QString& name, const QString& type, int value,
                   double rate, const QString& supplier, const QString& stock, const QString& introduct) {
    return {{pid, name, type, QString::number(value), value * rate, kCardTemplate, Delivery::Cards},
            category,
            QStringLiteral("购买"),
            supplier,
            stock,
            introduct};
}

// Unlike card(), the price is given outright, for example face 75 at price 72.0. The type is fixed
// to the direct-recharge text, the caller chooses the game or customer template, and delivery is
// Recharge.
SampleProduct recharge(const QString& pid, const QString& category, const QString& name, int value, double price,
                       const QString& page, const QString& supplier, const QString& stock, const QString& introduct) {
    return {{pid, name, QStringLiteral("游戏直充"), QString::number(value), price, page, Delivery::Recharge},
            category,
            QStringLiteral("充值"),
            supplier,
            stock,
            introduct};
}
} // namespace

// Function-local static: it is built on first use and is a single object for the whole program.
// Callers that take a non-const reference, such as changeFavourite(), modify this same object.
CatalogueData& CatalogueData::shared() {
    static CatalogueData data;
    return data;
}

// Categories with an empty parentPid are roots, and each sub-category's parentPid names a root.
// Every product's categoryPid names a sub-category, so children("") yields the four roots and
// productsOf() yields a sub-category's products.
CatalogueData::CatalogueData() {
    categories = {
        {QStringLiteral("1"), QString(), QStringLiteral("游戏点卡")},
        {QStringLiteral("2"), QString(), QStringLiteral("游戏直充")},
        {QStringLiteral("3"), QString(), QStringLiteral("话费充值卡")},
        {QStringLiteral("4"), QString(), QStringLiteral("视频会员")},
        {QStringLiteral("101"), QStringLiteral("1"), QStringLiteral("网易一卡通")},
        {QStringLiteral("102"), QStringLiteral("1"), QStringLiteral("完美一卡通")},
        {QStringLiteral("103"), QStringLiteral("1"), QStringLiteral("盛大一卡通")},
        {QStringLiteral("104"), QStringLiteral("1"), QStringLiteral("骏网一卡通")},
        {QStringLiteral("201"), QStringLiteral("2"), QStringLiteral("魔兽世界")},
        {QStringLiteral("202"), QStringLiteral("2"), QStringLiteral("腾讯QQ服务")},
        {QStringLiteral("203"), QStringLiteral("2"), QStringLiteral("梦幻西游")},
        {QStringLiteral("301"), QStringLiteral("3"), QStringLiteral("中国移动充值卡")},
        {QStringLiteral("302"), QStringLiteral("3"), QStringLiteral("中国联通充值卡")},
        {QStringLiteral("303"), QStringLiteral("3"), QStringLiteral("中国电信充值卡")},
        {QStringLiteral("401"), QStringLiteral("4"), QStringLiteral("爱奇艺会员")},
        {QStringLiteral("402"), QStringLiteral("4"), QStringLiteral("优酷会员")},
        // Names a keyword search must find as typed: with "&", "%" and blanks.
        {QStringLiteral("403"), QStringLiteral("4"), QStringLiteral("腾讯视频 & 芒果TV")},
    };

    const QString gameCard = QStringLiteral("游戏点卡");
    const QString phoneCard = QStringLiteral("话费充值卡");
    // The order here is the order of productsOf() and so of a category's pages. All pids are
    // distinct, which matters because product() returns the first match.
    products = {
        // The first four products are the ones the purchase screen was first tried with.
        card(QStringLiteral("20001"), QStringLiteral("101"), QStringLiteral("网易一卡通 50元"), gameCard, 50, 0.97,
             QStringLiteral("网易官方直供"), kPlenty,
             QStringLiteral("可用于梦幻西游、大话西游、天下3 等网易旗下游戏，卡密即时发放，请在订单明细中查看。")),
        recharge(QStringLiteral("20002"), QStringLiteral("201"), QStringLiteral("魔兽世界 30天时长直充"), 75, 72.0,
                 kGameTemplate, QStringLiteral("网易暴雪授权"), kPlenty,
                 QStringLiteral("充值到战网账号，30 天游戏时间，一般 5 分钟内到账。")),
        recharge(QStringLiteral("20003"), QStringLiteral("202"), QStringLiteral("QQ币 10个 直充"), 10, 9.8,
                 kCustomerTemplate, QStringLiteral("腾讯官方"), kPlenty, QStringLiteral("充值到 QQ 号码，即时到账。")),
        card(QStringLiteral("20004"), QStringLiteral("102"), QStringLiteral("完美一卡通 100元"), gameCard, 100, 0.96,
             QStringLiteral("完美世界授权"), kLow, QString()),

        card(QStringLiteral("21011"), QStringLiteral("101"), QStringLiteral("网易一卡通 10元"), gameCard, 10, 0.98,
             QStringLiteral("网易官方直供"), kPlenty, QStringLiteral("小面值点卡，适合补点。")),
        card(QStringLiteral("21012"), QStringLiteral("101"), QStringLiteral("网易一卡通 15元"), gameCard, 15, 0.98,
             QStringLiteral("网易官方直供"), kPlenty, QString()),
        card(QStringLiteral("21013"), QStringLiteral("101"), QStringLiteral("网易一卡通 30元"), gameCard, 30, 0.975,
             QStringLiteral("网易官方直供"), kLow, QStringLiteral("卡密即时发放。")),
        card(QStringLiteral("21014"), QStringLiteral("101"), QStringLiteral("网易一卡通 100元"), gameCard, 100, 0.965,
             QStringLiteral("网易官方直供"), kPlenty,
             QStringLiteral("大面值点卡，可拆分充值到多个游戏账号；本卡一经售出，非质量问题不予退换，请确认后购买。"
                            "如遇充值失败，请保留卡号与密码并联系客服处理。")),
        card(QStringLiteral("21021"), QStringLiteral("102"), QStringLiteral("完美一卡通 15元"), gameCard, 15, 0.97,
             QStringLiteral("完美世界授权"), kPlenty, QStringLiteral("适用于诛仙、完美世界国际版等游戏。")),
        card(QStringLiteral("21022"), QStringLiteral("102"), QStringLiteral("完美一卡通 30元"), gameCard, 30, 0.97,
             QStringLiteral("完美世界授权"), kOut, QString()),
        card(QStringLiteral("21023"), QStringLiteral("102"), QStringLiteral("完美一卡通 50元"), gameCard, 50, 0.965,
             QStringLiteral("完美世界授权"), kPlenty, QStringLiteral("卡密即时发放。")),
        card(QStringLiteral("21031"), QStringLiteral("103"), QStringLiteral("盛大一卡通 10元"), gameCard, 10, 0.98,
             QStringLiteral("盛大游戏"), kPlenty, QStringLiteral("适用于传奇、永恒之塔等盛大游戏。")),
        card(QStringLiteral("21032"), QStringLiteral("103"), QStringLiteral("盛大一卡通 35元"), gameCard, 35, 0.97,
             QStringLiteral("盛大游戏"), kPlenty, QString()),
        card(QStringLiteral("21033"), QStringLiteral("103"), QStringLiteral("盛大一卡通 100元"), gameCard, 100, 0.96,
             QStringLiteral("盛大游戏"), kLow, QStringLiteral("大面值点卡。")),
        recharge(QStringLiteral("21041"), QStringLiteral("201"), QStringLiteral("魔兽世界 90天时长直充"), 210, 199.0,
                 kGameTemplate, QStringLiteral("网易暴雪授权"), kPlenty, QStringLiteral("90 天游戏时间，季度更优惠。")),
        recharge(QStringLiteral("21042"), QStringLiteral("201"), QStringLiteral("魔兽世界 点数直充 100元"), 100, 97.0,
                 kGameTemplate, QStringLiteral("网易暴雪授权"), kLow, QString()),
        recharge(QStringLiteral("21051"), QStringLiteral("202"), QStringLiteral("QQ币 30个 直充"), 30, 29.4,
                 kCustomerTemplate, QStringLiteral("腾讯官方"), kPlenty, QStringLiteral("充值到 QQ 号码，即时到账。")),
        recharge(QStringLiteral("21052"), QStringLiteral("202"), QStringLiteral("QQ会员 1个月"), 10, 9.9,
                 kCustomerTemplate, QStringLiteral("腾讯官方"), kPlenty, QString()),
        recharge(QStringLiteral("21061"), QStringLiteral("203"), QStringLiteral("梦幻西游 点卡直充 50元"), 50, 48.5,
                 kGameTemplate, QStringLiteral("网易游戏"), kPlenty,
                 QStringLiteral("充值到游戏账号，请选择正确的区服。")),
        recharge(QStringLiteral("21062"), QStringLiteral("203"), QStringLiteral("梦幻西游 点卡直充 100元"), 100, 96.5,
                 kGameTemplate, QStringLiteral("网易游戏"), kOut, QString()),
        card(QStringLiteral("21071"), QStringLiteral("301"), QStringLiteral("中国移动充值卡 50元"), phoneCard, 50, 0.99,
             QStringLiteral("中国移动"), kPlenty, QStringLiteral("全国通用，拨打 13800138000 充值。")),
        card(QStringLiteral("21072"), QStringLiteral("301"), QStringLiteral("中国移动充值卡 100元"), phoneCard, 100,
             0.985, QStringLiteral("中国移动"), kPlenty, QString()),
        card(QStringLiteral("21081"), QStringLiteral("302"), QStringLiteral("中国联通充值卡 50元"), phoneCard, 50, 0.99,
             QStringLiteral("中国联通"), kLow, QStringLiteral("全国通用。")),
        card(QStringLiteral("21082"), QStringLiteral("302"), QStringLiteral("中国联通充值卡 100元"), phoneCard, 100,
             0.985, QStringLiteral("中国联通"), kPlenty, QString()),
        card(QStringLiteral("21091"), QStringLiteral("303"), QStringLiteral("中国电信充值卡 50元"), phoneCard, 50, 0.99,
             QStringLiteral("中国电信"), kPlenty, QStringLiteral("全国通用。")),
        card(QStringLiteral("21101"), QStringLiteral("402"), QStringLiteral("优酷会员 月卡"),
             QStringLiteral("视频会员"), 20, 0.95, QStringLiteral("优酷"), kPlenty,
             QStringLiteral("激活码即时发放，在优酷网页或客户端兑换。")),
        card(QStringLiteral("23001"), QStringLiteral("403"), QStringLiteral("腾讯视频 VIP 月卡"),
             QStringLiteral("视频会员"), 20, 0.95, QStringLiteral("腾讯视频"), kPlenty,
             QStringLiteral("激活码即时发放，在腾讯视频客户端兑换。")),
        card(QStringLiteral("23002"), QStringLiteral("403"), QStringLiteral("芒果TV 会员 月卡 95%折扣"),
             QStringLiteral("视频会员"), 20, 0.95, QStringLiteral("芒果TV"), kLow, QString()),
    };

    // One category large enough for several pages: thirteen games with five card values each.
    const QStringList games = {
        QStringLiteral("天龙八部"), QStringLiteral("剑侠情缘"),   QStringLiteral("征途"),
        QStringLiteral("问道"),     QStringLiteral("大话西游"),   QStringLiteral("诛仙"),
        QStringLiteral("传奇世界"), QStringLiteral("热血江湖"),   QStringLiteral("奇迹MU"),
        QStringLiteral("冒险岛"),   QStringLiteral("跑跑卡丁车"), QStringLiteral("劲舞团"),
        QStringLiteral("街头篮球"),
    };
    // Both arrays have five entries, matching the five passes of the inner loop.
    const int values[] = {10, 30, 50, 100, 300};
    const QString stocks[] = {kPlenty, kPlenty, kLow, kPlenty, kOut};
    // Runs from 1 to 65 across all games, giving pids 22001 to 22065 in category 104. Each game
    // takes five numbers in a row; for example, the second game's 30 card is number 7 and gets pid
    // 22007 through the two-digit zero padding.
    int number = 1;
    for (const QString& game : games) {
        for (int i = 0; i < 5; ++i, ++number) {
            // Every fourth generated product (numbers 4, 8, 12 and so on) gets an empty
            // introduction, so detail answers cover both cases.
            const QString introduct =
                number % 4 == 0
                    ? QString()
                    : QStringLiteral("%1 专用骏网一卡通，面值 %2 元，卡密即时发放。").arg(game).arg(values[i]);
            // The stock index mixes number and i, so stock changes from game to game instead of
            // being fixed per face value. Number 1 with i 0 gives index 1 (kPlenty); number 5 with
            // i 4 gives 9 % 5 = 4 (kOut). Price is face value times 0.97, so 300 costs 291.
            products.append(card(QStringLiteral("220%1").arg(number, 2, 10, QLatin1Char('0')), QStringLiteral("104"),
                                 QStringLiteral("%1 骏网一卡通 %2元").arg(game).arg(values[i]), gameCard, values[i],
                                 0.97, QStringLiteral("骏网科技"), stocks[(number + i) % 5], introduct));
        }
    }

    // The sample customer's favourites, newest first. 22003 is a generated card: the third of the
    // first game, face value 50. The ids are not checked here, and the favourites operation skips
    // any id that product() cannot find.
    favouriteProducts.insert(QStringLiteral("100861"),
                             {QStringLiteral("20001"), QStringLiteral("20002"), QStringLiteral("22003")});
    favouriteCategories.insert(QStringLiteral("100861"), {QStringLiteral("101")});
    // 22013 is the third card of the third game, face value 50.
    oftenBought.insert(QStringLiteral("100861"), {QStringLiteral("20001"), QStringLiteral("20003"),
                                                  QStringLiteral("21071"), QStringLiteral("22013")});
}

// The linear scans return pointers into the member lists. These pointers stay valid only while the
// lists are unchanged, because growing a QList can move its elements.
const SampleCategory* CatalogueData::category(const QString& pid) const {
    for (const SampleCategory& category : categories) {
        if (category.pid == pid)
            return &category;
    }
    return nullptr;
}

// Matches parentPid exactly, so an empty string yields the roots and an unknown id yields an empty
// list rather than an error. The callers check the id first.
QList<const SampleCategory*> CatalogueData::children(const QString& parentPid) const {
    QList<const SampleCategory*> found;
    for (const SampleCategory& category : categories) {
        if (category.parentPid == parentPid)
            found.append(&category);
    }
    return found;
}

// Keeps catalogue order. A root such as "1" has no products of its own and gives an empty list, as
// does 401.
QList<const SampleProduct*> CatalogueData::productsOf(const QString& categoryPid) const {
    QList<const SampleProduct*> found;
    for (const SampleProduct& product : products) {
        if (product.categoryPid == categoryPid)
            found.append(&product);
    }
    return found;
}

// Matches on the buy part's pid. Returns nullptr for an unknown or empty id.
const SampleProduct* CatalogueData::product(const QString& pid) const {
    for (const SampleProduct& product : products) {
        if (product.buy.pid == pid)
            return &product;
    }
    return nullptr;
}

QJsonObject CatalogueData::listRecord(const SampleProduct& product, const QString& idKey) {
    return {
        {idKey, product.buy.pid},
        {QStringLiteral("ProductName"), product.buy.name},
        {QStringLiteral("ProductType"), product.buy.type},
        {QStringLiteral("SalePrice"), QString::number(product.buy.price, 'f', 2)},
        {QStringLiteral("Parvalue"), product.buy.parvalue},
        {QStringLiteral("btnBuy"), product.btnBuy},
    };
}

// IsCollect is "true" only when this product's id is in the customer's favourites. A customer with
// no entry gets an empty list from value(), and so "false".
QJsonObject CatalogueData::detailRecord(const SampleProduct& product, const QString& customerPid) const {
    const bool favourite = favouriteProducts.value(customerPid).contains(product.buy.pid);
    return {
        {QStringLiteral("PID"), product.buy.pid},
        {QStringLiteral("ProductName"), product.buy.name},
        {QStringLiteral("ProductType"), product.buy.type},
        {QStringLiteral("Parvalue"), product.buy.parvalue},
        {QStringLiteral("SalePrice"), QString::number(product.buy.price, 'f', 2)},
        {QStringLiteral("Supplier"), product.supplier},
        {QStringLiteral("StocksState"), product.stocksState},
        {QStringLiteral("Introduct"), product.introduct},
        {QStringLiteral("IsCollect"), favourite ? QStringLiteral("true") : QStringLiteral("false")},
    };
}

// Works like detailRecord(), but uses favouriteCategories. The sample customer starts with only
// 101 marked.
QJsonObject CatalogueData::categoryRecord(const SampleCategory& category, const QString& customerPid) const {
    const bool favourite = favouriteCategories.value(customerPid).contains(category.pid);
    return {
        {QStringLiteral("PID"), category.pid},
        {QStringLiteral("CategoryName"), category.name},
        {QStringLiteral("IsCollect"), favourite ? QStringLiteral("true") : QStringLiteral("false")},
    };
}
