/*
 * Builds the simulator's item texts as UTF-8 strings: ordinary and mall detail pages, the per-SKU
 * stock answer, the mobile detail JSON and the open-platform XML, each concatenated from one
 * SimItem. Pages and stock answers choose between the classic builders here and the later builders
 * according to PageGeneration; mall pages are the same in both. Callers convert pages and stock
 * answers with to_gbk just before serving. Most item fields are inserted as stored, so titles with
 * HTML entities or JSON-text property values reach the output unchanged.
 */
#include "marketsim/item_pages.h"

#include <cerrno>

#include <iconv.h>

#include "marketsim/json_text.h"
#include "marketsim/later_item_pages.h"

namespace tovrel::marketsim {
namespace {

constexpr std::string_view kCrLf = "\r\n";

// A long one-line script blob like the pages' configuration objects; no "title" keys in it, so
// a page without a title stays without one.
std::string config_blob(const SimItem& item, int entries) {
    // The shop name and recommendation list are fixed; only itemId comes from the item.
    std::string out =
        "var g_config = {\"appId\":1,\"assetsHost\":\"//g.alicdn.com\",\"itemId\":\"" + item.id +
        "\",\"shopName\":\"彩虹城旗舰店\",\"recommend\":[";
    for (int i = 0; i < entries; ++i) {
        if (i > 0)
            out += ',';
        // Recommendation ids step by 7919 from a fixed base, and names, pictures and prices follow
        // the index. For example, entry 3 gets id 550000023757, picture host i4 and price 13.00.
        out += "{\"id\":\"" + std::to_string(550000000000LL + i * 7919) +
               "\",\"name\":\"同店推荐宝贝" + std::to_string(i) +
               " 新款上市 包邮\",\"pic\":\"//img.alicdn.com/bao/uploaded/i" +
               std::to_string(i % 4 + 1) + "/TB1sample" + std::to_string(i) +
               "_!!0-item_pic.jpg\",\"price\":\"" + std::to_string(10 + i) + ".00\"}";
    }
    out += "],\"toggle\":{\"addCartJump\":10,\"fangXinTaoMod\":0}};";
    return out;
}

std::string spread_sku_map(const SimItem& item) {
    // Every key is written between two ';' (key "1:2;3:4" becomes ";1:2;3:4;"), and skuId is
    // "31000000000" followed by the index.
    std::string out = "Hub.config.set('sku', {\r\n    valItemInfo: {\r\n        skuMap: {\r\n";
    for (std::size_t i = 0; i < item.skus.size(); ++i) {
        const SimSku& s = item.skus[i];
        out += "\";" + s.key + ";\":{\r\n";
        out += "    \"skuId\" : \"31000000000" + std::to_string(i) + "\",\r\n";
        out += "    \"oversold\": \"false\",\r\n";
        out += "    \"price\" : \"" + s.price + "\",\r\n";
        out += "    \"stock\" : \"" + s.stock + "\"\r\n";
        // Only entries before the last get a trailing comma, so the last entry closes without one.
        out += i + 1 < item.skus.size() ? "},\r\n" : "}\r\n";
    }
    out += "        }\r\n    }\r\n});\r\n";
    return out;
}

std::string one_line_sku_map(const SimItem& item) {
    // Writes the same map on one line, with skuId prefix 32000000000 and price ahead of skuId and
    // stock inside each entry.
    std::string out = "Hub.config.set('sku', {valItemInfo: {\"skuMap\":{";
    for (std::size_t i = 0; i < item.skus.size(); ++i) {
        const SimSku& s = item.skus[i];
        if (i > 0)
            out += ',';
        out += "\";" + s.key + ";\":{\"price\":\"" + s.price + "\",\"skuId\":\"32000000000" +
               std::to_string(i) + "\",\"stock\":\"" + s.stock + "\"}";
    }
    out += "}}});\r\n";
    return out;
}

std::string ordinary_page(const SimItem& item, int https_port) {
    std::string p = "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"gbk\">\r\n";
    // An item without a title gets a fixed generic title in place of "<item title>-" plus the site
    // name.
    p += item.title.empty() ? "<title>淘宝网 - 淘！我喜欢</title>\r\n"
                            : "<title>" + item.title + "-淘宝网</title>\r\n";
    p += "<meta name=\"keywords\" content=\"淘宝,掏宝,网上购物,C2C,在线交易\">\r\n";
    // 120 recommendation entries make the head's script one long line; kCrLf.data() works here
    // because the view points at a null-terminated string literal.
    p += "<script>\r\n" + config_blob(item, 120) + kCrLf.data() + "</script>\r\n";
    p += "</head>\r\n<body>\r\n<div id=\"J_Title\" class=\"tb-title\">\r\n";
    p += "<h3 class=\"tb-main-title\" data-title=\"宝贝\">宝贝详情</h3>\r\n</div>\r\n";
    p += "<script>\r\n";
    // The layout picks the spread or the one-line SKU map; both open with Hub.config.set('sku',
    // ...).
    p += item.layout == SkuLayout::Spread ? spread_sku_map(item) : one_line_sku_map(item);
    // The stock address is written only when the item names it and a port is known; otherwise only
    // the default stock path is left, which add_item_routes also serves.
    if (item.sib_url_in_page && https_port != 0) {
        p += "g_config.sib = {\"wholeSibUrl\":\"//127.0.0.1:" + std::to_string(https_port) +
             std::string(kSibServicePath) + "?itemId=" + item.id +
             "&modules=dynStock,qrcode,viewer,price,delivery\",\"sibFirst\":true};\r\n";
    }
    p += "</script>\r\n";
    p += "<form id=\"J_FrmBid\" method=\"post\">\r\n";
    // current_price has a blank after value=, as written.
    p += "<input type=\"hidden\" name=\"current_price\" value= \"" + item.price + "\">\r\n";
    p += "<input type=\"hidden\" name=\"item_id\" value=\"" + item.id + "\">\r\n</form>\r\n";
    // The food-safety block depends on the end date alone: an item with only a start date shows
    // none, and an empty start with an end prints the separator with nothing before it.
    if (!item.production_end.empty()) {
        // This block comes from a template with bare line feeds.
        p += "<div class=\"tb-food\">生产日期: " + item.production_start + " 至 " +
             item.production_end + "\n" + std::string(20, ' ') + "\n" + std::string(16, ' ') +
             "\n" + std::string(16, ' ') + "</div>\r\n";
    }
    // data-catid always carries the cid; the beacon below repeats it only when cid_in_beacon is
    // set.
    p += "<div id=\"J_Pine\" data-spm=\"20141001\" class=\"tb-pine\" data-catid=\"" + item.cid +
         "\" data-itemid=\"" + item.id + "\"></div>\r\n";
    if (item.cid_in_beacon) {
        p += "<script id=\"tb-beacon-aplus\" exparams=\"category=item%5f" + item.cid +
             "&amp;userid=&amp;at_isb=0&amp;at_autype=5%5f117245981\"></script>\r\n";
    }
    p += "</body>\r\n</html>\r\n";
    return p;
}

// The mall page's header: navigation enough to push the item data past GBK byte 5000, with a
// title key of its own in front of it.
std::string mall_header() {
    std::string h =
        "<div id=\"site-nav\"><span class=\"mlogo\"><a href=\"//www.tmall.com/\" "
        "title=\"天猫Tmall.com\"><s></s>天猫Tmall.com</a></span>\r\n"
        "<script>var TMall = {\"channel\":{\"title\":\"天猫首页\",\"url\":\"//www.tmall.com\"}};"
        "</script>\r\n<ul class=\"sn-quick-menu\">";
    // Each link's cat value counts up from 50000000, so the last of the 80 is 50000079.
    for (int i = 0; i < 80; ++i) {
        h += "<li><a href=\"//list.tmall.com/search_product.htm?cat=" +
             std::to_string(50000000 + i) + "\">女装男装内衣鞋靴箱包</a></li>";
    }
    h += "</ul></div>\r\n";
    return h;
}

// As on the real page, the colour pictures stand before the SKU map on the same line, keyed by
// ";pid:vid;" like the SKUs themselves.
std::string property_pictures(const SimItem& item) {
    // Each distinct first pair of a SKU key gets one picture list, named after the index of the
    // first SKU that uses it; searching s skips later SKUs with the same first pair. For example,
    // keys "1:2;3:4", "1:2;3:5" and "1:6;3:4" give ";1:2;" (TB1sku0) and ";1:6;" (TB1sku2).
    std::string s = "\"propertyPics\":{";
    for (std::size_t i = 0; i < item.skus.size(); ++i) {
        const std::string& key = item.skus[i].key;
        const std::string first = key.substr(0, key.find(';'));
        if (s.find("\";" + first + ";\"") != std::string::npos)
            continue;
        s += "\";" + first + ";\":[\"//img.alicdn.com/bao/uploaded/i1/TB1sku" + std::to_string(i) +
             "_!!0-item_pic.jpg\"],";
    }
    // Each entry ends in a comma, and the "default" entry always closes the object after them,
    // including for an item with no SKUs.
    return s + "\"default\":[\"//img.alicdn.com/bao/uploaded/i1/TB1mall_!!0-item_pic.jpg\"]}";
}

std::string mall_setup(const SimItem& item) {
    // descUrl starts on a fixed host that with_item_media later moves onto the request's host.
    // quantity is written unquoted, so num has to be numeric text for the object to parse; title
    // goes in as stored.
    std::string s = "TShop.Setup({\"api\":{\"descUrl\":\"//dsc.taobaocdn.com/i3/" + item.id +
                    "/desc.htm\"},\"itemDO\":{\"categoryId\":\"" + item.cid +
                    "\",\"isSecondKillFromPCAndWap\":false,\"itemId\":\"" + item.id +
                    "\",\"prov\":\"浙江\",\"quantity\":" + item.num + ",\"reservePrice\":\"" +
                    item.price + "\",\"rootCatId\":\"50012029\",\"title\":\"" + item.title +
                    "\",\"userId\":\"725704393\"}," + property_pictures(item) +
                    ",\"valItemInfo\":{\"skuList\":[";
    for (std::size_t i = 0; i < item.skus.size(); ++i) {
        if (i > 0)
            s += ',';
        // skuList names are "规格<index> " with a trailing blank, and pvs holds the bare key without
        // the surrounding ';'.
        s += "{\"names\":\"规格" + std::to_string(i) + " \",\"pvs\":\"" + item.skus[i].key +
             "\",\"skuId\":\"33000000000" + std::to_string(i) + "\"}";
    }
    s += "],\"skuMap\":{";
    for (std::size_t i = 0; i < item.skus.size(); ++i) {
        const SimSku& k = item.skus[i];
        if (i > 0)
            s += ',';
        // priceCent is the price up to its first '.' followed by "00": "129.00" gives 12900 and
        // "45" gives 4500. Stock is unquoted here, unlike in the ordinary pages.
        s += "\";" + k.key + ";\":{\"cspuId\":10000167087444" + std::to_string(i) +
             ",\"price\":\"" + k.price +
             "\",\"priceCent\":" + k.price.substr(0, k.price.find('.')) +
             "00,\"skuId\":\"33000000000" + std::to_string(i) + "\",\"stock\":" + k.stock + "}";
    }
    s += "}}});";
    return s;
}

std::string mall_page(const SimItem& item) {
    std::string p = "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"gbk\">\r\n";
    // The title goes in as stored, with no empty-title case as in ordinary_page.
    p += "<title>" + item.title + "-tmall.com天猫</title>\r\n</head>\r\n<body>\r\n";
    p += mall_header();
    p += "<form id=\"J_FrmBid\">\r\n";
    p += "<input type=\"hidden\" name=\"region\" value=\"" + item.location + "\">";
    p += "<input type=\"hidden\" name=\"auto_post\" value=\"false\">\r\n</form>\r\n";
    p += "<script>\r\n" + mall_setup(item) + "\r\n</script>\r\n";
    if (!item.production_end.empty()) {
        // The mall food block is tab-indented with CR LF breaks and, like the ordinary one,
        // depends on the end date alone.
        p += "<div class=\"tm-food\">生产日期: \r\n" + std::string(10, '\t') + "    " +
             item.production_start + " " + std::string(10, '\t') + "     至 " +
             item.production_end + "\r\n" + std::string(9, '\t') + "</div>\r\n";
    }
    // The mall beacon always carries the cid and gives b2c_auction the item id; cid_in_beacon is
    // not consulted here.
    p += "<script id=\"tb-beacon-aplus\" exparams=\"category=item%5f" + item.cid +
         "&amp;userid=&amp;at_isb=1&amp;b2c_auction=" + item.id + "\"></script>\r\n";
    p += "</body>\r\n</html>\r\n";
    return p;
}

}  // namespace

std::string to_gbk(std::string_view utf8) {
    // When iconv has no UTF-8 to GBK converter, the text comes back unchanged as UTF-8.
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    // iconv takes a non-const input pointer but only reads through it.
    char* in = const_cast<char*>(utf8.data());
    std::size_t in_left = utf8.size();
    char buffer[4096];
    // Output goes through a 4096-byte buffer. E2BIG only means the buffer filled, so the loop
    // appends what was written and calls again with the input pointer already advanced.
    while (in_left > 0) {
        char* o = buffer;
        std::size_t o_left = sizeof buffer;
        const std::size_t r = iconv(cd, &in, &in_left, &o, &o_left);
        out.append(buffer, static_cast<std::size_t>(o - buffer));
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // A character GBK lacks (or a bad byte): write "?" and skip one UTF-8 character.
            out += '?';
            // The skip covers the byte iconv stopped on plus the continuation bytes (10xxxxxx)
            // after it, never more than remain, so a three-byte character is skipped whole. An
            // incomplete sequence at the end is skipped the same way, so the loop always ends.
            std::size_t skip = 1;
            while (skip < in_left && (static_cast<unsigned char>(in[skip]) & 0xC0) == 0x80)
                ++skip;
            in += skip;
            in_left -= skip;
        }
    }
    iconv_close(cd);
    return out;
}

