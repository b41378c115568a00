/*
 * Renders one simulated item as the page text or gateway answer its form calls for, building
 * compact JSON by string concatenation in a fixed key order. Small builders in the anonymous
 * namespace produce the shared pieces (seller, pictures, sale properties, SKUs, per-SKU price and
 * stock, parameters), and both the PC res object and the 2019 mobile objects reuse them.
 * modern_item_page picks the page by ModernForm, and the three answer functions wrap the same
 * pieces in the gateway envelope. Every picture address points at the good-picture route on the
 * given host, keyed by item id and picture name.
 */
#include "marketsim/modern_pages.h"

#include "marketsim/json_text.h"
#include "marketsim/picture_routes.h"

namespace tovrel::marketsim {
namespace {

using Host = std::string_view;

// The ret array that every gateway answer here carries.
constexpr std::string_view kSuccess = R"(["SUCCESS::调用成功"])";
// The list price and the placeholder stock the 2019 mock data shows before the live data.
constexpr long long kMockStock = 100;
constexpr std::string_view kPcDescAddress =
    "//market.m.taobao.com/app/detail-project/desc/index.html?id=";

// Pictures are served by the plain listener; the scheme, as in the captures, varies by form.
std::string picture_address(std::string_view scheme, Host host, const ModernSimItem& item,
                            std::string_view name) {
    return std::string(scheme) + "//" + std::string(host) +
           picture_path(kGoodPicture, item.id + "-" + std::string(name));
}

std::string number(const ModernSimItem& item, long long n) {
    // Writes 5 as the bare number 5, or as the JSON string "5" for items with numbers_as_text.
    return item.numbers_as_text ? json_quoted(std::to_string(n)) : std::to_string(n);
}

std::string price_object(long long fen) {
    // The amount in fen as a quoted string beside its yuan text, e.g. 149000 gives priceMoney
    // "149000" and priceText "1490".
    return "{\"priceMoney\":" + json_quoted(std::to_string(fen)) +
           ",\"priceText\":" + json_quoted(yuan_text(fen)) + "}";
}

std::string seller_type(const ModernSimItem& item) {
    return item.mall ? "B" : "C";
}

std::string seller_json(const ModernSimItem& item) {
    return "{\"sellerNick\":" + json_quoted(item.mall ? "天猫模拟旗舰店" : "模拟小店") +
           ",\"shopName\":" + json_quoted(item.mall ? "天猫模拟旗舰店" : "模拟小店") +
           ",\"userId\":\"1013510066\"," +
           // The 2019 objects name the seller by its user id only.
           std::string(item.form != ModernForm::Mobile2019 ? "\"sellerId\":\"1013510066\"," : "") +
           "\"shopId\":\"297488024\",\"sellerType\":\"" + seller_type(item) + "\"}";
}

std::string images_json(std::string_view scheme, Host host, const ModernSimItem& item) {
    std::string out = "[";
    for (std::size_t i = 0; i < item.pictures.size(); ++i)
        out += (i ? "," : "") + json_quoted(picture_address(scheme, host, item, item.pictures[i]));
    return out + "]";
}

std::string props_json(std::string_view scheme, Host host, const ModernSimItem& item,
                       bool with_sort_order) {
    std::string out = "[";
    // Only values with a picture get an image key. sortOrder, when asked for, is the value's
    // 0-based index within its property and follows numbers_as_text.
    for (std::size_t p = 0; p < item.props.size(); ++p) {
        const ModernProp& prop = item.props[p];
        out += (p ? ",{" : "{");
        out += "\"name\":" + json_quoted(prop.name) + ",\"pid\":" + json_quoted(prop.pid) +
               ",\"values\":[";
        for (std::size_t v = 0; v < prop.values.size(); ++v) {
            const ModernValue& value = prop.values[v];
            out += (v ? ",{" : "{");
            out += "\"vid\":" + json_quoted(value.vid);
            if (!value.picture.empty())
                out +=
                    ",\"image\":" + json_quoted(picture_address(scheme, host, item, value.picture));
            if (with_sort_order)
                out += ",\"sortOrder\":" + number(item, static_cast<long long>(v));
            out += ",\"name\":" + json_quoted(value.name) + "}";
        }
        out += "]}";
    }
    return out + "]";
}

std::string skus_json(const ModernSimItem& item) {
    std::string out = "[";
    // Each SKU contributes only its path and id; prices and stocks go into sku2info_json.
    for (std::size_t i = 0; i < item.skus.size(); ++i) {
        out += (i ? "," : "");
        out += "{\"propPath\":" + json_quoted(item.skus[i].prop_path) +
               ",\"skuId\":" + json_quoted(item.skus[i].sku_id) + "}";
    }
    return out + "]";
}

std::string sku2info_json(const ModernSimItem& item, bool mock) {
    // The mock doubles the item price and gives that price, with stock kMockStock, to the whole
    // item and to every SKU alike. For the dress, every mock entry shows 29200 fen and stock 100,
    // where the live data has 14600/15600 and 706, 873, 8135.
    const long long whole_price = mock ? item.price_fen * 2 : item.price_fen;
    // Key "0" is the whole item; each SKU follows under its sku id.
    std::string out = "{\"0\":{\"price\":" + price_object(whole_price) +
                      ",\"quantity\":" + number(item, mock ? kMockStock : item.quantity) + "}";
    for (const ModernSku& sku : item.skus) {
        out += "," + json_quoted(sku.sku_id) +
               ":{\"price\":" + price_object(mock ? whole_price : sku.price_fen) +
               ",\"quantity\":" + number(item, mock ? kMockStock : sku.quantity) + "}";
    }
    return out + "}";
}

std::string parameters_2025(const ModernSimItem& item) {
    std::string out = "[";
    for (std::size_t i = 0; i < item.parameters.size(); ++i) {
        out += (i ? "," : "");
        out += "{\"text\":[" + json_quoted(item.parameters[i].second) +
               "],\"title\":" + json_quoted(item.parameters[i].first) + "}";
    }
    return out + "]";
}

std::string group_props_2019(const ModernSimItem& item) {
    std::string out = "{\"groupProps\":[{\"基本信息\":[";
    for (std::size_t i = 0; i < item.parameters.size(); ++i) {
        out += (i ? "," : "");
        // The 2019 values end with a blank.
        out += "{" + json_quoted(item.parameters[i].first) + ":" +
               json_quoted(item.parameters[i].second + " ") + "}";
    }
    return out + "]}]}";
}

// The 2019 detail object's members. The page carries the placeholder mock beside them and
// names no live part (apiStack null); the gateway answer keeps both apart (see below).
std::string detail_members(const ModernSimItem& item, Host host, bool page) {
    std::string d = "\"seller\":" + seller_json(item);
    // The page form writes protocol-relative pictures; the gateway form writes "http:" ones.
    d += ",\"item\":{\"itemId\":" + json_quoted(item.id) + ",\"title\":" + json_quoted(item.title) +
         ",\"images\":" + images_json(page ? "" : "http:", host, item) +
         ",\"categoryId\":" + json_quoted(item.category_id) +
         ",\"rootCategoryId\":" + json_quoted(item.root_category_id) + ",\"taobaoPcDescUrl\":" +
         json_quoted("//h5.m.taobao.com/app/detail/desc.html?_isH5Des=true#!id=" + item.id +
                     "&type=1&sellerType=" + seller_type(item)) +
         "}";
    if (page) {
        // The mock price text is the doubled price plus ".00", e.g. 14600 fen gives "292.00".
        d += ",\"mock\":{\"price\":{\"price\":{\"priceText\":" +
             json_quoted(yuan_text(item.price_fen * 2) + ".00") +
             "}},\"skuCore\":{\"sku2info\":" + sku2info_json(item, true) + "}}";
    }
    d += ",\"skuBase\":{\"skus\":" + skus_json(item) +
         ",\"props\":" + props_json("", host, item, false) + "}";
    if (page)
        d += ",\"apiStack\":null";
    d += ",\"props\":" + group_props_2019(item);
    return d;
}

}  // namespace

std::string json_quoted(std::string_view utf8) {
    return "\"" + json_escaped(utf8) + "\"";
}

std::string modern_res_json(const ModernSimItem& item, Host host) {
    // Sections are appended in the captured key order; the seller and pictures reuse the same
    // builders as the mobile objects.
    std::string res = "{\"seller\":" + seller_json(item);
    res += ",\"item\":{\"images\":" + images_json("http:", host, item) +
           ",\"title\":" + json_quoted(item.title) + ",\"itemId\":" + json_quoted(item.id) +
           ",\"useWirelessDesc\":\"true\",\"pcADescUrl\":" +
           json_quoted(std::string(kPcDescAddress) + item.id +
                       "&descVersion=7.0&type=1&sellerType=" + seller_type(item)) +
           ",\"spuId\":\"0\"}";
    res += ",\"feature\":{\"pcResistDetail\":\"false\"}";
    res += ",\"skuCore\":{\"skuItem\":{\"renderSku\":\"true\"},\"sku2info\":" +
           sku2info_json(item, false) + "}";
    res += ",\"params\":{\"trackParams\":{}}";
    res += ",\"skuBase\":{\"components\":[],\"skus\":" + skus_json(item);
    // Items without sale properties, such as the wallet, leave the props key out entirely rather
    // than writing an empty array.
    if (!item.props.empty())
        res += ",\"props\":" + props_json("http:", host, item, true);
    res += "}";
    // current_price appends ".00" to the yuan text, so 149000 fen gives "1490.00".
    res += ",\"pcTrade\":{\"pcBuyParams\":{\"title\":" + json_quoted(item.title) +
           ",\"rootCatId\":" + json_quoted(item.root_category_id) +
           ",\"current_price\":" + json_quoted(yuan_text(item.price_fen) + ".00") + "}}";
    // The gallery is written a second time here, together with the delivery address, the parameter
    // list and the whole item's price.
    res += ",\"componentsVO\":{\"headImageVO\":{\"images\":" + images_json("http:", host, item) +
           ",\"videos\":[]},\"deliveryVO\":{\"freight\":\"运费: 免运费\",\"deliveryFromAddr\":" +
           json_quoted(item.location) +
           "},\"extensionInfoVO\":{\"infos\":[{\"title\":\"参数\","
           "\"type\":\"BASE_PROPS\",\"items\":" +
           parameters_2025(item) + "}]},\"priceVO\":{\"price\":" + price_object(item.price_fen) +
           "}}}";
    return res;
}

std::string modern_pc_page(const ModernSimItem& item, Host host) {
    // Wraps the res object in the route data that the page's app context carries, alongside
    // serverData and the item id.
    const std::string context =
        "{\"appData\":null,\"loaderData\":{\"home\":{\"data\":{\"res\":" +
        modern_res_json(item, host) +
        ",\"serverData\":\"success\",\"ssrItemId\":" + json_quoted(item.id) +
        "},\"pageConfig\":{}}},\"routePath\":\"/home\",\"matchedIds\":[\"home\"],"
        "\"renderMode\":\"SSR\",\"revalidate\":false}";
    // The title is inserted as is, followed by the same suffix as the shell page.
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + item.title +
           "-淘宝网</title></head>\n<body><div id=\"ice-container\"></div>\n"
           "<script>window.__ICE_APP_CONTEXT__=" +
           context + ";</script>\n</body></html>\n";
}

std::string mobile_detail_json(const ModernSimItem& item, Host host) {
    return "{" + detail_members(item, host, true) + "}";
}

std::string mobile_live_json(const ModernSimItem& item, Host host) {
    // Unlike the detail object, this carries the real SKU prices and stocks; its pictures are
    // protocol-relative and its props have no sortOrder.
    return "{\"delivery\":{\"from\":" + json_quoted(item.location) +
           ",\"postage\":\"快递: 0.00\"},\"item\":{\"itemId\":" + json_quoted(item.id) +
           ",\"title\":" + json_quoted(item.title) +
           "},\"price\":{\"price\":{\"priceText\":" + json_quoted(yuan_text(item.price_fen)) +
           "}},\"skuBase\":{\"props\":" + props_json("", host, item, false) +
           ",\"skus\":" + skus_json(item) +
           "},\"skuCore\":{\"sku2info\":" + sku2info_json(item, false) +
           ",\"skuItem\":{\"hideQuantity\":false}}}";
}

std::string modern_mobile_page(const ModernSimItem& item, Host host) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + item.title +
           "</title></head>\n<body><div id=\"s-showcase\"></div>\n<script>\nvar _DATA_Detail = " +
           mobile_detail_json(item, host) +
           ";\n</script>\n<script>\nvar _DATA_Mdskip = " + mobile_live_json(item, host) +
           ";\n</script>\n</body></html>\n";
}

