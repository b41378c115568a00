#include "marketsim/later_item_pages.h"

#include "marketsim/item_pages.h"
#include "marketsim/json_text.h"

namespace tovrel::marketsim {
namespace {

constexpr std::string_view kSellerId = "2300470837";
constexpr std::string_view kShopId = "117245981";
constexpr std::string_view kModules =
    "dynStock,qrcode,viewer,price,duty,xmpPromotion,delivery,upp,activity,fqg,zjys,"
    "couponActivity,soldQuantity,contract,tradeContract";

// A scheme-relative URL to the loopback stock service on the given port; the item id and seller id
// go into its query.
std::string sib_url(const SimItem& item, int https_port) {
    return "//127.0.0.1:" + std::to_string(https_port) + std::string(kSibServicePath) +
           "?itemId=" + item.id + "&sellerId=" + std::string(kSellerId) +
           "&modules=" + std::string(kModules);
}

// The page's configuration object: keys padded to one column, strings in single quotes, the
// shop's name in JavaScript escapes.
std::string config_script(const SimItem& item, int https_port) {
    // Every line ends in CRLF, as the rest of the page does.
    std::string s = "<script>\r\n    var g_config = {\r\n";
    s += "        startTime        : +new Date,\r\n";
    s += "        ver              : '7.18.1',\r\n";
    s += "        online           : true,\r\n";
    s += "        shopVer          : 2,\r\n";
    s += "        appId            : 1 ,\r\n";
    s += "        itemId           : '" + item.id + "',\r\n        \r\n";
    s += "        shopId           : '" + std::string(kShopId) + "',\r\n";
    s += "        shopName         : '" + json_ascii("彩虹城旗舰店") + "',\r\n";
    s += "        sellerId         : '" + std::string(kSellerId) + "',\r\n";
    // With port 0 the configuration has no sibUrl line.
    if (https_port != 0)
        s += "        sibUrl           : '" + sib_url(item, https_port) + "',\r\n";
    s +=
        "        rateCounterApi   : '//rate.taobao.com/detailCount.do?itemId=" + item.id + "',\r\n";
    s += "        areaPrice        : false,\r\n        \r\n";
    s += "        lazyload         : '#J_DivItemDesc'\r\n    };\r\n</script>\r\n";
    return s;
}

std::string sku_script(const SimItem& item, int https_port) {
    std::string s = "<script>\r\n    Hub.config.set('sku', {\r\n";
    s += "        valCartInfo      : {\r\n            itemId : '" + item.id +
         "',\r\n            cartUrl: '//cart.taobao.com/cart.htm'\r\n        },\r\n";
    s += "        apiAddCart       : '//cart.taobao.com/add_cart_item.htm?item_id=" + item.id +
         "',\r\n";
    // wholeSibUrl needs both the item's flag and a port.
    if (item.sib_url_in_page && https_port != 0)
        s += "        wholeSibUrl      : '" + sib_url(item, https_port) + "',\r\n";
    s += "        areaLimit        : '',\r\n";
    s += "        valItemInfo      : {\r\n            \r\n            defSelected: -1,\r\n";
    s += "            skuMap     : {";
    for (std::size_t i = 0; i < item.skus.size(); ++i) {
        const SimSku& k = item.skus[i];
        if (i > 0)
            s += ',';
        // Each SKU map key is the SKU key wrapped in semicolons. The skuId is the fixed digits
        // followed by the SKU's index, so SKU 0 ends in "0". Commas go before every entry except
        // the first.
        s += "\";" + k.key + ";\":{\"oversold\":false,\"price\":\"" + k.price +
             "\",\"skuId\":\"31950195027" + std::to_string(i) + "\",\"stock\":\"" + k.stock + "\"}";
    }
    s += "}\r\n            \r\n        }\r\n    });\r\n</script>\r\n";
    return s;
}

// The price and stock boxes. The marketplace writes the yuan sign as an entity: GBK has no
// character for it.
std::string meta_boxes(const SimItem& item) {
    // Only the item's overall price and count appear here, not the SKU prices.
    std::string s = "<ul class=\"tb-meta\">\r\n";
    s += "<li id=\"J_StrPriceModBox\" class=\"tb-detail-price tb-clear J_PriceItem\" "
         "shortcut-key=\"p\" shortcut-label=\"查看价格\" shortcut-effect=\"focus\" "
         "data-price-wight=\"0\">\r\n";
    s += "    <span class=\"tb-property-type\">价格</span>\r\n";
    s += "    <div class=\"tb-property-cont\">\r\n";
    s += "        <strong id=\"J_StrPrice\"><em class=\"tb-rmb\">&yen;</em><em "
         "class=\"tb-rmb-num\">" +
         item.price + "</em></strong>\r\n        \r\n    </div>\r\n</li>\r\n</ul>\r\n";
    s += "<dl class=\"tb-amount tb-clear\">\r\n    <dt class=\"tb-property-type\">数量</dt>\r\n"
         "    <dd>\r\n        <em>(库存<span id=\"J_SpanStock\" class=\"tb-count\">" +
         item.num + "</span>件)</em>\r\n    </dd>\r\n</dl>\r\n";
    return s;
}

// k.stock is written without quotes, so it must already be the text of a JSON number.
std::string sku_stock_entries(const SimItem& item) {
    std::string s;
    for (std::size_t i = 0; i < item.skus.size(); ++i) {
        const SimSku& k = item.skus[i];
        if (i > 0)
            s += ',';
        s += "\";" + k.key +
             ";\":{\"holdQuantity\":0,\"oversold\":false,\"sellableQuantity\":" + k.stock +
             ",\"stock\":" + k.stock + "}";
    }
    return s;
}

// Every SKU entry ends with a comma and "def" closes the list, so no trailing comma is left; with
// no SKUs only "def" appears.
std::string original_prices(const SimItem& item) {
    std::string s;
    for (const SimSku& k : item.skus)
        s += "\";" + k.key + ";\":{\"price\":\"" + k.price + "\"},";
    return s + "\"def\":{\"price\":\"" + item.price + "\"}";
}

}  // namespace

std::string later_ordinary_page_utf8(const SimItem& item, int https_port) {
    std::string p = "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n";
    p += "<meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge\">\r\n<meta charset=\"gbk\">\r\n";
    // An empty title gives the fixed default title.
    p += item.title.empty() ? "<title>淘宝网 - 淘！我喜欢</title>\r\n"
                            : "<title>" + item.title + "-淘宝网</title>\r\n";
    p += config_script(item, https_port);
    // The category goes into the beacon's exparams only when the item asks for it.
    if (item.cid_in_beacon) {
        p += "<script id=\"tb-beacon-aplus\" src=\"//g.alicdn.com/alilog/mlog/aplus_v2.js\" "
             "exparams=\"category=item%5f" +
             item.cid + "&amp;userid=&amp;at_isb=0&amp;at_autype=5%5f" + std::string(kShopId) +
             "\"></script>\r\n";
    }
    p += "</head>\r\n<body>\r\n";
    p += "<div id=\"J_Title\" class=\"tb-title\">\r\n    <h3 class=\"tb-main-title\" "
         "data-title=\"" +
         item.title + "\">\r\n        " + item.title + "\r\n    </h3>\r\n</div>\r\n";
    p += meta_boxes(item);
    // The food block is written only when a production end is set, and its inner lines end in bare
    // LF with fixed runs of spaces.
    if (!item.production_end.empty()) {
        // The food block keeps the template of the earlier pages.
        p += "<div class=\"tb-food\">生产日期: " + item.production_start + " 至 " +
             item.production_end + "\n" + std::string(20, ' ') + "\n" + std::string(16, ' ') +
             "\n" + std::string(16, ' ') + "</div>\r\n";
    }
    p += "<div id=\"J_Pine\" data-spm=\"20141001\" class=\"tb-pine\" data-sellerid=\"" +
         std::string(kSellerId) + "\" data-catid=\"" + item.cid + "\" data-rootid=\"50074001\" " +
         "data-itemid=\"" + item.id + "\" data-shopid=\"" + std::string(kShopId) + "\"></div>\r\n";
    p += sku_script(item, https_port);
    p += "</body>\r\n</html>\r\n";
    return p;
}

// One JSON line with its sections in a fixed order. Most strings pass through json_ascii; price
// and counts are inserted as they stand.
std::string later_sib_answer_utf8(const SimItem& item) {
    std::string s = "{\"code\":{\"code\":0,\"message\":\"SUCCESS\"},\"data\":{";
    s += "\"viewer\":{\"admin\":false,\"bs\":\"\",\"buyDomain\":\"buy.taobao.com\","
         "\"buyerId\":\"\",\"cartDomain\":\"cart.taobao.com\",\"cc\":false,\"countryCode\":"
         "\"CN\",\"ctUser\":false,\"lgin\":false,\"serviceTab\":\"ITEM\",\"tkn\":\"e4e56e58d65ee\"}"
         ",";
    s += "\"deliveryFee\":{\"data\":{\"areaId\":110100,\"areaName\":\"" + json_ascii("北京") +
         "\",\"sendCity\":\"" + json_ascii(item.location) +
         "\",\"serviceInfo\":{\"list\":[{\"id\":\"100_-4\",\"info\":\"" +
         json_ascii("快递 <span class=\"wl-yen\">&yen;</span>10.00") +
         "\",\"isDefault\":true}]}},\"dataUrl\":\"" +
         json_ascii("//detailskip.taobao.com/json/deliveryFee.htm") +
         "\",\"message\":\"ok\",\"success\":true},";
    // item.num must be numeric text, because it appears unquoted in both sellableQuantity and
    // stock.
    s += "\"originalPrice\":{" + original_prices(item) + "},\"price\":\"" + item.price + "\",";
    s += "\"dynStock\":{\"holdQuantity\":0,\"sellableQuantity\":" + item.num;
    // The per-SKU stock map is present only when the item has SKUs.
    if (!item.skus.empty())
        s += ",\"sku\":{" + sku_stock_entries(item) + "}";
    s += ",\"stock\":" + item.num + ",\"stockType\":\"normal\"},";
    s += "\"soldQuantity\":{\"confirmGoodsCount\":\"0\",\"soldTotalCount\":\"1\"},"
         "\"promotion\":{\"promoData\":{},\"saleDetailMap\":{}}}}";
    return s;
}

}  // namespace tovrel::marketsim