std::string item_page_utf8(const SimItem& item, int https_port, PageGeneration generation) {
    // Mall items ignore both https_port and generation.
    if (item.mall)
        return mall_page(item);
    // Only PageGeneration::Later uses the later builder; any other value builds the classic page.
    return generation == PageGeneration::Later ? later_ordinary_page_utf8(item, https_port)
                                               : ordinary_page(item, https_port);
}

std::string sib_answer_utf8(const SimItem& item, PageGeneration generation) {
    if (generation == PageGeneration::Later)
        return later_sib_answer_utf8(item);
    // The classic answer holds deliveryFee, dynStock with one entry per SKU, an optional location
    // entry and the price.
    std::string s = "{\"code\":{\"code\":0,\"message\":\"SUCCESS\"},\"data\":{\"deliveryFee\":{";
    // The real service escapes every non-ASCII character of its strings.
    s += item.send_city ? "\"data\":{\"areaId\":110100,\"areaName\":\"" + json_ascii("北京") +
                              "\",\"sendCity\":\"" + json_ascii(item.location) + "\"}},\r\n"
                        : "\"data\":{\"areaId\":110100}},\r\n";
    // sellableQuantity is unquoted, while stock repeats num as a quoted string after eight blanks;
    // both come from num, not from the SKU stocks.
    s += "\"dynStock\":{\"holdQuantity\":0,\"sellableQuantity\":" + item.num +
         ",\"stock\":" + std::string(8, ' ') + "\"" + item.num + "\",\"sku\":{\r\n";
    // SKU keys are wrapped in ';' the same way as in the page's SKU maps, and only the last entry
    // lacks a comma.
    for (std::size_t i = 0; i < item.skus.size(); ++i) {
        const SimSku& k = item.skus[i];
        s += "\";" + k.key + ";\":{\r\n" + std::string(44, ' ') + "\"oversold\":\"false\",\r\n" +
             std::string(16, ' ') + "\"stock\": \"" + k.stock + "\"\r\n" + std::string(16, ' ') +
             (i + 1 < item.skus.size() ? "},\r\n" : "}\r\n");
    }
    s += "}},\r\n";
    // Without sendCity, the city comes instead as location:'…' with an unquoted key and single
    // quotes, so the answer is not strict JSON for such items.
    if (!item.send_city)
        s += "\"location\":{location:'" + item.location + "'},\r\n";
    s += "\"price\":\"" + item.price + "\"}}";
    return s;
}