std::string modern_pc_shell_page(const ModernSimItem& item) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + item.title +
           "-淘宝网</title></head>\n<body><div id=\"ice-container\"></div>\n"
           "<script src=\"//g.alicdn.com/pc-item-detail/index.js\"></script>\n</body></html>\n";
}

std::string modern_item_page(const ModernSimItem& item, Host host) {
    // Mobile2019 leaves the switch, so both it and any value outside the listed forms get the
    // mobile page.
    switch (item.form) {
        case ModernForm::Pc2025:
            return modern_pc_page(item, host);
        case ModernForm::PcShell2025:
            return modern_pc_shell_page(item);
        case ModernForm::Mobile2019:
            break;
    }
    return modern_mobile_page(item, host);
}

std::string pcdetail_answer(const ModernSimItem& item, Host host) {
    // The same res object that the Pc2025 page embeds, here as the data of the gateway envelope.
    return "{\"api\":\"mtop.taobao.pcdetail.data.get\",\"data\":" + modern_res_json(item, host) +
           ",\"ret\":" + std::string(kSuccess) + ",\"v\":\"1.0\"}";
}

std::string getdetail_answer(const ModernSimItem& item, Host host) {
    // The 2019 answer: the live part a JSON text inside the data, the mock likewise.
    const std::string live = mobile_live_json(item, host);
    const std::string mock = "{\"skuCore\":{\"sku2info\":" + sku2info_json(item, true) + "}}";
    return "{\"api\":\"wdetail\",\"v\":\"6.0\",\"ret\":" + std::string(kSuccess) +
           ",\"data\":{\"apiStack\":[{\"name\":\"esi\",\"value\":" + json_quoted(live) +
           "}],\"mockData\":" + json_quoted(mock) + "," + detail_members(item, host, false) + "}}";
}

std::string getdesc_answer(const ModernSimItem& item, Host host) {
    std::string html = "<p style=\"text-align:center;\">";
    // Two fixed description pictures, served by name under the item's id, so the .png one comes
    // back as a PNG from good_picture.
    for (const std::string& name : {std::string("d1.jpg"), std::string("d2.png")})
        html += "<img src=\"" + picture_address("", host, item, name) +
                "\" align=\"absmiddle\" size=\"790x860\">";
    html += "</p>";
    std::string properties = "[";
    for (std::size_t i = 0; i < item.parameters.size(); ++i) {
        properties += (i ? "," : "");
        // Each parameter value gets a trailing blank, as in group_props_2019.
        properties += "{\"name\":" + json_quoted(item.parameters[i].first) +
                      ",\"value\":" + json_quoted(item.parameters[i].second + " ") + "}";
    }
    properties += "]";
    return "{\"api\":\"mtop.taobao.detail.getdesc\",\"v\":\"6.0\",\"ret\":" +
           std::string(kSuccess) +
           ",\"data\":{\"sellerId\":\"1013510066\",\"pcDescContent\":" + json_quoted(html) +
           ",\"itemProperties\":" + properties + ",\"anchors\":[]}}";
}

}  // namespace tovrel::marketsim
