/*
 * Builds the buyable view of the catalogue and the HTML template pages that sell it. products()
 * copies the buy part of each catalogue product into a static list on its first call, and
 * product() searches that list by id. page() joins the shared head, a JSON price table keyed by
 * product id, a form that defines orderData(), the outcome picker and the shared script; pages()
 * pairs three such pages with the paths they are served under. In the browser, Confirmbuy()
 * returns JSON text with a Status and, on success, Data built from orderData() plus BuyNum and
 * SampleOutcome.
 */
#include "BuyCatalog.h"

#include "CatalogueData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

const QList<SampleBuyProduct>& BuyCatalog::products() {
    // Every product of the catalogue can be bought.
    static const QList<SampleBuyProduct> kProducts = [] {
        QList<SampleBuyProduct> products;
        for (const SampleProduct& product : CatalogueData::shared().products)
            products.append(product.buy);
        return products;
    }();
    return kProducts;
}

// Linear search by pid that returns the first match, a pointer into the static list that lives for
// the rest of the program, or nullptr when no product has that id.
const SampleBuyProduct* BuyCatalog::product(const QString& pid) {
    for (const SampleBuyProduct& product : products()) {
        if (product.pid == pid)
            return &product;
    }
    return nullptr;
}

namespace {
// What every page shares: its look, the price table, and the two functions the client calls. The page's own part
// names its fields and checks them in orderData(), which returns the Data of the order or an error text.
const char* const kHead = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><meta name="viewport" content="width=device-width">
<style>
body { margin: 0; padding: 8px 12px; font: 14px "WenQuanYi Micro Hei", sans-serif; color: #222; background: #fff; }
label { display: block; margin: 8px 0 3px; color: #555; }
input, select { width: 100%; box-sizing: border-box; height: 32px; font: inherit; border: 1px solid #d7d7d7;
                border-radius: 3px; padding: 0 6px; background: #fff; }
.row { display: flex; gap: 10px; } .row > div { flex: 1; }
.note { color: #888; font-size: 12px; margin-top: 10px; }
</style></head><body>
)";

// Confirmbuy() copies the selected value as it stands into the order data as SampleOutcome.
const char* const kOutcome = R"(
<label for="SampleOutcome">示例结果</label>
<select id="SampleOutcome">
  <option value="1">成功</option><option value="0">处理中</option><option value="2">稍后成功</option>
  <option value="-1">失败</option><option value="3">稍后失败</option>
</select>
<p class="note">示例站点：选择订单的结果，以便查看每种结果页面。</p>
)";

// Needs PRODUCTS, written by page() before this script, and orderData(), defined by the form. A
// ProductID missing from the table gives price 0, which Confirmbuy() reports as a missing product.
// The count must be 1 to 10, so price 48.5 with BuyNum 2 gives totalPrice() "97.00". If
// orderData() returns a string, that text becomes a fail message; otherwise the returned object
// gets BuyNum and SampleOutcome added.
const char* const kScript = R"(
<script>
var query = new URLSearchParams(location.search);
var product = PRODUCTS[query.get('ProductID')] || { price: 0 };
function value(id) { var e = document.getElementById(id); return e ? e.value.trim() : ''; }
function count() { var n = parseInt(value('BuyNum'), 10); return isNaN(n) ? 0 : n; }
function totalPrice() { return (product.price * count()).toFixed(2); }
function Confirmbuy() {
  var n = count();
  if (!product.price) return JSON.stringify({Status: {Code: 'fail', Msg: '商品不存在'}});
  if (n < 1 || n > 10) return JSON.stringify({Status: {Code: 'fail', Msg: '购买数量为1到10'}});
  var data = orderData();
  if (typeof data === 'string') return JSON.stringify({Status: {Code: 'fail', Msg: data}});
  data.BuyNum = String(n);
  data.SampleOutcome = value('SampleOutcome');
  return JSON.stringify({Status: {Code: 'success', Msg: ''}, Data: data});
}
</script></body></html>
)";

// Cards need no field besides the count, so orderData() returns an empty object and Data carries
// only BuyNum and SampleOutcome.
const char* const kCardForm = R"(
<label for="BuyNum">购买数量</label><input id="BuyNum" type="number" min="1" max="10" value="1">
<script>function orderData() { return {}; }</script>
)";

// The account must be non-empty and equal to its confirmation after trimming. The first check that
// fails returns its message instead of data.
const char* const kGameForm = R"(
<label for="StrAccount">充值账号</label><input id="StrAccount" autocomplete="off">
<label for="StrAccount1">确认账号</label><input id="StrAccount1" autocomplete="off">
<div class="row"><div><label for="GameArea">游戏区服</label>
<select id="GameArea"><option>电信一区</option><option>电信二区</option><option>网通一区</option></select></div>
<div><label for="BuyNum">购买数量</label><input id="BuyNum" type="number" min="1" max="10" value="1"></div></div>
<script>
function orderData() {
  if (!value('StrAccount')) return '请输入充值账号';
  if (value('StrAccount') !== value('StrAccount1')) return '两次输入的账号不一致';
  return {StrAccount: value('StrAccount'), StrAccount1: value('StrAccount1'), GameArea: value('GameArea')};
}
</script>
)";

// The number must be 5 to 11 digits that do not start with 0, so "12345" passes and "01234" fails.
// It must then equal its confirmation.
const char* const kCustomerForm = R"(
<label for="StrAccount">QQ号码</label><input id="StrAccount" inputmode="numeric" autocomplete="off">
<label for="StrAccount1">确认QQ号码</label><input id="StrAccount1" inputmode="numeric" autocomplete="off">
<label for="BuyNum">购买数量</label><input id="BuyNum" type="number" min="1" max="10" value="1">
<script>
function orderData() {
  if (!/^[1-9][0-9]{4,10}$/.test(value('StrAccount'))) return '请输入正确的QQ号码';
  if (value('StrAccount') !== value('StrAccount1')) return '两次输入的号码不一致';
  return {StrAccount: value('StrAccount'), StrAccount1: value('StrAccount1')};
}
</script>
)";

// Rebuilds the price table from products() on every call. The table must come before kScript,
// because that script reads PRODUCTS at top level as soon as it runs. For example, pid 20001 at
// price 48.5 appears as {"20001":{"price":48.5}}.
QByteArray page(const char* form) {
    QJsonObject prices;
    for (const SampleBuyProduct& product : BuyCatalog::products())
        prices.insert(product.pid, QJsonObject{{QStringLiteral("price"), product.price}});
    const QByteArray table =
        "<script>var PRODUCTS = " + QJsonDocument(prices).toJson(QJsonDocument::Compact) + ";</script>\n";
    return QByteArray(kHead) + table + QByteArray(form) + QByteArray(kOutcome) + QByteArray(kScript);
}
} // namespace

// All three pages embed the same full price table, so a product id can be looked up on any of
// them. Which page a product uses comes from its gameUrl in the catalogue.
QList<QPair<QByteArray, QByteArray>> BuyCatalog::pages() {
    return {
        {QByteArrayLiteral("/openapi/CardBuy/CardTemplate.aspx"), page(kCardForm)},
        {QByteArrayLiteral("/openapi/GameBuy/GameTemplate.aspx"), page(kGameForm)},
        {QByteArrayLiteral("/openapi/GameBuy/GameTemplateCustomer.aspx"), page(kCustomerForm)},
    };
}