std::string mobile_detail_json(const SimItem& item) {
    // The esi stack is a JSON document of its own, placed in apiStack as an escaped string value.
    std::string stack = "{\"itemInfoModel\":{\"quantity\":\"" + item.num +
                        "\",\"priceUnits\":[{\"price\":\"" + item.price +
                        "\",\"name\":\"价格\"}]}}";
    std::string j = "{\"api\":\"wdetail\",\"v\":\"5.0\",\"ret\":[\"SUCCESS::调用成功\"],\"data\":{";
    j += "\"apiStack\":[{\"name\":\"esi\",\"value\":\"" + json_escaped(stack) + "\"}],";
    // Only the title is JSON-escaped; id, location and cid go in as stored.
    j += "\"itemInfoModel\":{\"itemId\":\"" + item.id + "\",\"title\":\"" +
         json_escaped(item.title) + "\",\"location\":\"" + item.location + "\",\"categoryId\":\"" +
         item.cid + "\"},";
    j += "\"props\":[";
    for (std::size_t i = 0; i < item.properties.size(); ++i) {
        if (i > 0)
            j += ',';
        // Property names and values are inserted without escaping because SimProperty holds them
        // as JSON text already.
        j += "{\"name\":\"" + item.properties[i].name + "\",\"value\":\"" +
             item.properties[i].value + "\"}";
    }
    j += "],\"descInfo\":{\"h5DescUrl\":\"http://hws.m.taobao.com/cache/wdesc/5.0?id=" + item.id +
         "\",\"showFullDetailDesc\":\"1\"}}}";
    return j;
}

std::string open_platform_xml(const SimItem& item) {
    // The elements follow a fixed order (cid, num, num_iid, price, title), and the title goes in
    // as stored, HTML entities included.
    return "<?xml version=\"1.0\" encoding=\"utf-8\" ?><item_get_response><item><cid>" + item.cid +
           "</cid><num>" + item.num + "</num><num_iid>" + item.id + "</num_iid><price>" +
           item.price + "</price><title>" + item.title + "</title></item></item_get_response>";
}

}  // namespace tovrel::marketsim
